// A check box whose every message carries its state as the int32 "value",
// 1 when checked and 0 when not.
#pragma once

#include "interface/CheckBox.h"

class SimpleCheckBox : public BCheckBox {
 public:
  SimpleCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~SimpleCheckBox() override;

  status_t Invoke(BMessage* message = nullptr) override;
};
