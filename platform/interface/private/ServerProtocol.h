// Codes of the messages that the Interface Kit sends its own windows (from
// the display server, the menus, alerts and tooltips) and that the program
// itself never sees.
#pragma once

#include "support/SupportDefs.h"

enum : uint32 {
  kMsgWindowUpdate = '_UPD',  // a window redraws what was invalidated
  kMsgIdleMarker = '_SYN',    // tests: the window has handled all before it
  kMsgDragEnded = '_DRE',     // the server tells a drag's source it ended
  kMsgDragOutline = '_DRO',   // where a drag's outline is now ("rect", screen; none: gone)
  kMsgMenusEnded = '_MEN',    // the host window calls its MenusEnded()
  kMsgAlertButton = '_ALB',   // an alert's button was pressed ("which")
  kMsgAlertEnd = '_ALE',      // the program ends: the alert answers with its Escape button
  kMsgToolTipDue = '_TTD'     // a window's reminder that the pointer's rest on a tip may be over
};

// Fields the server adds besides the platform's own.
inline constexpr const char* kFieldMoveSerial = "be:serial";
inline constexpr const char* kFieldScreenWhere = "screen_where";
inline constexpr const char* kFieldTransit = "be:transit";
inline constexpr const char* kFieldDragMessage = "be:drag_message";
