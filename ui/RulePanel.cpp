#include "ui/RulePanel.h"

#include "app/Message.h"
#include "app/MessageRunner.h"
#include "core/ApplicationProtocol.h"
#include "core/EngineProtocol.h"
#include "core/HexRule.h"
#include "interface/Button.h"
#include "ui/ControlProtocol.h"
#include "ui/RuleStateView.h"
#include "ui/SetRuleDialog.h"

namespace {

using namespace control_protocol;
using namespace engine_protocol;

const BPoint SIZE_RULE_PANEL(511, 63);
const BPoint MAX_SIZE(512, 64);
const BRect FRAME_BUTTONS(416, 0, 511, 63);
const BRect FRAME_ALTER(8, 0, 87, 31);
const BRect FRAME_RANDOM(8, 32, 87, 63);

// What the diagram shows until the engine tells it the rule in force.
const uint32 kDefaultRule = 0x001C1920;

const bigtime_t kActivityPoll = 100000;

}  // namespace

RulePanel::RulePanel(BPoint where, const BMessenger& engine)
    : BView(BRect(where, BPoint(where.x + SIZE_RULE_PANEL.x, where.y + SIZE_RULE_PANEL.y)), "Rule",
            B_FOLLOW_LEFT | B_FOLLOW_TOP, 0),
      fAlterButton(nullptr),
      fRandomButton(nullptr),
      fRuleView(nullptr) {
  SetViewColor(B_TRANSPARENT_COLOR);

  fRuleView = new RuleStateView(BPoint(0, 0), new BMessage(kSetRule));
  fRuleView->SetValue(static_cast<int32>(kDefaultRule));
  fRuleView->SetTarget(engine);

  BView* buttons = new BView(FRAME_BUTTONS, "buttons", B_FOLLOW_NONE, 0);
  fAlterButton = new BButton(FRAME_ALTER, "alter", "Alternate", new BMessage(kAlternate),
                             B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  fRandomButton = new BButton(FRAME_RANDOM, "randomize", "Randomize", new BMessage(kRandomize),
                              B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  buttons->AddChild(fAlterButton);
  buttons->AddChild(fRandomButton);
  buttons->SetViewColor(192, 192, 192, 255);
  fRandomButton->SetTarget(engine);

  AddChild(buttons);
  AddChild(fRuleView);
}

RulePanel::~RulePanel() = default;

void RulePanel::AttachedToWindow() {
  BView::AttachedToWindow();
  fAlterButton->SetTarget(this);
  // The engine's answer shows the rule actually in force.
  fAnswerDue = true;
  fSendsWhenAsked = fRuleView->Sends();
  fRuleView->Messenger().SendMessage(kGetRule, this);
}

void RulePanel::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = MAX_SIZE.x;
  if (height != nullptr) *height = MAX_SIZE.y;
}

uint32 RulePanel::Rule() const { return static_cast<uint32>(fRuleView->Value()); }

void RulePanel::SetRule(uint32 rule) {
  fRuleView->SetValue(static_cast<int32>(rule));
  fRuleView->Invoke();
}

void RulePanel::MessageReceived(BMessage* message) {
  int32 rule = 0;
  switch (message->what) {
    case kAlternate:
      SetRule(AlternateRule(Rule()));
      break;
    case kClear:
      SetRule(0);
      break;
    case kFill:
      SetRule(0xFFFFFFFFu);
      break;
    case kSetRule:
      // A rule chosen in a rule list: shown here, then installed.
      if (message->FindInt32(kRuleField, &rule) == B_OK) SetRule(static_cast<uint32>(rule));
      break;
    case kShowRule:
      if (message->FindInt32(kRuleField, &rule) == B_OK) {
        // Newer than any answer still on its way.
        fAnswerDue = false;
        fRuleView->SetValue(rule);
      }
      break;
    case application_protocol::kOpenSetRule:
      OpenSetRule();
      break;
    case kGetRule:
      if (message->FindInt32(kRuleField, &rule) == B_OK) {
        // The engine's answer to our own question: show it, send nothing
        // back. A rule sent after the question reaches the engine after the
        // answer was made, so then the answer is out of date and the
        // diagram right.
        if (message->IsReply() && fAnswerDue && fRuleView->Sends() == fSendsWhenAsked)
          fRuleView->SetValue(rule);
        if (message->IsReply()) fAnswerDue = false;
      } else {
        // A rule list asking for the rule shown here.
        BMessage reply(kGetRule);
        reply.AddInt32(kRuleField, static_cast<int32>(Rule()));
        message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
      }
      break;
    case kShowActivity: {
      int32 show = 0;
      if (message->FindInt32(kValueField, &show) == B_OK) ShowActivity(show != 0);
      break;
    }
    case kGetActivity:
      TakeActivity(message);
      break;
    default:
      BView::MessageReceived(message);
      break;
  }
}

// The dialog sends what it reads back here as a rule list would, so that
// it is installed as every other rule is: through the diagram.
void RulePanel::OpenSetRule() {
  if (fSetRuleDialog.IsValid()) {
    fSetRuleDialog.SendMessage(kSetRuleForward);
    return;
  }
  // Below the rule window.
  const BRect frame = Window()->Frame();
  auto* dialog = new SetRuleDialog(BPoint(frame.left, frame.bottom + 40), Rule(), BMessenger(this));
  fSetRuleDialog = BMessenger(dialog);
  // A dialog of the rule window; it opens below it, so that the diagram it
  // changes stays in sight.
  dialog->SetTransientFor(Window());
  dialog->Show();
}

// Counting costs the engine something, so it runs only while shown.
void RulePanel::ShowActivity(bool show) {
  if (show == (fActivityPoll != nullptr)) return;
  BMessage counting(kSetActivity);
  counting.AddInt32(kValueField, show ? 1 : 0);
  fRuleView->Messenger().SendMessage(&counting);
  if (show) {
    fActivityPoll = std::make_unique<BMessageRunner>(fRuleView->Messenger(), BMessage(kGetActivity),
                                                     kActivityPoll, -1, BMessenger(this));
  } else {
    fActivityPoll.reset();
    fRuleView->ClearActivity();
  }
}

// An answer still on its way when the showing stopped is dropped, as is one
// from before the engine started counting.
void RulePanel::TakeActivity(BMessage* reply) {
  if (fActivityPoll == nullptr) return;
  uint64 counts[32];
  int64 count = 0;
  for (int32 bit = 0; bit < 32; bit++) {
    if (reply->FindInt64(kCountsField, bit, &count) != B_OK) return;
    counts[bit] = static_cast<uint64>(count);
  }
  int32 quiet = 0;
  reply->FindInt32(kQuietField, &quiet);
  fRuleView->SetActivity(counts, static_cast<uint32>(quiet));
}
