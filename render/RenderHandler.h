// The engine's handler for the look of the picture: the colouring method,
// the dot size and the colours. It owns the one current renderer, hands it
// to a sink (the simulation daemon), and keeps color_dataF8 in step with its
// colours.
// Every message reaches it on the engine looper's thread while the looper
// holds the daemon lock, the lock under which the daemon renders.
#pragma once

#include "app/Handler.h"
#include "interface/GraphicsDefs.h"
#include "render/Renderer.h"

#include <memory>

class BMessage;
class RendererSink;

class RenderHandler : public BHandler {
 public:
  // Any other value counts as GRADATION.
  enum MethodOption : int32 { GRADATION = 0, GENERATION = 1, ROTATION = 2, MONOCHROME = 3 };
  // The dot size; any other value counts as 1.
  enum ScaleOption : int32 { SCALE_1 = 1, SCALE_2 = 2, SCALE_4 = 4, SCALE_8 = 8 };

  // Builds no renderer and sets no colours yet. The sink may be null.
  explicit RenderHandler(RendererSink* sink);
  // Takes the renderer from the sink before deleting it.
  ~RenderHandler() override;

  // kSetColor, kSetColors, kGetColors, kSetScale, kSetMethod; everything else goes on along
  // the handler chain.
  void MessageReceived(BMessage* message) override;

  // Store the options and rebuild the renderer.
  void SetOptions(MethodOption method, ScaleOption scale);
  void SetMethodOption(MethodOption method);
  void SetScaleOption(ScaleOption scale);
  MethodOption GetColorOption() const { return method; }
  ScaleOption GetScaleOption() const { return scale; }

  // Replaces the renderer with a new one for the current options, and the
  // sink's with it.
  void Reset();
  // A new renderer for the current options, owned by the caller.
  Renderer* GetRenderer() const;
  // Maps colours 0 to 15 to the main screen's palette, into color_dataF8.
  void ResetColorData();

  Renderer* CurrentRenderer() const { return renderer.get(); }
  const rgb_color* ColorTable() const { return colorTable; }

 private:
  void ColorsChanged();

  rgb_color colorTable[256];
  MethodOption method;
  ScaleOption scale;
  std::unique_ptr<Renderer> renderer;
  RendererSink* sink;
};
