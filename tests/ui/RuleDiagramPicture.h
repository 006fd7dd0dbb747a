// The rule diagram as its window shows it, against the picture sheet: each
// cell of a set bit must be the sheet's set picture, of a clear bit its
// clear one.
#pragma once

#include "display/DisplayTestSupport.h"

#include "interface/Bitmap.h"
#include "interface/Window.h"

namespace uitest {

// The sheet's pixel as 0xRRGGBB.
inline uint32 SheetPixel(const BBitmap* sheet, int32 x, int32 y) {
  const uint8* p = static_cast<const uint8*>(sheet->Bits()) + y * sheet->BytesPerRow() + 4 * x;
  return static_cast<uint32>(p[2]) << 16 | static_cast<uint32>(p[1]) << 8 | p[0];
}

// How many pixels of the diagram in `rule` (the rule window) differ from
// the sheet's pictures of `value`, cell by cell.
inline int DiagramMismatches(BWindow* rule, const BBitmap* sheet, uint32 value) {
  const dtest::Picture picture = dtest::ReadPicture(rule);
  int mismatches = 0;
  for (int bit = 0; bit < 29; bit++) {
    if (bit % 16 > 12) continue;
    const int32 left = (bit % 16) * 32;
    const int32 top = (bit / 16) * 32;
    const int32 below = (value >> bit & 1) != 0 ? 64 : 0;
    for (int32 y = top; y < top + 32; y++) {
      for (int32 x = left; x < left + 32; x++)
        mismatches += picture.At(x, y) != SheetPixel(sheet, x, y + below) ? 1 : 0;
    }
  }
  return mismatches;
}

}  // namespace uitest
