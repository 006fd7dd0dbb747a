// The display server tells the screen its desktop size when it starts;
// without a provider BScreen's frame is a 1280 x 1024 desktop.
#pragma once

#include "interface/Rect.h"

void set_screen_frame_provider(BRect (*provider)());
