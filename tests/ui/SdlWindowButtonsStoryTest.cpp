// The real program under a window manager (openbox, which
// tools/with-display.sh --private starts): which title bar buttons its
// windows ask for, read back from the X server as the manager reads them.
// "Rule" keeps its size, so it offers no maximising; "Controler" allows
// everything and leaves the manager its defaults.
#include "SdlProgramTest.h"

#include "interface/private/X11Property.h"

#include <vector>

namespace {

// The Motif hints: the field that says which fields count, the functions.
constexpr size_t kFlags = 0;
constexpr size_t kFunctions = 1;
constexpr long kFunctionsCount = 1 << 0;
constexpr long kMove = 1 << 2;
constexpr long kMaximize = 1 << 4;

class SdlWindowButtonsStoryTest : public uitest::SdlProgramTest {
 protected:
  std::vector<long> Hints(Window window) {
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    return X11Property::Longs(display, XGetWindowProperty, XFree, window, hints, hints, 5);
  }
};

TEST_F(SdlWindowButtonsStoryTest, AFixedSizeWindowOffersNoMaximisingAndOthersAskNothing) {
  StartProgram();
  // Both are told before they show.
  const Window rule = FindWindow("Rule");
  const Window control = FindWindow("Controler");
  ASSERT_NE(rule, 0u) << "the program " << (Exited() ? "ended" : "runs");
  ASSERT_NE(control, 0u);
  const std::vector<long> fixed = Hints(rule);
  ASSERT_EQ(fixed.size(), 5u) << "\"Rule\" says nothing of its buttons";
  EXPECT_NE(fixed[kFlags] & kFunctionsCount, 0);
  EXPECT_EQ(fixed[kFunctions] & kMaximize, 0);
  EXPECT_NE(fixed[kFunctions] & kMove, 0) << "\"Rule\" cannot be moved any more";
  EXPECT_TRUE(Hints(control).empty());
}

}  // namespace
