// A rectangle of a window that draws itself and takes input. Frames are in
// the parent's coordinates, bounds in the view's own; both are inclusive.
// Drawing goes straight into the window's framebuffer, clipped to the part
// of the view that is visible (children are clipped out), and, during an
// update, to what needs redrawing. Every call that touches the window must
// be made with the window locked.
#pragma once

#include "app/Handler.h"
#include "interface/Font.h"
#include "interface/InterfaceDefs.h"
#include "interface/Rect.h"
#include "interface/Region.h"

#include <string>
#include <vector>

class BBitmap;
class BMessage;
class BString;
class BScrollBar;
class BScrollView;
class BWindow;
struct IntRect;
class Painter;
struct PaintState;

class BView : public BHandler {
 public:
  BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
  // Deletes the children too; a view still in a window leaves it first.
  ~BView() override;

  // ---- hooks ------------------------------------------------------------------
  virtual void AttachedToWindow();
  virtual void AllAttached();
  virtual void DetachedFromWindow();
  virtual void AllDetached();
  virtual void Draw(BRect updateRect);
  virtual void DrawAfterChildren(BRect updateRect);
  virtual void MouseDown(BPoint where);
  virtual void MouseUp(BPoint where);
  virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
  virtual void KeyDown(const char* bytes, int32 numBytes);
  virtual void KeyUp(const char* bytes, int32 numBytes);
  virtual void Pulse();
  virtual void FrameMoved(BPoint newPosition);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void WindowActivated(bool active);
  virtual void MakeFocus(bool focus = true);
  virtual void GetPreferredSize(float* width, float* height);
  virtual void ResizeToPreferred();
  virtual void TargetedByScrollView(BScrollView* scrollView);
  // The mouse wheel scrolls the view through its scroll bar; what the view
  // does not handle goes to its parent, and from the top view to the window.
  void MessageReceived(BMessage* message) override;

  // ---- hierarchy -----------------------------------------------------------------
  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  bool RemoveSelf();
  int32 CountChildren() const;
  BView* ChildAt(int32 index) const;
  BView* NextSibling() const;
  BView* PreviousSibling() const;
  BView* Parent() const;  // null for the window's own children
  BWindow* Window() const { return fWindow; }
  BView* FindView(const char* name) const;
  bool IsFocus() const;

  // ---- geometry ------------------------------------------------------------------
  BRect Frame() const;
  BRect Bounds() const { return fBounds; }
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y);
  void ResizeBy(float dw, float dh);
  void ResizeTo(float width, float height);
  void ScrollBy(float dx, float dy);
  void ScrollTo(BPoint where);
  void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
  // The bar that scrolls the view that way, or null.
  BScrollBar* ScrollBar(orientation o) const;
  uint32 ResizingMode() const { return fResizingMode; }
  void SetResizingMode(uint32 mode) { fResizingMode = mode; }
  uint32 Flags() const { return fFlags; }
  void SetFlags(uint32 flags);

  void ConvertToScreen(BPoint* point) const;
  BPoint ConvertToScreen(BPoint point) const;
  void ConvertToScreen(BRect* rect) const;
  BRect ConvertToScreen(BRect rect) const;
  void ConvertFromScreen(BPoint* point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  void ConvertFromScreen(BRect* rect) const;
  BRect ConvertFromScreen(BRect rect) const;
  void ConvertToParent(BPoint* point) const;
  BPoint ConvertToParent(BPoint point) const;
  void ConvertToParent(BRect* rect) const;
  BRect ConvertToParent(BRect rect) const;
  void ConvertFromParent(BPoint* point) const;
  BPoint ConvertFromParent(BPoint point) const;
  void ConvertFromParent(BRect* rect) const;
  BRect ConvertFromParent(BRect rect) const;

  virtual void Show();
  virtual void Hide();
  bool IsHidden() const;  // hidden itself or by an ancestor
  bool IsHidden(const BView* lookingFrom) const;

  // ---- drawing state -----------------------------------------------------------------
  virtual void SetViewColor(rgb_color color);
  void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetViewColor(make_color(r, g, b, a));
  }
  rgb_color ViewColor() const { return fViewColor; }
  virtual void SetHighColor(rgb_color color);
  void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetHighColor(make_color(r, g, b, a));
  }
  rgb_color HighColor() const { return fState.high; }
  virtual void SetLowColor(rgb_color color);
  void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
    SetLowColor(make_color(r, g, b, a));
  }
  rgb_color LowColor() const { return fState.low; }
  virtual void SetDrawingMode(drawing_mode mode);
  drawing_mode DrawingMode() const { return fState.mode; }
  void SetBlendingMode(source_alpha srcAlpha, alpha_function alphaFunc);
  void GetBlendingMode(source_alpha* srcAlpha, alpha_function* alphaFunc) const;
  virtual void SetPenSize(float size);
  float PenSize() const { return fState.penSize; }
  void MovePenTo(BPoint where) { fState.pen = where; }
  void MovePenTo(float x, float y) { fState.pen = BPoint(x, y); }
  void MovePenBy(float dx, float dy) { fState.pen += BPoint(dx, dy); }
  BPoint PenLocation() const { return fState.pen; }
  virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
  void GetFont(BFont* font) const;
  void SetFontSize(float size);
  float StringWidth(const char* string) const;
  float StringWidth(const char* string, int32 length) const;
  void GetFontHeight(font_height* height) const;
  void PushState();
  void PopState();
  // Further limits drawing to `region` (view coordinates); null lifts it.
  void ConstrainClippingRegion(BRegion* region);
  void GetClippingRegion(BRegion* region) const;

  // ---- drawing -------------------------------------------------------------------------
  void Invalidate(BRect rect);
  void Invalidate(const BRegion* region);
  void Invalidate();
  void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
  void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
  void FillRegion(BRegion* region, pattern p = B_SOLID_HIGH);
  void StrokeLine(BPoint to, pattern p = B_SOLID_HIGH);
  void StrokeLine(BPoint from, BPoint to, pattern p = B_SOLID_HIGH);
  void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
  void FillEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
  void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
  void StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
  void FillRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
  void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern p = B_SOLID_HIGH);
  void FillTriangle(BPoint a, BPoint b, BPoint c, pattern p = B_SOLID_HIGH);
  void StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern p = B_SOLID_HIGH);
  void FillPolygon(const BPoint* points, int32 count, pattern p = B_SOLID_HIGH);
  void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
                     pattern p = B_SOLID_HIGH);
  // Text on the baseline at `where` (or the pen), which moves past it.
  void DrawString(const char* string);
  void DrawString(const char* string, BPoint where);
  void DrawString(const char* string, int32 length);
  void DrawString(const char* string, int32 length, BPoint where);
  void DrawChar(char c);
  void DrawChar(char c, BPoint where);
  // The bitmap's `src` scaled into `dst`; 8-bit pixels pass the screen's
  // colour map.
  void DrawBitmap(const BBitmap* bitmap, BRect src, BRect dst);
  void DrawBitmap(const BBitmap* bitmap, BRect dst);
  void DrawBitmap(const BBitmap* bitmap, BPoint where);
  void DrawBitmap(const BBitmap* bitmap);
  void DrawBitmapAsync(const BBitmap* bitmap, BRect src, BRect dst) {
    DrawBitmap(bitmap, src, dst);
  }
  void DrawBitmapAsync(const BBitmap* bitmap, BRect dst) { DrawBitmap(bitmap, dst); }
  void DrawBitmapAsync(const BBitmap* bitmap, BPoint where) { DrawBitmap(bitmap, where); }
  // Hands what was drawn to the display; Sync() also waits until it shows.
  void Flush() const;
  void Sync() const;

  // ---- input -----------------------------------------------------------------------------
  // Called in MouseDown: the view keeps getting the mouse (moves outside it
  // and the release) until every button is up.
  status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
  void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
  // Starts dragging a copy of `message` (with "buttons" added): a dotted
  // outline of `dragRect` (view coordinates) follows the mouse over every
  // window of the program, views under the mouse get MouseMoved() with the
  // message, and on release it is delivered, marked dropped, to the view
  // under the mouse. Its ReturnAddress() names `replyTo`, or this view.
  void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
  // The bitmap's outline is dragged, `offset` being the grab point in it;
  // the view deletes the bitmap.
  void DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo = nullptr);
  void DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode mode, BPoint offset,
                   BHandler* replyTo = nullptr);

  // ---- tooltips ----------------------------------------------------------------------------
  // Shown by the window once the pointer rests over the view; null or ""
  // removes it.
  void SetToolTip(const char* text);
  const char* ToolTip() const { return fToolTip.c_str(); }
  // The tip at a point of the view (its own coordinates); false for none,
  // and the parent's is asked then. The view's own text by default: a view
  // whose parts mean different things answers for each part.
  virtual bool GetToolTipAt(BPoint where, BString* text);

 private:
  friend class BWindow;
  friend class BScrollBar;

  struct DrawState {
    rgb_color high;
    rgb_color low;
    drawing_mode mode;
    source_alpha srcAlpha;
    alpha_function alphaFunc;
    float penSize;
    BPoint pen;
    BFont font;
    bool hasConstraint;
    BRegion constraint;  // view coordinates
  };

  void AttachTo(BWindow* window);
  void DetachFrom();
  void CallAllAttached();
  void CallAllDetached();
  void ParentResized(float dw, float dh);
  void Relocate(BRect newFrame);
  BPoint OffsetInWindow() const;  // window coordinates of the bounds' origin
  BRect VisibleInWindow() const;  // clipped by every ancestor
  const std::vector<IntRect>& Clip();
  void FillPaintState(PaintState* s, const pattern& p) const;
  template <typename F>
  void Paint(F draw, const pattern& p);
  // Fills or strokes a round rect, or with `ellipse` the ellipse inside `rect`.
  void PaintRoundRect(BRect rect, float xRadius, float yRadius, const pattern& p, bool fill,
                      bool ellipse);
  IntRect ToDevice(BRect rect) const;
  void ToDevice(BPoint p, int32* x, int32* y) const;
  void InvalidateInParent(BRect frameInParent);

  BWindow* fWindow;
  BView* fParent;
  std::vector<BView*> fChildren;
  BPoint fOrigin;  // the frame's left-top in the parent
  BRect fBounds;
  uint32 fResizingMode;
  uint32 fFlags;
  int32 fHideCount;
  rgb_color fViewColor;
  DrawState fState;
  std::vector<DrawState> fStateStack;
  std::vector<IntRect> fClip;  // device pixels
  uint64 fClipStamp;           // the window's stamp fClip was made for
  BPoint fOffset;              // OffsetInWindow() as of fClipStamp
  BScrollBar* fVerticalBar;    // set by the bars that target the view
  BScrollBar* fHorizontalBar;
  std::string fToolTip;
};
