// The display server installs the bell it can ring; without one beep()
// stays silent and returns B_ERROR.
#pragma once

void set_beep_hook(void (*hook)());
