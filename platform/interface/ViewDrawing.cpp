// BView's drawing state and everything that paints into the window's buffer.
#include "interface/View.h"

#include "interface/Bitmap.h"
#include "interface/Screen.h"
#include "interface/Window.h"
#include "interface/private/FontEngine.h"
#include "interface/private/Painter.h"
#include "interface/private/RectList.h"
#include "interface/private/ServerWindow.h"
#include "support/Checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

int32 Round(float v) { return IntRect::Coordinate(v); }

}  // namespace

// ---- drawing state ----------------------------------------------------------------------------

void BView::SetViewColor(rgb_color color) { fViewColor = color; }

void BView::SetHighColor(rgb_color color) { fState.high = color; }

void BView::SetLowColor(rgb_color color) { fState.low = color; }

void BView::SetDrawingMode(drawing_mode mode) { fState.mode = mode; }

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc) {
  fState.srcAlpha = srcAlpha;
  fState.alphaFunc = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const {
  if (srcAlpha != nullptr) *srcAlpha = fState.srcAlpha;
  if (alphaFunc != nullptr) *alphaFunc = fState.alphaFunc;
}

void BView::SetPenSize(float size) {
  // A NaN would pass through clamp unchanged, so values that are not finite become 1. Zero is kept
  // here, and FillPaintState turns it into one device pixel.
  fState.penSize = std::isfinite(size) ? std::clamp(size, 0.0F, 1000.0F) : 1.0F;
}

void BView::SetFont(const BFont* font, uint32 mask) {
  if (font == nullptr) return;
  BFont& f = fState.font;
  if (mask == B_FONT_ALL) {
    f = *font;
    return;
  }
  if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
    font_family family;
    font_style style;
    font->GetFamilyAndStyle(&family, &style);
    f.SetFamilyAndStyle(family, style);
  }
  if ((mask & B_FONT_SIZE) != 0) f.SetSize(font->Size());
  if ((mask & B_FONT_SHEAR) != 0) f.SetShear(font->Shear());
  if ((mask & B_FONT_ROTATION) != 0) f.SetRotation(font->Rotation());
  if ((mask & B_FONT_SPACING) != 0) f.SetSpacing(font->Spacing());
  if ((mask & B_FONT_ENCODING) != 0) f.SetEncoding(font->Encoding());
  if ((mask & B_FONT_FACE) != 0) f.SetFace(font->Face());
  if ((mask & B_FONT_FLAGS) != 0) f.SetFlags(font->Flags());
  if ((mask & B_FONT_FALSE_BOLD_WIDTH) != 0) f.SetFalseBoldWidth(font->FalseBoldWidth());
}

void BView::GetFont(BFont* font) const {
  if (font != nullptr) *font = fState.font;
}

void BView::SetFontSize(float size) { fState.font.SetSize(size); }

float BView::StringWidth(const char* string) const { return fState.font.StringWidth(string); }

float BView::StringWidth(const char* string, int32 length) const {
  return fState.font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const { fState.font.GetHeight(height); }

// Saves colours, modes, pen, font and the clipping constraint. The view colour is not part of
// DrawState, so PopState does not bring it back.
void BView::PushState() { fStateStack.push_back(fState); }

void BView::PopState() {
  if (fStateStack.empty()) return;
  fState = fStateStack.back();
  fStateStack.pop_back();
  // The restored constraint may differ from the current one, so the cached clip list is marked
  // stale.
  fClipStamp = 0;
}

void BView::ConstrainClippingRegion(BRegion* region) {
  // The region is copied, and it replaces the previous constraint instead of being combined with
  // it. Null lifts the limit, while an empty region lets nothing be drawn.
  fState.hasConstraint = region != nullptr;
  fState.constraint = region != nullptr ? *region : BRegion();
  fClipStamp = 0;
}

void BView::GetClippingRegion(BRegion* region) const {
  if (region == nullptr) return;
  region->MakeEmpty();
  if (fWindow == nullptr) return;
  // Clip() changes nothing but cached fields, hence the cast. It also refreshes fOffset, so that
  // is read afterwards.
  const std::vector<IntRect>& clip = const_cast<BView*>(this)->Clip();
  int32 scale = fWindow->Scale();
  BPoint off = fOffset;
  for (const IntRect& r : clip) {
    BRect logical = r.ToRect(scale);
    logical.OffsetBy(-off.x, -off.y);
    region->Include(logical);
  }
}

// ---- clipping and painting ---------------------------------------------------------------

const std::vector<IntRect>& BView::Clip() {
  // Needs a window. The cached list holds as long as the window's stamp stands still, so whatever
  // changes an input of this method, the update area included, has to move that stamp or zero
  // fClipStamp.
  uint64 stamp = fWindow->fClipStamp;
  if (fClipStamp == stamp) return fClip;
  // Stamped before the early returns, so that the empty list of a hidden or out-of-sight view is
  // cached too.
  fClipStamp = stamp;
  fClip.clear();
  fOffset = OffsetInWindow();
  for (const BView* v = this; v != nullptr; v = v->fParent) {
    if (v->fHideCount > 0) return fClip;
  }
  int32 scale = fWindow->Scale();
  BRect visible = VisibleInWindow();
  if (!visible.IsValid()) return fClip;
  fClip.push_back(IntRect::FromRect(visible, scale));
  // Child frames are in this view's coordinates, and fOffset carries them to the window: with an
  // offset of (10, 20) a child starting at (5, 5) is cut out from (15, 25). A hidden child leaves
  // its area to the parent.
  if ((fFlags & B_DRAW_ON_CHILDREN) == 0) {
    for (BView* child : fChildren) {
      if (child->fHideCount > 0) continue;
      BRect f = child->Frame().OffsetByCopy(fOffset.x, fOffset.y);
      rect_list::Subtract(&fClip, IntRect::FromRect(f, scale));
    }
  }
  if (fWindow->fInUpdate)
    rect_list::Intersect(&fClip, IntRect::FromRect(fWindow->fUpdateArea, scale));
  if (fState.hasConstraint) {
    std::vector<IntRect> allowed;
    for (const IntRect& r : fState.constraint.Rects()) {
      // Rounding comes before scaling, so edges land on whole logical pixels: at scale 2 with an x
      // offset of 10, edges 3 and 8 become 26 and 36.
      allowed.push_back(IntRect(Round(r.x0 + fOffset.x) * scale, Round(r.y0 + fOffset.y) * scale,
                                Round(r.x1 + fOffset.x) * scale, Round(r.y1 + fOffset.y) * scale));
    }
    rect_list::Intersect(&fClip, allowed);
  }
  return fClip;
}

void BView::FillPaintState(PaintState* s, const pattern& p) const {
  s->high = PaintState::Pack(fState.high);
  s->low = PaintState::Pack(fState.low);
  s->mode = fState.mode;
  s->pat = p;
  int32 scale = fWindow->Scale();
  // A pen of 1.5 at scale 2 is 3 device pixels wide. A pen of 0 still gets 1, so strokes do not
  // vanish.
  s->penSize = std::max<int32>(1, Round(fState.penSize * static_cast<float>(scale)));
  s->srcAlpha = fState.srcAlpha;
  s->alphaFunc = fState.alphaFunc;
}

// Relies on fOffset, which Clip() refreshes. Paint calls Clip() before the draw callback, so these
// conversions belong inside the callback.
IntRect BView::ToDevice(BRect rect) const {
  return IntRect::FromRect(rect.OffsetByCopy(fOffset.x, fOffset.y), fWindow->Scale());
}

void BView::ToDevice(BPoint p, int32* x, int32* y) const {
  int32 scale = fWindow->Scale();
  *x = Round(p.x + fOffset.x) * scale;
  *y = Round(p.y + fOffset.y) * scale;
}

// Drawing needs a window, and the window's lock: its thread may be painting
// into the same framebuffer.
template <typename F>
void BView::Paint(F draw, const pattern& p) {
  if (fWindow == nullptr) {
    report_misuse("BView: \"%s\" draws while in no window", Name() != nullptr ? Name() : "");
    return;
  }
  if constexpr (kContractChecks) {
    if (!fWindow->IsLocked())
      contract_broken("BView: \"%s\" draws into the window \"%s\" without its lock",
                      Name() != nullptr ? Name() : "", fWindow->Title());
  }
  ServerWindow* sw = fWindow->_ServerWindow();
  if (sw == nullptr) return;
  // The painter is given a pointer into fClip, so the callback must do nothing that rebuilds the
  // list.
  const std::vector<IntRect>& clip = Clip();
  if (clip.empty()) return;
  PaintState s;
  FillPaintState(&s, p);
  Framebuffer& fb = sw->Buffer();
  // Held while the callback runs. std::mutex is not recursive, so a callback must not call another
  // method that paints; shapes made of several parts call Paint once for each part instead.
  std::lock_guard<std::mutex> lock(fb.Mutex());
  Painter painter(fb, clip.data(), static_cast<int32>(clip.size()));
  draw(painter, s);
  IntRect touched = painter.Touched();
  // When clipping removes the whole shape nothing is marked dirty and fDrew stays as it was.
  if (!touched.IsEmpty()) {
    fb.AddDirty(touched);
    fWindow->fDrew = true;
  }
}

void BView::FillRect(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) { painter.FillRect(ToDevice(rect), s); }, p);
}

void BView::StrokeRect(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) { painter.StrokeRect(ToDevice(rect), s); }, p);
}

void BView::FillRegion(BRegion* region, pattern p) {
  if (region == nullptr) return;
  for (int32 i = 0; i < region->CountRects(); i++)
    FillRect(region->RectAt(i), p);
}

void BView::StrokeLine(BPoint to, pattern p) { StrokeLine(fState.pen, to, p); }

void BView::StrokeLine(BPoint from, BPoint to, pattern p) {
  Paint(
      [&](Painter& painter, const PaintState& s) {
        int32 ax = 0;
        int32 ay = 0;
        int32 bx = 0;
        int32 by = 0;
        ToDevice(from, &ax, &ay);
        ToDevice(to, &bx, &by);
        // A wide pen is centred on the line.
        int32 shift = (s.penSize - fWindow->Scale()) / 2;
        // A pen of 5 at scale 1 shifts by 2, and a device pen of 6 at scale 2 by (6 - 2) / 2 = 2.
        // A pen of exactly one logical pixel is not shifted.
        painter.StrokeLine(ax - shift, ay - shift, bx - shift, by - shift, s);
      },
      p);
  // The pen moves even if nothing was painted, so a chain of StrokeLine(to) calls stays in step
  // while it is clipped away.
  fState.pen = to;
}

namespace {

BRect EllipseFrame(BPoint center, float xRadius, float yRadius) {
  // Edges are inclusive: centre 10 and radius 5 give 5 to 15, eleven pixels around a middle one.
  return BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius);
}

}  // namespace

// An ellipse is a round rect whose radii are half its device size, so that
// the scale rounds once.
void BView::PaintRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p, bool fill,
                           bool ellipse) {
  Paint(
      [&](Painter& painter, const PaintState& s) {
        IntRect d = ToDevice(rect);
        float scale = static_cast<float>(fWindow->Scale());
        // Corner radii come in logical units and are scaled without rounding, so 4.5 at scale 2 is
        // 9. For an ellipse the passed radii are ignored, which is why its callers pass 0.
        float rx = ellipse ? d.Width() / 2.0F : xRadius * scale;
        float ry = ellipse ? d.Height() / 2.0F : yRadius * scale;
        if (fill) {
          painter.FillRoundRect(d, rx, ry, s);
        } else {
          painter.StrokeRoundRect(d, rx, ry, s);
        }
      },
      p);
}

void BView::FillEllipse(BRect rect, pattern p) { PaintRoundRect(rect, 0, 0, p, true, true); }

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p) {
  FillEllipse(EllipseFrame(center, xRadius, yRadius), p);
}

void BView::StrokeEllipse(BRect rect, pattern p) { PaintRoundRect(rect, 0, 0, p, false, true); }

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p) {
  StrokeEllipse(EllipseFrame(center, xRadius, yRadius), p);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p) {
  PaintRoundRect(rect, xRadius, yRadius, p, true, false);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p) {
  PaintRoundRect(rect, xRadius, yRadius, p, false, false);
}

void BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern p) {
  BPoint points[3] = {a, b, c};
  FillPolygon(points, 3, p);
}

void BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern p) {
  BPoint points[3] = {a, b, c};
  StrokePolygon(points, 3, true, p);
}

void BView::FillPolygon(const BPoint* points, int32 count, pattern p) {
  if (points == nullptr || count < 1) return;
  Paint(
      [&](Painter& painter, const PaintState& s) {
        std::vector<float> xy(static_cast<size_t>(count) * 2);
        float scale = static_cast<float>(fWindow->Scale());
        for (int32 i = 0; i < count; i++) {
          int32 x = 0;
          int32 y = 0;
          ToDevice(points[i], &x, &y);
          // Vertices sit at the centre of their logical pixel: x = 5 at scale 2 with no offset
          // becomes 10 + 1 = 11.
          xy[2 * static_cast<size_t>(i)] = static_cast<float>(x) + scale / 2;
          xy[2 * static_cast<size_t>(i) + 1] = static_cast<float>(y) + scale / 2;
        }
        PaintState shape = s;
        // A fixed pen of one logical pixel replaces the view's own, so SetPenSize has no influence
        // on a filled polygon.
        shape.penSize = fWindow->Scale();
        painter.FillPolygon(xy.data(), count, shape);
      },
      p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, pattern p) {
  if (points == nullptr || count < 1) return;
  // StrokeLine moves the pen, so its place is kept here and put back after the last edge.
  BPoint pen = fState.pen;
  // Four points make three edges when open. Closing adds a fourth, where the modulo leads from
  // points[3] back to points[0].
  int32 edges = closed ? count : count - 1;
  if (count == 1) StrokeLine(points[0], points[0], p);
  for (int32 i = 0; i < edges; i++)
    StrokeLine(points[i], points[(i + 1) % count], p);
  fState.pen = pen;
}

void BView::DrawString(const char* string) { DrawString(string, fState.pen); }

void BView::DrawString(const char* string, BPoint where) {
  if (string != nullptr) DrawString(string, static_cast<int32>(std::strlen(string)), where);
}

void BView::DrawString(const char* string, int32 length) { DrawString(string, length, fState.pen); }

void BView::DrawString(const char* string, int32 length, BPoint where) {
  if (string == nullptr || length <= 0) return;
  // A length beyond the end of the string is cut at the terminator. No terminator is needed within
  // the given length, which DrawChar relies on.
  length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
  int32 scale = fWindow != nullptr ? fWindow->Scale() : 1;
  int32 advance = 0;
  Paint(
      [&](Painter& painter, const PaintState& s) {
        int32 x = 0;
        int32 y = 0;
        ToDevice(where, &x, &y);
        const BFont& font = fState.font;
        // The font is laid out at its scaled pixel size, so pen and advance are in device pixels.
        // g.top counts upwards from the baseline and is therefore subtracted. Glyphs without
        // pixels, such as a space, have no mask to draw.
        advance = FontEngine::Get().Layout(font.FaceID(), font.PixelSize(scale), string, length,
                                           [&](const GlyphBitmap& g, int32 pen) {
                                             if (g.width > 0 && g.height > 0) {
                                               painter.DrawMask(g.coverage.data(), g.width,
                                                                x + pen + g.left, y - g.top,
                                                                g.width, g.height, s);
                                             }
                                           });
      },
      B_SOLID_HIGH);
  // Paint skips the callback when there is no window or nothing is visible, which leaves advance
  // at 0. The width is measured instead, so the pen still ends up in the right place for text that
  // follows.
  if (advance == 0) advance = static_cast<int32>(fState.font.StringWidth(string, length) * scale);
  // Back to logical units: 25 device pixels at scale 2 move the pen by 12.5.
  fState.pen = BPoint(where.x + static_cast<float>(advance) / static_cast<float>(scale), where.y);
}

// One byte is passed, so only ASCII characters come out whole; others take several bytes in UTF-8
// and need DrawString.
void BView::DrawChar(char c) { DrawString(&c, 1); }

void BView::DrawChar(char c, BPoint where) { DrawString(&c, 1, where); }

namespace {

// The screen's colour map as framebuffer words, made once.
const uint32* Palette32() {
  // A function-local static is initialised once, even with several threads calling, and the map is
  // not read again later. The top byte is forced to 0xff so that the entries are opaque.
  static const std::array<uint32, 256> palette = [] {
    std::array<uint32, 256> p{};
    const color_map* map = BScreen().ColorMap();
    for (int32 i = 0; i < 256; i++)
      p[static_cast<size_t>(i)] = PaintState::Pack(map->color_list[i]) | 0xff000000;
    return p;
  }();
  return palette.data();
}

const uint32* Gray32() {
  static const std::array<uint32, 256> gray = [] {
    std::array<uint32, 256> g{};
    for (uint32 i = 0; i < 256; i++)
      g[i] = 0xff000000 | (i << 16) | (i << 8) | i;
    return g;
  }();
  return gray.data();
}

}  // namespace

void BView::DrawBitmap(const BBitmap* bitmap, BRect src, BRect dst) {
  if (bitmap == nullptr || !bitmap->IsValid() || !src.IsValid() || !dst.IsValid()) return;
  BRect bounds = bitmap->Bounds();
  BRect clipped = src & bounds;
  if (!clipped.IsValid()) return;
  // The part of dst that the clipped source still covers.
  float sx = (dst.Width() + 1) / (src.Width() + 1);
  float sy = (dst.Height() + 1) / (src.Height() + 1);
  // Inclusive sizes need the + 1: src 0 to 9 onto dst 0 to 19 scales by 2. If the bitmap ends at
  // 4, the target ends at (4 + 1) * 2 - 1 = 9 instead of being stretched to 19.
  BRect target(dst.left + (clipped.left - src.left) * sx, dst.top + (clipped.top - src.top) * sy,
               dst.left + (clipped.right + 1 - src.left) * sx - 1,
               dst.top + (clipped.bottom + 1 - src.top) * sy - 1);
  // Bitmap pixels are counted from the bitmap's own left-top, and the right and bottom ends are
  // exclusive, hence the + 1.
  IntRect srcPixels(Round(clipped.left - bounds.left), Round(clipped.top - bounds.top),
                    Round(clipped.right - bounds.left) + 1, Round(clipped.bottom - bounds.top) + 1);
  color_space space = bitmap->ColorSpace();
  Paint(
      [&](Painter& painter, const PaintState& s) {
        IntRect d = ToDevice(target);
        const auto* bits = static_cast<const uint8*>(bitmap->Bits());
        int32 bpr = bitmap->BytesPerRow();
        switch (space) {
          case B_CMAP8:
            painter.Blit8(bits, bpr, Palette32(), srcPixels, d, s);
            break;
          case B_GRAY8:
            painter.Blit8(bits, bpr, Gray32(), srcPixels, d, s);
            break;
          case B_RGB32:
          case B_RGBA32:
            // The row length is passed in 32-bit words, so the byte count is divided by 4. The
            // flag is true just for B_RGBA32, the space that carries alpha.
            painter.Blit32(reinterpret_cast<const uint32*>(bits), bpr / 4, srcPixels, d,
                           space == B_RGBA32, s);
            break;
          default:
            break;  // other spaces are not drawn
        }
      },
      B_SOLID_HIGH);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect dst) {
  if (bitmap != nullptr) DrawBitmap(bitmap, bitmap->Bounds(), dst);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
  // Moving the bounds keeps their size, so the bitmap is drawn unscaled, one logical pixel for
  // each of its own.
  if (bitmap != nullptr) DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap) { DrawBitmap(bitmap, fState.pen); }

void BView::Flush() const {
  if (fWindow != nullptr) fWindow->Flush();
}

void BView::Sync() const {
  if (fWindow != nullptr) fWindow->Sync();
}
