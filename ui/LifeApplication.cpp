#include "ui/LifeApplication.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "engine/LifeLooper.h"
#include "interface/Alert.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"

namespace {

const uint32 kNewRuleList = 'LaNw';
const uint32 kOpenRuleList = 'LaOp';

const BPoint kControlWindowAt(540, 30);
const BPoint kRuleWindowAt(20, 30);

const char* const kAboutText =
    "Combrix 1.0.0\n"
    "A Life-like cellular automaton on a hexagonal grid\n"
    "See README.md in the Combrix source tree.";

}  // namespace

const char* const LifeApplication::SIGNATURE = "application/x-vnd.Combrix-Tamsel";

LifeApplication::LifeApplication()
    : BApplication(SIGNATURE, B_SINGLE_LAUNCH | B_ARGV_AS_REFS),
      fLooper(nullptr),
      fControlWindow(nullptr),
      fRuleWindow(nullptr) {
  // Without a display there is nothing to show, and a later start only
  // hands its files on; main() sees which.
  if (InitCheck() != B_OK) return;
  // The engine's own loop waits for ReadyToRun; the panels queue their
  // start-up messages for it meanwhile.
  fLooper = new LifeLooper;
  fControlWindow = new LifeControlWindow(kControlWindowAt, BMessenger(nullptr, fLooper));
  BMessenger ruleEngine(nullptr, fLooper);
  fRuleWindow = new RuleControlWindow(kRuleWindowAt, ruleEngine);
  // An imported pattern's rule is shown in the rule window's panel.
  fControlWindow->SetRuleTarget(BMessenger(nullptr, fRuleWindow));
}

LifeApplication::~LifeApplication() {
  // Takes the engine down: its daemon, its handlers and the display.
  if (fLooper != nullptr && fLooper->Lock())
    fLooper->Quit();
}

void LifeApplication::ReadyToRun() {
  fLooper->Run();
  fControlWindow->Show();
  fRuleWindow->Show();
}

void LifeApplication::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kNewRuleList: {
      // An empty B_REFS_RECEIVED opens an empty rule list.
      BMessage empty(B_REFS_RECEIVED);
      PostMessage(&empty);
      break;
    }
    case kOpenRuleList:
      // Shows the open panel (created on first use, filtered to directories,
      // links and text files, starting where the last one was left); its
      // refs then arrive as B_REFS_RECEIVED. Comes with the rule library.
      break;
    case B_CANCEL:
      // The open panel went away: its directory is kept for the next one.
      // Comes with the rule library.
      break;
    default:
      BApplication::MessageReceived(message);
      break;
  }
}

void LifeApplication::RefsReceived(BMessage* message) {
  // Each B_REFS_RECEIVED opens one rule-list window at (540, 200, 800, 600),
  // whose rules go to the rule window (no handler named, so to its rule
  // panel); the window is shown and handed a copy of `message` to load.
  // Comes with the rule library.
  (void)message;
}

void LifeApplication::AboutRequested() {
  BAlert* alert = new BAlert("About Alert", kAboutText, "OK", nullptr, nullptr,
                             B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go();
}

// Quit() ends the hold that Lock() takes; clang sees only the Lock().
bool LifeApplication::QuitRequested() NO_THREAD_SAFETY_ANALYSIS {
  // The rule-list windows are asked first, the most recently activated one
  // first; any refusal cancels the quit. They come with the rule library.

  // Quit directly: the windows' own QuitRequested only minimises them.
  if (fControlWindow != nullptr && fControlWindow->Lock()) {
    fControlWindow->Quit();
    fControlWindow = nullptr;
  }
  if (fRuleWindow != nullptr && fRuleWindow->Lock()) {
    fRuleWindow->Quit();
    fRuleWindow = nullptr;
  }
  return true;
}
