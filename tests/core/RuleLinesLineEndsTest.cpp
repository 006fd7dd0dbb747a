// Lines of text from other programs end in a line feed, a carriage return
// or both: every one of them is a line of its own.
#include "core/RuleLines.h"

#include "core/CommunityRuleFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RuleLinesLineEnds, EachEndsALine) {
  const uint32 rule = ParseRuleText("B2/S34H").rule;
  for (const char* end : {"\n", "\r", "\r\n"}) {
    const std::string text = std::string("one\tB2/S34H") + end + "two\tB2/S34H" + end + end;
    int32 skipped = -1;
    const std::vector<NamedRule> got =
        RuleLines::Read(text.data(), static_cast<int64>(text.size()), &skipped);
    ASSERT_EQ(got.size(), 2u) << static_cast<int>(end[0]);
    EXPECT_EQ(skipped, 0);
    EXPECT_STREQ(got[0].name.String(), "one");
    EXPECT_STREQ(got[1].name.String(), "two");
    EXPECT_EQ(got[0].rule, rule);
    EXPECT_EQ(got[1].rule, rule);
  }
}

}  // namespace
