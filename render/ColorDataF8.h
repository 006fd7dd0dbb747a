// The palette index of each of the 16 colour states, shared by every dot
// renderer. Written only by the render handler and read only by renderers,
// both under the simulation daemon's lock.
#pragma once

#include "support/SupportDefs.h"

// Starts as 0, 1, 2, ..., 15.
extern uint8 color_dataF8[16];
