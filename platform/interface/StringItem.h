// A list row that shows one line of text.
#pragma once

#include "interface/ListItem.h"

#include <string>

class BStringItem : public BListItem {
 public:
  explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
  ~BStringItem() override;

  // Copies the text; null is kept as no text.
  virtual void SetText(const char* text);
  const char* Text() const;

  void DrawItem(BView* owner, BRect frame, bool complete = false) override;
  // One line of the font plus a little air above and below.
  void Update(BView* owner, const BFont* font) override;

 private:
  std::string fText;
  bool fHasText;
};
