/*
 * Turns 32-bit pixels into an uncompressed TGA file. Encode builds all the bytes in memory before
 * Write opens the path, so a size that Encode turns down leaves an existing file untouched.
 */
#include "tools/rulesheet/TgaWriter.h"

#include <cstdio>

std::vector<uint8> TgaWriter::Encode(const uint32* pixels, int32 width, int32 height) {
  if (pixels == nullptr || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
    return {};
  }
  std::vector<uint8> file(18, 0);
  file[2] = 2;  // true colour, no run-length packets
  // Both sizes go in low byte first: a width of 416, 0x01A0, becomes A0 01. The 0xFFFF limit above
  // guarantees that two bytes hold them.
  file[12] = static_cast<uint8>(width);
  file[13] = static_cast<uint8>(width >> 8);
  file[14] = static_cast<uint8>(height);
  file[15] = static_cast<uint8>(height >> 8);
  file[16] = 32;
  file[17] = 0x28;  // 8 alpha bits, first row at the top
  file.reserve(file.size() + static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    uint32 p = pixels[i];
    // Blue, green, red, alpha.
    file.push_back(static_cast<uint8>(p));
    file.push_back(static_cast<uint8>(p >> 8));
    file.push_back(static_cast<uint8>(p >> 16));
    file.push_back(static_cast<uint8>(p >> 24));
  }
  return file;
}

bool TgaWriter::Write(const char* path, const uint32* pixels, int32 width, int32 height) {
  std::vector<uint8> bytes = Encode(pixels, width, height);
  if (bytes.empty()) return false;
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first so that it happens even after a short write.
  return std::fclose(file) == 0 && ok;
}
