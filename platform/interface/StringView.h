// One line of text, drawn along the bottom of the view in the plain font,
// aligned left (the default), right or centred. It never resizes itself.
#pragma once

#include "interface/View.h"

#include <string>

class BStringView : public BView {
 public:
  BStringView(BRect frame, const char* name, const char* text,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
  ~BStringView() override;

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void GetPreferredSize(float* width, float* height) override;

  void SetText(const char* text);
  const char* Text() const;
  void SetAlignment(alignment flag);
  alignment Alignment() const { return fAlign; }

 private:
  std::string fText;
  bool fHasText;
  alignment fAlign;
};
