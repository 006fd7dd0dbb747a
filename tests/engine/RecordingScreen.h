// A screen that logs every call into a FrameLog and refuses its buffer on
// the frames a test chooses.
#pragma once

#include "FrameLog.h"
#include "display/LifeScreen.h"

#include <functional>
#include <vector>

class RecordingScreen : public LifeScreen {
 public:
  static constexpr int32 kWidth = 64;
  static constexpr int32 kHeight = 64;

  // `refuse` gets the index of the frame being drawn, counting from 0.
  explicit RecordingScreen(FrameLog* log, std::function<bool(int32)> refuse = nullptr)
      : fLog(log), fRefuse(std::move(refuse)), fPixels(kWidth * kHeight) {}

  void SyncScreen() override { fLog->Sync(); }
  bool InitCheck() override { return true; }
  void Show() override {}
  void Hide() override {}
  bool LockBuffer() override {
    const bool refused = fRefuse && fRefuse(fLog->Frames());
    fLog->Add(refused ? 'l' : 'L');
    return !refused;
  }
  void UnlockBuffer() override { fLog->Add('U'); }
  PixelMap GetBufferInfo() override {
    fLog->Add('G');
    return Map();
  }

  PixelMap Map() { return PixelMap(fPixels.data(), 0, kWidth * 8, kWidth, kHeight, 8); }
  // Only before the screen is attached to a running daemon.
  void SetRefuse(std::function<bool(int32)> refuse) { fRefuse = std::move(refuse); }

 private:
  FrameLog* fLog;
  std::function<bool(int32)> fRefuse;
  std::vector<uint8> fPixels;
};
