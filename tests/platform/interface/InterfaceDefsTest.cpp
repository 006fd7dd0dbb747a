// The modifier bits keep their published values: they travel in the
// "modifiers" field of input messages.
#include "interface/InterfaceDefs.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceDefs, ModifierBitsHaveTheirPublishedValues) {
  const struct {
    const char* name;
    uint32 bit;
    uint32 value;
  } cases[] = {
      {"B_SHIFT_KEY", B_SHIFT_KEY, 0x1},     {"B_COMMAND_KEY", B_COMMAND_KEY, 0x2},
      {"B_CONTROL_KEY", B_CONTROL_KEY, 0x4}, {"B_CAPS_LOCK", B_CAPS_LOCK, 0x8},
      {"B_OPTION_KEY", B_OPTION_KEY, 0x40},  {"B_MENU_KEY", B_MENU_KEY, 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.bit, c.value);
  }
}

}  // namespace
