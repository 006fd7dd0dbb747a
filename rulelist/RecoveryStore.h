// Rule lists kept when the program ended without asking (a termination
// signal, the desktop gone), until a later start recovers or discards them.
// They live in $XDG_STATE_HOME/combrix (or ~/.local/state/combrix), a folder
// of mode 0700, one file of mode 0600 per list, each written whole or not at
// all. A kept file is its own line "%Combrix kept list 1", a line "origin "
// with the path of the list's file (percent-encoded, so one line without a
// tab; empty for a list that had none), then the document exactly as it
// would have been saved. A document's first line is always the document
// header, so no document reads as a kept file; opened as a document by
// hand, a kept file gives its rules, the two lines without a tab being
// passed over as the reader passes over every such line.
#pragma once

#include "support/SupportDefs.h"

#include <string>
#include <vector>

class RecoveryStore {
 public:
  struct Kept {
    std::string path;      // the kept file
    std::string origin;    // the list's own file; empty when it had none
    std::string document;  // header and lines
  };

  // The folder, or empty when there is no home to put it in.
  static std::string Directory();
  // Keeps one document; its file's path in *path. B_OK once it is on disk.
  static status_t Keep(const std::string& document, const std::string& origin,
                       std::string* path = nullptr);
  // Every kept list that reads back, oldest first. Files that do not read
  // as kept lists are passed over and left alone.
  static std::vector<Kept> List();
  static void Remove(const std::string& path);

  static status_t Read(const std::string& path, Kept* kept);
};
