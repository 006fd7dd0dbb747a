/*
 * Turns the counters of a finished load into one alert text: a heading, a line for each limit that
 * was hit, and a closing note about saving. Line() only begins an entry; its caller appends the
 * limit and the full stop.
 */
#include "rulelist/LoadReport.h"

#include "core/RuleListLines.h"
#include "core/RuleName.h"
#include "rulelist/RuleListView.h"
#include "support/Errors.h"

#include <cerrno>
#include <cstring>

namespace {

void Line(BString* text, int32 count, const char* one, const char* many) {
  *text << "\n" << count << (count == 1 ? one : many);
}

}  // namespace

bool LoadReport::LeftSomethingOut() const {
  return readCut > 0 || rulesLeftOut > 0 || namesCut > 0 || ruleTextsCut > 0;
}

BString LoadReport::LeftOutText() const {
  if (!LeftSomethingOut()) return BString();
  BString text("Not all of the file could be loaded:");
  if (readCut > 0) {
    BString limit;
    // A whole number of MiB is shown as such: 1048576 gives "1 MiB", while 1500 would give "1500
    // bytes".
    if (readCut % (1 << 20) == 0)
      limit << readCut / (1 << 20) << " MiB";
    else
      limit << readCut << " bytes";
    text << "\nThe file is longer than " << limit << ": all after its first " << limit
         << " was left out.";
  }
  // With 1 the line starts "1 rule was left out", with 3 "3 rules were left out".
  if (rulesLeftOut > 0) {
    Line(&text, rulesLeftOut, " rule was left out", " rules were left out");
    text << ": a list holds at most " << RuleListView::kMaxRules << " rules.";
  }
  if (namesCut > 0) {
    Line(&text, namesCut, " name was", " names were");
    text << " shortened to at most " << RuleName::kMaxBytes << " bytes.";
  }
  if (ruleTextsCut > 0) {
    Line(&text, ruleTextsCut, " rule text was", " rule texts were");
    text << " shortened to at most " << kRuleTextLimit << " bytes.";
  }
  text << "\nSaving replaces the file with what the list holds.";
  return text;
}
