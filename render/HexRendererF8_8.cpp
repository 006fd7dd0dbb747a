#include "render/HexRendererF8_8.h"

#include "render/ColorDataF8.h"

namespace {

constexpr int32 BOX_ROWS = 7;

// The dot within its 8 x 7 box, as the masks of the left and the right
// half of each pixel row. Pixel 7 is always clear.
constexpr uint32 LEFT[BOX_ROWS] = {
    memory_word(0, 0, 0xFF, 0xFF),       memory_word(0, 0xFF, 0xFF, 0xFF),
    memory_word(0xFF, 0xFF, 0xFF, 0xFF), memory_word(0xFF, 0xFF, 0xFF, 0xFF),
    memory_word(0xFF, 0xFF, 0xFF, 0xFF), memory_word(0, 0xFF, 0xFF, 0xFF),
    memory_word(0, 0, 0xFF, 0xFF)};
constexpr uint32 RIGHT[BOX_ROWS] = {
    memory_word(0xFF, 0, 0, 0),       memory_word(0xFF, 0xFF, 0, 0),
    memory_word(0xFF, 0xFF, 0xFF, 0), memory_word(0xFF, 0xFF, 0xFF, 0),
    memory_word(0xFF, 0xFF, 0xFF, 0), memory_word(0xFF, 0xFF, 0, 0),
    memory_word(0xFF, 0, 0, 0)};

// A source byte's two boxes in one pixel row: left and right half of the
// first, then of the second.
pixel_words row_mask(int32 r) { return pixel_words{LEFT[r], RIGHT[r], LEFT[r], RIGHT[r]}; }

// Hands `paint` each pixel row of a row of boxes, top to bottom, with the
// mask of the dot's pixels in it.
template <typename Paint>
inline void each_box_row(void* destination, int32 dstBitsPerRow, Paint paint) {
  uint8* row = static_cast<uint8*>(destination);
  for (int32 r = 0; r < BOX_ROWS; r++, row += dstBitsPerRow / 8)
    paint(row, row_mask(r));
}

}  // namespace

HexRendererF8_8::HexRendererF8_8() : HexRenderer(8, 7) { ColorModelChanged(); }

void HexRendererF8_8::ColorModelChanged() {
  for (int s = 0; s < 16; s++)
    entries[s] = fill_word(color_dataF8[s]);
  for (int b = 0; b < 256; b++) {
    const uint32 hi = entries[b >> 4];
    const uint32 lo = entries[b & 0xF];
    boxes[b] = pixel_words{hi, hi, lo, lo};
  }
}

void HexRendererF8_8::render_even(const void* source, void* destination, int32 count,
                                  int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 bytes = count / 2;
  each_box_row(destination, dstBitsPerRow, [&](uint8* row, pixel_words mask) {
    for (int32 j = 0; j < bytes; j++)
      store_words(row + 16 * j, boxes[in[j]] & mask);
  });
}

void HexRendererF8_8::render_odd(const void* source, void* destination, int32 count,
                                 int32 dstBitsPerRow) {
  const uint8* in = static_cast<const uint8*>(source);
  const int32 bytes = count / 2;
  if (bytes <= 0) return;
  // Half a box to the right: the row opens with the clear right half of a
  // box before the first cell and ends with the left half of the last one.
  each_box_row(destination, dstBitsPerRow, [&](uint8* row, pixel_words mask) {
    store_word(row, 0);
    for (int32 j = 0; j + 1 < bytes; j++)
      store_words(row + 4 + 16 * j, boxes[in[j]] & mask);
    const pixel_words last = boxes[in[bytes - 1]] & mask;
    std::memcpy(row + 4 + 16 * (bytes - 1), &last, 12);
  });
}
