// Counting the rule's transitions through the engine's messages: nothing is
// counted until asked for, a lone cell that only survives shows one survival
// a generation and every other transition quiet, and turning it off again
// stops the counting.
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"

#include "Eventually.h"
#include "HeadlessEngineTest.h"
#include "core/RuleActivity.h"
#include "support/TypeConstants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ep = engine_protocol;

namespace {

// Survival on class 0, survival on class 12 and birth on class 6: a lone
// cell stays, and nothing else ever happens.
const uint32 kLoneCellRule = 1u << 0 | 1u << 12 | 1u << (16 + 6);

class ActivityCountingTest : public HeadlessEngineTest {
 protected:
  BMessage Ask(BMessage message) {
    BMessage reply;
    EXPECT_EQ(Engine().SendMessage(&message, &reply), B_OK);
    return reply;
  }
  void Tell(BMessage message) { EXPECT_EQ(Engine().SendMessage(&message), B_OK); }

  void SetActivity(int32 on) {
    BMessage message(ep::kSetActivity);
    message.AddInt32(ep::kValueField, on);
    Tell(message);
  }

  // The counts of the last reply to kGetActivity, empty when it had none.
  std::vector<int64> Counts(uint32* quiet) {
    const BMessage reply = Ask(BMessage(ep::kGetActivity));
    std::vector<int64> counts;
    int64 count = 0;
    for (int32 i = 0; reply.FindInt64(ep::kCountsField, i, &count) == B_OK; i++)
      counts.push_back(count);
    int32 mask = 0;
    *quiet = reply.FindInt32(ep::kQuietField, &mask) == B_OK ? static_cast<uint32>(mask) : 0;
    return counts;
  }
};

TEST_F(ActivityCountingTest, ALoneSurvivorShowsOneSurvivalAndEverythingElseQuiet) {
  BMessage rule(ep::kSetRule);
  rule.AddInt32(ep::kRuleField, static_cast<int32>(kLoneCellRule));
  Tell(rule);
  // Without a rule of its own the pattern keeps the one just set; the
  // import clears the field around it.
  const char* const text = "x = 1, y = 1\no!\n";
  BMessage import(ep::kImportPattern);
  import.AddData(ep::kTextField, B_RAW_TYPE, text, static_cast<ssize_t>(strlen(text)));
  ASSERT_FALSE(Ask(import).HasString(ep::kErrorField));

  uint32 quiet = 0;
  EXPECT_TRUE(Counts(&quiet).empty()) << "counted before being asked";

  SetActivity(1);
  std::vector<int64> counts;
  const uint32 allButSurvivalOnNothing = RuleActivity::kTransitions & ~1u;
  EXPECT_TRUE(eventually([&] {
    counts = Counts(&quiet);
    return quiet == allButSurvivalOnNothing;
  })) << std::hex
      << quiet;
  ASSERT_EQ(counts.size(), 32u);
  for (int bit = 0; bit < 32; bit++)
    EXPECT_EQ(counts[static_cast<size_t>(bit)], bit == 0 ? 1 : 0) << "bit " << bit;

  SetActivity(0);
  EXPECT_TRUE(Counts(&quiet).empty()) << "still counting once turned off";
}

}  // namespace
