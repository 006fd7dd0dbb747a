// A renderer that logs each Render and hands the maps to a test's probe,
// which runs on the daemon's thread with the daemon lock held.
#pragma once

#include "FrameLog.h"
#include "render/Renderer.h"

#include <functional>

class RecordingRenderer : public Renderer {
 public:
  using Probe = std::function<void(const PixelMap* source, PixelMap* destination)>;

  explicit RecordingRenderer(FrameLog* log, Probe probe = nullptr)
      : Renderer(1, 1), fLog(log), fProbe(std::move(probe)) {}

  void Render(const PixelMap* source, PixelMap* destination) override {
    fLog->Add('R');
    if (fProbe) fProbe(source, destination);
  }

  // Only before the renderer is attached to a running daemon.
  void SetProbe(Probe probe) { fProbe = std::move(probe); }

 private:
  FrameLog* fLog;
  Probe fProbe;
};
