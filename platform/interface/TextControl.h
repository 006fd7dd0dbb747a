// A labelled one-line text field. The label sits left of the divider, the
// editor (TextView(), named "_input_") right of it in a sunken frame; the
// control itself never takes the focus, its editor does. The control's
// message is sent on Enter and when the editor loses the focus with its
// text changed; the modification message on every change of the text.
#pragma once

#include "interface/Control.h"

#include <memory>
#include <string>

class BTextView;
class TextControlInput;

class BTextControl : public BControl {
 public:
  BTextControl(BRect frame, const char* name, const char* label, const char* text,
               BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BTextControl() override;

  // Fits the height to the font.
  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  // Focuses the editor and selects all of its text.
  void MakeFocus(bool focus = true) override;
  void SetEnabled(bool enabled) override;
  void GetPreferredSize(float* width, float* height) override;

  virtual void SetText(const char* text);
  const char* Text() const;
  // Takes ownership; null stops the modification messages.
  virtual void SetModificationMessage(BMessage* message);
  BMessage* ModificationMessage() const { return fModificationMessage.get(); }
  // In the control's coordinates, rounded: where the editor's frame begins.
  virtual void SetDivider(float position);
  float Divider() const { return fDivider; }
  BTextView* TextView() const;

 private:
  friend class TextControlInput;

  void LayOut();
  void EditorFocused(bool focused);
  void TextModified();
  void EnterPressed();

  TextControlInput* fInput;
  std::unique_ptr<BMessage> fModificationMessage;
  bool fInputNavigable;  // before the control was disabled
  float fDivider;
  std::string fTextAtFocus;  // the text when the editor last gained the focus or took Enter
};
