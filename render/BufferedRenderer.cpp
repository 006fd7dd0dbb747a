/*
 * Runs a frame through two renderers, with a page-aligned area as the picture between them. Render
 * creates that buffer when it first can, and until then draws nothing. Later frames reuse it with
 * its contents, which carry state from one frame to the next. Refresh goes through Render as well,
 * but saves the buffer before and restores it after, so a repaint leaves that state alone.
 */
#include "render/BufferedRenderer.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kAreaName = "combrix render middle buffer";

// Works on the constructor's arguments, as the base class needs the combined scale before the
// members exist. Stages of 2 and 3 give 6; a missing stage gives 0.
int32 scale_product(const Renderer* a, int32 (Renderer::*scale)() const, const Renderer* b) {
  if (a == nullptr || b == nullptr) return 0;
  return (a->*scale)() * (b->*scale)();
}

}  // namespace

BufferedRenderer::BufferedRenderer(Renderer* f, Renderer* s, int32 pixelSize)
    : Renderer(scale_product(f, &Renderer::ScaleX, s), scale_product(f, &Renderer::ScaleY, s)),
      bufferPixelSize(pixelSize),
      first(f),
      second(s),
      bufferArea(-1),
      bufferBytes(0) {}

// The stages go first, while the buffer they drew with is still mapped.
BufferedRenderer::~BufferedRenderer() {
  first.reset();
  second.reset();
  if (bufferArea >= 0) delete_area(bufferArea);
}

void BufferedRenderer::ColorModelChanged() {
  if (first != nullptr) first->ColorModelChanged();
  if (second != nullptr) second->ColorModelChanged();
}

void BufferedRenderer::Render(const PixelMap* source, PixelMap* destination) {
  if (source == nullptr || destination == nullptr || first == nullptr || second == nullptr) return;
  // A pixel size of 0 means no buffer yet. A failed InitBuffer leaves it so, and the next frame
  // tries again.
  if (buffer.pixelSize == 0) InitBuffer(source, destination);
  if (buffer.pixelSize <= 0) return;
  first->Render(source, &buffer);
  second->Render(&buffer, destination);
}

void BufferedRenderer::Refresh(const PixelMap* source, PixelMap* destination) {
  // Without a buffer there is no state to keep, so this counts as an ordinary first frame.
  if (buffer.pixelSize <= 0) {
    Render(source, destination);
    return;
  }
  // Rows are whole 32-bit units, so the division by 8 is exact.
  const size_t bytes = static_cast<size_t>(buffer.bitsPerRow / 8) * buffer.height;
  kept.resize(bytes);
  std::memcpy(kept.data(), buffer.bits, bytes);
  Render(source, destination);
  std::memcpy(buffer.bits, kept.data(), bytes);
}

area_id BufferedRenderer::InitBuffer(const PixelMap* source, const PixelMap* destination) {
  if (source == nullptr || destination == nullptr || first == nullptr || second == nullptr)
    return B_BAD_VALUE;
  const int32 firstX = first->ScaleX();
  const int32 firstY = first->ScaleY();
  const int32 secondX = second->ScaleX();
  const int32 secondY = second->ScaleY();
  // A stage without a scale renders nothing, and a division by it is
  // meaningless: such a pair never gets a buffer.
  if (firstX <= 0 || firstY <= 0 || secondX <= 0 || secondY <= 0 || bufferPixelSize <= 0)
    return B_BAD_VALUE;

  // The buffer takes the smaller of what the first stage can fill and the second can show: a
  // source 320 wide at scale 2 gives 640, a destination 1280 wide at scale 3 takes 426, so w is
  // 426.
  const int64 w = std::min<int64>(int64(firstX) * source->width, destination->width / secondX);
  const int64 h = std::min<int64>(int64(firstY) * source->height, destination->height / secondY);
  // An empty frame (a field that is not ready, a window of no size) must not
  // fix the buffer at no size for the renderer's whole life: wait for a
  // frame that shows something.
  if (w <= 0 || h <= 0) return B_BAD_VALUE;

  // Rows round up to 32 bits: 101 pixels of 8 bits are 808 bits, stored as 832. The map's width
  // below comes from the rounded row, here 104 pixels.
  const int64 rowBits = (w * bufferPixelSize + 31) / 32 * 32;
  // The map holds its sizes as int32, so larger ones are refused before the casts.
  if (rowBits > INT32_MAX || rowBits * h > INT32_MAX) return B_NO_MEMORY;
  // create_area needs a size in whole pages.
  const int64 bytes = (rowBits * h / 8 + B_PAGE_SIZE - 1) / B_PAGE_SIZE * B_PAGE_SIZE;

  void* address = nullptr;
  const area_id area = create_area(kAreaName, &address, B_ANY_ADDRESS, static_cast<size_t>(bytes),
                                   B_FULL_LOCK, B_READ_AREA | B_WRITE_AREA);
  // A negative id is stored too; the destructor deletes only ids from 0 up.
  bufferArea = area;
  if (area >= 0) {
    bufferBytes = static_cast<size_t>(bytes);
    buffer = PixelMap(address, 0, static_cast<int32>(rowBits),
                      static_cast<int32>(rowBits / bufferPixelSize), static_cast<int32>(h),
                      bufferPixelSize);
  }
  return area;
}
