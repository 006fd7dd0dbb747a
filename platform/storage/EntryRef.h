// A reference to an entry: the device and inode of the directory that holds
// it, and its leaf name. The entry need not exist ("abstract"), but its
// directory must have existed when the ref was made.
#pragma once

#include "support/SupportDefs.h"

#include <sys/types.h>

struct entry_ref {
  entry_ref();
  entry_ref(dev_t device, ino_t directory, const char* name);
  entry_ref(const entry_ref& other);
  entry_ref& operator=(const entry_ref& other);
  ~entry_ref();

  // Copies `name`; nullptr clears it. B_NO_MEMORY leaves the old name.
  status_t set_name(const char* name);

  bool operator==(const entry_ref& other) const;
  bool operator!=(const entry_ref& other) const { return !(*this == other); }

  dev_t device;
  ino_t directory;
  char* name;  // owned, nullptr for an empty ref
};

// The ref of the entry at `path`; a link at the leaf is not followed. The
// directory part must exist. Relative paths start at the working directory.
status_t get_ref_for_path(const char* path, entry_ref* ref);
