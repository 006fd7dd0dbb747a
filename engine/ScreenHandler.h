// The engine handler that owns the display. It creates the display on
// kCreateScreen, shows it and attaches it to the daemon; it is the first link of
// the engine's handler chain, so the display's own notifications pass
// through it to the handlers behind.
#pragma once

#include "app/Handler.h"

class LifeDaemon;
class LifeScreen;

class ScreenHandler : public BHandler {
 public:
  explicit ScreenHandler(LifeDaemon* daemon);
  // Destroys the display and leaves the daemon without a screen.
  ~ScreenHandler() override;

  // Handles kScreenNoOp, kCreateScreen and kCopyPicture.
  void MessageReceived(BMessage* message) override;

  // Destroys the daemon's current screen, then installs `screen` (owned from
  // here on) when it is usable, after showing it; an unusable one is
  // destroyed. Null leaves the daemon without a screen. The caller holds the
  // daemon lock.
  void SetScreen(LifeScreen* screen);

 private:
  void CopyPicture(BMessage* message);
  void RecordFrame(BMessage* message);

  bool fResumeAfterRecording = false;  // a recording paused a running engine

  LifeDaemon* fDaemon;  // not owned; its screen reference is the only one
};
