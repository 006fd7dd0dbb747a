// The desktop's bell.
#pragma once

#include "support/SupportDefs.h"

status_t beep();
