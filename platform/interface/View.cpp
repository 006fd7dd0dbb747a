/*
 * Keeps the tree of views and their geometry. A view's place in its window is found by walking up
 * the parents, adding each frame origin and subtracting each scroll position, and invalidated
 * rectangles take that walk before they reach the window. In a window, changes to the tree, frame,
 * scroll position or visibility bump the window's clip stamp, which makes cached clip lists stale.
 * Attaching runs from parent to children and then calls the AllAttached hooks from the leaves up;
 * detaching clears a view's window after its children's.
 */
#include "interface/View.h"

#include "app/Message.h"
#include "interface/ScrollBar.h"
#include "interface/Window.h"
#include "interface/private/IntRect.h"
#include "interface/private/WheelRouting.h"
#include "support/Autolock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Edges are rounded one by one, so neighbours that share an edge keep sharing it: left 1.4 and
// right 4.6 become 1 and 5, a width of 4, though 3.2 alone would round to 3.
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
      fState{make_color(0, 0, 0),
             make_color(255, 255, 255),
             B_OP_COPY,
             B_PIXEL_ALPHA,
             B_ALPHA_OVERLAY,
             1.0F,
             BPoint(0, 0),
             BFont(be_plain_font),
             false,
             BRegion()},
      fClipStamp(0),
      fVerticalBar(nullptr),
      fHorizontalBar(nullptr) {}

BView::~BView() {
  // Leaving the window first takes the children out of it as well. The derived part is already
  // destroyed here, so the detach hooks called for this view are BView's own; a subclass that
  // needs its overrides run has to be removed before it is deleted.
  if (fWindow != nullptr || fParent != nullptr) RemoveSelf();
  if (fVerticalBar != nullptr) fVerticalBar->SetTarget(nullptr);
  if (fHorizontalBar != nullptr) fHorizontalBar->SetTarget(nullptr);
  std::vector<BView*> children;
  // Each child is cut loose before its delete, so its destructor does not call RemoveChild and
  // change a list that is being walked.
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
void BView::TargetedByScrollView(BScrollView*) {}

// The current size is the default preference, which makes ResizeToPreferred leave the view alone
// unless this is overridden. Either pointer may be null.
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
  if (route_wheel(message, fVerticalBar, fHorizontalBar)) return;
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
    report_misuse("BView::AddChild: \"%s\" already has a parent",
                  child->Name() != nullptr ? child->Name() : "");
    return;
  }
  // A null or unknown `before` is not found, so the child goes at the end.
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
    // Invalidated while the parent still has its window and the child its frame, so that what lay
    // beneath gets redrawn.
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

int32 BView::CountChildren() const { return static_cast<int32>(fChildren.size()); }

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
  // The search is depth first in child order. The view itself is not tested, and the first match
  // wins.
  for (BView* child : fChildren) {
    if (child->Name() != nullptr && std::strcmp(child->Name(), name) == 0) return child;
    if (BView* found = child->FindView(name)) return found;
  }
  return nullptr;
}

void BView::AttachTo(BWindow* window) {
  fWindow = window;
  fClipStamp = 0;
  // The view is a handler of the window before its hook runs, and its unhandled messages pass to
  // the parent view or, at the top, to the window. Children follow, so each finds its parent
  // already attached.
  window->AddHandler(this);
  SetNextHandler(fParent != nullptr ? static_cast<BHandler*>(fParent) : window);
  if ((fFlags & B_PULSE_NEEDED) != 0) window->PulseViewsChanged(1);
  AttachedToWindow();
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->AttachTo(window);
}

void BView::CallAllAttached() {
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->CallAllAttached();
  AllAttached();
}

void BView::DetachFrom() {
  if (fWindow == nullptr) return;
  // DetachedFromWindow runs parent first, AllDetached once the children are detached. fWindow is
  // still set when either hook is called.
  DetachedFromWindow();
  for (size_t i = 0; i < fChildren.size(); i++)
    fChildren[i]->DetachFrom();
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
  // Bumped before the children and hooks run, so anything drawn from them is clipped to the new
  // geometry.
  if (fWindow != nullptr) fWindow->BumpClipStamp();
  if (dw != 0 || dh != 0) {
    for (size_t i = 0; i < fChildren.size(); i++)
      fChildren[i]->ParentResized(dw, dh);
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
  // From the highest nibble down, m holds the rules for top, left, bottom and right. With dw = 10,
  // a left edge bound to the left and a right edge bound to the right widen the view by 10;
  // _VIEW_CENTER_ on both moves it by 5.
  uint32 m = fResizingMode;
  BRect f = Frame();
  f.left += shift((m >> 8) & 0xf, dw, _VIEW_RIGHT_);
  f.right += shift(m & 0xf, dw, _VIEW_RIGHT_);
  f.top += shift((m >> 12) & 0xf, dh, _VIEW_BOTTOM_);
  f.bottom += shift((m >> 4) & 0xf, dh, _VIEW_BOTTOM_);
  // A parent that shrinks far enough would turn the rectangle inside out. It stops at width or
  // height 0, which still covers one pixel because frames are inclusive.
  if (f.right < f.left) f.right = f.left;
  if (f.bottom < f.top) f.bottom = f.top;
  if (f != Frame()) Relocate(f);
}

void BView::MoveBy(float dx, float dy) { MoveTo(fOrigin.x + dx, fOrigin.y + dy); }

void BView::MoveTo(BPoint where) { MoveTo(where.x, where.y); }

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

void BView::ResizeBy(float dw, float dh) { ResizeTo(fBounds.Width() + dw, fBounds.Height() + dh); }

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

void BView::ScrollBy(float dx, float dy) { ScrollTo(fBounds.left + dx, fBounds.top + dy); }

void BView::ScrollTo(BPoint where) {
  // Scrolling moves the bounds' origin and leaves the frame alone. The children move along because
  // OffsetInWindow subtracts that origin.
  BRect next = fBounds.OffsetToCopy(std::round(where.x), std::round(where.y));
  if (next == fBounds) return;
  fBounds = next;
  if (fWindow != nullptr) {
    BAutolock lock(fWindow);
    fWindow->BumpClipStamp();
    Invalidate();
  }
  // The bars are told after fBounds has its new value, so they can read the position from the
  // view.
  if (fVerticalBar != nullptr) fVerticalBar->TargetScrolled();
  if (fHorizontalBar != nullptr) fHorizontalBar->TargetScrolled();
}

BScrollBar* BView::ScrollBar(orientation o) const {
  return o == B_VERTICAL ? fVerticalBar : fHorizontalBar;
}

void BView::SetFlags(uint32 flags) {
  if (fWindow != nullptr) {
    bool had = (fFlags & B_PULSE_NEEDED) != 0;
    bool has = (flags & B_PULSE_NEEDED) != 0;
    // Outside a window nothing is counted here; AttachTo counts the flag when the view joins one.
    if (had != has) fWindow->PulseViewsChanged(has ? 1 : -1);
  }
  fFlags = flags;
}

BPoint BView::OffsetInWindow() const {
  // With origin (10, 10) and bounds starting at (0, 30) this gives (10, -20), so the view's y = 30
  // appears at y = 10 in the parent.
  BPoint offset = fOrigin - fBounds.LeftTop();
  for (const BView* p = fParent; p != nullptr; p = p->fParent)
    offset += p->fOrigin - p->fBounds.LeftTop();
  return offset;
}

BRect BView::VisibleInWindow() const {
  BPoint off = OffsetInWindow();
  BRect visible = fBounds.OffsetByCopy(off.x, off.y);
  // Undoes this view's own step, which leaves the parent's offset; the loop does the same one
  // level up after each intersection. The result is invalid when nothing is visible, so callers
  // test IsValid().
  BPoint parentOff = off - fOrigin + fBounds.LeftTop();
  for (const BView* p = fParent; p != nullptr; p = p->fParent) {
    visible = visible & p->fBounds.OffsetByCopy(parentOff.x, parentOff.y);
    parentOff = parentOff - p->fOrigin + p->fBounds.LeftTop();
  }
  if (fWindow != nullptr) visible = visible & fWindow->Bounds();
  return visible;
}

void BView::Show() {
  // Hide calls nest and each needs its own Show; one Show too many is ignored.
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

bool BView::IsHidden() const { return IsHidden(nullptr); }

bool BView::IsHidden(const BView* lookingFrom) const {
  // lookingFrom itself is not tested, and the window's state counts only when no viewpoint is
  // given.
  for (const BView* v = this; v != nullptr && v != lookingFrom; v = v->fParent) {
    if (v->fHideCount > 0) return true;
  }
  return fWindow != nullptr && lookingFrom == nullptr && fWindow->IsHidden();
}

// ---- invalidation ------------------------------------------------------------------------

void BView::Invalidate(BRect rect) {
  if (fWindow == nullptr || !rect.IsValid()) return;
  BPoint off = OffsetInWindow();
  BRect r = rect.OffsetByCopy(off.x, off.y) & VisibleInWindow();
  if (r.IsValid()) fWindow->InvalidateWindowRect(r);
}

void BView::Invalidate(const BRegion* region) {
  if (region == nullptr) return;
  for (int32 i = 0; i < region->CountRects(); i++)
    Invalidate(region->RectAt(i));
}

void BView::Invalidate() { Invalidate(fBounds); }
