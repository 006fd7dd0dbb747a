// "Save Animation": records the next frames of the display as an animated
// GIF. The user sets how many (100 at first) and chooses the file; the
// engine then makes the frames one by one, paused, and a bar shows how far
// the recording is. Cancel ends it and writes nothing; a file that cannot
// be saved is left as it was, with an alert that says why.
#pragma once

#include "app/Messenger.h"
#include "interface/Window.h"

#include <memory>
#include <string>

class BButton;
class BFilePanel;
class BMessageRunner;
class BTextControl;
class GifEncoder;
class ProgressView;

class AnimationWindow : public BWindow {
 public:
  static constexpr int32 kDefaultFrames = 100;
  static constexpr int32 kMaxFrames = 2000;

  AnimationWindow(BPoint where, const BMessenger& engine);
  ~AnimationWindow() override;

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;

  BTextControl* FramesField() const { return fFrames; }
  ProgressView* Progress() const { return fProgress; }
  BFilePanel* SavePanel() const { return fPanel.get(); }
  bool Recording() const { return fEncoder != nullptr; }

 private:
  void Start(BMessage* chosen);
  void AskForFrame();
  void Received(BMessage* reply);
  void Finish(const char* failure);

  BMessenger fEngine;
  BTextControl* fFrames;    // owned by the window
  ProgressView* fProgress;  // owned by the window
  BButton* fRecord;         // owned by the window
  std::unique_ptr<BFilePanel> fPanel;
  std::unique_ptr<GifEncoder> fEncoder;  // while recording
  std::unique_ptr<BMessageRunner> fRetry;
  std::string fPath;
  int32 fWanted = 0;
  // The size of the first frame, which every other must have.
  int32 fWidth = 0;
  int32 fHeight = 0;
};
