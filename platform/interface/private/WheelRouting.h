// The mouse wheel turned over a view that has scroll bars: the vertical bar
// takes it unless only a sideways turn came and there is a horizontal bar.
#pragma once

#include "app/Message.h"
#include "interface/ScrollBar.h"

// Scrolls by the wheel in `message`; false when it is no wheel message or
// there is no bar to scroll.
inline bool route_wheel(const BMessage* message, BScrollBar* vertical, BScrollBar* horizontal) {
  if (message == nullptr || message->what != B_MOUSE_WHEEL_CHANGED) return false;
  if (vertical == nullptr && horizontal == nullptr) return false;
  float dx = 0;
  float dy = 0;
  message->FindFloat("be:wheel_delta_x", &dx);
  message->FindFloat("be:wheel_delta_y", &dy);
  if (vertical != nullptr && (dy != 0 || horizontal == nullptr)) {
    vertical->ScrollByWheel(dy);
  } else {
    horizontal->ScrollByWheel(dx != 0 ? dx : dy);
  }
  return true;
}
