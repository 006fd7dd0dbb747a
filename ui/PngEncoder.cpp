/*
 * Packs 32-bit pixels into three-byte RGB rows, then has libpng compress them straight into the
 * caller's string through a write callback. The string is cleared before the work and again after
 * a failure, so it holds either a whole PNG or nothing.
 */
#include "ui/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered here, yet it must be given: without one libpng falls back on a flush that
// takes the io pointer for a FILE.
void Flush(png_structp) {}

// libpng reports errors by longjmp; this frame holds nothing with a
// destructor for the jump to skip.
bool WriteRows(std::string* out, png_bytep* rows, int32 width, int32 height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 now and nonzero when a later libpng call fails, so it must come before them; png and
  // info are not changed afterwards and can still be released here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool PngEncoder::Encode(const uint32* pixels, int32 width, int32 height, std::string* png) {
  if (png == nullptr) return false;
  png->clear();
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<png_byte> data(rowBytes * static_cast<size_t>(height));
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32 y = 0; y < height; y++) {
    png_bytep row = data.data() + static_cast<size_t>(y) * rowBytes;
    rows[static_cast<size_t>(y)] = row;
    const uint32* from = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32 x = 0; x < width; x++) {
      // The cast keeps the low byte: 0xFF143CA0 gives 0x14, 0x3C, 0xA0, and the alpha is dropped.
      row[3 * x] = static_cast<png_byte>(from[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(from[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(from[x]);
    }
  }
  if (!WriteRows(png, rows.data(), width, height)) {
    png->clear();
    return false;
  }
  return true;
}
