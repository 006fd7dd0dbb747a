// Arbitrary bytes as a later start's message to the running application:
// the reader must refuse or accept without crashing, and whatever it
// accepts is one of the two forms it promises, which splits cleanly.
#include "app/AppDefs.h"
#include "app/private/LaunchMessage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BMessage message;
  if (read_launch_message(reinterpret_cast<const char*>(data), size, &message) != B_OK) return 0;
  if (size > kMaxLaunchMessageSize) abort();
  if (message.what == B_SILENT_RELAUNCH) {
    if (!message.IsEmpty()) abort();
    return 0;
  }
  type_code type = 0;
  int32 count = 0;
  if (message.what != B_REFS_RECEIVED || message.CountNames(B_ANY_TYPE) != 1 ||
      message.GetInfo("refs", &type, &count) != B_OK || type != B_REF_TYPE)
    abort();
  if (static_cast<int32>(split_refs(message).size()) != count) abort();
  return 0;
}
