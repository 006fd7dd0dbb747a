// Turns a host errno into the kit's status codes.
#pragma once

#include "support/SupportDefs.h"

namespace storage_private {

status_t StatusForErrno(int error);
// The errno whose text the system gives for a status; 0 for none.
int ErrnoForStatus(status_t status);

}  // namespace storage_private
