// Play > Show Activity as a user meets it: the rule diagram lays the
// transitions' activity over its cells, a bar where cells took the
// transition and a mark where none did for a good while, and shows its
// plain pictures again once the item is chosen a second time.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"
#include "RuleDiagramPicture.h"

#include "core/RuleActivity.h"
#include "interface/Bitmap.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "support/Autolock.h"
#include "translation/TranslationUtils.h"
#include "ui/ActivityOverlay.h"
#include "ui/ControlProtocol.h"

#include <cstring>
#include <memory>

namespace {

namespace ep = engine_protocol;

// Survival on class 0, survival on class 12 and birth on class 6: a lone
// cell stays, and nothing else ever happens.
const uint32 kLoneCellRule = 1u << 0 | 1u << 12 | 1u << (16 + 6);

class ActivityStoryTest : public uitest::ProgramTest {
 protected:
  // The pixels of `area` (in a cell's own coordinates) of the diagram's
  // cell for rule bit `bit` that differ from the sheet's picture of it.
  int Mismatches(const dtest::Picture& picture, int bit, BRect area) {
    const int32 left = (bit % 16) * 32;
    const int32 top = (bit / 16) * 32;
    const int32 below = (kLoneCellRule >> bit & 1) != 0 ? 64 : 0;
    int mismatches = 0;
    for (int32 y = top + static_cast<int32>(area.top); y <= top + area.bottom; y++)
      for (int32 x = left + static_cast<int32>(area.left); x <= left + area.right; x++)
        mismatches += picture.At(x, y) != uitest::SheetPixel(sheet.get(), x, y + below) ? 1 : 0;
    return mismatches;
  }

  // How the diagram differs from its plain pictures: the transitions whose
  // cells show a bar, those that show the quiet mark, and the stray pixels
  // that differ elsewhere.
  struct Overlay {
    uint32 bars = 0;
    uint32 quiet = 0;
    int elsewhere = 0;
  };
  Overlay Shown() {
    const dtest::Picture picture = dtest::ReadPicture(rule);
    Overlay shown;
    for (int bit = 0; bit < 32; bit++) {
      if ((RuleActivity::kTransitions >> bit & 1) == 0) continue;
      const int bar = Mismatches(picture, bit, ActivityOverlay::BarFrame());
      const int quiet = Mismatches(picture, bit, ActivityOverlay::QuietFrame());
      if (bar > 0) shown.bars |= 1u << bit;
      if (quiet > 0) shown.quiet |= 1u << bit;
      shown.elsewhere += Mismatches(picture, bit, BRect(0, 0, 31, 31)) - bar - quiet;
    }
    return shown;
  }

  bool ItemMarked() {
    BAutolock lock(control);
    BMenuItem* play = control->MenuBar()->FindItem("Play");
    BMenuItem* item = play != nullptr ? play->Submenu()->FindItem("Show Activity") : nullptr;
    return item != nullptr && item->IsMarked();
  }

  bool EngineCounts() {
    BMessage reply;
    EXPECT_EQ(engine.SendMessage(ep::kGetActivity, &reply), B_OK);
    return reply.HasInt64(ep::kCountsField);
  }

  std::unique_ptr<BBitmap> sheet;
};

TEST_F(ActivityStoryTest, BarsForTransitionsTakenMarksForQuietOnesPlainWhenOff) {
  sheet.reset(BTranslationUtils::GetBitmapFile(COMBRIX_RULE_SHEET));
  ASSERT_NE(sheet, nullptr);
  // The rule as a rule list would install it, then a field of one cell.
  BMessage install(ep::kSetRule);
  install.AddInt32(ep::kRuleField, static_cast<int32>(kLoneCellRule));
  ASSERT_EQ(BMessenger(nullptr, rule).SendMessage(&install), B_OK);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  ASSERT_EQ(EngineRule(), kLoneCellRule);
  const char* const text = "x = 1, y = 1\no!\n";
  BMessage import(ep::kImportPattern);
  import.AddData(ep::kTextField, B_RAW_TYPE, text, static_cast<ssize_t>(strlen(text)));
  BMessage imported;
  ASSERT_EQ(engine.SendMessage(&import, &imported), B_OK);
  ASSERT_FALSE(imported.HasString(ep::kErrorField));
  ASSERT_FALSE(EngineCounts()) << "counting before anyone asked";
  {
    const Overlay plain = Shown();
    EXPECT_EQ(plain.bars | plain.quiet, 0u);
    EXPECT_EQ(plain.elsewhere, 0);
  }

  uitest::ChooseFrom(control, "Play", "Show Activity");
  EXPECT_TRUE(ItemMarked());
  // The lone cell survives on nothing each generation; everything else,
  // set in the rule or not, stays untaken and turns quiet.
  const uint32 quiet = RuleActivity::kTransitions & ~1u;
  Overlay shown;
  EXPECT_TRUE(eventually([&] {
    shown = Shown();
    return shown.bars == 1u && shown.quiet == quiet;
  })) << std::hex
      << "bars " << shown.bars << ", quiet " << shown.quiet;
  EXPECT_EQ(shown.elsewhere, 0);
  EXPECT_TRUE(EngineCounts());

  uitest::ChooseFrom(control, "Play", "Show Activity");
  EXPECT_FALSE(ItemMarked());
  EXPECT_TRUE(eventually([&] {
    shown = Shown();
    return (shown.bars | shown.quiet) == 0 && shown.elsewhere == 0;
  })) << std::hex
      << "bars " << shown.bars << ", quiet " << shown.quiet;
  EXPECT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  EXPECT_FALSE(EngineCounts()) << "the engine still counts";
}

}  // namespace
