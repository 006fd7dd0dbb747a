// A check box: a small box, ticked when the value is B_CONTROL_ON, with the
// label to its right. A click (press and release inside) toggles it and
// invokes; so do Space and Enter while it has the focus.
#pragma once

#include "interface/Control.h"

class BCheckBox : public BControl {
 public:
  BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BCheckBox() override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void GetPreferredSize(float* width, float* height) override;

  // The box, vertically centred at the left of the bounds.
  BRect BoxFrame();

 private:
  bool fPressedInside;  // while tracking: the pointer is over the control
};
