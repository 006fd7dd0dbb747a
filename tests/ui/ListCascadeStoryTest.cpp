// New rule lists cascade, each onto the first place down the cascade where
// no open list lies, so that none opens exactly over another and hides it.
#include "RuleListStories.h"

#include <algorithm>
#include <map>

namespace {

using rltest::kHeader;
using rltest::ListWindows;

BPoint OriginOf(BWindow* window) {
  BAutolock lock(window);
  return window->Frame().LeftTop();
}

class ListCascadeStory : public rltest::RuleListStoryTest {
 protected:
  // File > New in `from`; the list it opened.
  RuleListWindow* NewFrom(RuleListWindow* from) {
    const std::vector<RuleListWindow*> before = ListWindows();
    Choose(from, "File", "New");
    return NewListWindow(before);
  }

  // The close box, and the list gone.
  void Close(RuleListWindow* window) {
    DisplayDriver::CloseBox(window);
    EXPECT_TRUE(eventually([&] { return !rltest::Listed(window); }));
  }

  // Three lists from File > New, down the cascade.
  void ThreeLists(RuleListWindow* lists[3]) {
    lists[0] = OpenNew();
    ASSERT_NE(lists[0], nullptr);
    for (int i = 1; i < 3; i++) {
      lists[i] = NewFrom(lists[i - 1]);
      ASSERT_NE(lists[i], nullptr);
    }
  }

  void ExpectNoneShareAnOrigin() {
    std::map<std::pair<float, float>, int> lists;
    for (RuleListWindow* w : ListWindows()) {
      const BPoint at = OriginOf(w);
      EXPECT_EQ(++lists[std::make_pair(at.x, at.y)], 1) << "two lists at " << at.x << ", " << at.y;
    }
  }
};

TEST_F(ListCascadeStory, NewListsTakeThePlacesClosedOnesLeft) {
  RuleListWindow* lists[3];
  ASSERT_NO_FATAL_FAILURE(ThreeLists(lists));
  BPoint spot[3];
  for (int i = 0; i < 3; i++)
    spot[i] = OriginOf(lists[i]);
  ASSERT_NE(spot[1], spot[0]);
  ASSERT_NE(spot[2], spot[1]);
  Close(lists[1]);
  RuleListWindow* again = NewFrom(lists[2]);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(OriginOf(again), spot[1]);
  ExpectNoneShareAnOrigin();
  // Two files dropped at once, with the first list closed: one list takes
  // its place, the other the place after the last list's.
  Close(lists[0]);
  const std::vector<RuleListWindow*> before = ListWindows();
  BPoint middle;
  {
    BAutolock lock(lists[2]);
    middle = BPoint(lists[2]->Bounds().Width() / 2, lists[2]->Bounds().Height() / 2);
  }
  DisplayDriver::DropFiles(
      lists[2], middle,
      {Place("a.rules", kHeader + "a\ta3\n"), Place("b.rules", kHeader + "b\ta3\n")});
  ASSERT_TRUE(eventually([&] { return ListWindows().size() == before.size() + 2; }));
  std::vector<BPoint> opened;
  for (RuleListWindow* w : ListWindows()) {
    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
    ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
    opened.push_back(OriginOf(w));
  }
  const std::vector<BPoint> expected = {spot[0], spot[2] + (spot[2] - spot[1])};
  EXPECT_TRUE(std::is_permutation(opened.begin(), opened.end(), expected.begin(), expected.end()));
  ExpectNoneShareAnOrigin();
}

TEST_F(ListCascadeStory, AListMovedAwayLeavesItsPlaceFree) {
  RuleListWindow* lists[3];
  ASSERT_NO_FATAL_FAILURE(ThreeLists(lists));
  const BPoint spot = OriginOf(lists[1]);
  const BPoint step = spot - OriginOf(lists[0]);
  // Nudged a little, it still holds its place: the new list goes on.
  struct Case {
    BPoint to;
    BPoint opens;
  };
  for (const Case& c :
       {Case{spot + BPoint(3, 3), OriginOf(lists[2]) + step}, Case{BPoint(100, 600), spot}}) {
    SCOPED_TRACE(c.to.x);
    DisplayDriver::Move(lists[1], c.to);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(lists[1]));
    ASSERT_EQ(OriginOf(lists[1]), c.to);
    RuleListWindow* opened = NewFrom(lists[2]);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(OriginOf(opened), c.opens);
    ExpectNoneShareAnOrigin();
  }
}

}  // namespace
