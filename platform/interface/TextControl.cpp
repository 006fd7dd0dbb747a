/*
 * Pairs a label with a child editor and turns the editor's events into control messages. The
 * editor calls back through EditorFocused(), TextModified() and EnterPressed(), while fTextAtFocus
 * holds the text that a loss of focus is compared with. Size, divider and font meet in LayOut(),
 * which places the editor inside the frame that Draw() paints around it.
 */
#include "interface/TextControl.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/Window.h"
#include "interface/private/TextControlInput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFrameInset = 2;  // the sunken frame around the editor
constexpr float kTextPadding = 1;

}  // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    // The editor takes the keyboard navigation; the control never has the focus.
    : BControl(frame, name, label, message, resizingMode, flags & ~B_NAVIGABLE),
      fInput(nullptr),
      fInputNavigable((flags & B_NAVIGABLE) != 0),
      fDivider(label != nullptr ? std::round(frame.Width() / 2) : 0) {
  // With a label and a frame 200 wide, the divider is 100 and the editor spans 102 to 198. A field
  // too small for the insets collapses to its left or top edge rather than turning inside out.
  BRect field = Bounds();
  field.left = fDivider;
  field.InsetBy(kFrameInset, kFrameInset);
  if (field.right < field.left) field.right = field.left;
  if (field.bottom < field.top) field.bottom = field.top;
  fInput = new TextControlInput(field, this);
  if ((flags & B_NAVIGABLE) == 0) fInput->SetFlags(fInput->Flags() & ~B_NAVIGABLE);
  AddChild(fInput);
  // This already calls back into TextModified(), which sends nothing because no modification
  // message can be set yet.
  if (text != nullptr) fInput->SetText(text);
  fTextAtFocus = fInput->Text();
}

BTextControl::~BTextControl() = default;

void BTextControl::AttachedToWindow() {
  BControl::AttachedToWindow();
  float height = 0;
  GetPreferredSize(nullptr, &height);
  if (height != Bounds().Height()) ResizeTo(Bounds().Width(), height);
  LayOut();
}

void BTextControl::GetPreferredSize(float* width, float* height) {
  font_height fh;
  fInput->GetFontHeight(&fh);
  float line = std::ceil(fh.ascent) + std::ceil(fh.descent);
  // Heights are one less than the rows covered, hence the - 1. A 15-pixel line gives 15 + 6 - 1 =
  // 20, which is 21 rows: the line, one row of padding and two of frame above and below.
  if (height != nullptr) *height = line + 2 * (kFrameInset + kTextPadding) - 1;
  if (width != nullptr) {
    float label = Label() != nullptr ? std::ceil(StringWidth(Label())) + 6 : 0;
    *width = std::max(fDivider, label) + 2 * kFrameInset + 60;
  }
}

void BTextControl::LayOut() {
  BRect field = Bounds();
  field.left = fDivider;
  field.InsetBy(kFrameInset, kFrameInset);
  field.right = std::max(field.right, field.left);
  field.bottom = std::max(field.bottom, field.top);
  fInput->MoveTo(field.LeftTop());
  fInput->ResizeTo(field.Width(), field.Height());
  Invalidate();
}

void BTextControl::Draw(BRect) {
  uint32 state = 0;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  if (fInput->IsFocus() && Window() != nullptr && Window()->IsActive()) {
    state |= ControlLook::kFocused;
  }
  rgb_color base = LowColor();
  BRect bounds = Bounds();
  if (Label() != nullptr && fDivider > 0) {
    BRect labelFrame(bounds.left, bounds.top, fDivider - 1, bounds.bottom);
    ControlLook::DrawLabel(this, Label(), labelFrame, base, state & ~ControlLook::kFocused,
                           B_ALIGN_LEFT);
  }
  BRect frame(fDivider, bounds.top, bounds.right, bounds.bottom);
  if (frame.right > frame.left + 1) ControlLook::DrawSunkenFrame(this, frame, base, state);
}

void BTextControl::MouseDown(BPoint) {
  if (IsEnabled()) MakeFocus(true);
}

void BTextControl::MakeFocus(bool focus) {
  // Only gaining the focus is refused while disabled; giving it up must still work, as
  // SetEnabled(false) relies on the editor letting go.
  if (focus && !IsEnabled()) return;
  // Already focused, a second request still selects everything.
  if (focus && fInput->IsFocus()) fInput->SelectAll();
  fInput->MakeFocus(focus);
}

void BTextControl::SetEnabled(bool enabled) {
  // This return also protects fInputNavigable: disabling twice would otherwise record the flag
  // that the first call had already cleared, and enabling would not bring it back.
  if (enabled == IsEnabled()) return;
  BControl::SetEnabled(enabled);
  fInput->MakeEditable(enabled);
  fInput->SetViewColor(enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR)
                               : tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_LIGHTEN_1_TINT));
  fInput->SetLowColor(fInput->ViewColor());
  if (!enabled) {
    fInputNavigable = (fInput->Flags() & B_NAVIGABLE) != 0;
    // Losing the focus runs EditorFocused(false), so a pending change of the text reaches Invoke()
    // from here.
    if (fInput->IsFocus()) fInput->MakeFocus(false);
    fInput->SetFlags(fInput->Flags() & ~B_NAVIGABLE);
  } else if (fInputNavigable) {
    fInput->SetFlags(fInput->Flags() | B_NAVIGABLE);
  }
  fInput->Invalidate();
  Invalidate();
}

void BTextControl::SetText(const char* text) {
  fInput->SetText(text);
  // While the editor has the focus the old comparison text stays, so text set by the program
  // during editing counts as a change when the focus leaves.
  if (!fInput->IsFocus()) fTextAtFocus = fInput->Text();
}

const char* BTextControl::Text() const { return fInput->Text(); }

void BTextControl::SetModificationMessage(BMessage* message) {
  // Passing the message already held must do nothing, since reset() would delete it and keep the
  // dangling pointer.
  if (message != fModificationMessage.get()) fModificationMessage.reset(message);
}

void BTextControl::SetDivider(float position) {
  float width = Bounds().Width();
  // std::clamp needs its upper bound to be no less than the lower, so a negative width counts as
  // 0.
  fDivider = std::clamp(std::round(position), 0.0F, std::max(0.0F, width));
  LayOut();
}

BTextView* BTextControl::TextView() const { return fInput; }

void BTextControl::EditorFocused(bool focused) {
  Invalidate();  // the frame shows the focus
  if (focused) {
    fTextAtFocus = fInput->Text();
    return;
  }
  // Contents are compared, not edits counted: typing a letter and erasing it again sends nothing.
  // The new text is stored before Invoke(), so the same change is not reported twice.
  if (fTextAtFocus != fInput->Text()) {
    fTextAtFocus = fInput->Text();
    Invoke();
  }
}

void BTextControl::TextModified() {
  if (fModificationMessage != nullptr && Window() != nullptr) Invoke(fModificationMessage.get());
}

void BTextControl::EnterPressed() {
  // Enter sends the message even if the text is unchanged. Storing the text first keeps a later
  // loss of focus from sending it again.
  fTextAtFocus = fInput->Text();
  Invoke();
  fInput->SelectAll();
}
