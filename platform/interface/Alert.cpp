/*
 * Builds a modal alert around a text view and up to three buttons, then shows it either blocking
 * or with an invoker. Button clicks, shortcut keys, a close request and the application's end all
 * funnel into one answering step, which runs at most once: it stores the index, notifies the
 * invoker, wakes the blocked caller and quits the window. The blocked caller shares only a stack
 * slot and a semaphore with the alert, so it can finish after the alert has gone. A global list
 * names the alerts being waited for, so other threads can reach them by messenger.
 */
#include "interface/Alert.h"

#include "app/Invoker.h"
#include "app/Message.h"
#include "interface/AlertView.h"
#include "interface/Button.h"
#include "interface/Screen.h"
#include "interface/private/ServerProtocol.h"
#include "interface/private/WindowPrivate.h"
#include "kernel/OS.h"

#include "app/Application.h"
#include "app/Messenger.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr float kMargin = 10;
constexpr float kButtonGap = 10;
constexpr float kMinWidth = 310;
constexpr float kUsualButtonWidth = 75;
constexpr float kOffsetGap = 40;  // how far the first button stands apart

// The alerts that Go() waits for, by messenger: any thread may reach them
// without touching a window that may be going.
std::mutex gWaitingLock;
// The pointer serves only as a key to compare and is not followed; the alert itself is reached
// through the messenger.
std::vector<std::pair<const BAlert*, BMessenger>> gWaiting;

// Hands out a copy so that gWaitingLock is free before anyone locks or messages an alert. An
// answering alert takes gWaitingLock from its own thread, so holding it while waiting for that
// alert could deadlock.
std::vector<BMessenger> WaitingAlerts() {
  std::lock_guard<std::mutex> lock(gWaitingLock);
  std::vector<BMessenger> shown;
  for (const auto& entry : gWaiting)
    shown.push_back(entry.second);
  return shown;
}

}  // namespace

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width width, alert_type type)
    : BAlert(title, text, button1, button2, button3, width, B_EVEN_SPACING, type) {}

BAlert::BAlert(const char* title, const char* text, const char* button1, const char* button2,
               const char* button3, button_width width, button_spacing spacing, alert_type type)
    : BWindow(InitialFrame(), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_CLOSABLE | B_NOT_MINIMIZABLE |
                  B_ASYNCHRONOUS_CONTROLS),
      fType(type),
      fWidthMode(width),
      fSpacing(spacing),
      fView(nullptr),
      fButtons{nullptr, nullptr, nullptr},
      fKeys{0, 0, 0},
      fButtonCount(0),
      fSem(-1),
      fResultSlot(nullptr),
      fInvoker(nullptr),
      fAnswered(false) {
  // Labels after a missing one are ignored, as are missing ones: an alert
  // always has at least the one button "OK".
  const char* labels[3] = {button1, button2, button3};
  if (labels[0] == nullptr) labels[0] = "OK";
  if (labels[1] == nullptr) labels[2] = nullptr;
  Layout(text, labels);
}

BAlert::~BAlert() {
  // An alert that goes away unanswered is still listed here; for an answered one this changes
  // nothing.
  Register(false);
  if (!fAnswered && fSem >= 0) {
    fAnswered = true;
    release_sem(fSem);  // Go() returns -1
  }
  // The alert owns the invoker given to Go(), so the caller must not delete it.
  delete fInvoker;
}

BRect BAlert::InitialFrame() { return BRect(0, 0, kMinWidth, 100); }

// Widths come first, since they set the window's width, which sets how the text wraps and so the
// height; only then can buttons be placed from the bottom right corner.
void BAlert::Layout(const char* text, const char* const labels[3]) {
  fView = new AlertView(Bounds(), fType);
  fView->SetText(text);
  AddChild(fView);

  float widths[3] = {0, 0, 0};
  float widest = 0;
  for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
    auto* message = new BMessage(kMsgAlertButton);
    message->AddInt32("which", i);
    fButtons[i] = new BButton(BRect(0, 0, 10, 10), labels[i], labels[i], message,
                              B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    fButtonCount = i + 1;
    float labelWidth = std::ceil(fView->StringWidth(labels[i])) + 20;
    // The usual width is a minimum, which only B_WIDTH_FROM_LABEL drops: a label 31.2 wide gives
    // 32 + 20 = 52 there, and 75 in the other modes.
    widths[i] =
        fWidthMode == B_WIDTH_FROM_LABEL ? labelWidth : std::max(labelWidth, kUsualButtonWidth);
    widest = std::max(widest, widths[i]);
  }
  if (fWidthMode == B_WIDTH_FROM_WIDEST) {
    for (int32 i = 0; i < fButtonCount; i++)
      widths[i] = widest;
  }
  BButton* last = fButtons[fButtonCount - 1];
  last->MakeDefault(true);
  float defaultHeight = 0;
  last->GetPreferredSize(nullptr, &defaultHeight);
  // The default button is 4 larger than the others in both directions; the sums below add the same
  // 4 to its width.
  float plainHeight = defaultHeight - 4;

  float buttonsWidth = 0;
  for (int32 i = 0; i < fButtonCount; i++)
    buttonsWidth += widths[i] + (i + 1 == fButtonCount ? 4 : 0);
  // Three buttons of width 75 need 75 * 3 + 4 = 229, plus two gaps = 249, plus 40 with offset
  // spacing = 289.
  buttonsWidth += kButtonGap * static_cast<float>(fButtonCount - 1);
  if (fSpacing == B_OFFSET_SPACING && fButtonCount > 1) buttonsWidth += kOffsetGap;
  float textLeft = fView->TextLeft();
  float width = std::max(kMinWidth, textLeft + buttonsWidth + kMargin);
  float textHeight = fView->WrapText(width - textLeft - kMargin);
  float height = kMargin + textHeight + 12 + defaultHeight + kMargin;
  ResizeTo(width, height);
  fView->ResizeTo(width, height);

  // Right-aligned, the default button rightmost; with offset spacing the
  // first button stands apart on the left.
  float right = width - kMargin;
  float bottom = height - kMargin;
  for (int32 i = fButtonCount - 1; i >= 0; i--) {
    bool isDefault = i == fButtonCount - 1;
    float w = widths[i] + (isDefault ? 4 : 0);
    float h = isDefault ? defaultHeight : plainHeight;
    float left = right - w;
    if (i == 0 && fSpacing == B_OFFSET_SPACING && fButtonCount > 1) left = textLeft;
    // Centres the lower plain buttons on the default one: each starts 2 further down.
    float top = bottom - defaultHeight + (defaultHeight - h) / 2;
    fButtons[i]->MoveTo(std::round(left), std::round(top));
    fButtons[i]->ResizeTo(w, h);
    right = left - kButtonGap;
  }
  for (int32 i = 0; i < fButtonCount; i++)
    fView->AddChild(fButtons[i]);
  // A lone button also answers to Escape, so closing the alert or ending the application yields 0
  // rather than -1, unless SetShortcut() replaces that key.
  if (fButtonCount == 1) fKeys[0] = B_ESCAPE;

  BRect screen = BScreen(this).Frame();
  // Centred across, with a third of the spare height above: a height of 150 on a screen 599 high
  // gives 449 / 3, rounded to 150.
  MoveTo(std::round(screen.left + (screen.Width() - width) / 2),
         std::round(screen.top + (screen.Height() - height) / 3));
}

// A key belongs to one button at most: giving B_ESCAPE to button 1 takes it from button 0. A key
// of 0 clears the shortcut.
void BAlert::SetShortcut(int32 index, char key) {
  if (index < 0 || index >= fButtonCount) return;
  for (int32 i = 0; i < fButtonCount; i++) {
    if (i != index && fKeys[i] == key) fKeys[i] = 0;
  }
  fKeys[index] = key;
}

char BAlert::Shortcut(int32 index) const {
  return index >= 0 && index < fButtonCount ? fKeys[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const {
  return index >= 0 && index < fButtonCount ? fButtons[index] : nullptr;
}

const char* BAlert::Text() const { return fView != nullptr ? fView->Text() : ""; }

void BAlert::Register(bool shown) {
  std::lock_guard<std::mutex> lock(gWaitingLock);
  // Removing any earlier entry first keeps one entry per alert, however often this is called.
  gWaiting.erase(std::remove_if(gWaiting.begin(), gWaiting.end(),
                                [this](const auto& entry) { return entry.first == this; }),
                 gWaiting.end());
  if (shown) gWaiting.emplace_back(this, BMessenger(this));
}

int32 BAlert::CountWaiting() {
  std::lock_guard<std::mutex> lock(gWaitingLock);
  return static_cast<int32>(gWaiting.size());
}

// The lock LockTargetWithTimeout() takes is the looper's, which clang cannot see.
void BAlert::ActivateWaiting() NO_THREAD_SAFETY_ANALYSIS {
  for (const BMessenger& alert : WaitingAlerts()) {
    // An alert's own thread never waits long: it only handles its buttons.
    if (alert.LockTargetWithTimeout(1000000) != B_OK) continue;
    BLooper* looper = nullptr;
    alert.Target(&looper);
    // The cast holds because only alerts are registered, and the lock just taken keeps this one
    // alive until Unlock().
    static_cast<BWindow*>(looper)->Activate();
    looper->Unlock();
  }
}

void BAlert::AnswerWaitingForEnd() {
  // Only queues the request; each alert answers in its own thread.
  for (const BMessenger& alert : WaitingAlerts())
    alert.SendMessage(kMsgAlertEnd);
}

int32 BAlert::EscapeIndex() const {
  for (int32 i = 0; i < fButtonCount; i++) {
    if (fKeys[i] == B_ESCAPE) return i;
  }
  return -1;
}

int32 BAlert::Go() {
  if (BApplication::IsEnding()) {
    // Nobody is there to answer.
    const int32 answer = EscapeIndex();
    Lock();
    Quit();
    return answer;
  }
  int32 result = -1;
  sem_id sem = create_sem(0, "alert");
  if (sem < 0) {
    Lock();
    Quit();
    return -1;
  }
  // Slot and semaphore must be set before Show(), as an answer can then come at once from the
  // alert's thread.
  fResultSlot = &result;
  fSem = sem;
  auto* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr)));
  WindowPrivate::OpenAsDialog(this);
  Register(true);
  Show();
  // The end may have come between the first look and Register.
  if (BApplication::IsEnding()) PostMessage(kMsgAlertEnd);
  // A window that waits here still shows what it had to redraw.
  if (caller != nullptr) caller->UpdateIfNeeded();
  // Waits on the local `sem`, not fSem, because the alert may be deleted by now. An interrupted
  // wait is resumed, or `result` would go out of scope while the alert could still write to it.
  while (acquire_sem(sem) == B_INTERRUPTED) {
  }
  delete_sem(sem);
  return result;
}

// This alert is not registered, so CountWaiting(), ActivateWaiting() and AnswerWaitingForEnd()
// pass it by.
status_t BAlert::Go(BInvoker* invoker) {
  fInvoker = invoker;
  WindowPrivate::OpenAsDialog(this);
  Show();
  return B_OK;
}

void BAlert::Answer(int32 index) {
  // The first answer wins; a second click or key already queued is ignored.
  if (fAnswered) return;
  fAnswered = true;
  Register(false);
  if (fResultSlot != nullptr) *fResultSlot = index;
  if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
    BMessage copy(*fInvoker->Message());
    // AddInt32() appends, so an existing "which" of 7 would stay first and hide the index from a
    // plain FindInt32().
    copy.RemoveName("which");
    copy.AddInt32("which", index);
    fInvoker->Invoke(&copy);
  }
  // Comes after the result is stored, since Go() reads it as soon as it wakes.
  if (fSem >= 0) release_sem(fSem);
  Quit();
}

// Shortcuts are tried before the window's own key handling. Only single-byte keys without Command
// match, and case counts; a disabled button's key goes on to BWindow.
void BAlert::DispatchMessage(BMessage* message, BHandler* handler) {
  if (message != nullptr && message->what == B_KEY_DOWN) {
    const char* bytes = nullptr;
    int32 mods = 0;
    message->FindInt32("modifiers", &mods);
    if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr && bytes[0] != 0 &&
        bytes[1] == 0 && (mods & B_COMMAND_KEY) == 0) {
      for (int32 i = 0; i < fButtonCount; i++) {
        if (fKeys[i] != 0 && fKeys[i] == bytes[0] && fButtons[i]->IsEnabled()) {
          Answer(i);
          return;
        }
      }
    }
  }
  BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message) {
  int32 which = 0;
  if (message->what == kMsgAlertButton && message->FindInt32("which", &which) == B_OK) {
    Answer(which);
    return;
  }
  if (message->what == kMsgAlertEnd) {
    Answer(EscapeIndex());
    return;
  }
  BWindow::MessageReceived(message);
}

bool BAlert::QuitRequested() {
  // Closing is choosing the button that stands for "no" (the Escape one).
  if (const int32 index = EscapeIndex(); index >= 0) Answer(index);
  // Answer() quits the window itself, so the request is refused either way; without an Escape
  // button the alert stays open.
  return false;
}
