/*
 * Reallocates a window's pixels when its size changes and reads single pixels with a bounds check.
 */
#include "interface/private/Framebuffer.h"

#include <algorithm>

bool Framebuffer::Resize(int32 width, int32 height, uint32 fill) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
  // An unchanged size keeps both the pixels and the pending dirty area.
  if (width == fWidth && height == fHeight) return true;
  std::vector<uint32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
  int32 keepW = std::min(width, fWidth);
  int32 keepH = std::min(height, fHeight);
  for (int32 y = 0; y < keepH; y++) {
    std::copy_n(fPixels.data() + static_cast<size_t>(y) * fWidth, keepW,
                pixels.data() + static_cast<size_t>(y) * width);
  }
  fPixels.swap(pixels);
  fWidth = width;
  fHeight = height;
  // The whole new picture counts as touched, replacing a dirty area measured against the old size.
  fDirty = Bounds();
  return true;
}

uint32 Framebuffer::Pixel(int32 x, int32 y) const {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) return 0;
  return fPixels[static_cast<size_t>(y) * fWidth + x];
}
