// The question asked before a file without the rule-list header is loaded.
#pragma once

#include "support/SupportDefs.h"

// 0 for "Open", 1 for "Don't open" (Escape too), -1 when the alert went away unanswered;
// blocks the calling window's thread until the user answers.
int32 AskToLoadForeignFile();
