#include "ui/LifeApplication.h"

#include "app/AppDefs.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "core/EngineProtocol.h"
#include "display/CommonShortcuts.h"
#include "display/Window.h"
#include "engine/LifeLooper.h"
#include "interface/Alert.h"
#include "interface/Screen.h"
#include "kernel/OS.h"
#include "rulelist/RuleListProtocol.h"
#include "rulelist/RuleListWindow.h"
#include "storage/EntryRef.h"
#include "storage/FilePanel.h"
#include "support/Autolock.h"
#include "ui/AppIcon.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"
#include "ui/RuleFileFilter.h"
#include "ui/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include <string>

namespace {

using namespace application_protocol;

// How long the quit walk waits for a window at a time before it looks
// whether the window waits for an answer.
constexpr bigtime_t kBusyWindowWait = 100000;

const BPoint kControlWindowAt(540, 30);
const BPoint kRuleWindowAt(20, 30);
// How long the start waits for the engine to show its screen.
const bigtime_t kStartWait = 5000000;
const BRect kRuleListFrame(540, 200, 800, 600);  // where every rule list opens
// New lists cascade from there while others are open, at least this far
// apart and at most this many steps before starting over.
const float kCascadeStep = 20;
const int32 kCascadeSteps = 10;

// The first place down the cascade from `first` that no list starting at
// one of `open` covers; with every one covered, a step for each open list,
// starting over after the last place.
int32 CascadeSpot(const std::vector<BPoint>& open, BPoint first, float step) {
  for (int32 spot = 0; spot < kCascadeSteps; spot++) {
    const BPoint at = first + BPoint(step * spot, step * spot);
    // Nudged by less than half a step, a list still hides a new one's title bar.
    const bool covered = std::any_of(open.begin(), open.end(), [&](BPoint o) {
      return std::abs(o.x - at.x) < step / 2 && std::abs(o.y - at.y) < step / 2;
    });
    if (!covered) return spot;
  }
  return static_cast<int32>(open.size() % kCascadeSteps);
}

// The user guide beside the installed program (<prefix>/bin/Combrix and
// <prefix>/share/doc/combrix/guide.md), else the source tree's for a
// program run from its build folder.
std::string GuidePath() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  std::string installed = "share/doc/combrix/guide.md";
  if (length > 0) {
    const std::string path(exe, static_cast<size_t>(length));
    const size_t bin = path.rfind("/bin/");
    if (bin != std::string::npos) installed = path.substr(0, bin) + "/" + installed;
  }
  if (access(installed.c_str(), R_OK) == 0 || access(COMBRIX_SOURCE_GUIDE, R_OK) != 0)
    return installed;
  return COMBRIX_SOURCE_GUIDE;
}

std::string AboutText() {
  return std::string("Combrix ") + COMBRIX_VERSION +
         "\n"
         "Runs a Life-like cellular automaton on a hexagonal grid, shows it as a live "
         "picture and keeps rules in rule lists.\n"
         "The user guide is " +
         GuidePath() + ".";
}

}  // namespace

const char* const LifeApplication::SIGNATURE = "application/x-vnd.Combrix-Tamsel";

LifeApplication::LifeApplication()
    : BApplication(SIGNATURE, B_SINGLE_LAUNCH | B_ARGV_AS_REFS),
      fLooper(nullptr),
      fControlWindow(nullptr),
      fRuleWindow(nullptr),
      fRefFilter(std::make_unique<RuleFileFilter>()),
      fPanelDirectory(std::make_unique<entry_ref>()) {
  // Without a display there is nothing to show, and a later start only
  // hands its files on; main() sees which.
  if (InitCheck() != B_OK) return;
  // Before any window: each is made with it.
  AppIcon::Install();
  // The engine's own loop waits for ReadyToRun; the panels queue their
  // start-up messages for it meanwhile.
  fLooper = new LifeLooper;
  fControlWindow = new LifeControlWindow(kControlWindowAt, BMessenger(nullptr, fLooper));
  fRuleWindow = new RuleControlWindow(kRuleWindowAt, BMessenger(nullptr, fLooper));
  // An imported pattern's rule is shown in the rule window's panel.
  fControlWindow->SetRuleTarget(BMessenger(nullptr, fRuleWindow));
}

LifeApplication::~LifeApplication() {
  // Takes the engine down: its daemon, its handlers and the display.
  if (fLooper != nullptr && fLooper->Lock()) fLooper->Quit();
}

void LifeApplication::ReadyToRun() {
  fLooper->Run();
  // The engine shows its screen on its own thread: once it has answered,
  // the screen is up. Each window shown takes the keyboard: the control
  // windows come next, placed around the screen before they show, and the
  // lists the user asked for (or the question about kept ones) come last,
  // in front with the keyboard, not robbed of it a moment later.
  BMessage sync(engine_protocol::kSync);
  BMessage answer;
  BMessenger(nullptr, fLooper).SendMessage(&sync, &answer, kStartWait, kStartWait);
  PlaceStartWindows();
  fControlWindow->Show();
  fRuleWindow->Show();
  fReady = true;
  for (BMessage& refs : fLaunchRefs)
    OpenLists(&refs);
  fLaunchRefs.clear();
  OfferKeptLists();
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
      // One panel at most; its refs arrive as B_REFS_RECEIVED.
      if (fOpenPanel == nullptr)
        fOpenPanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr,
                                                  nullptr, false, true);
      fOpenPanel->SetRefFilter(fRefFilter.get());
      fOpenPanel->SetPanelDirectory(fPanelDirectory.get());
      fOpenPanel->Show();
      break;
    case kFilesDropped:
      FilesDropped(message);
      break;
    case B_END_REQUESTED:
      KeepListsAndEnd(message);
      break;
    case kKeptListsAnswer:
      AnswerKeptLists(message);
      break;
    case kOpenSetRule:
      // From any window's Play keys or Controler's menu: the rule panel,
      // the rule window's preferred handler, holds the rule in force.
      if (fRuleWindow != nullptr) BMessenger(nullptr, fRuleWindow).SendMessage(message);
      break;
    case B_CANCEL:
      // The open panel went away: its directory is kept for the next one.
      if (fOpenPanel != nullptr) {
        fOpenPanel->GetPanelDirectory(fPanelDirectory.get());
        fOpenPanel.reset();
      }
      break;
    default:
      BApplication::MessageReceived(message);
      break;
  }
}

void LifeApplication::RefsReceived(BMessage* message) {
  if (!fReady) {
    fLaunchRefs.push_back(*message);
    return;
  }
  OpenLists(message);
}

RuleListWindow* LifeApplication::NewListWindow() {
  auto* window = new RuleListWindow(kRuleListFrame, BMessenger(nullptr, fRuleWindow));
  CommonShortcuts::AddTo(window, BMessenger(nullptr, fLooper));
  return window;
}

void LifeApplication::OpenLists(BMessage* message) {
  // One window per message, however many refs it holds. Its rules go to the
  // rule window with no handler named, so to the rule panel.
  if (fRuleWindow == nullptr) return;
  // A file that a window already shows brings that window forward.
  entry_ref first;
  if (message->FindRef("refs", &first) == B_OK) {
    const BMessenger showing = RuleListWindow::WindowShowing(first);
    if (showing.IsValid() && showing.SendMessage(rule_list_protocol::kActivate) == B_OK) return;
  }
  const std::vector<BPoint> open = RuleListWindow::Origins();
  RuleListWindow* window = NewListWindow();
  // A step as deep as the desktop's title bar, so that each list's shows.
  const BPoint start = window->Frame().LeftTop();
  const float step = std::max(kCascadeStep, start.y - window->DecoratorFrame().top);
  const float offset = step * CascadeSpot(open, start, step);
  window->PlaceAt(start + BPoint(offset, offset));
  // Queued before the window runs, so that its document is the first thing
  // it handles and no one finds it idle and empty.
  window->PostMessage(message);
  window->Show();
}

// Each window is held only while read or moved; clang cannot follow LockWithTimeout().
void LifeApplication::PlaceStartWindows() NO_THREAD_SAFETY_ANALYSIS {
  // The display is the engine's: the one window of that title.
  BWindow* screen = nullptr;
  for (int32 i = 0; i < CountWindows() && screen == nullptr; i++) {
    BWindow* window = WindowAt(i);
    if (window != nullptr && std::strcmp(window->Title(), Window::kTitle) == 0) screen = window;
  }
  std::vector<BWindow*> windows = {fRuleWindow, fControlWindow};
  if (screen != nullptr) windows.push_back(screen);
  std::vector<WindowPlacement::Window> frames;
  for (BWindow* window : windows) {
    if (window->LockWithTimeout(kStartWait) != B_OK) return;
    frames.push_back({window->Frame(), window->DecoratorFrame()});
    window->Unlock();
  }
  const std::vector<BPoint> where = WindowPlacement::Arrange(frames, BScreen().Frame());
  for (size_t i = 0; i < windows.size(); i++) {
    if (where[i] == frames[i].content.LeftTop()) continue;
    if (windows[i]->LockWithTimeout(kStartWait) != B_OK) continue;
    windows[i]->MoveTo(where[i]);
    windows[i]->Unlock();
  }
}

void LifeApplication::AboutRequested() {
  BAlert* alert = new BAlert("About Alert", AboutText().c_str(), "OK", nullptr, nullptr,
                             B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go();
}

// Quit() ends the hold that Lock() takes; clang sees only the Lock().
bool LifeApplication::QuitRequested() NO_THREAD_SAFETY_ANALYSIS {
  // The rule-list windows are asked first, the most recently activated one
  // first; any refusal cancels the quit. The list lock is held only to read
  // the last entry: a window takes it while holding its own lock.
  while (true) {
    RuleListWindow* window = nullptr;
    BMessenger messenger;
    {
      BAutolock lock(RuleListWindow::window_list_lock);
      if (!lock.IsLocked()) break;
      // Still listed, so not yet past its destructor's removal.
      window = static_cast<RuleListWindow*>(RuleListWindow::window_list.LastItem());
      if (window != nullptr) messenger = BMessenger(window);
    }
    if (window == nullptr) break;
    // A window whose thread waits in an alert holds its lock until the user
    // answers. The quit stops there, and the question comes forward: the
    // user answers it and quits again, rather than the program going on
    // with a quit asked for before the answer. A window that is only busy
    // is waited for.
    status_t locked = B_OK;
    while ((locked = messenger.LockTargetWithTimeout(kBusyWindowWait)) != B_OK &&
           locked != B_BAD_VALUE) {
      if (IsEnding()) return false;
      if (BAlert::CountWaiting() > 0) {
        BAlert::ActivateWaiting();
        return false;
      }
    }
    // A window that went meanwhile cannot be locked: pick again.
    if (locked != B_OK) {
      snooze(1000);
      continue;
    }
    if (!window->QuitRequested()) {
      window->Unlock();
      return false;
    }
    window->Quit();
  }
  QuitControlWindows();
  return true;
}

// Quit directly: the windows' own QuitRequested only minimises them.
void LifeApplication::QuitControlWindows() NO_THREAD_SAFETY_ANALYSIS {
  if (fControlWindow != nullptr && fControlWindow->Lock()) {
    fControlWindow->Quit();
    fControlWindow = nullptr;
  }
  if (fRuleWindow != nullptr && fRuleWindow->Lock()) {
    fRuleWindow->Quit();
    fRuleWindow = nullptr;
  }
}
