// Where the render handler installs its current renderer. Rendering lies
// below the engine, so the engine's simulation daemon, which puts the
// renderer to work, implements this rather than rendering knowing the daemon.
#pragma once

class Renderer;

class RendererSink {
 public:
  virtual ~RendererSink() = default;

  // Installs `renderer`, owned by the caller; null leaves none. Called with
  // whatever lock guards the renderer's use held.
  virtual void SetRenderer(Renderer* renderer) = 0;
};
