// Small picture files written byte by byte, independently of the loader,
// and a bitmap's pixels read back for comparison.
#pragma once

#include "interface/Bitmap.h"
#include "support/SupportDefs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pictures {

// A picture as 0xAARRGGBB pixels, top row first.
struct Picture {
  int32 width;
  int32 height;
  std::vector<uint32> pixels;
};

inline Picture Sample() {
  // Distinct channels everywhere, so that swapped bytes or rows show.
  return Picture{3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF7F8081}};
}

inline void Put16(std::vector<uint8>* out, uint32 v) {
  out->push_back(static_cast<uint8>(v));
  out->push_back(static_cast<uint8>(v >> 8));
}

inline void Put32(std::vector<uint8>* out, uint32 v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

inline void PutPixel(std::vector<uint8>* out, uint32 argb, int32 bytes) {
  out->push_back(static_cast<uint8>(argb));
  out->push_back(static_cast<uint8>(argb >> 8));
  out->push_back(static_cast<uint8>(argb >> 16));
  if (bytes == 4) out->push_back(static_cast<uint8>(argb >> 24));
}

// Uncompressed (type 2) or run-length (type 10) true colour, 24 or 32 bits,
// first row at the top or at the bottom.
inline std::vector<uint8> Tga(const Picture& p, int32 bits, bool topFirst, bool runLength) {
  std::vector<uint8> out = {0, 0, static_cast<uint8>(runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0,
                            0, 0};
  Put16(&out, p.width);
  Put16(&out, p.height);
  out.push_back(static_cast<uint8>(bits));
  out.push_back(static_cast<uint8>((bits == 32 ? 8 : 0) | (topFirst ? 0x20 : 0)));
  for (int32 row = 0; row < p.height; row++) {
    int32 y = topFirst ? row : p.height - 1 - row;
    for (int32 x = 0; x < p.width; x++) {
      if (runLength) out.push_back(0);  // a literal packet of one pixel
      PutPixel(&out, p.pixels[y * p.width + x], bits / 8);
    }
  }
  return out;
}

// 24-bit BMP, rows bottom first, each padded to whole words.
inline std::vector<uint8> Bmp(const Picture& p) {
  int32 row = (p.width * 3 + 3) / 4 * 4;
  std::vector<uint8> out = {'B', 'M'};
  Put32(&out, 54 + row * p.height);
  Put32(&out, 0);
  Put32(&out, 54);
  Put32(&out, 40);
  Put32(&out, p.width);
  Put32(&out, p.height);
  Put16(&out, 1);
  Put16(&out, 24);
  for (int i = 0; i < 6; i++)
    Put32(&out, 0);
  for (int32 y = p.height - 1; y >= 0; y--) {
    for (int32 x = 0; x < p.width; x++)
      PutPixel(&out, p.pixels[y * p.width + x], 3);
    for (int32 pad = p.width * 3; pad < row; pad++)
      out.push_back(0);
  }
  return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

inline std::vector<uint8> ReadFile(const std::string& path) {
  std::vector<uint8> bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF)
    bytes.push_back(static_cast<uint8>(c));
  std::fclose(file);
  return bytes;
}

// The pixels of a B_RGBA32 bitmap as 0xAARRGGBB.
inline std::vector<uint32> PixelsOf(const BBitmap& bitmap) {
  std::vector<uint32> out;
  int32 width = bitmap.Bounds().IntegerWidth() + 1;
  int32 height = bitmap.Bounds().IntegerHeight() + 1;
  const auto* bits = static_cast<const uint8*>(bitmap.Bits());
  for (int32 y = 0; y < height; y++) {
    for (int32 x = 0; x < width; x++) {
      const uint8* p = bits + y * bitmap.BytesPerRow() + x * 4;
      out.push_back((uint32{p[3]} << 24) | (uint32{p[2]} << 16) | (uint32{p[1]} << 8) | p[0]);
    }
  }
  return out;
}

}  // namespace pictures
