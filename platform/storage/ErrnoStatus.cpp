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
    default:
      return B_IO_ERROR;
  }
}

}  // namespace storage_private
