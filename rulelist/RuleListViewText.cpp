// The rule list's exchange with other programs through the desktop's
// clipboard, as lines of text.
#include "rulelist/RuleListView.h"

#include "app/Clipboard.h"
#include "app/Message.h"
#include "core/RuleLines.h"
#include "interface/Alert.h"
#include "support/String.h"
#include "support/TypeConstants.h"

#include <string>
#include <vector>

namespace {

// Both phrases bring their own leading space, and only a count of exactly 1 takes `one`.
std::string Lines(int32 count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

}  // namespace

std::string RuleListView::SelectedLine() const {
  const int32 selected = CurrentSelection();
  if (selected < 0) return "";
  const BString line = RuleLines::Write(RuleName(selected), RuleData(selected));
  return std::string(line.String(), static_cast<size_t>(line.Length()));
}

void RuleListView::CopyAsText() {
  // With no rule selected the clipboard is left alone rather than overwritten with an empty text.
  if (CurrentSelection() >= 0) BClipboard::PutText(SelectedLine());
}

void RuleListView::PasteText() {
  std::string text;
  BClipboard::TakeText(&text);
  PasteLines(text);
}

void RuleListView::PasteLines(const std::string& text) {
  int32 skipped = 0;
  const std::vector<NamedRule> rules =
      RuleLines::Read(text.data(), static_cast<int64>(text.size()), &skipped);
  const int32 count = CountItems();
  int32 first = CurrentSelection();
  // The pasted rules go in at the selected rule's index, or at the end of the list when nothing is
  // selected.
  if (first < 0 || first > count) first = count;
  int32 added = 0;
  for (const NamedRule& entry : rules) {
    // Asked afresh before each rule, so a paste may go in partly, up to the limit.
    if (CountItems() >= kMaxRules) break;
    // Counting on from `first` keeps the text's order: with `first` 3, three rules are added at 3,
    // 4 and 5.
    AddRule(entry.name.String(), entry.rule, first + added);
    added++;
  }
  if (added > 0) {
    Select(first);
    ScrollToSelection();
  }

  // What the limit cut off: 10 rules read and 7 added leave 3.
  const int32 full = static_cast<int32>(rules.size()) - added;
  if (skipped == 0 && full == 0) return;
  std::string message;
  if (skipped > 0)
    message = Lines(skipped, " line was no rule and was skipped.",
                    " lines were no rule and were skipped.");
  if (full > 0) {
    if (!message.empty()) message += "\n";
    message += Lines(full, " rule did not fit: a list holds at most ",
                     " rules did not fit: a list holds at most ") +
               std::to_string(kMaxRules) + ".";
  }
  BAlert* alert = new BAlert("Paste Text", message.c_str(), "OK", nullptr, nullptr,
                             B_WIDTH_AS_USUAL, B_INFO_ALERT);
  // Go with a null invoker returns at once, so the window's thread doesn't wait for the answer.
  alert->Go(nullptr);
}
