// What BEntry and BNode share: the stat record of the node they name. Every
// query stats afresh, so it sees changes made since.
#pragma once

#include "support/SupportDefs.h"

#include <sys/stat.h>
#include <time.h>

class BStatable {
 public:
  virtual ~BStatable();

  virtual status_t GetStat(struct stat* st) const = 0;

  bool IsFile() const;
  bool IsDirectory() const;
  bool IsSymLink() const;

  status_t GetPermissions(mode_t* permissions) const;  // the low 12 bits of st_mode
  status_t GetModificationTime(time_t* mtime) const;
};
