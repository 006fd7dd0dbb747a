// Codes of the messages that a file panel's window sends itself: from its
// buttons, its list, its type finder and its replace question.
#pragma once

#include "support/SupportDefs.h"

namespace file_panel_protocol {

inline constexpr uint32 kParent = 'fpPa';
inline constexpr uint32 kHome = 'fpHo';
inline constexpr uint32 kDefault = 'fpDf';
inline constexpr uint32 kCancel = 'fpCn';
inline constexpr uint32 kInvoked = 'fpIv';
inline constexpr uint32 kSelected = 'fpSl';
inline constexpr uint32 kTypes = 'fpTy';    // the type finder's batch of found types
inline constexpr uint32 kReplace = 'fpRp';  // the answer to "replace the file?" ("which")

}  // namespace file_panel_protocol
