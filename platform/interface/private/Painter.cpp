/*
 * Rasterises shapes, bitmaps and glyph masks in software into the framebuffer's rows. Rectangles,
 * lines, rounded rectangles and polygons are broken into horizontal runs that end in Span, which
 * clips each run and combines its pixels by a plain fill or through Apply. Bitmaps and masks write
 * to the rows directly, with clipping loops of their own. Each of these routes widens fTouched
 * before it writes. Rectangles are half-open, and a pixel belongs to a curved shape or a polygon's
 * interior by its centre.
 */
#include "interface/private/Painter.h"

#include "interface/private/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace pixel_ops;

namespace {

// 1 when every bit is set, 0 when none is, -1 for a real pattern.
int PatternKind(const pattern& p) {
  bool all = true;
  bool none = true;
  for (uint8 b : p.data) {
    all = all && b == 0xff;
    none = none && b == 0;
  }
  return all ? 1 : (none ? 0 : -1);
}

// The 8 by 8 pattern tiles from the framebuffer's origin, not the shape's, so adjoining shapes
// line up. The leftmost column is the high bit: x = 10, y = 3 reads byte 3 shifted right by 5.
bool PatternBit(const pattern& p, int32 x, int32 y) {
  return ((p.data[y & 7] >> (7 - (x & 7))) & 1) != 0;
}

// The pixels of one row of a rounded rectangle: those whose centres lie
// inside. False when the row has none.
bool RoundRectRow(const IntRect& r, float rx, float ry, int32 y, int32* xa, int32* xb) {
  float yc = static_cast<float>(y) + 0.5F;
  if (yc < static_cast<float>(r.y0) || yc > static_cast<float>(r.y1)) return false;
  float dx = 0;
  if (ry > 0 && rx > 0) {
    float dy = 0;
    // dy is how far the row's centre lies into the corner, as a fraction of ry, and dx is the
    // ellipse's indent there. For a 10 by 10 box at the origin with radii 5, row 0 gives dy = 0.9
    // and dx of about 2.82, hence pixels 3 to 6.
    if (yc < r.y0 + ry) {
      dy = (r.y0 + ry - yc) / ry;
    } else if (yc > r.y1 - ry) {
      dy = (yc - (r.y1 - ry)) / ry;
    }
    if (dy > 1) return false;
    dx = rx * (1 - std::sqrt(1 - dy * dy));
  }
  *xa = static_cast<int32>(std::ceil(r.x0 + dx - 0.5F));
  *xb = static_cast<int32>(std::floor(r.x1 - dx - 0.5F)) + 1;
  return *xb > *xa;
}

}  // namespace

// The clip array is kept by pointer, not copied, so it must outlive the painter.
Painter::Painter(Framebuffer& fb, const IntRect* clips, int32 clipCount)
    : fFb(fb), fClips(clips), fClipCount(clipCount) {}

// x1 is exclusive. The clip rectangles must not overlap: a pixel in two of them would be combined
// twice, which undoes an inversion.
void Painter::Span(int32 y, int32 x0, int32 x1, const PaintState& s) {
  if (x1 <= x0 || y < 0 || y >= fFb.Height()) return;
  int kind = PatternKind(s.pat);
  uint32 highAlpha = s.high >> 24;
  for (int32 i = 0; i < fClipCount; i++) {
    const IntRect& c = fClips[i];
    if (y < c.y0 || y >= c.y1) continue;
    int32 a = std::max({x0, c.x0, 0});
    int32 b = std::min({x1, c.x1, fFb.Width()});
    if (a >= b) continue;
    fTouched = fTouched.Union(IntRect(a, y, b, y + 1));
    uint32* row = fFb.Bits() + static_cast<size_t>(y) * fFb.Stride();
    // Solid fills skip the per-pixel step. An all-low pattern in B_OP_OVER is not among them,
    // because it must leave the pixels as they are.
    if (kind == 1 && (s.mode == B_OP_COPY || s.mode == B_OP_OVER)) {
      std::fill(row + a, row + b, s.high | kOpaque);
      continue;
    }
    if (kind == 0 && s.mode == B_OP_COPY) {
      std::fill(row + a, row + b, s.low | kOpaque);
      continue;
    }
    for (int32 x = a; x < b; x++) {
      bool bit = kind >= 0 ? kind == 1 : PatternBit(s.pat, x, y);
      row[x] = Apply(row[x], bit ? s.high : s.low, bit, highAlpha, s);
    }
  }
}

void Painter::FillRect(const IntRect& r, const PaintState& s) {
  IntRect area = r.Intersect(fFb.Bounds());
  for (int32 y = area.y0; y < area.y1; y++)
    Span(y, area.x0, area.x1, s);
}

void Painter::StrokeRect(const IntRect& r, const PaintState& s) {
  if (r.IsEmpty()) return;
  int32 p = std::max<int32>(1, s.penSize);
  if (r.Width() <= 2 * p || r.Height() <= 2 * p) {
    FillRect(r, s);
    return;
  }
  FillRect(IntRect(r.x0, r.y0, r.x1, r.y0 + p), s);
  FillRect(IntRect(r.x0, r.y1 - p, r.x1, r.y1), s);
  // The upright sides stop short of the top and bottom bars, so no corner is painted twice, which
  // would show in modes such as B_OP_INVERT.
  FillRect(IntRect(r.x0, r.y0 + p, r.x0 + p, r.y1 - p), s);
  FillRect(IntRect(r.x1 - p, r.y0 + p, r.x1, r.y1 - p), s);
}

void Painter::StrokeLine(int32 ax, int32 ay, int32 bx, int32 by, const PaintState& s) {
  int32 p = std::max<int32>(1, s.penSize);
  // The pen reaches right and down from each point, so (2, 5) to (6, 5) with a pen of 2 fills
  // columns 2 to 7 and rows 5 to 6.
  if (ay == by || ax == bx) {
    FillRect(
        IntRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + p, std::max(ay, by) + p), s);
    return;
  }
  // A line reaching far outside is first cut to what can be seen, so that
  // its length costs nothing.
  IntRect reach;
  for (int32 i = 0; i < fClipCount; i++)
    reach = reach.Union(fClips[i]);
  reach = reach.Intersect(fFb.Bounds());
  if (reach.IsEmpty()) return;
  // The margin is wider at the left and top because a stamp starting up to p - 1 pixels outside
  // still reaches in.
  reach = IntRect(reach.x0 - p - 1, reach.y0 - p - 1, reach.x1 + 1, reach.y1 + 1);
  if (!reach.Contains(ax, ay) || !reach.Contains(bx, by)) {
    double t0 = 0;
    double t1 = 1;
    double fx = bx - ax;
    double fy = by - ay;
    // Each edge holds a rate and a distance; their quotient is the fraction of the line where it
    // crosses. A negative rate means entering and raises t0, a positive one leaving and lowers t1.
    // From x = -100 with fx = 200 and a left limit of -2, t0 becomes 0.49 and the start moves to x
    // = -2.
    const double edges[4][2] = {{-fx, static_cast<double>(ax) - reach.x0},
                                {fx, static_cast<double>(reach.x1 - 1) - ax},
                                {-fy, static_cast<double>(ay) - reach.y0},
                                {fy, static_cast<double>(reach.y1 - 1) - ay}};
    for (const auto& e : edges) {
      if (e[0] == 0) {
        if (e[1] < 0) return;
        continue;
      }
      double t = e[1] / e[0];
      if (e[0] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return;
    }
    // The new start waits in nax and nay, since the new end is still computed from the old ax and
    // ay.
    int32 nax = static_cast<int32>(std::lround(ax + t0 * fx));
    int32 nay = static_cast<int32>(std::lround(ay + t0 * fy));
    bx = static_cast<int32>(std::lround(ax + t1 * fx));
    by = static_cast<int32>(std::lround(ay + t1 * fy));
    ax = nax;
    ay = nay;
  }
  // Bresenham, stamping the pen; each pixel is stamped once so that
  // inverting lines stay exact.
  int32 dx = std::abs(bx - ax);
  // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1) err starts
  // at 2, and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
  int32 dy = -std::abs(by - ay);
  int32 sx = ax < bx ? 1 : -1;
  int32 sy = ay < by ? 1 : -1;
  int32 err = dx + dy;
  int32 x = ax;
  int32 y = ay;
  for (;;) {
    if (p == 1) {
      Span(y, x, x + 1, s);
    } else {
      FillRect(IntRect(x, y, x + p, y + p), s);
    }
    if (x == bx && y == by) break;
    int32 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Painter::RoundRectSpans(const IntRect& r, float rx, float ry, float inset,
                             const PaintState& s) {
  rx = std::clamp(rx, 0.0F, r.Width() / 2.0F);
  ry = std::clamp(ry, 0.0F, r.Height() / 2.0F);
  int32 p = static_cast<int32>(inset);
  IntRect inner(r.x0 + p, r.y0 + p, r.x1 - p, r.y1 - p);
  float irx = std::max(0.0F, rx - inset);
  float iry = std::max(0.0F, ry - inset);
  int32 y0 = std::max(r.y0, 0);
  int32 y1 = std::min(r.y1, fFb.Height());
  for (int32 y = y0; y < y1; y++) {
    int32 a = 0;
    int32 b = 0;
    if (!RoundRectRow(r, rx, ry, y, &a, &b)) continue;
    int32 ia = 0;
    int32 ib = 0;
    // Rows that miss the inner shape, as in the top and bottom bands of a frame, are painted right
    // across; the others get a left and a right piece around the hole.
    if (inset <= 0 || inner.IsEmpty() || !RoundRectRow(inner, irx, iry, y, &ia, &ib)) {
      Span(y, a, b, s);
      continue;
    }
    ia = std::max(ia, a + p);
    ib = std::min(ib, b - p);
    if (ia >= ib) {
      Span(y, a, b, s);
      continue;
    }
    Span(y, a, ia, s);
    Span(y, ib, b, s);
  }
}

void Painter::FillRoundRect(const IntRect& r, float rx, float ry, const PaintState& s) {
  if (!r.IsEmpty()) RoundRectSpans(r, rx, ry, 0, s);
}

void Painter::StrokeRoundRect(const IntRect& r, float rx, float ry, const PaintState& s) {
  if (!r.IsEmpty()) RoundRectSpans(r, rx, ry, static_cast<float>(std::max<int32>(1, s.penSize)), s);
}

void Painter::FillPolygon(const float* xy, int32 count, const PaintState& s) {
  if (count < 1) return;
  float minY = xy[1];
  float maxY = xy[1];
  for (int32 i = 1; i < count; i++) {
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  std::vector<float> cross;
  cross.reserve(static_cast<size_t>(count));
  int32 yStart = std::max(0, static_cast<int32>(std::floor(minY)));
  int32 yEnd = std::min(fFb.Height() - 1, static_cast<int32>(std::ceil(maxY)));
  // The interior: pixel centres between crossings of the row's centre.
  for (int32 y = yStart; y <= yEnd; y++) {
    float yc = static_cast<float>(y) + 0.5F;
    cross.clear();
    for (int32 i = 0; i < count; i++) {
      int32 j = (i + 1) % count;
      float x0 = xy[2 * i];
      float y0 = xy[2 * i + 1];
      float x1 = xy[2 * j];
      float y1 = xy[2 * j + 1];
      // Half-open in y, so where two edges run on through a vertex at the row's centre only one
      // counts, and a level edge never matches, which keeps the division below from dividing by
      // zero.
      if ((y0 <= yc && yc < y1) || (y1 <= yc && yc < y0)) {
        cross.push_back(x0 + (yc - y0) * (x1 - x0) / (y1 - y0));
      }
    }
    std::sort(cross.begin(), cross.end());
    // Sorted crossings pair up by the even-odd rule, so a doubly enclosed area stays empty.
    // Crossings at 1.25 and 5 paint pixels 1 to 4.
    for (size_t k = 0; k + 1 < cross.size(); k += 2) {
      int32 a = static_cast<int32>(std::ceil(cross[k] - 0.5F));
      int32 b = static_cast<int32>(std::floor(cross[k + 1] - 0.5F)) + 1;
      Span(y, a, b, s);
    }
  }
  // The outline belongs to the shape, drawn where the interior left gaps.
  PaintState edge = s;
  edge.penSize = 1;
  if (s.mode == B_OP_INVERT) return;  // an inverted outline would undo the fill
  for (int32 i = 0; i < count; i++) {
    int32 j = (i + 1) % count;
    StrokeLine(static_cast<int32>(std::floor(xy[2 * i])),
               static_cast<int32>(std::floor(xy[2 * i + 1])),
               static_cast<int32>(std::floor(xy[2 * j])),
               static_cast<int32>(std::floor(xy[2 * j + 1])), edge);
  }
}

// fetch.Row picks the source row that Value and IsTransparent then read. Only the destination is
// clipped, so srcRect must lie within the source.
template <typename Fetch>
void Painter::BlitRows(Fetch fetch, const IntRect& srcRect, const IntRect& dstRect,
                       const PaintState& s) {
  if (srcRect.IsEmpty() || dstRect.IsEmpty()) return;
  int64 srcW = srcRect.Width();
  int64 srcH = srcRect.Height();
  int64 dstW = dstRect.Width();
  int64 dstH = dstRect.Height();
  bool same = srcW == dstW && srcH == dstH;
  IntRect area = dstRect.Intersect(fFb.Bounds());
  uint32 constAlpha = s.high >> 24;
  for (int32 i = 0; i < fClipCount; i++) {
    IntRect c = area.Intersect(fClips[i]);
    if (c.IsEmpty()) continue;
    fTouched = fTouched.Union(c);
    for (int32 y = c.y0; y < c.y1; y++) {
      // Offsets count from dstRect, not the clip, so clipping never shifts the picture. Widening 4
      // pixels to 8 reads source offsets 0, 0, 1, 1, 2, 2, 3, 3; the 64-bit products keep large
      // sizes from overflowing.
      int32 sy = srcRect.y0 +
                 static_cast<int32>(same ? (y - dstRect.y0) : ((y - dstRect.y0) * srcH) / dstH);
      fetch.Row(sy);
      uint32* row = fFb.Bits() + static_cast<size_t>(y) * fFb.Stride();
      if (s.mode == B_OP_COPY && same) {
        int32 off = srcRect.x0 - dstRect.x0;
        for (int32 x = c.x0; x < c.x1; x++)
          row[x] = fetch.Value(x + off) | kOpaque;
        continue;
      }
      for (int32 x = c.x0; x < c.x1; x++) {
        int32 sx = srcRect.x0 +
                   static_cast<int32>(same ? (x - dstRect.x0) : ((x - dstRect.x0) * srcW) / dstW);
        uint32 v = fetch.Value(sx);
        bool opaque = !fetch.IsTransparent(sx, v);
        uint32 alpha = s.srcAlpha == B_CONSTANT_ALPHA ? constAlpha : (v >> 24);
        row[x] = Apply(row[x], v, opaque, alpha, s);
      }
    }
  }
}

namespace {

struct Fetch32 {
  const uint32* base;
  int32 stride;
  bool hasAlpha;
  const uint32* row = nullptr;
  void Row(int32 sy) { row = base + static_cast<size_t>(sy) * stride; }
  uint32 Value(int32 sx) const { return hasAlpha ? row[sx] : (row[sx] | kOpaque); }
  // Looks at the stored word, since Value may have set the alpha bits, which the magic word has
  // clear.
  bool IsTransparent(int32 sx, uint32) const { return row[sx] == kTransparentMagic32; }
};

struct Fetch8 {
  const uint8* base;
  int32 stride;
  const uint32* palette;
  const uint8* row = nullptr;
  void Row(int32 sy) { row = base + static_cast<size_t>(sy) * stride; }
  uint32 Value(int32 sx) const { return palette[row[sx]]; }
  // Compares the index, not the colour, so another index with the same palette colour still
  // paints.
  bool IsTransparent(int32 sx, uint32) const { return row[sx] == B_TRANSPARENT_MAGIC_CMAP8; }
};

}  // namespace

void Painter::Blit32(const uint32* src, int32 srcStride, const IntRect& srcRect,
                     const IntRect& dstRect, bool hasAlpha, const PaintState& s) {
  BlitRows(Fetch32{src, srcStride, hasAlpha}, srcRect, dstRect, s);
}

void Painter::Blit8(const uint8* src, int32 srcStride, const uint32* palette,
                    const IntRect& srcRect, const IntRect& dstRect, const PaintState& s) {
  BlitRows(Fetch8{src, srcStride, palette}, srcRect, dstRect, s);
}

void Painter::DrawMask(const uint8* mask, int32 pitch, int32 x, int32 y, int32 w, int32 h,
                       const PaintState& s) {
  IntRect area = IntRect(x, y, x + w, y + h).Intersect(fFb.Bounds());
  // Only B_OP_ALPHA scales coverage by the high colour's alpha: coverage 128 with alpha 128 blends
  // at 64.
  uint32 weight = s.mode == B_OP_ALPHA ? (s.high >> 24) : 255;
  for (int32 i = 0; i < fClipCount; i++) {
    IntRect c = area.Intersect(fClips[i]);
    if (c.IsEmpty()) continue;
    fTouched = fTouched.Union(c);
    for (int32 py = c.y0; py < c.y1; py++) {
      const uint8* m = mask + static_cast<size_t>(py - y) * pitch - x;
      uint32* row = fFb.Bits() + static_cast<size_t>(py) * fFb.Stride();
      for (int32 px = c.x0; px < c.x1; px++) {
        uint32 a = m[px];
        if (a == 0) continue;
        switch (s.mode) {
          case B_OP_INVERT:
            // Inversion cannot be partial, so coverage of at least half decides.
            if (a >= 128) row[px] = (~row[px] & 0x00ffffff) | kOpaque;
            break;
          case B_OP_ERASE:
            row[px] = Blend(row[px], s.low, a);
            break;
          default:
            row[px] = Blend(row[px], s.high, Div255(a * weight));
            break;
        }
      }
    }
  }
}
