// What loading a rule-list document did besides replacing the rows: whether
// the user declined a file without the header, and what the reader's limits
// left out, so that the window can say so and keep the shorter list from
// silently replacing the file.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

class LoadReport {
 public:
  bool declined = false;   // "Don't open" (or no answer) to the question
  uint32 readCut = 0;      // the read limit, when the file goes on past it
  int32 rulesLeftOut = 0;  // entries past the list's limit
  int32 namesCut = 0;      // names that lost bytes to their limit
  int32 ruleTextsCut = 0;  // rule texts that lost bytes to theirs

  bool LeftSomethingOut() const;
  // What the alert says when something was left out; empty otherwise.
  BString LeftOutText() const;
};
