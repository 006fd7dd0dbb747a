// Stories of Play > Explore Neighbours: the 26 rules one diagram bit away,
// named by that bit; each thumbnail's field against the same soup run alone
// with its rule; and a click that installs a thumbnail's rule as the
// diagram does, after which the window shows that rule's neighbours.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"

#include "core/Combrix.h"
#include "core/CommunityRuleFormats.h"
#include "support/Autolock.h"
#include "ui/NeighboursView.h"
#include "ui/NeighboursWindow.h"
#include "ui/RulePanel.h"
#include "ui/ThumbnailRunner.h"

#include <cstring>
#include <set>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Each story opens the window afresh through the menu, and reads what its view holds only under
// the window's lock.
class NeighboursStory : public ProgramTest {
 protected:
  // Returns null, with a failed expectation, when no window appears, so callers assert on the
  // result before they use it.
  NeighboursWindow* Open() {
    uitest::ChooseFrom(control, "Play", "Explore Neighbours");
    NeighboursWindow* window = uitest::WaitForWindowTitled<NeighboursWindow>("Neighbours");
    EXPECT_NE(window, nullptr);
    // Never idle while it runs: its thumbnails are its work.
    EXPECT_TRUE(window != nullptr && eventually([&] {
                  // A lock that cannot be had counts as "not yet", and the poll goes round again.
                  if (!window->Lock()) return false;
                  const bool shown = window->Thumbnails()->Neighbours().size() == 26;
                  window->Unlock();
                  return shown;
                }));
    return window;
  }
};

TEST_F(NeighboursStory, TheTwentySixRulesOneBitAwayNamedByTheirBit) {
  NeighboursWindow* window = Open();
  ASSERT_NE(window, nullptr);
  const uint32 current = EngineRule();
  ASSERT_TRUE(window->Lock());
  const std::vector<NeighbourRule> neighbours = window->Thumbnails()->Neighbours();
  window->Unlock();
  ASSERT_EQ(neighbours.size(), 26u);
  std::set<uint32> rules;
  for (const NeighbourRule& n : neighbours) {
    SCOPED_TRACE(n.label);
    rules.insert(n.rule);
    // XOR leaves just the bits in which the two rules differ.
    const uint32 bit = n.rule ^ current;
    // Zero has to be ruled out first, because it would pass the one-bit test below as well.
    ASSERT_NE(bit, 0u);
    // Taking one away and masking clears the lowest set bit, so only a single bit gives zero: 8 &
    // 7 is 0, but 12 & 11 is 8.
    EXPECT_EQ(bit & (bit - 1), 0u) << "one bit apart";
    // The label, read back by the notation's own reader, is that bit.
    const bool adds = (n.rule & bit) != 0;
    const std::string sign = adds ? "+" : "\u2212";
    ASSERT_EQ(n.label.rfind(sign, 0), 0u);
    // The minus sign takes several bytes in UTF-8, so the sign's own size is skipped and not one
    // character.
    std::string transition = n.label.substr(sign.size());
    // The other half of the rule is left empty, so the parsed rule holds this transition alone:
    // "B2o" becomes "B2o/SH" and "S2m" becomes "B/S2mH".
    const std::string text = transition[0] == 'B' ? transition + "/SH" : "B/" + transition + "H";
    const RuleParseResult read = ParseRuleText(text.c_str(), static_cast<int32>(text.size()));
    ASSERT_TRUE(read.ok) << text << ": " << read.error.String();
    EXPECT_EQ(read.rule, bit) << text;
  }
  // The set drops duplicates, so 26 entries mean that no bit was offered twice.
  EXPECT_EQ(rules.size(), 26u);
}

TEST_F(NeighboursStory, EachThumbnailIsItsRuleRunAloneOnTheSameSoup) {
  NeighboursWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Lock());
  const ThumbnailRunner* runner = window->Thumbnails()->Runner();
  const uint32 seed = window->Thumbnails()->Seed();
  const std::vector<NeighbourRule> neighbours = window->Thumbnails()->Neighbours();
  window->Unlock();
  ASSERT_NE(runner, nullptr);
  for (int32 i = 0; i < runner->Count(); i++) {
    SCOPED_TRACE(neighbours[static_cast<size_t>(i)].label);
    std::vector<uint32> cells;
    int64 generation = 0;
    ASSERT_TRUE(eventually([&] {
      // Cells and generation are copied in the same call, so that they describe the same moment of
      // a field that goes on running.
      runner->With(i, [&](const Combrix& field, int64 made) {
        generation = made;
        // A word holds 32 cells, and the two extra rows are the ghost rows.
        const int32 words = ThumbnailRunner::kSide / 32 * (ThumbnailRunner::kSide + 2);
        cells.assign(field.GetBuffer(), field.GetBuffer() + words);
      });
      return generation >= ThumbnailRunner::kBurst;
    }));
    Combrix alone;
    alone.SetSize(ThumbnailRunner::kSide, ThumbnailRunner::kSide);
    alone.SetRule(neighbours[static_cast<size_t>(i)].rule);
    ThumbnailRunner::FillSoup(&alone, seed);
    // The thumbnail may have run past kBurst by the time it was read, so the replay makes exactly
    // as many generations as were reported.
    for (int64 g = 0; g < generation; g++)
      alone.Generate();
    ASSERT_EQ(std::memcmp(alone.GetBuffer(), cells.data(), cells.size() * 4), 0)
        << "after " << generation << " generations";
  }
}

TEST_F(NeighboursStory, AClickInstallsTheRuleAndShowsItsNeighbours) {
  NeighboursWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Lock());
  NeighboursView* view = window->Thumbnails();
  // Copied, since the click replaces the view's list.
  const NeighbourRule chosen = view->Neighbours()[5];
  const BRect frame = view->ThumbnailFrame(5);
  const BPoint where = view->ConvertToParent(BPoint(frame.left + 10, frame.top + 10));
  window->Unlock();
  // The lock has been given up by now, because the window's own thread needs it to handle the
  // click.
  DisplayDriver::Click(window, where);
  EXPECT_TRUE(eventually([&] { return EngineRule() == chosen.rule; }));
  EXPECT_TRUE(eventually([&] { return PanelRule() == chosen.rule; })) << "the diagram agrees";
  // The window hears of the new rule after the engine and the diagram do.
  EXPECT_TRUE(eventually([&] {
    BAutolock lock(window);
    return view->Rule() == chosen.rule;
  }));
  ASSERT_TRUE(window->Lock());
  for (const NeighbourRule& n : view->Neighbours()) {
    // A stale list would fail here: two neighbours of the old rule differ from each other in two
    // bits, as 1 ^ 4 is 5, and 5 & 4 is not 0.
    const uint32 bit = n.rule ^ chosen.rule;
    EXPECT_EQ(bit & (bit - 1), 0u) << n.label;
  }
  window->Unlock();
}

}  // namespace
