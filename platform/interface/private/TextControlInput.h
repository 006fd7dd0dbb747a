// The editor inside a BTextControl: a BTextView that tells its control of
// edits, of Enter and of the focus coming and going.
#pragma once

#include "interface/TextView.h"

class BTextControl;

class TextControlInput : public BTextView {
 public:
  TextControlInput(BRect frame, BTextControl* control);

  void KeyDown(const char* bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;

 protected:
  void InsertText(const char* text, int32 length, int32 offset) override;
  void DeleteText(int32 fromOffset, int32 toOffset) override;

 private:
  BTextControl* fControl;
  bool fFocused;
};
