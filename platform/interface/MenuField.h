// A label and, right of the divider, a one-title menu bar whose title is
// the marked item's label and whose menu (normally a pop-up) opens over it.
#pragma once

#include "interface/View.h"

#include <string>

class BMenu;
class BMenuBar;
class BMenuItem;

class BMenuField : public BView {
 public:
  BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
             uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BMenuField() override;

  BMenu* Menu() const { return fMenu; }
  BMenuBar* MenuBar() const { return fBar; }
  BMenuItem* MenuItem() const;
  void SetDivider(float xCoordinate);
  float Divider() const { return fDivider; }
  void SetLabel(const char* label);
  const char* Label() const { return fHasLabel ? fLabel.c_str() : nullptr; }
  virtual void SetEnabled(bool on);
  bool IsEnabled() const { return fEnabled; }

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  // Space, Enter, Down or Right opens the menu with its marked item lit.
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;
  void FrameResized(float width, float height) override;

 private:
  void LayOutBar();

  BMenu* fMenu;
  BMenuBar* fBar;
  std::string fLabel;
  bool fHasLabel;
  float fDivider;
  bool fEnabled = true;
};
