// Views drawing into their window's framebuffer, read back pixel by pixel.
#include "Eventually.h"
#include "InterfaceTestSupport.h"

#include "interface/Bitmap.h"
#include "interface/Screen.h"
#include "interface/private/DisplayServer.h"
#include "interface/private/WindowPrivate.h"
#include "kernel/OS.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace itest;

namespace {

// Puts small test views into real windows, lets the window's thread draw them, and compares single
// pixels with colours worked out beforehand. A test builds its views, Open() adds and shows them
// and waits until the window is idle, and the checks then read the picture. Later changes are made
// under the window's lock, and a change that leads to an update is followed by another wait before
// reading. Some views log what their hooks were given, so calls can be counted too. The last tests
// look at the screen itself, holding the display server still with semaphores or drawing from a
// second thread.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureHeadless(); }

  // A shown window of the given content size with `views` added, idle.
  BWindow* Open(float width, float height, std::initializer_list<BView*> views) {
    // Rect edges are inclusive, so a window opened with 99 and 79 has 100 by 80 pixels.
    auto* w = new BWindow(BRect(40, 40, 40 + width, 40 + height), "view test", B_TITLED_WINDOW, 0);
    for (BView* v : views)
      w->AddChild(v);
    // The views go in first, because after Show() the window's own thread runs and changes need
    // the lock.
    w->Show();
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
    // window cannot do.
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    return w;
  }
};

rgb_color Panel() { return ui_color(B_PANEL_BACKGROUND_COLOR); }

// Takes the point in the window's coordinates, not a view's, so callers add up the frames of
// nested views themselves.
void ExpectPixel(BWindow* w, float x, float y, rgb_color want) {
  rgb_color got = DisplayDriver::PixelAt(w, BPoint(x, y));
  EXPECT_TRUE(Same(got, want)) << "at " << x << "," << y << ": " << Describe(got)
                               << " != " << Describe(want);
}

TEST_F(ViewTest, ViewsFillExactlyTheirFrames) {
  // Both corners belong to the frame, so (39, 29) is still red while (40, 29) and (39, 30), one
  // pixel further, show the panel.
  auto* view = new ColorView(Rect(10, 10, 39, 29), "red", kRed);
  BWindow* w = Open(99, 79, {view});
  struct Probe {
    float x, y;
    bool inside;
  } probes[] = {{10, 10, true},  {39, 29, true},  {25, 20, true}, {9, 10, false},
                {40, 29, false}, {39, 30, false}, {10, 9, false}, {0, 0, false}};
  for (const Probe& p : probes)
    ExpectPixel(w, p.x, p.y, p.inside ? kRed : Panel());
  Close(w);
}

TEST_F(ViewTest, ChildrenAreClippedToTheirParentsAndParentsLeaveChildrenAlone) {
  auto* parent = new ColorView(Rect(10, 10, 59, 59), "parent", kBlue);
  // The child's frame is in the parent's coordinates: 40 + 10 puts its corner at (50, 50) in the
  // window. The parent ends at 59, so only 50 to 59 of the child can show.
  auto* child = new ColorView(Rect(40, 40, 99, 99), "child", kRed);
  parent->AddChild(child);
  BWindow* w = Open(119, 119, {parent});
  ExpectPixel(w, 55, 55, kRed);     // child, inside the parent
  ExpectPixel(w, 45, 45, kBlue);    // parent, outside the child
  ExpectPixel(w, 65, 65, Panel());  // child, outside the parent: clipped
  ExpectPixel(w, 59, 59, kRed);

  // Drawing straight into the parent, outside any update, spares the child.
  {
    // The inner block gives the lock back before the pixels are read. No wait for idle follows, as
    // this drawing goes straight to the picture and leaves no update pending.
    BAutolock lock(w);
    parent->SetHighColor(kGreen);
    parent->FillRect(parent->Bounds());
  }
  ExpectPixel(w, 45, 45, kGreen);
  ExpectPixel(w, 55, 55, kRed);
  Close(w);
}

TEST_F(ViewTest, AbsurdCoordinatesAreDrawnSafely) {
  // Fills its 30 by 30 window exactly. The order matters: blue covers everything first, then the
  // red shapes go on top, so a pixel still blue proves that a wild shape did not spill over it.
  class Wild : public BView {
   public:
    Wild() : BView(BRect(0, 0, 29, 29), "wild", B_FOLLOW_NONE, B_WILL_DRAW) {
      SetViewColor(kWhite);
    }
    void Draw(BRect) override {
      SetHighColor(kBlue);
      FillRect(BRect(-1e30F, -1e30F, 1e30F, 1e30F));
      SetHighColor(kRed);
      // A rect with a NAN edge has no usable extent; the blue checked at (29, 0) and (0, 29) shows
      // it did not flood the view.
      FillRect(BRect(NAN, 0, 5, 5));
      FillEllipse(BRect(-1e20F, 10, 1e20F, 12));
      // Clipped to the view, this line must still cross row 15 from column 0 to column 29, which
      // the checks at both ends confirm.
      StrokeLine(BPoint(-1e25F, 15), BPoint(1e25F, 15));
      StrokeLine(BPoint(-1e25F, -1e25F), BPoint(1e25F, 1e25F));
      // The bytes ff and fe cannot occur in UTF-8, and c3 begins a two-byte character that never
      // ends. No pixel of the text is checked, only that drawing goes on.
      DrawString("\xff\xfe broken \xc3", BPoint(2, 20));
      // Null points and, below, a null bitmap must be survived; neither has a pixel check.
      FillPolygon(nullptr, 3);
      DrawBitmap(nullptr, BRect(0, 0, 9, 9));
    }
  };
  BWindow* w = Open(29, 29, {new Wild()});
  ExpectPixel(w, 29, 0, kBlue);
  ExpectPixel(w, 0, 29, kBlue);
  ExpectPixel(w, 0, 15, kRed);
  ExpectPixel(w, 29, 15, kRed);
  ExpectPixel(w, 3, 3, kRed);  // the diagonal through the corner
  Close(w);
}

// Logs each update rect and then fills its whole bounds on purpose, leaving it to the clipping to
// hold the drawing to the invalid part.
class RecordingView : public BView {
 public:
  RecordingView(BRect frame, rgb_color color)
      : BView(frame, "recording", B_FOLLOW_NONE, B_WILL_DRAW), fColor(color) {}
  void Draw(BRect update) override {
    // Coordinates are cut to whole numbers, giving lines such as "5,6,20,30" that compare exactly.
    fLog.Add(std::to_string(static_cast<int>(update.left)) + "," +
             std::to_string(static_cast<int>(update.top)) + "," +
             std::to_string(static_cast<int>(update.right)) + "," +
             std::to_string(static_cast<int>(update.bottom)));
    SetHighColor(fColor);
    FillRect(Bounds());
  }
  rgb_color fColor;
  Log fLog;
};

TEST_F(ViewTest, InvalidatingRedrawsWhatWasInvalidatedAndNothingElse) {
  auto* a = new RecordingView(Rect(0, 0, 49, 49), kRed);
  auto* b = new RecordingView(Rect(60, 0, 109, 49), kBlue);
  BWindow* w = Open(119, 59, {a, b});
  // Opening the window has already drawn both views; without clearing, those entries would mix
  // with the ones the test is after.
  a->fLog.Clear();
  b->fLog.Clear();
  {
    // The window's thread reads fColor in Draw(), so the colour changes under the same lock as the
    // invalidation that makes it visible.
    BAutolock lock(w);
    a->fColor = kGreen;
    a->Invalidate(BRect(5, 6, 20, 30));
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  // Exactly one entry: the rect arrives in the view's coordinates, neither widened to the whole
  // view nor split into several calls.
  EXPECT_EQ(a->fLog.Lines(), std::vector<std::string>{"5,6,20,30"});
  EXPECT_TRUE(b->fLog.Lines().empty());
  // The clipping keeps even a full FillRect to the invalid part.
  ExpectPixel(w, 10, 10, kGreen);
  // Inside the view but outside the invalid rect, which ends at column 20 and row 30, so the old
  // red must survive although Draw() filled all of Bounds() with green.
  ExpectPixel(w, 30, 40, kRed);
  ExpectPixel(w, 70, 10, kBlue);
  Close(w);
}

// Draws the left half only, so the right half shows what happened before Draw(): either an erase
// in the view colour or the pixels that were there already.
class HalfView : public BView {
 public:
  HalfView(BRect frame, rgb_color viewColor) : BView(frame, "half", B_FOLLOW_NONE, B_WILL_DRAW) {
    SetViewColor(viewColor);
  }
  void Draw(BRect) override {
    SetHighColor(kRed);
    // For a view 0 to 39 wide this ends at 19.5, which is why the test paints and probes its right
    // half from column 21 on.
    FillRect(BRect(0, 0, Bounds().Width() / 2, Bounds().bottom));
  }
};

// The right half is painted green from outside, then the whole view is invalidated. An opaque view
// colour wipes the green before Draw(); a transparent one leaves it standing, so (30, 5) is green
// in the first case and white or blue in the others.
TEST_F(ViewTest, ATransparentViewColourIsNeverErased) {
  struct Case {
    rgb_color viewColor;
    rgb_color rightHalf;
  } cases[] = {{B_TRANSPARENT_COLOR, kGreen}, {kWhite, kWhite}, {kBlue, kBlue}};
  for (const Case& c : cases) {
    auto* view = new HalfView(Rect(0, 0, 39, 19), c.viewColor);
    BWindow* w = Open(59, 29, {view});
    {
      BAutolock lock(w);
      // This leaves the view's high colour green, which does no harm to the redraw since Draw()
      // sets its own red first.
      view->SetHighColor(kGreen);
      view->FillRect(BRect(21, 0, 39, 19));
      view->Invalidate();
    }
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    ExpectPixel(w, 5, 5, kRed);
    ExpectPixel(w, 30, 5, c.rightHalf);
    Close(w);
  }
}

// Adds B_FRAME_EVENTS to the flags, without which a view is not told about moves and changes of
// size.
class FrameView : public ColorView {
 public:
  FrameView(BRect frame, uint32 mode)
      : ColorView(frame, "frame", kRed, mode, B_WILL_DRAW | B_FRAME_EVENTS) {}
  void FrameResized(float w, float h) override {
    fLog.Add("resized " + std::to_string(static_cast<int>(w)) + "x" +
             std::to_string(static_cast<int>(h)));
  }
  void FrameMoved(BPoint p) override {
    fLog.Add("moved " + std::to_string(static_cast<int>(p.x)) + "," +
             std::to_string(static_cast<int>(p.y)));
  }
  Log fLog;
};

// An edge following right or bottom moves by the full growth, an edge following left or top stays,
// and a centred view moves by half. So 20 to 59 becomes 60 to 99 when it follows the right, 20 to
// 99 when stretched between both sides, and 40 to 79 when centred; downwards, centring moves 20 to
// 35.
TEST_F(ViewTest, ResizingModesKeepEachEdgeToTheParentEdgeItFollows) {
  // A window 199 x 149 grows by 40 x 30; the child starts at (20, 20, 59, 49).
  struct Case {
    uint32 mode;
    BRect frame;
  } cases[] = {
      {B_FOLLOW_NONE, Rect(20, 20, 59, 49)},
      {B_FOLLOW_LEFT | B_FOLLOW_TOP, Rect(20, 20, 59, 49)},
      {B_FOLLOW_ALL_SIDES, Rect(20, 20, 99, 79)},
      {B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, Rect(60, 50, 99, 79)},
      {B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, Rect(40, 35, 79, 64)},
      {B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, Rect(20, 20, 99, 49)},
      {B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM, Rect(60, 20, 99, 79)},
      {B_FOLLOW_LEFT | B_FOLLOW_BOTTOM, Rect(20, 50, 59, 79)},
  };
  // The combined values are pinned as numbers as well: 4626 is 0x1212 and 4628 is 0x1214, so
  // stretching to the right changes just the last hex digit.
  EXPECT_EQ(B_FOLLOW_LEFT | B_FOLLOW_TOP, 4626U);
  EXPECT_EQ(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, 4628U);
  // Both ways of resizing must lead to the same layout: the user's, which comes in through the
  // driver without a lock held here, and the program's, made under the lock.
  for (bool byUser : {false, true}) {
    for (const Case& c : cases) {
      auto* view = new FrameView(Rect(20, 20, 59, 49), c.mode);
      BWindow* w = Open(199, 149, {view});
      if (byUser) {
        DisplayDriver::Resize(w, 239, 179);
      } else {
        BAutolock lock(w);
        w->ResizeTo(239, 179);
      }
      // The frame is read after the window has settled, so the user's resize has been handled and
      // the view redrawn at its new place.
      ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
      BRect frame;
      {
        BAutolock lock(w);
        frame = view->Frame();
        EXPECT_EQ(w->Bounds(), Rect(0, 0, 239, 179));
      }
      EXPECT_EQ(frame, c.frame) << "mode " << std::hex << c.mode << (byUser ? " (user)" : "");
      // The view shows at its new place.
      ExpectPixel(w, c.frame.right, c.frame.bottom, kRed);
      // The view starts with a width of 39 and a height of 29. A mode that only moves it must not
      // report a resize; stretched on all sides it must report "resized 79x59" once.
      bool sized = c.frame.Width() != 39 || c.frame.Height() != 29;
      EXPECT_EQ(view->fLog.Count("resized " + std::to_string(static_cast<int>(c.frame.Width())) +
                                 "x" + std::to_string(static_cast<int>(c.frame.Height()))),
                sized ? 1 : 0);
      Close(w);
    }
  }
}

TEST_F(ViewTest, ViewsMoveResizeHideAndShow) {
  auto* view = new FrameView(Rect(10, 10, 29, 29), B_FOLLOW_NONE);
  BWindow* w = Open(99, 99, {view});
  {
    BAutolock lock(w);
    view->MoveTo(50, 40);
    // The frame becomes (50, 40, 79, 64): 19 + 10 gives a width of 29, and 19 + 5 a height of 24.
    view->ResizeBy(10, 5);
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  // The place the view has left must be repainted in the panel colour, not keep the old red.
  ExpectPixel(w, 15, 15, Panel());
  ExpectPixel(w, 50, 40, kRed);
  ExpectPixel(w, 79, 64, kRed);
  ExpectPixel(w, 80, 65, Panel());
  // The whole log is compared, so one hook call for each change is expected, in the order the
  // changes were made.
  EXPECT_EQ(view->fLog.Lines(), (std::vector<std::string>{"moved 50,40", "resized 29x24"}));
  {
    BAutolock lock(w);
    // Hiding must uncover the window's background; showing again below must redraw the view
    // without an explicit Invalidate().
    view->Hide();
    EXPECT_TRUE(view->IsHidden());
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  ExpectPixel(w, 60, 50, Panel());
  {
    BAutolock lock(w);
    view->Show();
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  ExpectPixel(w, 60, 50, kRed);
  Close(w);
}

TEST_F(ViewTest, CoordinatesConvertBetweenViewParentWindowAndScreen) {
  auto* parent = new BView(Rect(10, 20, 109, 119), "parent", B_FOLLOW_NONE, 0);
  // The child's corner lies at (10 + 5, 20 + 7) = (15, 27) in the window, the base for the numbers
  // below.
  auto* child = new BView(Rect(5, 7, 50, 50), "child", B_FOLLOW_NONE, 0);
  parent->AddChild(child);
  BWindow* w = Open(199, 199, {parent});
  BAutolock lock(w);
  BPoint screen = w->Frame().LeftTop();
  // One level up adds the child's corner only: (1, 2) + (5, 7) = (6, 9).
  EXPECT_EQ(child->ConvertToParent(BPoint(1, 2)), BPoint(6, 9));
  EXPECT_EQ(child->ConvertFromParent(BPoint(6, 9)), BPoint(1, 2));
  // To the screen it goes through both frames and the window's position: (1, 2) + (15, 27) = (16,
  // 29), then the window's corner.
  EXPECT_EQ(child->ConvertToScreen(BPoint(1, 2)), screen + BPoint(16, 29));
  EXPECT_EQ(child->ConvertFromScreen(screen + BPoint(16, 29)), BPoint(1, 2));
  EXPECT_EQ(child->ConvertToScreen(BRect(0, 0, 3, 3)),
            BRect(15, 27, 18, 30).OffsetByCopy(screen.x, screen.y));
  EXPECT_EQ(child->Parent(), parent);
  // A view added straight to the window reports no parent.
  EXPECT_EQ(parent->Parent(), nullptr);
  EXPECT_EQ(w->FindView("child"), child);
  // Finding by point gives the innermost view: (20, 30) lies in both and yields the child, (12,
  // 22) is left of the child and yields the parent.
  EXPECT_EQ(w->FindView(BPoint(20, 30)), child);
  EXPECT_EQ(w->FindView(BPoint(12, 22)), parent);
  // A scrolled view shows its bounds' origin at its frame's corner.
  parent->ScrollTo(5, 7);
  // Scrolled to (5, 7), the parent shows the child's corner at its own, so the child lands at (10,
  // 20) in the window.
  EXPECT_EQ(child->ConvertToScreen(BPoint(0, 0)), screen + BPoint(10, 20));
  // Given back by hand, since the Autolock lives until the end of the test and would otherwise
  // still hold the window during and after Close().
  lock.Unlock();
  Close(w);
}

TEST_F(ViewTest, TextIsDrawnInTheHighColourAlongTheBaseline) {
  class TextView : public BView {
   public:
    TextView() : BView(Rect(0, 0, 199, 39), "text", B_FOLLOW_NONE, B_WILL_DRAW) {
      SetViewColor(kWhite);
    }
    void Draw(BRect) override {
      SetHighColor(kBlack);
      SetLowColor(kWhite);
      DrawString("Hello, Combrix", BPoint(10, 25));
      // The pen is read inside Draw(), right after the string, and kept for the test to compare
      // with the measured width.
      fPen = PenLocation();
    }
    BPoint fPen;
  };
  auto* view = new TextView();
  BWindow* w = Open(199, 39, {view});
  std::vector<uint32> px;
  int32 width = 0;
  int32 height = 0;
  ASSERT_TRUE(DisplayDriver::CopyPixels(w, &px, &width, &height));
  float textWidth = 0;
  font_height fh;
  {
    BAutolock lock(w);
    textWidth = view->StringWidth("Hello, Combrix");
    view->GetFontHeight(&fh);
  }
  // The bounds start inside out, so the first inked pixel sets all four; if there is none, maxX
  // stays -1 and the check below says so.
  int32 minX = width, maxX = -1, minY = height, maxY = -1, solid = 0;
  for (int32 y = 0; y < height; y++) {
    for (int32 x = 0; x < width; x++) {
      // The top byte is masked off, so only the three colour bytes decide whether a pixel is still
      // white.
      uint32 p = px[static_cast<size_t>(y * width + x)] & 0xffffff;
      if (p == 0xffffff) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      // One channel is enough, as black text blended with white is expected to be grey.
      if (((p >> 16) & 0xff) < 64) solid++;  // dark: well covered
    }
  }
  ASSERT_GE(maxX, 0) << "nothing was drawn";
  EXPECT_GE(minX, 10);
  // One pixel of slack allows for soft edges. The next check asks for at least about 80% of the
  // width, so text cut short or squeezed fails too.
  EXPECT_LE(maxX, 10 + static_cast<int32>(std::ceil(textWidth)) + 1);
  EXPECT_GT(maxX, 10 + static_cast<int32>(textWidth * 0.8F));
  // The baseline is at row 25, so ink may reach up by the ascent and down by the descent, again
  // with one pixel to spare.
  EXPECT_GE(minY, 25 - static_cast<int32>(std::ceil(fh.ascent)) - 1);
  EXPECT_LE(maxY, 25 + static_cast<int32>(std::ceil(fh.descent)) + 1);
  int32 inked = 0;
  for (uint32 p : px)
    inked += (p & 0xffffff) != 0xffffff ? 1 : 0;
  // Crisp text: a good part of its ink is nearly solid, not a grey blur.
  EXPECT_GT(solid * 10, inked * 3) << solid << " dark of " << inked;
  if (HasFailure()) DisplayDriver::WritePNG(w, (::testing::TempDir() + "/text.png").c_str());
  EXPECT_FLOAT_EQ(view->fPen.x, 10 + textWidth);
  Close(w);
}

// Copies the update rect onto itself at its natural size. The bitmap belongs to the test and has
// to outlive the window.
class BitmapView : public BView {
 public:
  BitmapView(BRect frame, BBitmap* bitmap)
      : BView(frame, "bitmap", B_FOLLOW_NONE, B_WILL_DRAW), fBitmap(bitmap) {
    SetViewColor(B_TRANSPARENT_COLOR);
  }
  void Draw(BRect update) override { DrawBitmap(fBitmap, update, update); }
  BBitmap* fBitmap;
};

TEST_F(ViewTest, EightBitBitmapsAreShownThroughTheScreenColourMap) {
  BBitmap bitmap(BRect(0, 0, 15, 15), B_CMAP8);
  ASSERT_TRUE(bitmap.IsValid());
  auto* bits = static_cast<uint8*>(bitmap.Bits());
  // Gives each of the 256 indexes one pixel: row 2, column 3 holds 35.
  for (int32 y = 0; y < 16; y++)
    for (int32 x = 0; x < 16; x++)
      bits[y * bitmap.BytesPerRow() + x] = static_cast<uint8>(y * 16 + x);
  // Like the display: the view starts four pixels left of the window.
  auto* view = new BitmapView(Rect(-4, 0, 11, 15), &bitmap);
  BWindow* w = Open(11, 15, {view});
  BScreen screen;
  for (int32 y = 0; y < 16; y++) {
    for (int32 x = 0; x < 12; x++) {
      // The view's first four columns are cut off, so window column x shows bitmap column x + 4:
      // the pixel at (0, 0) has index 4.
      uint8 index = static_cast<uint8>(y * 16 + x + 4);
      rgb_color want = screen.ColorForIndex(index);
      if (index == B_TRANSPARENT_MAGIC_CMAP8) continue;  // copied as its own colour
      ASSERT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(x, y)), want)) << "index " << int(index);
    }
  }
  Close(w);
}

TEST_F(ViewTest, BitmapsScaleAndClipTheirSourceToTheirBounds) {
  BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32);
  ASSERT_TRUE(bitmap.IsValid());
  auto* words = static_cast<uint32*>(bitmap.Bits());
  const uint32 colours[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
  // Makes four blocks of two by two pixels. At x = 3, y = 0 the index is 0 * 2 + 1, green; the row
  // stride is counted in words, hence the division by 4.
  for (int32 y = 0; y < 4; y++)
    for (int32 x = 0; x < 4; x++)
      words[y * (bitmap.BytesPerRow() / 4) + x] = colours[(y / 2) * 2 + x / 2];
  class ScaledView : public BView {
   public:
    explicit ScaledView(BBitmap* b)
        : BView(Rect(0, 0, 39, 39), "scaled", B_FOLLOW_NONE, B_WILL_DRAW), fBitmap(b) {
      // Black is not among the bitmap's colours, so it marks pixels that no bitmap reached.
      SetViewColor(kBlack);
    }
    void Draw(BRect) override {
      // Source pixel n covers columns 2n and 2n + 1, so the blocks meet between 3 and 4, where the
      // test probes.
      DrawBitmap(fBitmap, BRect(0, 0, 3, 3), BRect(0, 0, 7, 7));      // twice the size
      // Source and target are both eight pixels wide, so nothing is scaled: source 2 and 3 land on
      // 20 and 21, and from 22 on the view colour stays.
      DrawBitmap(fBitmap, BRect(2, 2, 9, 9), BRect(20, 20, 27, 27));  // half outside the bitmap
    }
    BBitmap* fBitmap;
  };
  BWindow* w = Open(39, 39, {new ScaledView(&bitmap)});
  ExpectPixel(w, 0, 0, kRed);
  ExpectPixel(w, 7, 0, kGreen);
  ExpectPixel(w, 0, 7, kBlue);
  ExpectPixel(w, 7, 7, kWhite);
  ExpectPixel(w, 3, 3, kRed);
  ExpectPixel(w, 4, 4, kWhite);
  // Only the existing source pixels (2..3) land, at their place in dst.
  ExpectPixel(w, 20, 20, kWhite);
  ExpectPixel(w, 21, 21, kWhite);
  ExpectPixel(w, 22, 22, kBlack);
  ExpectPixel(w, 8, 8, kBlack);
  Close(w);
}

TEST(Bitmap, RowsArePaddedToWordsAndFailuresAreReported) {
  struct Case {
    BRect bounds;
    color_space space;
    int32 bytesPerRow;
  } cases[] = {
      {BRect(0, 0, 511, 511), B_CMAP8, 512}, {BRect(0, 0, 4, 2), B_CMAP8, 8},
      {BRect(0, 0, 4, 2), B_RGB32, 20},      {BRect(0, 0, 32, 0), B_GRAY1, 8},
      {BRect(0, 0, 2, 2), B_RGB24, 12},      {BRect(0, 0, 2, 2), B_RGB16, 8},
  };
  for (const Case& c : cases) {
    BBitmap b(c.bounds, c.space);
    ASSERT_TRUE(b.IsValid());
    // Rows are rounded up to four bytes: 33 pixels of one bit need 5 bytes and take 8, three of
    // B_RGB24 need 9 and take 12.
    EXPECT_EQ(b.BytesPerRow(), c.bytesPerRow);
    EXPECT_EQ(b.BitsLength(), c.bytesPerRow * (c.bounds.IntegerHeight() + 1));
    // The pixels begin on a page boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.Bits()) % B_PAGE_SIZE, 0U);
    std::memset(b.Bits(), 0x5a, static_cast<size_t>(b.BitsLength()));  // all of it is ours
    EXPECT_EQ(b.Bounds(), c.bounds);
    EXPECT_EQ(b.ColorSpace(), c.space);
  }
  // The forced failure is used up by one bitmap: `refused` reports B_NO_MEMORY, and `next`, made
  // with the same arguments, succeeds.
  debug_fail_next_areas(1);
  BBitmap refused(BRect(0, 0, 511, 511), B_CMAP8, false, true);
  EXPECT_FALSE(refused.IsValid());
  EXPECT_EQ(refused.Bits(), nullptr);
  EXPECT_EQ(refused.InitCheck(), B_NO_MEMORY);
  BBitmap next(BRect(0, 0, 511, 511), B_CMAP8, false, true);
  EXPECT_TRUE(next.IsValid());
  // An empty rect, one far too wide and one with a NAN edge must end in an invalid bitmap with
  // null bits, not in an allocation.
  for (BRect bad : {BRect(), BRect(0, 0, 1e9F, 10), BRect(0, 0, NAN, 3)}) {
    BBitmap b(bad, B_CMAP8);
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.Bits(), nullptr);
  }
  // Ten pixels of four bytes need 40 bytes a row, and 16 are offered.
  EXPECT_FALSE(BBitmap(BRect(0, 0, 9, 9), 0, B_RGB32, 16).IsValid());  // rows too short
  EXPECT_FALSE(BBitmap(BRect(0, 0, 9, 9), B_NO_COLOR_SPACE).IsValid());
  BBitmap white(BRect(0, 0, 3, 3), B_BITMAP_CLEAR_TO_WHITE, B_CMAP8);
  EXPECT_TRUE(Same(BScreen().ColorForIndex(static_cast<uint8*>(white.Bits())[0]), kWhite));
}

// A window that queues its picture while the server is still busy with
// something else, before it has even taken the window in, is shown all the
// same once it opens: the early present must not leave it marked as queued.
TEST_F(ViewTest, APresentQueuedBeforeTheServerHasTheWindowDoesNotBlockLaterOnes) {
  DisplayServer* server = DisplayServer::Running();
  ASSERT_NE(server, nullptr);
  sem_id busy = create_sem(0, "server busy");
  sem_id gate = create_sem(0, "server gate");
  // The server's thread runs this function, reports through `busy` and then stands still until
  // `gate` is released.
  server->Run([busy, gate] {
    release_sem(busy);
    acquire_sem(gate);
  });
  // Once this returns, the server is known to be inside the function, so the present queued below
  // cannot be handled yet.
  ASSERT_EQ(acquire_sem(busy), B_OK);
  auto* w = new BWindow(BRect(40, 40, 69, 69), "early present", B_TITLED_WINDOW, 0);
  w->AddChild(new ColorView(Rect(0, 0, 29, 29), "red", kRed));
  server->QueuePresent(*WindowPrivate::ServerWindowOf(w));
  release_sem(gate);
  w->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  delete_sem(busy);
  delete_sem(gate);
  // No WaitForPresent: it presents on its own, past the server's queue.
  rgb_color shown{};
  // A failed read counts as "not yet" and is tried again; `shown` starts out cleared because the
  // message prints it even if no read ever succeeded.
  EXPECT_TRUE(eventually([&] {
    return DisplayDriver::ScreenPixelAt(w, BPoint(5, 5), &shown) && Same(shown, kRed);
  })) << Describe(shown);
  Close(w);
}

// A handler that lets another thread lock the window, as the display's
// daemon does, and draw without any update cycle.
TEST_F(ViewTest, DrawingFromAnotherThreadUnderTheLockIsPresented) {
  auto* view = new ColorView(Rect(0, 0, 29, 29), "sync", kRed);
  BWindow* w = Open(29, 29, {view});
  auto* handle = new BHandler("locker");
  {
    BAutolock lock(w);
    w->AddHandler(handle);
  }
  // Red must be on the screen before the painter starts, so that blue can only have come from its
  // drawing.
  DisplayDriver::WaitForPresent(w);
  rgb_color shown;
  ASSERT_TRUE(DisplayDriver::ScreenPixelAt(w, BPoint(5, 5), &shown));
  EXPECT_TRUE(Same(shown, kRed));
  // The pair lives on this stack frame, which is enough because the painter is waited for before
  // the test goes on.
  std::pair<BHandler*, ColorView*> args{handle, view};
  thread_id painter = spawn_thread(
      [](void* data) -> status_t {
        auto* a = static_cast<std::pair<BHandler*, ColorView*>*>(data);
        // The handler finds the window to lock; if that fails, the thread's result carries the
        // error back to the test.
        if (!a->first->LockLooper()) return B_ERROR;
        a->second->SetColor(kBlue);
        // Draw() is called directly, with nothing invalidated, so giving up the lock afterwards
        // has to be enough to get the picture presented.
        a->second->Draw(a->second->Bounds());
        a->first->UnlockLooper();
        return B_OK;
      },
      "painter", B_NORMAL_PRIORITY, &args);
  // A spawned thread is suspended until it is resumed; waiting for it first would not do.
  resume_thread(painter);
  status_t result = B_ERROR;
  wait_for_thread(painter, &result);
  ASSERT_EQ(result, B_OK);
  DisplayDriver::WaitForPresent(w);
  ASSERT_TRUE(DisplayDriver::ScreenPixelAt(w, BPoint(5, 5), &shown));
  EXPECT_TRUE(Same(shown, kBlue)) << Describe(shown);
  {
    BAutolock lock(w);
    // The window lets go of the handler under the lock before the test, which owns it, deletes it.
    w->RemoveHandler(handle);
  }
  delete handle;
  Close(w);
}

TEST_F(ViewTest, AFastProducerNeverQueuesFrames) {
  auto* view = new ColorView(Rect(0, 0, 63, 63), "producer", kRed);
  BWindow* w = Open(63, 63, {view});
  DisplayDriver::WaitForPresent(w);
  // Counted after the first picture is out, so the difference below covers the hundred frames
  // alone.
  int64 before = DisplayDriver::PresentCount(w);
  // Hold the server still while a hundred frames are drawn.
  sem_id hold = create_sem(0, "hold server");
  sem_id held = create_sem(0, "server held");
  DisplayServer* server = DisplayServer::Running();
  server->Run([hold, held] {
    release_sem(held);
    acquire_sem(hold);
  });
  acquire_sem(held);
  for (int frame = 0; frame < 100; frame++) {
    // Locks and unlocks for each frame, so a hundred separate chances to queue a present arise
    // while the server stands still.
    BAutolock lock(w);
    view->SetColor(frame % 2 == 0 ? kGreen : kBlue);
    view->Draw(view->Bounds());
  }
  release_sem(hold);
  DisplayDriver::WaitForPresent(w);
  int64 presents = DisplayDriver::PresentCount(w) - before;
  EXPECT_GE(presents, 1);
  // The frames share one picture, so the waiting presents collapse into one or two instead of a
  // hundred.
  EXPECT_LE(presents, 2) << "frames were queued instead of merged";
  rgb_color shown;
  ASSERT_TRUE(DisplayDriver::ScreenPixelAt(w, BPoint(10, 10), &shown));
  // Frame 99 is odd and therefore blue; green here would mean that an older frame was shown last.
  EXPECT_TRUE(Same(shown, kBlue)) << "the last frame is the one on the screen";
  delete_sem(hold);
  delete_sem(held);
  Close(w);
}

}  // namespace
