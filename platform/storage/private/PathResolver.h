// Path helpers shared by the kit's classes.
#pragma once

#include "support/SupportDefs.h"

#include <string>

namespace storage_private {

// "dir" + "/" + "leaf", where the leaf "." names the directory itself.
std::string JoinPath(const std::string& directory, const std::string& leaf);

// Splits `path` into the resolved, absolute path of its directory and its
// leaf name. The directory must exist; the leaf need not. "." and ".." and
// trailing slashes are resolved; the root comes back as ("/", "."). With
// `traverse`, links at the leaf are followed (a dangling link gives the
// abstract entry it points to).
status_t ResolveEntry(const char* path, bool traverse, std::string* directory, std::string* leaf);

}  // namespace storage_private
