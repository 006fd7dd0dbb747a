// The application's message protocol: the codes that control windows and
// rule-list windows send to the application. It lives here, below both,
// since rule lists sit below the application.
#pragma once

#include "support/SupportDefs.h"

namespace application_protocol {

inline constexpr uint32 kNewRuleList = 'LaNw';   // File "New": an empty rule list
inline constexpr uint32 kOpenRuleList = 'LaOp';  // File "Open": the open panel
// The answer to the offer of lists kept at the last end: the alert's
// "which", 1 recover, 0 discard.
inline constexpr uint32 kKeptListsAnswer = 'LaKp';

}  // namespace application_protocol
