// The speed control of the render panel. It sends the chosen speed to the
// engine, starts at the engine's own speed, and turns its labels into a
// frame-rate readout that it asks the engine for every two seconds.
#pragma once

#include "interface/Slider.h"

#include <memory>

class BMessageRunner;

class SpeedSlider : public BSlider {
 public:
  explicit SpeedSlider(BRect frame);
  ~SpeedSlider() override;

  void MessageReceived(BMessage* message) override;
  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  status_t SetTarget(BMessenger messenger) override;
  using BSlider::SetTarget;
  status_t Invoke(BMessage* message = nullptr) override;

  void RestartMonitor();
  void StopMonitor();

 private:
  std::unique_ptr<BMessageRunner> fMonitor;  // posts the frame-rate requests; null while none runs
  bool fAttached;
};
