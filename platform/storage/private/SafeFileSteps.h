// The file-system steps of BSafeFile that need none of its state.
#pragma once

#include "support/SupportDefs.h"

#include <sys/stat.h>

#include <string>

namespace safe_file {

// ".<leaf>.combrix-save-": the start of the names of `leaf`'s new files.
std::string TemporaryPrefix(const std::string& leaf);

// B_OK when this process may write the file `path` (with stat `st`). A file
// that no one may write counts as read-only for root as well.
status_t CheckWritable(const std::string& path, const struct stat& st);

// Removes the files in `directory` named `prefix` and six more characters
// that no live save holds locked: a save holds its new file locked for as
// long as it lives, and the lock goes with the process, so an unlocked one
// is what a killed save left.
void RemoveStale(const std::string& directory, const std::string& prefix);

// Copies every extended attribute of `from` onto the open file `to`.
status_t CopyAttributes(const std::string& from, int to);

// Makes sure the open file `fd` (with stat `st`) can hold `size` bytes
// before any of them is written, without changing what it holds.
status_t Reserve(int fd, const struct stat& st, size_t size);

}  // namespace safe_file
