// The program on a desktop whose window manager frames its windows, as the
// screenless display stands in for one: no frame covers another window at
// the start, dialogs belong to the window they serve and open centred on
// it, new lists cascade, and every window shows the program's icon.
#include "PanelDriving.h"
#include "RuleListStories.h"

#include "interface/Alert.h"
#include "interface/Screen.h"
#include "rulelist/NameInputDialog.h"

#include <cmath>

namespace {

// Much as openbox's: a title bar (deeper than the lists' least cascade
// step), thin borders, a grip below.
constexpr float kLeft = 1;
constexpr float kTop = 24;
constexpr float kRight = 1;
constexpr float kBottom = 5;

bool Overlap(const BRect& a, const BRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

BRect FrameOf(BWindow* window) {
  BAutolock lock(window);
  return window->Frame();
}

BRect DecoratedOf(BWindow* window) {
  BAutolock lock(window);
  return window->DecoratorFrame();
}

BPoint Centre(const BRect& r) { return BPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class DesktopStory : public rltest::RuleListStoryTest {
 protected:
  // Set before the program places its windows, which it does once running.
  void BeforeRun(LifeApplication*) override {
    DisplayDriver::SetFrameExtents(kLeft, kTop, kRight, kBottom);
  }
  void TearDown() override {
    rltest::RuleListStoryTest::TearDown();
    DisplayDriver::SetFrameExtents(0, 0, 0, 0);
  }

  // `dialog` is `owner`'s and centred on it, as far as the screen lets it be.
  void ExpectDialogOf(BWindow* dialog, BWindow* owner) {
    EXPECT_TRUE(DisplayDriver::IsTransientFor(dialog, owner));
    const BRect frame = FrameOf(dialog);
    const BRect served = FrameOf(owner);
    const BRect screen = BScreen().Frame();
    EXPECT_LE(std::abs(Centre(frame).x - Centre(served).x), 0.5F);
    if (frame.top > screen.top + kTop)
      EXPECT_LE(std::abs(Centre(frame).y - Centre(served).y), 0.5F);
    else
      EXPECT_EQ(frame.top, screen.top + kTop);  // its title bar kept on the screen
  }
};

TEST_F(DesktopStory, AtTheStartNoWindowsFrameCoversAnotherAndRuleAndControlerStayPut) {
  BWindow* screen = dtest::DisplayWindow();
  ASSERT_NE(screen, nullptr);
  const std::vector<BWindow*> windows = {rule, control, screen};
  for (size_t i = 0; i < windows.size(); i++) {
    const BRect frame = DecoratedOf(windows[i]);
    EXPECT_EQ(frame.top, FrameOf(windows[i]).top - kTop);
    for (size_t j = i + 1; j < windows.size(); j++)
      EXPECT_FALSE(Overlap(frame, DecoratedOf(windows[j])))
          << Title(windows[i]) << " and " << Title(windows[j]);
  }
  EXPECT_EQ(FrameOf(rule).LeftTop(), BPoint(20, 30));
  EXPECT_EQ(FrameOf(control).LeftTop(), BPoint(540, 30));
  // The screen keeps its column, just below "Rule"'s frame.
  EXPECT_EQ(FrameOf(screen).LeftTop(), BPoint(20, FrameOf(rule).bottom + kBottom + 1 + kTop));
  // Its content still is all there.
  EXPECT_EQ(FrameOf(screen).Height(), 511);
}

TEST_F(DesktopStory, MaximisingControlerZoomsItInPlaceBesideRule) {
  DisplayDriver::Maximize(control);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  const BRect frame = FrameOf(control);
  EXPECT_EQ(frame, BRect(540, 30, 802, 292));  // as large as its panel shows all
  EXPECT_FALSE(Overlap(DecoratedOf(control), DecoratedOf(rule)));
  // Again: back as it was.
  DisplayDriver::Maximize(control);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  EXPECT_EQ(FrameOf(control), BRect(540, 30, 802, 170));
}

TEST_F(DesktopStory, AlertsPanelsAndOtherDialogsAreDialogsOfTheirWindowCentredOnIt) {
  {
    SCOPED_TRACE("About, from Controler's File menu");
    Choose(control, "File", "About Combrix...", true);
    BAlert* alert = WaitForWindow<BAlert>("About Alert");
    ASSERT_NE(alert, nullptr);
    ExpectDialogOf(alert, control);
    Answer("About Alert", "OK");
  }
  {
    SCOPED_TRACE("the open panel, from Controler");
    Front(control);
    DisplayDriver::TypeKey(control, "o", B_COMMAND_KEY);
    FilePanelWindow* panel = uitest::WaitForPanel("Open");
    ASSERT_NE(panel, nullptr);
    ExpectDialogOf(panel, control);
    const BMessenger alive(panel);
    uitest::PressButton(panel, "cancel");
    ASSERT_TRUE(eventually([&] { return !alive.IsValid(); }));
  }
  {
    SCOPED_TRACE("Save Animation, from Controler's File menu");
    Choose(control, "File", "Save Animation...", true);
    BWindow* dialog = WaitForWindow("Save Animation");
    ASSERT_NE(dialog, nullptr);
    ExpectDialogOf(dialog, control);
  }
  {
    SCOPED_TRACE("Set Rule, from Controler's Play menu: the rule window's, below it");
    Choose(control, "Play", "Set Rule...", true);
    BWindow* dialog = WaitForWindow("Set Rule");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(DisplayDriver::IsTransientFor(dialog, rule));
    EXPECT_GT(FrameOf(dialog).top, FrameOf(rule).bottom);
  }
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  {
    SCOPED_TRACE("the name dialog, from a list");
    Choose(list, "Edit", "Add Current Rule...", true);
    NameInputDialog* dialog = WaitForWindow<NameInputDialog>("Name Input");
    ASSERT_NE(dialog, nullptr);
    ExpectDialogOf(dialog, list);
    EXPECT_FALSE(DisplayDriver::IsTransientFor(dialog, control));
  }
}

TEST_F(DesktopStory, NewListsCascadeByTheTitleBarsDepth) {
  RuleListWindow* first = OpenNew();
  RuleListWindow* second = OpenNew();
  RuleListWindow* third = OpenNew();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(FrameOf(first).LeftTop(), BPoint(540, 200));
  EXPECT_EQ(FrameOf(second).LeftTop(), BPoint(540 + kTop, 200 + kTop));
  EXPECT_EQ(FrameOf(third).LeftTop(), BPoint(540 + 2 * kTop, 200 + 2 * kTop));
  // Every title bar shows.
  EXPECT_GT(DecoratedOf(third).top, FrameOf(second).top - 1);
}

TEST_F(DesktopStory, EveryWindowShowsTheHexagonIcon) {
  RuleListWindow* list = OpenNew();
  ASSERT_NE(list, nullptr);
  for (BWindow* window : {static_cast<BWindow*>(control), static_cast<BWindow*>(rule),
                          dtest::DisplayWindow(), static_cast<BWindow*>(list)}) {
    SCOPED_TRACE(Title(window));
    std::vector<uint32> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(DisplayDriver::WindowIcon(window, &pixels, &width, &height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 64);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
    // desktop/combrix.svg: a clear corner outside the rounded square, its
    // dark ground, the yellow cell in the middle and a green one on the left.
    EXPECT_EQ(at(0, 0) >> 24, 0u);
    EXPECT_EQ(at(4, 32), 0xff1d2533u);
    EXPECT_EQ(at(32, 32), 0xfff2c230u);
    EXPECT_EQ(at(15, 32), 0xff55c27au);
  }
}

}  // namespace
