// A plain description of a pixel buffer at bit granularity. It never owns
// the memory it describes; copying a map copies its six fields only.
#pragma once

#include "support/SupportDefs.h"

class PixelMap {
 public:
  void* bits;
  int32 offset;      // bit position of pixel (0, 0), counted from bits
  int32 bitsPerRow;  // distance between row starts, in bits
  int32 width;       // pixels per row
  int32 height;      // rows
  int32 pixelSize;   // bits per pixel; 0 marks a map not set up yet

  PixelMap() : bits(nullptr), offset(0), bitsPerRow(0), width(0), height(0), pixelSize(0) {}
  PixelMap(void* b, int o, int bpr, int w, int h, int ps)
      : bits(b), offset(o), bitsPerRow(bpr), width(w), height(h), pixelSize(ps) {}
  explicit PixelMap(const PixelMap* map) : PixelMap(*map) {}

  int BitsOffset(int x, int y) const { return y * bitsPerRow + offset + x * pixelSize; }

  // Stores the address of the unit that holds pixel (x, y) and returns the
  // position of the pixel's first bit inside that unit. No bounds checks.
  int GetAddress(uint8** address, int x, int y) const { return Address(address, x, y); }
  int GetAddress(uint16** address, int x, int y) const { return Address(address, x, y); }
  int GetAddress(uint32** address, int x, int y) const { return Address(address, x, y); }
  int GetAddress(uint64** address, int x, int y) const { return Address(address, x, y); }

  void DumpInfo() const;  // debugging aid: prints the layout to standard output

 private:
  template <typename T>
  int Address(T** address, int x, int y) const {
    constexpr int kBits = static_cast<int>(sizeof(T) * 8);
    const int p = BitsOffset(x, y);
    *address = static_cast<T*>(bits) + p / kBits;
    return p - (p / kBits) * kBits;
  }
};
