#include "render/HexRendererF8_8.h"

#include "render/ColorDataF8.h"
#include "render/PixelWords.h"

namespace {

constexpr int32 BOX_ROWS = 7;

// The dot within its 8 x 7 box, as the masks of the left and the right
// half of each pixel row. Pixel 7 is always clear.
constexpr uint32 LEFT[BOX_ROWS] = {
    memory_word(0, 0, 0xFF, 0xFF),    memory_word(0, 0xFF, 0xFF, 0xFF),
    memory_word(0xFF, 0xFF, 0xFF, 0xFF), memory_word(0xFF, 0xFF, 0xFF, 0xFF),
    memory_word(0xFF, 0xFF, 0xFF, 0xFF), memory_word(0, 0xFF, 0xFF, 0xFF),
    memory_word(0, 0, 0xFF, 0xFF)};
constexpr uint32 RIGHT[BOX_ROWS] = {
    memory_word(0xFF, 0, 0, 0),       memory_word(0xFF, 0xFF, 0, 0),
    memory_word(0xFF, 0xFF, 0xFF, 0), memory_word(0xFF, 0xFF, 0xFF, 0),
    memory_word(0xFF, 0xFF, 0xFF, 0), memory_word(0xFF, 0xFF, 0, 0),
    memory_word(0xFF, 0, 0, 0)};

}  // namespace

HexRendererF8_8::HexRendererF8_8() : HexRenderer(8, 7) { ColorModelChanged(); }

void HexRendererF8_8::ColorModelChanged() {
  for (int s = 0; s < 16; s++)
    entries[s] = fill_word(color_dataF8[s]);
}

void HexRendererF8_8::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 step = dstBitsPerRow / 8;
  const int32 cells = count / 2 * 2;
  uint8* row = static_cast<uint8*>(destination);
  for (int32 r = 0; r < BOX_ROWS; r++, row += step) {
    for (int32 k = 0; k < cells; k++) {
      const uint8 b = in[k / 2];
      const uint32 e = entries[(k & 1) ? (b & 0xF) : (b >> 4)];
      store_word(row + 8 * k, e & LEFT[r]);
      store_word(row + 8 * k + 4, e & RIGHT[r]);
    }
  }
}

void HexRendererF8_8::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 step = dstBitsPerRow / 8;
  const int32 cells = count / 2 * 2;
  uint8* row = static_cast<uint8*>(destination);
  // Half a box to the right: the row opens with the clear right half of a
  // box before the first cell and ends with the left half of the last one.
  for (int32 r = 0; r < BOX_ROWS; r++, row += step) {
    store_word(row, 0);
    for (int32 k = 0; k < cells; k++) {
      const uint8 b = in[k / 2];
      const uint32 e = entries[(k & 1) ? (b & 0xF) : (b >> 4)];
      store_word(row + 8 * k + 4, e & LEFT[r]);
      if (k + 1 < cells)
        store_word(row + 8 * k + 8, e & RIGHT[r]);
    }
  }
}
