/*
 * Answers each query from one call of the GetStat that derived classes supply. When it fails, the
 * yes/no queries say false and the others return its error, leaving the output unwritten.
 */
#include "storage/Statable.h"

BStatable::~BStatable() = default;

bool BStatable::IsFile() const {
  struct stat st;
  return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BStatable::IsDirectory() const {
  struct stat st;
  return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BStatable::IsSymLink() const {
  struct stat st;
  return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t BStatable::GetPermissions(mode_t* permissions) const {
  if (permissions == nullptr) return B_BAD_VALUE;
  struct stat st;
  status_t status = GetStat(&st);
  // The mask drops the file type: 0100644 gives 0644.
  if (status == B_OK) *permissions = st.st_mode & 07777;
  return status;
}

status_t BStatable::GetModificationTime(time_t* mtime) const {
  if (mtime == nullptr) return B_BAD_VALUE;
  struct stat st;
  status_t status = GetStat(&st);
  if (status == B_OK) *mtime = st.st_mtime;
  return status;
}
