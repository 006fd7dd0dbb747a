// The display server installs the bell it can ring; without one beep()
// writes the terminal bell to standard error.
#pragma once

void set_beep_hook(void (*hook)());
