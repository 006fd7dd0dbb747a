// Ellipses and round rects, filled and stroked, seen in the window's pixels.
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>

using namespace itest;

namespace {

// Draws one shape in black on white over the 20 by 20 square at (10, 10).
class ShapeView : public BView {
 public:
  explicit ShapeView(std::function<void(BView*, BRect)> draw)
      : BView(BRect(0, 0, 39, 39), "shape", B_FOLLOW_NONE, B_WILL_DRAW), fDraw(std::move(draw)) {
    SetViewColor(kWhite);
  }
  void Draw(BRect) override {
    SetHighColor(kBlack);
    fDraw(this, BRect(10, 10, 29, 29));
  }

 private:
  std::function<void(BView*, BRect)> fDraw;
};

TEST(ViewShapes, FilledAndStrokedEllipsesAndRoundRectsCoverTheirOwnPixels) {
  EnsureHeadless();
  struct Case {
    const char* label;
    std::function<void(BView*, BRect)> draw;
    bool centre;   // (20, 20): inside only when filled
    bool edge;     // (20, 10): the middle of the top edge
    bool corner;   // (12, 10): on a 3-pixel corner's line, outside an ellipse
    bool outside;  // (10, 10): the square's own corner, cut off by every curve
  };
  const Case cases[] = {
      {"fill ellipse", [](BView* v, BRect r) { v->FillEllipse(r); }, true, true, false, false},
      {"stroke ellipse", [](BView* v, BRect r) { v->StrokeEllipse(r); }, false, true, false, false},
      {"fill ellipse by centre",
       [](BView* v, BRect) { v->FillEllipse(BPoint(19.5F, 19.5F), 9.5F, 9.5F); }, true, true, false,
       false},
      {"fill round rect", [](BView* v, BRect r) { v->FillRoundRect(r, 3, 3); }, true, true, true,
       false},
      {"stroke round rect", [](BView* v, BRect r) { v->StrokeRoundRect(r, 3, 3); }, false, true,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingWindow* w = OpenWith(BRect(100, 100, 139, 139), {new ShapeView(c.draw)});
    auto black = [&](float x, float y) {
      return Same(DisplayDriver::PixelAt(w, BPoint(x, y)), kBlack);
    };
    EXPECT_EQ(black(20, 20), c.centre);
    EXPECT_EQ(black(20, 10), c.edge);
    EXPECT_EQ(black(12, 10), c.corner);
    EXPECT_EQ(black(10, 10), c.outside);
    Close(w);
  }
}

}  // namespace
