// Resting the pointer on a cell of the rule diagram names its transition,
// in words and in the slash form, in a tooltip below the pointer.
#include "ProgramTestSupport.h"

#include "interface/InterfaceDefs.h"
#include "ui/RulePanel.h"

#include <string>

namespace {

using uitest::ProgramTest;

class RuleToolTipTest : public ProgramTest {
 protected:
  void Move(BPoint where) {
    DisplayDriver::MouseMoved(rule, where);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  }
};

TEST_F(RuleToolTipTest, EachCellNamesItsTransition) {
  const struct {
    int bit;
    const char* text;
  } cases[] = {
      {3, "Survival on 2 neighbours, one apart (S2m)"},
      {16, "Birth on 0 neighbours (B0)"},
      {22, "Birth on 3 neighbours, a pair and one opposite it (B3m)"},
      {9, "Survival on 4 neighbours, the two empty ones one apart (S4m)"},
      {28, "Birth on 6 neighbours (B6)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cell's middle, in the rule window (the diagram sits at its origin).
    const BPoint where((c.bit % 16) * 32 + 16, (c.bit / 16) * 32 + 16);
    Move(where);
    std::string text;
    BWindow* tip = nullptr;
    ASSERT_TRUE(eventually([&] { return (tip = DisplayDriver::ToolTip(rule, &text)) != nullptr; }));
    EXPECT_EQ(text, c.text);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(tip));
    EXPECT_TRUE(DisplayDriver::IsOnScreen(tip));
    ASSERT_TRUE(tip->Lock());
    const BRect frame = tip->Frame();
    tip->Unlock();
    ASSERT_TRUE(rule->Lock());
    const BPoint pointer = rule->ConvertToScreen(where);
    rule->Unlock();
    EXPECT_EQ(frame.left, pointer.x);
    EXPECT_GT(frame.top, pointer.y);
    // The tooltip's colour, and the words in it.
    EXPECT_TRUE(dtest::Rgb(DisplayDriver::PixelAt(tip, BPoint(2, 1))) ==
                dtest::Rgb(ui_color(B_TOOLTIP_BACKGROUND_COLOR)));
    const dtest::Picture picture = dtest::ReadPicture(tip);
    int ink = 0;
    for (uint32 p : picture.pixels)
      ink += (p & 0xffffff) == 0 ? 1 : 0;
    EXPECT_GT(ink, 20) << "no words in the tip";
    // Off the diagram, onto the buttons: the tip goes.
    const BMessenger tipWindow(tip);
    Move(BPoint(416 + 47, 16));
    EXPECT_EQ(DisplayDriver::ToolTip(rule), nullptr);
    EXPECT_TRUE(eventually([&] { return !tipWindow.IsValid(); }));
  }
}

}  // namespace
