#include "interface/View.h"

#include "app/Message.h"
#include "interface/Bitmap.h"
#include "interface/Window.h"
#include "interface/backend/DisplayServer.h"
#include "interface/backend/FontEngine.h"
#include "interface/backend/Painter.h"
#include "interface/backend/RectList.h"
#include "interface/backend/ServerWindow.h"
#include "support/Autolock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int32 Round(float v) {
  return IntRect::Coordinate(v);
}

}  // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      fWindow(nullptr),
      fParent(nullptr),
      fOrigin(std::round(frame.left), std::round(frame.top)),
      fBounds(0, 0, std::round(frame.right) - std::round(frame.left),
              std::round(frame.bottom) - std::round(frame.top)),
      fResizingMode(resizingMode),
      fFlags(flags),
      fHideCount(0),
      fViewColor(make_color(255, 255, 255)),
      fState{make_color(0, 0, 0), make_color(255, 255, 255), B_OP_COPY, B_PIXEL_ALPHA,
             B_ALPHA_OVERLAY, 1.0F, BPoint(0, 0), BFont(be_plain_font), false, BRegion()},
      fClipStamp(0) {}

BView::~BView() {
  if (fWindow != nullptr || fParent != nullptr) RemoveSelf();
  std::vector<BView*> children;
  children.swap(fChildren);
  for (BView* child : children) {
    child->fParent = nullptr;
    delete child;
  }
}

// ---- hooks -------------------------------------------------------------------------

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::DrawAfterChildren(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyDown(const char*, int32) {}
void BView::KeyUp(const char*, int32) {}
void BView::Pulse() {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::WindowActivated(bool) {}

void BView::MakeFocus(bool focus) {
  if (fWindow == nullptr) return;
  if (focus) {
    fWindow->SetFocusView(this);
  } else if (IsFocus()) {
    fWindow->SetFocusView(nullptr);
  }
}

bool BView::IsFocus() const {
  return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = fBounds.Width();
  if (height != nullptr) *height = fBounds.Height();
}

void BView::ResizeToPreferred() {
  float w = fBounds.Width();
  float h = fBounds.Height();
  GetPreferredSize(&w, &h);
  ResizeTo(w, h);
}

void BView::MessageReceived(BMessage* message) {
  BHandler::MessageReceived(message);
}

// ---- hierarchy -------------------------------------------------------------------------

BView* BView::Parent() const {
  if (fParent != nullptr && fWindow != nullptr && fParent == fWindow->fTopView) return nullptr;
  return fParent;
}

void BView::AddChild(BView* child, BView* before) {
  if (child == nullptr || child == this) return;
  if (child->fParent != nullptr || child->fWindow != nullptr) {
    std::fprintf(stderr, "BView::AddChild: \"%s\" already has a parent\n",
                 child->Name() != nullptr ? child->Name() : "");
    return;
  }
  auto at = std::find(fChildren.begin(), fChildren.end(), before);
  fChildren.insert(at, child);
  child->fParent = this;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    fWindow->BumpClipStamp();
    child->AttachTo(fWindow);
    child->CallAllAttached();
    child->Invalidate();
  }
}

bool BView::RemoveChild(BView* child) {
  if (child == nullptr || child->fParent != this) return false;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    InvalidateInParent(child->Frame());
    child->DetachFrom();
    fWindow->BumpClipStamp();
  }
  fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
  child->fParent = nullptr;
  return true;
}

bool BView::RemoveSelf() {
  if (fParent != nullptr) return fParent->RemoveChild(this);
  if (fWindow != nullptr) {
    DetachFrom();
    return true;
  }
  return false;
}

int32 BView::CountChildren() const {
  return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const {
  if (index < 0 || index >= CountChildren()) return nullptr;
  return fChildren[static_cast<size_t>(index)];
}

BView* BView::NextSibling() const {
  if (fParent == nullptr) return nullptr;
  const auto& s = fParent->fChildren;
  auto it = std::find(s.begin(), s.end(), this);
  return it != s.end() && it + 1 != s.end() ? *(it + 1) : nullptr;
}

BView* BView::PreviousSibling() const {
  if (fParent == nullptr) return nullptr;
  const auto& s = fParent->fChildren;
  auto it = std::find(s.begin(), s.end(), this);
  return it != s.end() && it != s.begin() ? *(it - 1) : nullptr;
}

BView* BView::FindView(const char* name) const {
  if (name == nullptr) return nullptr;
  for (BView* child : fChildren) {
    if (child->Name() != nullptr && std::strcmp(child->Name(), name) == 0) return child;
    if (BView* found = child->FindView(name)) return found;
  }
  return nullptr;
}

void BView::AttachTo(BWindow* window) {
  fWindow = window;
  fClipStamp = 0;
  window->AddHandler(this);
  SetNextHandler(fParent != nullptr ? static_cast<BHandler*>(fParent) : window);
  if ((fFlags & B_PULSE_NEEDED) != 0) window->PulseViewsChanged(1);
  AttachedToWindow();
  for (size_t i = 0; i < fChildren.size(); i++) fChildren[i]->AttachTo(window);
}

void BView::CallAllAttached() {
  for (size_t i = 0; i < fChildren.size(); i++) fChildren[i]->CallAllAttached();
  AllAttached();
}

void BView::DetachFrom() {
  if (fWindow == nullptr) return;
  DetachedFromWindow();
  for (size_t i = 0; i < fChildren.size(); i++) fChildren[i]->DetachFrom();
  CallAllDetached();
}

void BView::CallAllDetached() {
  AllDetached();
  BWindow* window = fWindow;
  if (window == nullptr) return;
  if ((fFlags & B_PULSE_NEEDED) != 0) window->PulseViewsChanged(-1);
  window->ViewDetached(this);
  window->RemoveHandler(this);
  fWindow = nullptr;
  fClipStamp = 0;
}

// ---- geometry ------------------------------------------------------------------------------

BRect BView::Frame() const {
  return BRect(fOrigin.x, fOrigin.y, fOrigin.x + fBounds.Width(), fOrigin.y + fBounds.Height());
}

void BView::InvalidateInParent(BRect frameInParent) {
  if (fParent != nullptr) {
    fParent->Invalidate(frameInParent);
  } else if (fWindow != nullptr) {
    fWindow->InvalidateWindowRect(frameInParent);
  }
}

void BView::Relocate(BRect newFrame) {
  BRect old = Frame();
  bool moved = newFrame.LeftTop() != old.LeftTop();
  float dw = newFrame.Width() - old.Width();
  float dh = newFrame.Height() - old.Height();
  fOrigin = newFrame.LeftTop();
  fBounds.right = fBounds.left + newFrame.Width();
  fBounds.bottom = fBounds.top + newFrame.Height();
  if (fWindow != nullptr) fWindow->BumpClipStamp();
  if (dw != 0 || dh != 0) {
    for (size_t i = 0; i < fChildren.size(); i++) fChildren[i]->ParentResized(dw, dh);
  }
  if ((fFlags & B_FRAME_EVENTS) != 0 && fWindow != nullptr) {
    if (moved) FrameMoved(fOrigin);
    if (dw != 0 || dh != 0) FrameResized(fBounds.Width(), fBounds.Height());
  }
}

void BView::ParentResized(float dw, float dh) {
  // Each edge keeps its distance to the parent edge its nibble names.
  auto shift = [](uint32 rule, float delta, uint32 far) -> float {
    if (rule == far) return delta;
    if (rule == _VIEW_CENTER_) return delta / 2;
    return 0;
  };
  uint32 m = fResizingMode;
  BRect f = Frame();
  f.left += shift((m >> 8) & 0xf, dw, _VIEW_RIGHT_);
  f.right += shift(m & 0xf, dw, _VIEW_RIGHT_);
  f.top += shift((m >> 12) & 0xf, dh, _VIEW_BOTTOM_);
  f.bottom += shift((m >> 4) & 0xf, dh, _VIEW_BOTTOM_);
  if (f.right < f.left) f.right = f.left;
  if (f.bottom < f.top) f.bottom = f.top;
  if (f != Frame()) Relocate(f);
}

void BView::MoveBy(float dx, float dy) {
  MoveTo(fOrigin.x + dx, fOrigin.y + dy);
}

void BView::MoveTo(BPoint where) {
  MoveTo(where.x, where.y);
}

void BView::MoveTo(float x, float y) {
  BRect old = Frame();
  BRect next = old.OffsetToCopy(std::round(x), std::round(y));
  if (next == old) return;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    InvalidateInParent(old);
    Relocate(next);
    InvalidateInParent(next);
    return;
  }
  Relocate(next);
}

void BView::ResizeBy(float dw, float dh) {
  ResizeTo(fBounds.Width() + dw, fBounds.Height() + dh);
}

void BView::ResizeTo(float width, float height) {
  width = std::max(0.0F, std::round(width));
  height = std::max(0.0F, std::round(height));
  BRect old = Frame();
  BRect next(old.left, old.top, old.left + width, old.top + height);
  if (next == old) return;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    Relocate(next);
    InvalidateInParent(old | next);
    return;
  }
  Relocate(next);
}

void BView::ScrollBy(float dx, float dy) {
  ScrollTo(fBounds.left + dx, fBounds.top + dy);
}

void BView::ScrollTo(BPoint where) {
  BRect next = fBounds.OffsetToCopy(std::round(where.x), std::round(where.y));
  if (next == fBounds) return;
  fBounds = next;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    fWindow->BumpClipStamp();
    Invalidate();
  }
}

void BView::SetFlags(uint32 flags) {
  if (fWindow != nullptr) {
    bool had = (fFlags & B_PULSE_NEEDED) != 0;
    bool has = (flags & B_PULSE_NEEDED) != 0;
    if (had != has) fWindow->PulseViewsChanged(has ? 1 : -1);
  }
  fFlags = flags;
}

BPoint BView::OffsetInWindow() const {
  BPoint offset = fOrigin - fBounds.LeftTop();
  for (const BView* p = fParent; p != nullptr; p = p->fParent) offset += p->fOrigin - p->fBounds.LeftTop();
  return offset;
}

BRect BView::VisibleInWindow() const {
  BPoint off = OffsetInWindow();
  BRect visible = fBounds.OffsetByCopy(off.x, off.y);
  BPoint parentOff = off - fOrigin + fBounds.LeftTop();
  for (const BView* p = fParent; p != nullptr; p = p->fParent) {
    visible = visible & p->fBounds.OffsetByCopy(parentOff.x, parentOff.y);
    parentOff = parentOff - p->fOrigin + p->fBounds.LeftTop();
  }
  if (fWindow != nullptr) visible = visible & fWindow->Bounds();
  return visible;
}

void BView::ConvertToScreen(BPoint* point) const {
  if (point == nullptr) return;
  *point += OffsetInWindow();
  if (fWindow != nullptr) *point += fWindow->Frame().LeftTop();
}

BPoint BView::ConvertToScreen(BPoint point) const {
  ConvertToScreen(&point);
  return point;
}

void BView::ConvertToScreen(BRect* rect) const {
  if (rect == nullptr) return;
  BPoint lt = ConvertToScreen(rect->LeftTop());
  rect->OffsetTo(lt);
}

BRect BView::ConvertToScreen(BRect rect) const {
  ConvertToScreen(&rect);
  return rect;
}

void BView::ConvertFromScreen(BPoint* point) const {
  if (point == nullptr) return;
  *point -= OffsetInWindow();
  if (fWindow != nullptr) *point -= fWindow->Frame().LeftTop();
}

BPoint BView::ConvertFromScreen(BPoint point) const {
  ConvertFromScreen(&point);
  return point;
}

void BView::ConvertFromScreen(BRect* rect) const {
  if (rect == nullptr) return;
  rect->OffsetTo(ConvertFromScreen(rect->LeftTop()));
}

BRect BView::ConvertFromScreen(BRect rect) const {
  ConvertFromScreen(&rect);
  return rect;
}

void BView::ConvertToParent(BPoint* point) const {
  if (point != nullptr) *point += fOrigin - fBounds.LeftTop();
}

BPoint BView::ConvertToParent(BPoint point) const {
  ConvertToParent(&point);
  return point;
}

void BView::ConvertToParent(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(fOrigin - fBounds.LeftTop());
}

BRect BView::ConvertToParent(BRect rect) const {
  ConvertToParent(&rect);
  return rect;
}

void BView::ConvertFromParent(BPoint* point) const {
  if (point != nullptr) *point -= fOrigin - fBounds.LeftTop();
}

BPoint BView::ConvertFromParent(BPoint point) const {
  ConvertFromParent(&point);
  return point;
}

void BView::ConvertFromParent(BRect* rect) const {
  if (rect != nullptr) rect->OffsetBy(fBounds.LeftTop() - fOrigin);
}

BRect BView::ConvertFromParent(BRect rect) const {
  ConvertFromParent(&rect);
  return rect;
}

void BView::Show() {
  if (fHideCount == 0) return;
  fHideCount--;
  if (fHideCount == 0 && fWindow != nullptr) {
    BAutolock lock(fWindow);
    fWindow->BumpClipStamp();
    InvalidateInParent(Frame());
  }
}

void BView::Hide() {
  fHideCount++;
  if (fHideCount == 1 && fWindow != nullptr) {
    BAutolock lock(fWindow);
    InvalidateInParent(Frame());
    fWindow->BumpClipStamp();
  }
}

bool BView::IsHidden() const {
  return IsHidden(nullptr);
}

bool BView::IsHidden(const BView* lookingFrom) const {
  for (const BView* v = this; v != nullptr && v != lookingFrom; v = v->fParent) {
    if (v->fHideCount > 0) return true;
  }
  return fWindow != nullptr && lookingFrom == nullptr && fWindow->IsHidden();
}

// ---- drawing state ----------------------------------------------------------------------------

void BView::SetViewColor(rgb_color color) {
  fViewColor = color;
}

void BView::SetHighColor(rgb_color color) {
  fState.high = color;
}

void BView::SetLowColor(rgb_color color) {
  fState.low = color;
}

void BView::SetDrawingMode(drawing_mode mode) {
  fState.mode = mode;
}

void BView::SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc) {
  fState.srcAlpha = srcAlpha;
  fState.alphaFunc = alphaFunc;
}

void BView::GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const {
  if (srcAlpha != nullptr) *srcAlpha = fState.srcAlpha;
  if (alphaFunc != nullptr) *alphaFunc = fState.alphaFunc;
}

void BView::SetPenSize(float size) {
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

void BView::SetFontSize(float size) {
  fState.font.SetSize(size);
}

float BView::StringWidth(const char* string) const {
  return fState.font.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const {
  return fState.font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const {
  fState.font.GetHeight(height);
}

void BView::PushState() {
  fStateStack.push_back(fState);
}

void BView::PopState() {
  if (fStateStack.empty()) return;
  fState = fStateStack.back();
  fStateStack.pop_back();
  fClipStamp = 0;
}

void BView::ConstrainClippingRegion(BRegion* region) {
  fState.hasConstraint = region != nullptr;
  fState.constraint = region != nullptr ? *region : BRegion();
  fClipStamp = 0;
}

void BView::GetClippingRegion(BRegion* region) const {
  if (region == nullptr) return;
  region->MakeEmpty();
  if (fWindow == nullptr) return;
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
  uint64 stamp = fWindow->fClipStamp;
  if (fClipStamp == stamp) return fClip;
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
  if ((fFlags & B_DRAW_ON_CHILDREN) == 0) {
    for (BView* child : fChildren) {
      if (child->fHideCount > 0) continue;
      BRect f = child->Frame().OffsetByCopy(fOffset.x, fOffset.y);
      rect_list::Subtract(&fClip, IntRect::FromRect(f, scale));
    }
  }
  if (fWindow->fInUpdate) rect_list::Intersect(&fClip, IntRect::FromRect(fWindow->fUpdateArea, scale));
  if (fState.hasConstraint) {
    std::vector<IntRect> allowed;
    for (const IntRect& r : fState.constraint.Rects()) {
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
  s->penSize = std::max<int32>(1, Round(fState.penSize * static_cast<float>(scale)));
  s->srcAlpha = fState.srcAlpha;
  s->alphaFunc = fState.alphaFunc;
}

IntRect BView::ToDevice(BRect rect) const {
  return IntRect::FromRect(rect.OffsetByCopy(fOffset.x, fOffset.y), fWindow->Scale());
}

void BView::ToDevice(BPoint p, int32* x, int32* y) const {
  int32 scale = fWindow->Scale();
  *x = Round(p.x + fOffset.x) * scale;
  *y = Round(p.y + fOffset.y) * scale;
}

template <typename F>
void BView::Paint(F draw, const pattern& p) {
  if (fWindow == nullptr) return;
  ServerWindow* sw = fWindow->_ServerWindow();
  if (sw == nullptr) return;
  const std::vector<IntRect>& clip = Clip();
  if (clip.empty()) return;
  PaintState s;
  FillPaintState(&s, p);
  Framebuffer& fb = sw->Buffer();
  std::lock_guard<std::mutex> lock(fb.Mutex());
  Painter painter(fb, clip.data(), static_cast<int32>(clip.size()));
  draw(painter, s);
  IntRect touched = painter.Touched();
  if (!touched.IsEmpty()) {
    fb.AddDirty(touched);
    fWindow->fDrew = true;
  }
}

void BView::Invalidate(BRect rect) {
  if (fWindow == nullptr || !rect.IsValid()) return;
  BPoint off = OffsetInWindow();
  BRect r = rect.OffsetByCopy(off.x, off.y) & VisibleInWindow();
  if (r.IsValid()) fWindow->InvalidateWindowRect(r);
}

void BView::Invalidate(const BRegion* region) {
  if (region == nullptr) return;
  for (int32 i = 0; i < region->CountRects(); i++) Invalidate(region->RectAt(i));
}

void BView::Invalidate() {
  Invalidate(fBounds);
}

void BView::FillRect(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) { painter.FillRect(ToDevice(rect), s); }, p);
}

void BView::StrokeRect(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) { painter.StrokeRect(ToDevice(rect), s); }, p);
}

void BView::FillRegion(BRegion* region, pattern p) {
  if (region == nullptr) return;
  for (int32 i = 0; i < region->CountRects(); i++) FillRect(region->RectAt(i), p);
}

void BView::StrokeLine(BPoint to, pattern p) {
  StrokeLine(fState.pen, to, p);
}

void BView::StrokeLine(BPoint from, BPoint to, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) {
    int32 ax = 0;
    int32 ay = 0;
    int32 bx = 0;
    int32 by = 0;
    ToDevice(from, &ax, &ay);
    ToDevice(to, &bx, &by);
    // A wide pen is centred on the line.
    int32 shift = (s.penSize - fWindow->Scale()) / 2;
    painter.StrokeLine(ax - shift, ay - shift, bx - shift, by - shift, s);
  }, p);
  fState.pen = to;
}

void BView::FillEllipse(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) {
    IntRect d = ToDevice(rect);
    painter.FillRoundRect(d, d.Width() / 2.0F, d.Height() / 2.0F, s);
  }, p);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern p) {
  FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::StrokeEllipse(BRect rect, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) {
    IntRect d = ToDevice(rect);
    painter.StrokeRoundRect(d, d.Width() / 2.0F, d.Height() / 2.0F, s);
  }, p);
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p) {
  StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius), p);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) {
    float scale = static_cast<float>(fWindow->Scale());
    painter.FillRoundRect(ToDevice(rect), xRadius * scale, yRadius * scale, s);
  }, p);
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p) {
  Paint([&](Painter& painter, const PaintState& s) {
    float scale = static_cast<float>(fWindow->Scale());
    painter.StrokeRoundRect(ToDevice(rect), xRadius * scale, yRadius * scale, s);
  }, p);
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
  Paint([&](Painter& painter, const PaintState& s) {
    std::vector<float> xy(static_cast<size_t>(count) * 2);
    float scale = static_cast<float>(fWindow->Scale());
    for (int32 i = 0; i < count; i++) {
      int32 x = 0;
      int32 y = 0;
      ToDevice(points[i], &x, &y);
      xy[2 * static_cast<size_t>(i)] = static_cast<float>(x) + scale / 2;
      xy[2 * static_cast<size_t>(i) + 1] = static_cast<float>(y) + scale / 2;
    }
    PaintState shape = s;
    shape.penSize = fWindow->Scale();
    painter.FillPolygon(xy.data(), count, shape);
  }, p);
}

void BView::StrokePolygon(const BPoint* points, int32 count, bool closed, pattern p) {
  if (points == nullptr || count < 1) return;
  BPoint pen = fState.pen;
  int32 edges = closed ? count : count - 1;
  if (count == 1) StrokeLine(points[0], points[0], p);
  for (int32 i = 0; i < edges; i++) StrokeLine(points[i], points[(i + 1) % count], p);
  fState.pen = pen;
}

void BView::DrawString(const char* string) {
  DrawString(string, fState.pen);
}

void BView::DrawString(const char* string, BPoint where) {
  if (string != nullptr) DrawString(string, static_cast<int32>(std::strlen(string)), where);
}

void BView::DrawString(const char* string, int32 length) {
  DrawString(string, length, fState.pen);
}

void BView::DrawString(const char* string, int32 length, BPoint where) {
  if (string == nullptr || length <= 0) return;
  length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
  int32 scale = fWindow != nullptr ? fWindow->Scale() : 1;
  int32 advance = 0;
  Paint([&](Painter& painter, const PaintState& s) {
    int32 x = 0;
    int32 y = 0;
    ToDevice(where, &x, &y);
    const BFont& font = fState.font;
    advance = FontEngine::Get().Layout(
        font.FaceID(), font.PixelSize(scale), string, length,
        [&](const GlyphBitmap& g, int32 pen) {
          if (g.width > 0 && g.height > 0) {
            painter.DrawMask(g.coverage.data(), g.width, x + pen + g.left, y - g.top, g.width,
                             g.height, s);
          }
        });
  }, B_SOLID_HIGH);
  if (advance == 0) advance = static_cast<int32>(fState.font.StringWidth(string, length) * scale);
  fState.pen = BPoint(where.x + static_cast<float>(advance) / static_cast<float>(scale), where.y);
}

void BView::DrawChar(char c) {
  DrawString(&c, 1);
}

void BView::DrawChar(char c, BPoint where) {
  DrawString(&c, 1, where);
}

namespace {

// The screen's colour map as framebuffer words, made once.
const uint32* Palette32() {
  static const std::array<uint32, 256> palette = [] {
    std::array<uint32, 256> p{};
    const color_map* map = BScreen().ColorMap();
    for (int32 i = 0; i < 256; i++) p[static_cast<size_t>(i)] = PaintState::Pack(map->color_list[i]) | 0xff000000;
    return p;
  }();
  return palette.data();
}

const uint32* Gray32() {
  static const std::array<uint32, 256> gray = [] {
    std::array<uint32, 256> g{};
    for (uint32 i = 0; i < 256; i++) g[i] = 0xff000000 | (i << 16) | (i << 8) | i;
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
  BRect target(dst.left + (clipped.left - src.left) * sx, dst.top + (clipped.top - src.top) * sy,
               dst.left + (clipped.right + 1 - src.left) * sx - 1,
               dst.top + (clipped.bottom + 1 - src.top) * sy - 1);
  IntRect srcPixels(Round(clipped.left - bounds.left), Round(clipped.top - bounds.top),
                    Round(clipped.right - bounds.left) + 1, Round(clipped.bottom - bounds.top) + 1);
  color_space space = bitmap->ColorSpace();
  Paint([&](Painter& painter, const PaintState& s) {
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
        painter.Blit32(reinterpret_cast<const uint32*>(bits), bpr / 4, srcPixels, d,
                       space == B_RGBA32, s);
        break;
      default:
        break;  // other spaces are not drawn
    }
  }, B_SOLID_HIGH);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect dst) {
  if (bitmap != nullptr) DrawBitmap(bitmap, bitmap->Bounds(), dst);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
  if (bitmap != nullptr) DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap) {
  DrawBitmap(bitmap, fState.pen);
}

void BView::Flush() const {
  if (fWindow != nullptr) fWindow->Flush();
}

void BView::Sync() const {
  if (fWindow != nullptr) fWindow->Sync();
}

// ---- input ------------------------------------------------------------------------------

status_t BView::SetMouseEventMask(uint32 mask, uint32 /*options*/) {
  if (fWindow == nullptr) return B_ERROR;
  if ((mask & B_POINTER_EVENTS) != 0) {
    fWindow->fCapture = this;
    fWindow->fCaptureInside = true;
    // A pop-up opened while the button is held takes the mouse from the
    // window the button went down in.
    if (DisplayServer* server = DisplayServer::Running()) server->TakeMouse(fWindow->_ServerWindow()->Id());
  }
  return B_OK;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool /*checkMessageQueue*/) {
  BPoint where;
  uint32 held = 0;
  if (fWindow != nullptr && fWindow->_ServerWindow() != nullptr) {
    fWindow->_ServerWindow()->GetMouse(&where, &held);
    where -= OffsetInWindow();
  }
  if (location != nullptr) *location = where;
  if (buttons != nullptr) *buttons = held;
}

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo) {
  if (message == nullptr || fWindow == nullptr || fWindow->_ServerWindow() == nullptr) return;
  BPoint mouse;
  GetMouse(&mouse, nullptr);
  BMessenger reply(replyTo != nullptr ? replyTo : static_cast<BHandler*>(this));
  BPoint offset = mouse - dragRect.LeftTop();
  if (DisplayServer* server = DisplayServer::Running()) {
    server->StartDrag(fWindow->_ServerWindow()->Id(), *message, offset, reply);
  }
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo) {
  BRect rect = bitmap != nullptr ? bitmap->Bounds() : BRect(0, 0, 0, 0);
  BPoint mouse;
  GetMouse(&mouse, nullptr);
  rect.OffsetTo(mouse - offset);
  delete bitmap;  // the drag owns its picture
  DragMessage(message, rect, replyTo);
}
