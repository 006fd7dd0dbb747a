#include "render/LifeRenderer.h"

#include <algorithm>

LifeRenderer::LifeRenderer() : Renderer(1, 1), evenFunction(nullptr), oddFunction(nullptr) {}

LifeRenderer::LifeRenderer(RenderRowFunction* even, RenderRowFunction* odd) : LifeRenderer() {
  SetFunctions(even, odd);
}

LifeRenderer::~LifeRenderer() { SetFunctions(nullptr, nullptr); }

void LifeRenderer::SetFunctions(RenderRowFunction* even, RenderRowFunction* odd) {
  RenderRowFunction* const oldEven = evenFunction;
  RenderRowFunction* const oldOdd = oddFunction;
  evenFunction = nullptr;
  oddFunction = nullptr;
  scaleX = 0;
  scaleY = 0;
  if (even != nullptr) {
    evenFunction = even;
    oddFunction = odd != nullptr ? odd : even;
    scaleX = even->scaleX;
    scaleY = even->scaleY;
  }
  // Each function is deleted once, and never one that is held again. An odd
  // function handed over without an even one is not used, so it goes too.
  auto kept = [&](RenderRowFunction* f) { return f == evenFunction || f == oddFunction; };
  if (oldEven != nullptr && !kept(oldEven)) delete oldEven;
  if (oldOdd != nullptr && oldOdd != oldEven && !kept(oldOdd)) delete oldOdd;
  if (even == nullptr && odd != nullptr && odd != oldEven && odd != oldOdd) delete odd;
}

void LifeRenderer::Render(const PixelMap* source, PixelMap* destination) {
  if (evenFunction == nullptr || source == nullptr || destination == nullptr) return;
  if (evenFunction->srcPixelSize != source->pixelSize ||
      evenFunction->dstPixelSize != destination->pixelSize)
    return;
  if (scaleX <= 0 || scaleY <= 0 || source->pixelSize <= 0 || destination->pixelSize <= 0 ||
      source->bits == nullptr || destination->bits == nullptr)
    return;

  // A map whose rows are shorter than its width is read and written only
  // as far as its rows reach.
  const int32 sourceRow = source->bitsPerRow / source->pixelSize;
  const int32 destinationRow = destination->bitsPerRow / destination->pixelSize;
  const int32 n = std::min(destination->width, destinationRow) / scaleX;
  const int32 cells = std::min({n, source->width, sourceRow});
  const int32 rows = std::min(destination->height / scaleY, source->height);
  const int64 total = int64(source->height) * source->bitsPerRow;
  if (cells <= 0 || rows <= 0 || source->offset < 0 || total <= 0 ||
      total > INT32_MAX - int64(source->offset))
    return;

  const uint32* bits = static_cast<const uint32*>(source->bits);
  const int64 start = source->offset;
  int64 pos = start;
  for (int32 i = 0; i < rows; i++) {
    pos = start + (pos - start) % total;
    uint32* row = nullptr;
    destination->GetAddress(&row, 0, i * scaleY);
    // Each odd row starts one cell earlier: the de-shear.
    if (i & 1) {
      (*oddFunction)(bits, static_cast<int32>(pos), row, cells, destination->bitsPerRow);
      pos -= 1;
    } else {
      (*evenFunction)(bits, static_cast<int32>(pos), row, cells, destination->bitsPerRow);
    }
    pos += source->bitsPerRow;
  }
}
