/*
 * Converts 0xAARRGGBB words into packed RGB rows in memory, then has libpng write them to the
 * file. The buffers are made before WriteRows is entered, so a libpng error jumps over none of
 * their destructors.
 */
#include "interface/private/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace {

// libpng reports errors by longjmp; this keeps that jump inside one small
// frame that holds no C++ objects with destructors.
bool WriteRows(FILE* file, png_bytep* rows, int32 width, int32 height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in a later libpng call returns here with a non-zero value; png and info were set
  // before setjmp and stay unchanged until then, so both can be freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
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

status_t PngWriter::Write(const char* path, const uint32* pixels, int32 width, int32 height,
                          int32 stride) {
  // stride counts pixels, not bytes, and may exceed width; the surplus is skipped.
  if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0 || stride < width) {
    return B_BAD_VALUE;
  }
  std::vector<png_byte> data(static_cast<size_t>(width) * height * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32 y = 0; y < height; y++) {
    png_bytep row = data.data() + static_cast<size_t>(y) * width * 3;
    rows[static_cast<size_t>(y)] = row;
    const uint32* src = pixels + static_cast<size_t>(y) * stride;
    for (int32 x = 0; x < width; x++) {
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
  }
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return B_ERROR;
  bool ok = WriteRows(file, rows.data(), width, height);
  // Closing flushes buffered data, so a full disk may show up only here; the file is closed on
  // failure too.
  if (std::fclose(file) != 0) ok = false;
  return ok ? B_OK : B_ERROR;
}
