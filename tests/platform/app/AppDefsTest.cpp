// The platform's message and type codes keep their published values:
// they travel in flattened messages, so another build must read them alike.
#include "app/AppDefs.h"
#include "support/TypeConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The code spelled by four characters, first character in the high byte.
uint32 FourCharCode(const std::string& text) {
  uint32 code = 0;
  for (unsigned char c : text)
    code = (code << 8) | c;
  return code;
}

struct CodeCase {
  const char* name;
  uint32 code;
  const char* text;
};

TEST(AppDefs, CodesSpellTheirFourCharacters) {
  const CodeCase cases[] = {
      {"B_MESSAGE_NOT_UNDERSTOOD", B_MESSAGE_NOT_UNDERSTOOD, "MNOT"},
      {"B_NO_REPLY", B_NO_REPLY, "NONE"},
      {"B_REPLY", B_REPLY, "RPLY"},
      {"B_APP_ACTIVATED", B_APP_ACTIVATED, "_ACT"},
      {"B_WINDOW_ACTIVATED", B_WINDOW_ACTIVATED, "_ACT"},
      {"B_SILENT_RELAUNCH", B_SILENT_RELAUNCH, "AREL"},
      {"B_CONTROL_INVOKED", B_CONTROL_INVOKED, "CIVK"},
      {"B_CONTROL_MODIFIED", B_CONTROL_MODIFIED, "CMOD"},
      {"B_MIME_STRING_TYPE", B_MIME_STRING_TYPE, "MIMS"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.code, FourCharCode(c.text));
  }
}

}  // namespace
