// Turns a host errno into the kit's status codes.
#pragma once

#include "support/SupportDefs.h"

namespace storage_private {

status_t StatusForErrno(int error);

}  // namespace storage_private
