// The second stage of every renderer: paints each four-bit colour state of
// the middle buffer as a dot into an 8-bit picture, every odd row of dots
// shifted right by half a dot so that the rows interlock as a hexagonal
// grid does. The dot renderers of each size derive from it.
#pragma once

#include "render/Renderer.h"

class HexRenderer : public Renderer {
 public:
  HexRenderer(int32 scaleX, int32 scaleY);

  // Source: 4 bits per pixel, two cells per byte, the left one in the high
  // nibble. Destination: 8 bits per pixel. Other maps are not painted.
  void Render(const PixelMap* source, PixelMap* destination) override;

  // Paint one row of dots: `source` is the row's first byte, `destination`
  // the first byte of the row's top pixel row; the first count / 2 bytes
  // (count & ~1 cells) are painted over (count & ~1) * ScaleX() pixels of
  // each of the ScaleY() pixel rows.
  virtual void render_even(const void* source, void* destination, int32 count,
                           int32 dstBitsPerRow) = 0;
  virtual void render_odd(const void* source, void* destination, int32 count,
                          int32 dstBitsPerRow) = 0;
};
