// A push button. It invokes when clicked (pressed and released inside it),
// and from the keyboard with Space or Enter while it has the focus; the
// window's default button also answers Enter. While pressed its value is
// B_CONTROL_ON and it draws sunken.
#pragma once

#include "interface/Control.h"

class BButton : public BControl {
 public:
  BButton(BRect frame, const char* name, const char* label, BMessage* message,
          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BButton() override;

  void Draw(BRect updateRect) override;
  void AttachedToWindow() override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void GetPreferredSize(float* width, float* height) override;
  status_t Invoke(BMessage* message = nullptr) override;

  // The default button has a heavier frame and answers Enter.
  virtual void MakeDefault(bool flag);
  bool IsDefault() const { return fDefault; }

 private:
  bool fDefault;
};
