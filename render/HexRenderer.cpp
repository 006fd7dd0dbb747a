#include "render/HexRenderer.h"

#include <algorithm>

HexRenderer::HexRenderer(int32 sx, int32 sy) : Renderer(sx, sy) {}

void HexRenderer::Render(const PixelMap* source, PixelMap* destination) {
  if (source == nullptr || destination == nullptr || source->bits == nullptr ||
      destination->bits == nullptr)
    return;
  // Any other layout would make the byte-wise walks below run past a row.
  if (source->pixelSize != 4 || destination->pixelSize != 8 || scaleX <= 0 || scaleY <= 0) return;
  // A map whose rows are shorter than its width is read and written only
  // as far as its rows reach.
  const int32 count = std::min(destination->width, destination->bitsPerRow / 8) / scaleX;
  const int32 cells = std::min({count, source->width, source->bitsPerRow / 4});
  const int32 rows = std::min(destination->height / scaleY, source->height);
  if (cells < 2 || rows <= 0) return;
  for (int32 i = 0; i < rows; i++) {
    uint8* in = nullptr;
    uint8* out = nullptr;
    source->GetAddress(&in, 0, i);
    destination->GetAddress(&out, 0, i * scaleY);
    if (i & 1)
      render_odd(in, out, cells, destination->bitsPerRow);
    else
      render_even(in, out, cells, destination->bitsPerRow);
  }
}
