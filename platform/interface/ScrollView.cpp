/*
 * Wraps a border and optional scroll bars around a target view. FrameFor() works out the outer
 * frame before the members exist; the constructor then places the target and the bars just inside
 * the border. Each bar is handed the target when it is made, and the target learns of the scroll
 * view afterwards. A later border change shifts and resizes these children within an unchanged
 * outer frame.
 */
#include "interface/ScrollView.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/ScrollBar.h"
#include "interface/Window.h"
#include "interface/private/WheelRouting.h"

namespace {

float BorderSizeOf(border_style border) {
  return border == B_FANCY_BORDER ? 2 : (border == B_PLAIN_BORDER ? 1 : 0);
}

}  // namespace

// Static, because it runs for the base class before fBorder is set. A target at (10, 10, 109, 59)
// with a fancy border and a vertical bar gives (8, 8, 125, 61): 2 on each side and 14 more on the
// right.
BRect BScrollView::FrameFor(BView* target, bool horizontal, bool vertical, border_style border) {
  BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
  float b = BorderSizeOf(border);
  frame.InsetBy(-b, -b);
  if (vertical) frame.right += B_V_SCROLL_BAR_WIDTH;
  if (horizontal) frame.bottom += B_H_SCROLL_BAR_HEIGHT;
  return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameFor(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(nullptr),
      fHorizontal(nullptr),
      fVertical(nullptr),
      fBorder(border == B_PLAIN_BORDER || border == B_NO_BORDER ? border : B_FANCY_BORDER),
      fHighlighted(false) {
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  // A target that is already somewhere else stays there.
  if (target != nullptr && target->Parent() == nullptr && target->Window() == nullptr) {
    fTarget = target;
    float b = BorderSize();
    target->MoveTo(b, b);
    AddChild(target);
  }
  BRect bounds = Bounds();
  float b = BorderSize();
  if (vertical) {
    // Both edges of a rect count as pixels, hence the + 1: the bar covers 14 columns and starts
    // right beside the target. With both bars present it stops short of the corner.
    BRect r(bounds.right - b - B_V_SCROLL_BAR_WIDTH + 1, b, bounds.right - b,
            bounds.bottom - b - (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0));
    fVertical = new BScrollBar(r, "_VSB_", fTarget, 0, 1000, B_VERTICAL);
    AddChild(fVertical);
  }
  if (horizontal) {
    BRect r(b, bounds.bottom - b - B_H_SCROLL_BAR_HEIGHT + 1,
            bounds.right - b - (vertical ? B_V_SCROLL_BAR_WIDTH : 0), bounds.bottom - b);
    fHorizontal = new BScrollBar(r, "_HSB_", fTarget, 0, 1000, B_HORIZONTAL);
    AddChild(fHorizontal);
  }
  // Comes last, when ScrollBar() can already return the bars.
  if (fTarget != nullptr) fTarget->TargetedByScrollView(this);
}

BScrollView::~BScrollView() = default;

float BScrollView::BorderSize() const { return BorderSizeOf(fBorder); }

BScrollBar* BScrollView::ScrollBar(orientation o) const {
  return o == B_VERTICAL ? fVertical : fHorizontal;
}

void BScrollView::Draw(BRect) {
  bool active = Window() != nullptr && Window()->IsActive();
  bool focused = fHighlighted || (fTarget != nullptr && fTarget->IsFocus() && active);
  ControlLook::DrawScrollViewFrame(this, Bounds(), fBorder, focused ? ControlLook::kFocused : 0);
  if (fVertical != nullptr && fHorizontal != nullptr) {
    // The square where the bars meet.
    BRect corner(fVertical->Frame().left, fHorizontal->Frame().top, fVertical->Frame().right,
                 fHorizontal->Frame().bottom);
    SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    FillRect(corner);
  }
}

void BScrollView::WindowActivated(bool) {
  // The focus mark depends on the window being active, so the border needs redrawing.
  if (fBorder != B_NO_BORDER) Invalidate();
}

void BScrollView::FrameResized(float, float) { Invalidate(); }

void BScrollView::MessageReceived(BMessage* message) {
  // The wheel over the border scrolls the target.
  if (route_wheel(message, fVertical, fHorizontal)) return;
  BView::MessageReceived(message);
}

void BScrollView::SetBorder(border_style border) {
  if (border == fBorder) return;
  // Taken before fBorder changes, since BorderSize() reads it. From no border to a fancy one delta
  // is 2: the target moves by 2 and loses 4 each way, while the bars keep their thickness and lose
  // 4 in length.
  float delta = BorderSizeOf(border) - BorderSize();
  fBorder = border;
  // The outside stays where it is; what is inside grows or shrinks.
  if (fTarget != nullptr) {
    fTarget->MoveBy(delta, delta);
    fTarget->ResizeBy(-2 * delta, -2 * delta);
  }
  if (fVertical != nullptr) {
    fVertical->MoveBy(-delta, delta);
    fVertical->ResizeBy(0, -2 * delta);
  }
  if (fHorizontal != nullptr) {
    fHorizontal->MoveBy(delta, -delta);
    fHorizontal->ResizeBy(-2 * delta, 0);
  }
  Invalidate();
}

void BScrollView::SetBorderHighlighted(bool highlighted) {
  if (highlighted == fHighlighted) return;
  fHighlighted = highlighted;
  Invalidate();
}
