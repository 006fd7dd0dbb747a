/*
 * Keeps a grid of live thumbnails in step with the rule the engine runs. The constructor asks for
 * the rule and waits, so that the view can start on it, then starts a timer that does two jobs: it
 * repaints the thumbnails, and now and then it asks for the rule again without waiting. That
 * answer arrives in MessageReceived as a kGetRule message.
 */
#include "ui/NeighboursWindow.h"

#include "app/Message.h"
#include "app/MessageRunner.h"
#include "core/EngineProtocol.h"
#include "kernel/OS.h"
#include "ui/ControlProtocol.h"
#include "ui/NeighboursView.h"

namespace ep = engine_protocol;
using namespace control_protocol;

namespace {

constexpr bigtime_t kFrame = 16667;  // 60 pictures a second
// 15 ticks of 16667 microseconds put about a quarter of a second between looks.
constexpr int32 kTicksPerRuleLook = 15;

}  // namespace

NeighboursWindow::NeighboursWindow(BPoint where, const BMessenger& engine,
                                   const BMessenger& ruleTarget)
    : BWindow(BRect(where.x, where.y, where.x, where.y), "Neighbours", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fEngine(engine) {
  fView = new NeighboursView(BPoint(0, 0), ruleTarget);
  AddChild(fView);
  ResizeTo(fView->Bounds().Width(), fView->Bounds().Height());
  BMessage rule;
  if (fEngine.SendMessage(ep::kGetRule, &rule) == B_OK) {
    int32 value = 0;
    if (rule.FindInt32(ep::kRuleField, &value) == B_OK) fView->ShowNeighboursOf(value);
  }
  const BMessage tick(kNeighboursTick);
  fFrames = std::make_unique<BMessageRunner>(BMessenger(this), &tick, kFrame);
}

NeighboursWindow::~NeighboursWindow() = default;

// The thumbnails stop with the window.
bool NeighboursWindow::QuitRequested() {
  fFrames.reset();
  return true;
}

void NeighboursWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kNeighboursTick:
      // Ticks that queued up while a slow frame was painted are let go.
      if (system_time() - fPainted >= kFrame / 2) {
        fView->Refresh();
        // Taken after painting, not before: if a frame takes 40000 microseconds, the ticks queued
        // meanwhile arrive less than 8333 after its end and are skipped.
        fPainted = system_time();
      }
      // Now and then: whether the rule changed elsewhere.
      if (++fTicks % kTicksPerRuleLook == 0 && !fAsking)
        fAsking = fEngine.SendMessage(ep::kGetRule, this) == B_OK;
      break;
    case ep::kGetRule: {
      fAsking = false;
      int32 rule = 0;
      // An unchanged rule is passed over, because ShowNeighboursOf() would start all the
      // thumbnails anew.
      if (message->FindInt32(ep::kRuleField, &rule) == B_OK &&
          static_cast<uint32>(rule) != fView->Rule())
        fView->ShowNeighboursOf(static_cast<uint32>(rule));
      break;
    }
    default:
      BWindow::MessageReceived(message);
      break;
  }
}
