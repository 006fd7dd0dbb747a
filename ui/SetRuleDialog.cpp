/*
 * Lets the user type a rule and hands it to the target messenger. The OK button, also the default
 * button, posts kSetRuleApply, which leads to Apply: a readable rule is sent off and the window
 * asked to quit, while other text is parsed a second time for its error, which ShowError spreads
 * over the lines under the field. Escape is caught in DispatchMessage, before the focused view can
 * take it.
 */
#include "ui/SetRuleDialog.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "core/CommunityRuleFormats.h"
#include "core/EngineProtocol.h"
#include "core/RuleLines.h"
#include "interface/Button.h"
#include "interface/StringView.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "support/String.h"
#include "ui/ControlProtocol.h"

#include <cstring>
#include <string>

namespace {

using namespace control_protocol;
using namespace engine_protocol;

const BRect FRAME(0, 0, 379, 124);
const BRect FRAME_TEXT(10, 12, 369, 32);
const float kErrorTop = 40;
const float kErrorLine = 15;
// With tops at 40, 55 and 70, the last line ends at 84, just above the buttons at 92. Another line
// would run into them.
const int32 kErrorLines = 3;
const BRect FRAME_CANCEL(200, 92, 279, 115);
const BRect FRAME_OK(290, 92, 369, 115);

// Longer than any rule a user types; a paste of more is cut.
const int32 kMaxText = 256;

}  // namespace

SetRuleDialog::SetRuleDialog(BPoint where, uint32 rule, const BMessenger& target)
    : BWindow(FRAME.OffsetByCopy(where.x, where.y), "Set Rule", B_TITLED_WINDOW_LOOK,
              B_NORMAL_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      fTarget(target),
      fTextControl(nullptr) {
  fTextControl = new BTextControl(FRAME_TEXT, "rule", "Rule:", RuleToSlashText(rule).String(),
                                  nullptr, B_FOLLOW_LEFT_RIGHT, B_WILL_DRAW | B_NAVIGABLE);
  fTextControl->SetDivider(40);
  fTextControl->TextView()->SetMaxBytes(kMaxText);
  AddChild(fTextControl);

  for (int32 i = 0; i < kErrorLines; i++) {
    const float top = kErrorTop + i * kErrorLine;
    auto* line =
        new BStringView(BRect(FRAME_TEXT.left, top, FRAME_TEXT.right, top + kErrorLine - 1),
                        "error", nullptr, B_FOLLOW_LEFT_RIGHT);
    AddChild(line);
    // The window owns the lines as its children; the vector only keeps them in order, top to
    // bottom, for ShowError.
    fErrorLines.push_back(line);
  }

  BButton* cancel = new BButton(FRAME_CANCEL, "cancel", "Cancel", new BMessage(B_QUIT_REQUESTED),
                                B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE);
  BButton* ok = new BButton(FRAME_OK, "ok", "OK", new BMessage(kSetRuleApply),
                            B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE);
  AddChild(cancel);
  AddChild(ok);
  cancel->SetTarget(this);
  ok->SetTarget(this);
  SetDefaultButton(ok);
  // Focused with all of it selected: what is typed replaces the rule.
  fTextControl->MakeFocus(true);
}

SetRuleDialog::~SetRuleDialog() = default;

void SetRuleDialog::DispatchMessage(BMessage* message, BHandler* handler) {
  const char* bytes = nullptr;
  int32 modifiers = 0;
  // Only a lone Escape byte counts; a longer key string that merely begins with it goes on to the
  // normal dispatch.
  if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK &&
      bytes != nullptr && bytes[0] == B_ESCAPE && bytes[1] == 0) {
    // If the field is absent, modifiers keeps its 0 and the key counts as a plain Escape.
    message->FindInt32("modifiers", &modifiers);
    // Command-Escape stays the window's own (it opens a menu bar).
    if ((modifiers & B_COMMAND_KEY) == 0) {
      PostMessage(B_QUIT_REQUESTED);
      return;
    }
  }
  BWindow::DispatchMessage(message, handler);
}

void SetRuleDialog::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kSetRuleApply:
      Apply();
      break;
    // RulePanel sends this instead of building a second dialog when one is already open.
    case kSetRuleForward:
      Activate();
      break;
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

void SetRuleDialog::Apply() {
  // A second Enter may be queued behind the first: the rule goes once.
  if (fApplied) return;
  const char* text = fTextControl->Text();
  const int32 length = static_cast<int32>(std::strlen(text));
  uint32 rule = 0;
  if (RuleLines::ReadRule(text, length, &rule)) {
    // Set before the quit request is posted, because messages already in the queue are still
    // handled ahead of it.
    fApplied = true;
    BMessage choice(kSetRule);
    choice.AddInt32(kRuleField, static_cast<int32>(rule));
    fTarget.SendMessage(&choice);
    PostMessage(B_QUIT_REQUESTED);
    return;
  }
  // Neither form: what the strict reader says, and where.
  const RuleParseResult parsed = ParseRuleText(text, length);
  // The position counts from 0 but the text from 1: position 2 in a text of 5 reads "At character
  // 3". A position outside the text, such as 5 here, reads "At the end".
  BString error;
  if (parsed.position >= 0 && parsed.position < length)
    error << "At character " << parsed.position + 1 << ": ";
  else
    error << "At the end: ";
  error << parsed.error;
  ShowError(error.String());
  // The fault selected, so that typing mends it.
  BTextView* editor = fTextControl->TextView();
  editor->MakeFocus(true);
  // The same range test as for the message: position 2 of 5 selects from 2 to 3, while a fault at
  // the end only puts the caret at 5.
  const int32 at = parsed.position >= 0 && parsed.position < length ? parsed.position : length;
  editor->Select(at, at < length ? at + 1 : at);
}

// The message in as many lines as it needs, broken between words.
void SetRuleDialog::ShowError(const char* error) {
  fError = error;
  const std::string& text = fError;
  const float width = fErrorLines.front()->Bounds().Width();
  size_t start = 0;
  for (size_t i = 0; i < fErrorLines.size(); i++) {
    // The previous line stopped at a blank, which must not indent this one.
    while (start < text.size() && text[start] == ' ')
      start++;
    size_t end = text.size();
    // The last line is not measured: it takes all the text that is left.
    if (i + 1 < fErrorLines.size()) {
      while (end > start && fErrorLines[i]->StringWidth(text.c_str() + start,
                                                        static_cast<int32>(end - start)) > width) {
        // Gives up one word at a time from the right until the rest fits. If "At character 3: bad"
        // is too wide, the blank at 15 becomes the end and the next line starts at 16. With no
        // blank after start, end falls back to start, which ends the loop.
        const size_t blank = text.rfind(' ', end - 1);
        end = blank == std::string::npos || blank <= start ? start : blank;
      }
      // A word longer than the line is cut where it must be.
      if (end == start && start < text.size()) end = text.size();
    }
    // Lines beyond the end of the text are set to an empty string, which clears what an earlier,
    // longer error left there.
    fErrorLines[i]->SetText(text.substr(start, end - start).c_str());
    start = end;
  }
}
