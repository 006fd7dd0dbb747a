// The first word of a flattened BMessage. A later start hands the running
// one its files as a flattened message, and the two may be different
// builds: the value stays.
#pragma once

#include "support/SupportDefs.h"

inline constexpr uint32 kFlatMagic = 'CbMF';
