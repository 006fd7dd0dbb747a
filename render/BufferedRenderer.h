// Chains two renderers through a middle buffer of its own: the first stage
// paints the source into the buffer, the second the buffer into the
// destination. The buffer is sized from the first frame that has something
// to show and then lives, with its contents, as long as the renderer: the
// colour states of the cells are kept in it from frame to frame.
#pragma once

#include "core/PixelMap.h"
#include "kernel/OS.h"
#include "render/Renderer.h"

#include <memory>
#include <vector>

class BufferedRenderer : public Renderer {
 public:
  // Takes ownership of both stages.
  BufferedRenderer(Renderer* first, Renderer* second, int32 bufferPixelSize);
  ~BufferedRenderer() override;

  void ColorModelChanged() override;
  void Render(const PixelMap* source, PixelMap* destination) override;
  // Renders with the middle buffer put back afterwards: the colour states
  // step once per frame, not once per refresh.
  void Refresh(const PixelMap* source, PixelMap* destination) override;

  // Creates the middle buffer for the given first frame; returns the area
  // id, negative when nothing could be made (no memory, a stage with no
  // scale, or a frame with nothing in it).
  area_id InitBuffer(const PixelMap* source, const PixelMap* destination);

  const PixelMap& Buffer() const { return buffer; }
  area_id BufferArea() const { return bufferArea; }
  // The size of the area asked for the buffer, in bytes; 0 while none.
  size_t BufferBytes() const { return bufferBytes; }
  Renderer* First() const { return first.get(); }
  Renderer* Second() const { return second.get(); }

 private:
  int32 bufferPixelSize;
  PixelMap buffer;
  std::unique_ptr<Renderer> first;
  std::unique_ptr<Renderer> second;
  area_id bufferArea;
  size_t bufferBytes;
  std::vector<uint8> kept;  // the middle buffer during a refresh
};
