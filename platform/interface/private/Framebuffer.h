// A window's own 32-bit picture (0xAARRGGBB, the byte order of B_RGB32),
// the size of its content in device pixels. Views draw into it under the
// window's lock and the buffer's mutex; the server reads it under the mutex
// to present what was touched.
#pragma once

#include "interface/private/IntRect.h"

#include <mutex>
#include <vector>

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  // Changes the size, keeping the top-left content and filling the rest with
  // `fill`. False (and no change) when the size is not sensible.
  bool Resize(int32 width, int32 height, uint32 fill);

  uint32* Bits() { return fPixels.data(); }
  const uint32* Bits() const { return fPixels.data(); }
  int32 Width() const { return fWidth; }
  int32 Height() const { return fHeight; }
  int32 Stride() const { return fWidth; }  // in pixels
  IntRect Bounds() const { return IntRect(0, 0, fWidth, fHeight); }
  uint32 Pixel(int32 x, int32 y) const;

  std::mutex& Mutex() { return fMutex; }

  // What was drawn and not yet presented; callers hold the mutex.
  void AddDirty(const IntRect& r) { fDirty = fDirty.Union(r.Intersect(Bounds())); }
  IntRect TakeDirty() {
    IntRect r = fDirty;
    fDirty = IntRect();
    return r;
  }
  bool HasDirty() const { return !fDirty.IsEmpty(); }

  static constexpr int32 kMaxSide = 16384;

 private:
  std::mutex fMutex;
  std::vector<uint32> fPixels;
  int32 fWidth = 0;
  int32 fHeight = 0;
  IntRect fDirty;
};
