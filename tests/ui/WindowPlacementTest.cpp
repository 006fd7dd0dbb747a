// The first windows' places under a desktop that frames them: the screen
// (below "Rule"), "Controler" (beside it) and "Rule", as the program makes them.
#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Window = WindowPlacement::Window;

const BRect kScreen(0, 0, 1279, 1023);
const BRect kRule(20, 30, 531, 93);
const BRect kControl(540, 30, 802, 170);
const BRect kDisplay(20, 100, 527, 611);

struct Extents {
  float left, top, right, bottom;
};

Window Framed(BRect content, Extents e) {
  return {content, BRect(content.left - e.left, content.top - e.top, content.right + e.right,
                         content.bottom + e.bottom)};
}

BRect FrameAt(const Window& w, BPoint where) {
  BRect frame = w.decorated;
  frame.OffsetBy(where.x - w.content.left, where.y - w.content.top);
  return frame;
}

bool Overlap(const BRect& a, const BRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// No frame covers another, and each frame lies on the screen.
void ExpectApart(const std::vector<Window>& windows, const std::vector<BPoint>& where) {
  ASSERT_EQ(where.size(), windows.size());
  for (size_t i = 0; i < windows.size(); i++) {
    const BRect frame = FrameAt(windows[i], where[i]);
    EXPECT_GE(frame.left, kScreen.left) << i;
    EXPECT_GE(frame.top, kScreen.top) << i;
    for (size_t j = i + 1; j < windows.size(); j++)
      EXPECT_FALSE(Overlap(frame, FrameAt(windows[j], where[j]))) << i << " and " << j;
  }
}

TEST(WindowPlacement, WithoutFramesEveryWindowStaysWhereItWasMeant) {
  const std::vector<Window> windows = {Framed(kRule, {}), Framed(kControl, {}),
                                       Framed(kDisplay, {})};
  const std::vector<BPoint> where = WindowPlacement::Arrange(windows, kScreen);
  EXPECT_EQ(where, (std::vector<BPoint>{kRule.LeftTop(), kControl.LeftTop(), kDisplay.LeftTop()}));
}

TEST(WindowPlacement, UnderTitleBarsTheScreenMovesDownBelowRulesFrame) {
  struct Case {
    Extents fixed;  // "Rule", which cannot be resized
    Extents sized;  // the others
  };
  // Openbox's, and a heavier frame of a desktop with a thick title bar.
  for (const Case& c : {Case{{1, 20, 1, 1}, {1, 20, 1, 5}}, Case{{4, 32, 4, 4}, {4, 32, 4, 4}}}) {
    SCOPED_TRACE(c.sized.top);
    const std::vector<Window> windows = {Framed(kRule, c.fixed), Framed(kControl, c.sized),
                                         Framed(kDisplay, c.sized)};
    const std::vector<BPoint> where = WindowPlacement::Arrange(windows, kScreen);
    ExpectApart(windows, where);
    // Where they were meant to be, unless their title bars would leave the screen.
    const float ruleTop = std::max(kRule.top, c.fixed.top);
    EXPECT_EQ(where[0], BPoint(kRule.left, ruleTop));
    EXPECT_EQ(where[1], BPoint(kControl.left, std::max(kControl.top, c.sized.top)));
    // Just below "Rule"'s frame, its title bar and all, in the same column.
    const float ruleBottom = ruleTop + kRule.Height();
    EXPECT_EQ(where[2], BPoint(kDisplay.left, ruleBottom + c.fixed.bottom + 1 + c.sized.top));
  }
}

TEST(WindowPlacement, AWindowBesideAnotherMovesRightAndTheOrderGivenDoesNotMatter) {
  // "Controler" meant to start right at "Rule"'s edge: its border would lie
  // over "Rule"'s, so it moves right, not down.
  const BRect control(532, 30, 794, 170);
  const Extents e{3, 20, 3, 3};
  const std::vector<Window> windows = {Framed(kRule, e), Framed(control, e), Framed(kDisplay, e)};
  const std::vector<BPoint> where = WindowPlacement::Arrange(windows, kScreen);
  ExpectApart(windows, where);
  EXPECT_EQ(where[1], BPoint(kRule.right + 3 + 1 + 3, 30));
  EXPECT_EQ(where[2], BPoint(20, kRule.bottom + 3 + 1 + 20));
  const std::vector<Window> reversed(windows.rbegin(), windows.rend());
  std::vector<BPoint> again = WindowPlacement::Arrange(reversed, kScreen);
  std::reverse(again.begin(), again.end());
  EXPECT_EQ(again, where);
}

TEST(WindowPlacement, ATitleBarAboveTheScreenComesDownOntoIt) {
  const BRect high(100, 5, 299, 104);
  const std::vector<Window> windows = {Framed(high, {2, 24, 2, 2})};
  const std::vector<BPoint> where = WindowPlacement::Arrange(windows, BRect(0, 0, 1279, 1023));
  EXPECT_EQ(where[0], BPoint(100, 24));
}

}  // namespace
