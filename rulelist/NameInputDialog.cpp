#include "rulelist/NameInputDialog.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "core/RuleName.h"
#include "interface/Button.h"
#include "interface/StringView.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "interface/View.h"
#include "rulelist/RuleListProtocol.h"
#include "support/String.h"

namespace {

using rule_list_protocol::kConfirm;

const BRect FRAME(0, 0, 200, 100);
const BRect FRAME_LABEL(10, 5, 190, 30);
const BRect FRAME_TEXT(20, 30, 180, 60);
const BRect FRAME_CANCEL(20, 65, 80, 90);
const BRect FRAME_OK(120, 65, 180, 90);

}  // namespace

NameInputDialog::NameInputDialog(BPoint where, BMessage* message, BHandler* handler,
                                 const char* label, const char* text)
    : BWindow(FRAME.OffsetByCopy(where.x, where.y), "Name Input", B_DOCUMENT_WINDOW_LOOK,
              B_MODAL_SUBSET_WINDOW_FEEL,
              B_NOT_V_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      BInvoker(message, handler),
      fTextControl(nullptr),
      fConfirmed(false) {
  SetSizeLimits(150, 500, 60, 110);

  BView* background = new BView(FRAME, "", B_FOLLOW_ALL_SIDES, 0);
  background->SetViewColor(192, 192, 192, 255);

  BStringView* prompt = new BStringView(FRAME_LABEL, "", nullptr, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW);
  if (label != nullptr) prompt->SetText(label);
  background->AddChild(prompt);

  fTextControl = new BTextControl(FRAME_TEXT, "", nullptr, nullptr, new BMessage(kConfirm),
                                  B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE);
  fTextControl->SetDivider(0);
  BTextView* editor = fTextControl->TextView();
  // The editor keeps one line: a tab or line break typed does nothing, and
  // one given or pasted becomes a blank.
  editor->SetMaxBytes(RuleName::kMaxBytes);
  if (text != nullptr) fTextControl->SetText(text);
  background->AddChild(fTextControl);

  BButton* cancel = new BButton(FRAME_CANCEL, "cancel", "Cancel", new BMessage(B_QUIT_REQUESTED),
                                B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  background->AddChild(cancel);
  BButton* ok = new BButton(FRAME_OK, "ok", "OK", new BMessage(kConfirm), B_FOLLOW_RIGHT,
                            B_WILL_DRAW | B_NAVIGABLE);
  background->AddChild(ok);
  AddChild(background);

  fTextControl->SetTarget(this);
  cancel->SetTarget(this);
  ok->SetTarget(this);
  fTextControl->MakeFocus(true);
}

NameInputDialog::~NameInputDialog() = default;

// Escape answers as "Cancel" does, wherever the focus is.
void NameInputDialog::DispatchMessage(BMessage* message, BHandler* handler) {
  const char* bytes = nullptr;
  int32 modifiers = 0;
  if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK &&
      bytes != nullptr && bytes[0] == B_ESCAPE && bytes[1] == 0 &&
      message->FindInt32("modifiers", &modifiers) == B_OK &&
      (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
    PostMessage(B_QUIT_REQUESTED);
    return;
  }
  BWindow::DispatchMessage(message, handler);
}

void NameInputDialog::MessageReceived(BMessage* message) {
  if (message->what != kConfirm) {
    BWindow::MessageReceived(message);
    return;
  }
  // The text control also sends its message when its editor loses the focus
  // with the text changed, as when Tab moves on to "Cancel": that is no
  // confirmation. Enter leaves the editor focused.
  void* source = nullptr;
  if (message->FindPointer("source", &source) == B_OK &&
      source == static_cast<BControl*>(fTextControl) && !fTextControl->TextView()->IsFocus())
    return;
  // A second Enter or click may be queued behind the first: the dialog
  // answers once, then only closes.
  if (Message() == nullptr || fConfirmed) return;
  fConfirmed = true;
  BMessage copy(*Message());
  copy.AddString("name", RuleName::Clean(fTextControl->Text()).String());
  Invoke(&copy);
  PostMessage(B_QUIT_REQUESTED);
}
