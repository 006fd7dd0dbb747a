// The application's message protocol: the codes that control windows and
// rule-list windows (and every window's Play keys) send to the application.
// It lives here, below them all, since rule lists and the display sit below
// the application.
#pragma once

#include "support/SupportDefs.h"

namespace application_protocol {

inline constexpr uint32 kNewRuleList = 'LaNw';   // File "New": an empty rule list
inline constexpr uint32 kOpenRuleList = 'LaOp';  // File "Open": the open panel
// The answer to the offer of lists kept at the last end: the alert's
// "which", 1 recover, 0 discard.
inline constexpr uint32 kKeptListsAnswer = 'LaKp';
// Play, "Set Rule...", from any window: the application passes it to the
// rule window, whose panel opens the Set Rule window with the rule shown, or
// brings it forward.
inline constexpr uint32 kOpenSetRule = 'RpSt';
// Files dropped on a window from another program: the drop's "refs", and
// whether they came to the display (whose drops import patterns).
inline constexpr uint32 kFilesDropped = 'LaDf';
inline constexpr const char* kOnDisplayField = "display";

}  // namespace application_protocol
