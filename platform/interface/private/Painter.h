// The software painter: draws into a framebuffer in device pixels, clipped
// to a set of disjoint rectangles, and remembers the box it touched. The
// caller holds the framebuffer's mutex for the painter's lifetime.
#pragma once

#include "interface/private/Framebuffer.h"
#include "interface/private/PaintState.h"

class Painter {
 public:
  Painter(Framebuffer& fb, const IntRect* clips, int32 clipCount);

  void FillRect(const IntRect& r, const PaintState& s);
  // A frame one pen wide inside the rectangle.
  void StrokeRect(const IntRect& r, const PaintState& s);
  // From pixel a to pixel b, both drawn, with a square pen.
  void StrokeLine(int32 ax, int32 ay, int32 bx, int32 by, const PaintState& s);
  // Rounded rectangles; with radii of half the size they are ellipses.
  void FillRoundRect(const IntRect& r, float rx, float ry, const PaintState& s);
  void StrokeRoundRect(const IntRect& r, float rx, float ry, const PaintState& s);
  // Vertices are pixel centres in device coordinates; the outline is part of
  // the shape.
  void FillPolygon(const float* xy, int32 count, const PaintState& s);

  // Copies src rows (scaled to dst by nearest pixel).
  void Blit32(const uint32* src, int32 srcStride, const IntRect& srcRect, const IntRect& dstRect,
              bool hasAlpha, const PaintState& s);
  void Blit8(const uint8* src, int32 srcStride, const uint32* palette, const IntRect& srcRect,
             const IntRect& dstRect, const PaintState& s);
  // An 8-bit coverage mask in the high colour (glyphs).
  void DrawMask(const uint8* mask, int32 pitch, int32 x, int32 y, int32 w, int32 h,
                const PaintState& s);

  // The union of every pixel the painter may have changed.
  IntRect Touched() const { return fTouched; }

 private:
  void Span(int32 y, int32 x0, int32 x1, const PaintState& s);
  void RoundRectSpans(const IntRect& r, float rx, float ry, float inset, const PaintState& s);
  template <typename Fetch>
  void BlitRows(Fetch fetch, const IntRect& srcRect, const IntRect& dstRect, const PaintState& s);

  Framebuffer& fFb;
  const IntRect* fClips;
  int32 fClipCount;
  IntRect fTouched;
};
