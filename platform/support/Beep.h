// The desktop's bell.
#pragma once

#include "support/SupportDefs.h"

status_t beep();

// The display server installs the bell it can ring; without one beep()
// writes the terminal bell to standard error.
void set_beep_hook(void (*hook)());
