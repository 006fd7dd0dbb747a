// What an alert says when a file could not be read or written: the heading
// ("Failed to load", "Failed to save"), then the file's name and the
// system's words for the reason, as "list.rules: Permission denied.".
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

// `path` may be a whole path or a name; only its last part is shown. A
// null or empty one shows the reason alone.
BString FailureText(const char* heading, const char* path, status_t status);
// The same with the reason in words of the caller's ("The field is not
// ready.").
BString FailureText(const char* heading, const char* path, const char* reason);
