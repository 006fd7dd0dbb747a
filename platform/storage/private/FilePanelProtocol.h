// Codes of the messages that a file panel's window sends itself: from its
// buttons, its list, its type finder and its replace question.
#pragma once

#include "support/SupportDefs.h"

namespace file_panel_protocol {

enum : uint32 {
  kParent = 'fpPa',
  kHome = 'fpHo',
  kDefault = 'fpDf',
  kCancel = 'fpCn',
  kInvoked = 'fpIv',
  kSelected = 'fpSl',
  kTypes = 'fpTy',   // the type finder's batch of found types
  kReplace = 'fpRp'  // the answer to "replace the file?" ("which")
};

}  // namespace file_panel_protocol
