/*
 * Sends the slider's value to the target as a speed and shows the frame rates that come back.
 * While the view is attached, a message runner keeps asking the target for the rates, with this
 * view as the receiver of the answers, and MessageReceived writes them into the labels. The runner
 * is tied to one target, so SetTarget has to replace it.
 */
#include "ui/SpeedSlider.h"

#include "app/Message.h"
#include "app/MessageRunner.h"
#include "core/EngineProtocol.h"
#include "support/String.h"

namespace {

using namespace engine_protocol;

const bigtime_t kMonitorInterval = 2000000;

// A rate that the answer lacks is shown as 0.
float RateOf(const BMessage* message, const char* name) {
  float rate = 0;
  if (message->FindFloat(name, &rate) != B_OK) return 0;
  return rate;
}

}  // namespace

SpeedSlider::SpeedSlider(BRect frame)
    : BSlider(frame, "speed", "Speed", nullptr, 0, 100, B_BLOCK_THUMB, B_FOLLOW_LEFT | B_FOLLOW_TOP,
              B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      fAttached(false) {
  SetHashMarks(B_HASH_MARKS_TOP);
  SetHashMarkCount(11);
  SetLimitLabels("Slow", "Fast");
  BMessage* message = new BMessage(kSetSpeed);
  // Both fields are put in as placeholders, since the Replace calls in Invoke change only a field
  // that already exists.
  message->AddInt32(kSpeedField, 0);
  message->AddMessenger(kReplyField, BMessenger());
  SetMessage(message);
}

SpeedSlider::~SpeedSlider() { StopMonitor(); }

status_t SpeedSlider::Invoke(BMessage* message) {
  BMessage* model = Message();
  if (model != nullptr) {
    // The model is brought up to date in place, so a call without a message sends the present
    // value. A message passed in by the caller goes out as it is.
    model->ReplaceInt32(kSpeedField, Value());
    model->ReplaceMessenger(kReplyField, BMessenger(this));
  }
  return BSlider::Invoke(message);
}

void SpeedSlider::AttachedToWindow() {
  BSlider::AttachedToWindow();
  RestartMonitor();
  fAttached = true;
  Messenger().SendMessage(kGetSpeed, this);
}

void SpeedSlider::DetachedFromWindow() {
  fAttached = false;
  StopMonitor();
  BSlider::DetachedFromWindow();
}

status_t SpeedSlider::SetTarget(BMessenger messenger) {
  StopMonitor();
  const status_t status = BSlider::SetTarget(messenger);
  // Before attachment there is no looper for the answers to go to, so AttachedToWindow starts the
  // monitor instead. A target that is refused leaves the monitor stopped.
  if (status == B_OK && fAttached) RestartMonitor();
  return status;
}

void SpeedSlider::RestartMonitor() {
  StopMonitor();
  BMessage request(kGetFrameRates);
  // The count of -1 repeats the request until the runner is deleted.
  fMonitor = std::make_unique<BMessageRunner>(Messenger(), &request, kMonitorInterval, -1,
                                              BMessenger(this, Looper()));
}

void SpeedSlider::StopMonitor() { fMonitor.reset(); }

void SpeedSlider::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kGetSpeed: {
      int32 speed = 0;
      // SetValue moves the thumb without invoking, so the engine's own speed is not sent back to
      // it.
      if (message->FindInt32(kSpeedField, &speed) == B_OK) SetValue(speed);
      BSlider::MessageReceived(message);
      break;
    }
    case kGetFrameRates: {
      BString minimum;
      BString maximum;
      BString label("Frame rates: ");
      minimum << RateOf(message, kMinRateField);
      maximum << RateOf(message, kMaxRateField);
      label << RateOf(message, kCurrentRateField) << " fps";
      SetLimitLabels(minimum.String(), maximum.String());
      SetLabel(label.String());
      break;
    }
    default:
      BSlider::MessageReceived(message);
      break;
  }
}
