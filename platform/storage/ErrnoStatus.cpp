/*
 * Translates between the system's errno values and the kit's status codes with one switch for each
 * direction. The way in merges some errors, so the way back has to settle on one of them: EPERM
 * becomes B_PERMISSION_DENIED, which returns as EACCES. A round trip therefore keeps the kind of
 * failure but not always the number.
 */
#include "storage/private/ErrnoStatus.h"

#include <cerrno>

namespace storage_private {

status_t StatusForErrno(int error) {
  switch (error) {
    case 0:
      return B_OK;
    case ENOENT:
      return B_ENTRY_NOT_FOUND;
    case EEXIST:
      return B_FILE_EXISTS;
    case EACCES:
    case EPERM:
      return B_PERMISSION_DENIED;
    case ENOTDIR:
      return B_NOT_A_DIRECTORY;
    case EISDIR:
      return B_IS_A_DIRECTORY;
    // A used-up quota counts as a full device too; all three come back from ErrnoForStatus() as
    // ENOSPC.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the process's file size limit: no more room for this file
      return B_DEVICE_FULL;
    case EROFS:
      return B_READ_ONLY_DEVICE;
    case ENAMETOOLONG:
      return B_NAME_TOO_LONG;
    case ENOTEMPTY:
      return B_DIRECTORY_NOT_EMPTY;
    // The limit of the process and that of the whole system share a status, which goes back as
    // EMFILE.
    case EMFILE:
    case ENFILE:
      return B_NO_MORE_FDS;
    case EXDEV:
      return B_CROSS_DEVICE_LINK;
    case ELOOP:
      return B_LINK_LIMIT;
    case EPIPE:
      return B_BUSTED_PIPE;
    case ENOTSUP:
      return B_UNSUPPORTED;
    case ENOMEM:
      return B_NO_MEMORY;
    case EINVAL:
      return B_BAD_VALUE;
    case EBUSY:
      return B_BUSY;
    case EINTR:
      return B_INTERRUPTED;
    case EAGAIN:
      return B_WOULD_BLOCK;
    case EBADF:
      return B_FILE_ERROR;
    // Errors without a case of their own, EIO among them, end here, so an unknown errno is never
    // taken for success.
    default:
      return B_IO_ERROR;
  }
}

int ErrnoForStatus(status_t status) {
  switch (status) {
    case B_ENTRY_NOT_FOUND:
    case B_FILE_NOT_FOUND:
      return ENOENT;
    case B_FILE_EXISTS:
      return EEXIST;
    case B_PERMISSION_DENIED:
      return EACCES;
    case B_NOT_A_DIRECTORY:
      return ENOTDIR;
    case B_IS_A_DIRECTORY:
      return EISDIR;
    case B_DEVICE_FULL:
      return ENOSPC;
    case B_READ_ONLY_DEVICE:
      return EROFS;
    case B_NAME_TOO_LONG:
      return ENAMETOOLONG;
    case B_DIRECTORY_NOT_EMPTY:
      return ENOTEMPTY;
    case B_NO_MORE_FDS:
      return EMFILE;
    case B_CROSS_DEVICE_LINK:
      return EXDEV;
    case B_LINK_LIMIT:
      return ELOOP;
    case B_BUSTED_PIPE:
      return EPIPE;
    case B_UNSUPPORTED:
      return ENOTSUP;
    case B_NO_MEMORY:
      return ENOMEM;
    case B_BAD_VALUE:
      return EINVAL;
    case B_BUSY:
      return EBUSY;
    case B_INTERRUPTED:
      return EINTR;
    case B_WOULD_BLOCK:
      return EAGAIN;
    case B_FILE_ERROR:
      return EBADF;
    case B_IO_ERROR:
      return EIO;
    // Zero means that no errno matches, which includes B_OK; FailureText() then shows the status
    // number instead.
    default:
      return 0;
  }
}

}  // namespace storage_private
