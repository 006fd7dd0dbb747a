// The display at 200%: every logical pixel is two by two device pixels,
// input comes back in logical coordinates and text is drawn at twice the
// pixel size, not blown up.
#include "InterfaceTestSupport.h"

#include "interface/Display.h"
#include "interface/private/FontEngine.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace itest;

namespace {

// A view with a few marks at known logical places is shown in a window at scale 2, and the
// window's device pixels are copied out and examined. Positions in the picture are therefore twice
// those used for drawing, while a click is given and logged in logical coordinates. The text test
// finds the inked area of one letter and compares it with what the font engine reports for the
// doubled size.
struct Picture {
  std::vector<uint32> px;
  int32 w = 0;
  int32 h = 0;
  explicit Picture(BWindow* win) { DisplayDriver::CopyPixels(win, &px, &w, &h); }
  // The alpha byte is dropped, so colours compare as plain 0xRRGGBB.
  uint32 at(int32 x, int32 y) const { return px[static_cast<size_t>(y * w + x)] & 0xffffff; }
};

class Marks : public BView {
 public:
  Marks() : BView(BRect(0, 0, 99, 49), "marks", B_FOLLOW_NONE, B_WILL_DRAW) {
    SetViewColor(kWhite);
  }
  void Draw(BRect) override {
    SetHighColor(kRed);
    FillRect(BRect(5, 5, 9, 9));
    SetHighColor(kBlue);
    StrokeLine(BPoint(0, 20), BPoint(30, 20));
    SetHighColor(kBlack);
    DrawString("H", BPoint(50, 40));
  }
  void MouseDown(BPoint where) override {
    fLog.Add(std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
  }
  Log fLog;
};

class ScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureHeadless(2);
    // The device positions in the tests hold only at this scale, so a failure here keeps the test
    // body from running.
    ASSERT_EQ(display_scale(), 2);
  }
  // A 100 by 50 window at (50, 50) that shows `view`, drawn.
  static BWindow* Show(Marks* view, const char* title) {
    auto* w = new BWindow(BRect(50, 50, 149, 99), title, B_TITLED_WINDOW, 0);
    w->AddChild(view);
    w->Show();
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    return w;
  }
};

TEST_F(ScaleTest, LogicalPixelsBecomeTwoByTwo) {
  auto* view = new Marks();
  BWindow* w = Show(view, "scaled");
  Picture p(w);
  ASSERT_EQ(p.w, 200);
  ASSERT_EQ(p.h, 100);
  // The square spans logical 5 to 9 inclusive, which is device 10 to 19. Row 15 and column 15 both
  // cut through it.
  for (int32 d = 0; d < 30; d++) {
    bool inside = d >= 10 && d < 20;
    EXPECT_EQ(p.at(d, 15) == 0xff0000, inside) << d;
    EXPECT_EQ(p.at(15, d) == 0xff0000, inside) << d;
  }
  // Logical row 20 covers device rows 40 and 41, so the line is two thick.
  for (int32 y = 38; y < 44; y++)
    EXPECT_EQ(p.at(30, y) == 0x0000ff, y == 40 || y == 41) << y;
  EXPECT_EQ(p.at(61, 40), 0x0000ffU);  // the line's last logical pixel, 30
  EXPECT_EQ(p.at(62, 40), 0xffffffU);
  DisplayDriver::Click(w, BPoint(7, 8));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  EXPECT_EQ(view->fLog.Lines(), std::vector<std::string>{"7,8"});
  Close(w);
}

TEST_F(ScaleTest, TextIsRenderedAtTwiceThePixelSizeAndStaysCrisp) {
  auto* view = new Marks();
  BWindow* w = Show(view, "text");
  Picture p(w);
  int32 top = p.h;
  int32 bottom = -1;
  int32 inked = 0;
  int32 dark = 0;
  for (int32 y = 0; y < p.h; y++) {
    // The red and blue marks end at device column 61 and the letter starts at 100, so beginning at
    // 90 leaves only its ink.
    for (int32 x = 90; x < p.w; x++) {
      uint32 c = p.at(x, y);
      if (c == 0xffffff) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      inked++;
      // The text is black on white, so one channel is enough to judge darkness.
      dark += ((c >> 16) & 0xff) < 64 ? 1 : 0;
    }
  }
  BFont font(be_plain_font);
  auto glyphHeight = [&](int32 size) {
    int32 height = 0;
    FontEngine::Get().Layout(font.FaceID(), size, "H", 1,
                             [&](const GlyphBitmap& g, int32) { height = g.height; });
    return height;
  };
  int32 small = glyphHeight(font.PixelSize(1));
  int32 big = glyphHeight(font.PixelSize(2));
  EXPECT_EQ(bottom - top + 1, big);
  // Outlines are fitted to whole pixels at each size, so the height need not double exactly.
  EXPECT_NEAR(big, 2 * small, 2);
  EXPECT_EQ(bottom, 79) << "the baseline at logical 40 is device row 80";
  // More than 40% of the inked pixels must be nearly black. A smeared letter would be mostly grey.
  EXPECT_GT(dark * 10, inked * 4) << dark << " of " << inked;
  float width = 0;
  {
    BAutolock lock(w);
    width = view->StringWidth("H");
  }
  int32 device = FontEngine::Get().TextWidth(font.FaceID(), font.PixelSize(2), "H", 1);
  // The logical width is half the device width and keeps the half pixel of an odd one.
  EXPECT_FLOAT_EQ(width, device / 2.0F);
  Close(w);
}

}  // namespace
