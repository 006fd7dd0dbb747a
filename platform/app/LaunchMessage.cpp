/*
 * Checks launch messages that arrive as bytes, and turns file arguments into B_REFS_RECEIVED
 * messages. For sending, refs_from_arguments() makes one message per usable argument and
 * pack_refs() merges them into batches; on receipt, read_launch_message() validates and
 * split_refs() takes a batch apart again. Making and checking refs needs the hook, so
 * set_refs_hook() has to come first, while copying them does not.
 */
#include "app/private/LaunchMessage.h"

#include "app/AppDefs.h"
#include "app/private/RefsHook.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kRefs = "refs";

// The hook is not copied, so it must outlive its use here.
std::atomic<const RefsHook*> gRefsHook{nullptr};

bool OnlyRefs(const BMessage& message) {
  type_code type = 0;
  int32 count = 0;
  // Exactly one name in all, and that one "refs", means a message with an extra field is refused.
  if (message.CountNames(B_ANY_TYPE) != 1 || message.GetInfo(kRefs, &type, &count) != B_OK ||
      type != B_REF_TYPE || count < 1)
    return false;
  const RefsHook* hook = refs_hook();
  if (hook == nullptr) return false;
  for (int32 i = 0; i < count; i++) {
    if (hook->checkRef(&message, kRefs, i) != B_OK) return false;
  }
  return true;
}

// Copies item `index` of "refs" as it is: no Storage Kit needed.
bool CopyRef(const BMessage& from, int32 index, BMessage* to) {
  // Fails once the index is past the last ref, which is how the loops below find their end.
  const void* data = nullptr;
  ssize_t size = 0;
  return from.FindData(kRefs, B_REF_TYPE, index, &data, &size) == B_OK &&
         to->AddData(kRefs, B_REF_TYPE, data, size, false) == B_OK;
}

}  // namespace

void set_refs_hook(const RefsHook* hook) { gRefsHook.store(hook); }

const RefsHook* refs_hook() { return gRefsHook.load(); }

status_t read_launch_message(const char* data, size_t size, BMessage* message) {
  if (data == nullptr || message == nullptr || size == 0 || size > kMaxLaunchMessageSize)
    return B_BAD_DATA;
  // Unpacked into a local first, so the caller's message stays unchanged when the bytes are
  // refused.
  BMessage result;
  if (result.Unflatten(data, static_cast<ssize_t>(size)) != B_OK) return B_BAD_DATA;
  const bool valid = (result.what == B_SILENT_RELAUNCH && result.IsEmpty()) ||
                     (result.what == B_REFS_RECEIVED && OnlyRefs(result));
  if (!valid) return B_BAD_DATA;
  *message = result;
  return B_OK;
}

std::vector<BMessage> split_refs(const BMessage& message) {
  std::vector<BMessage> single;
  for (int32 i = 0;; i++) {
    BMessage one(B_REFS_RECEIVED);
    if (!CopyRef(message, i, &one)) break;
    single.push_back(one);
  }
  return single;
}

std::vector<BMessage> refs_from_arguments(const std::vector<std::string>& arguments,
                                          const std::string& cwd) {
  std::vector<BMessage> refs;
  const RefsHook* hook = refs_hook();
  for (const std::string& argument : arguments) {
    BMessage one(B_REFS_RECEIVED);
    // An argument that gives no ref is reported and skipped, and the rest still go through.
    const status_t status =
        hook != nullptr ? hook->addPathRef(&one, kRefs, argument.c_str(), cwd.c_str()) : B_ERROR;
    if (status == B_OK) {
      refs.push_back(one);
    } else {
      const char* why = hook == nullptr ? "files cannot be opened" : "its folder does not exist";
      std::fprintf(stderr, "%s: cannot open \"%s\": %s\n", program_invocation_short_name,
                   argument.c_str(), why);
    }
  }
  return refs;
}

std::vector<BMessage> pack_refs(const std::vector<BMessage>& refs) {
  std::vector<BMessage> packed;
  BMessage batch(B_REFS_RECEIVED);
  for (const BMessage& one : refs) {
    for (int32 i = 0; CopyRef(one, i, &batch); i++) {
      type_code type = 0;
      int32 count = 0;
      // The size is measured after each ref is added. If A and B fit but C goes over, C is taken
      // out, A and B are stored as one batch, and C begins the next. A single ref over the limit
      // stays, as it cannot be divided.
      if (static_cast<size_t>(batch.FlattenedSize()) <= kMaxLaunchMessageSize ||
          batch.GetInfo(kRefs, &type, &count) != B_OK || count == 1)
        continue;
      // Over the limit: the newest ref starts the next batch.
      batch.RemoveData(kRefs, count - 1);
      packed.push_back(batch);
      batch.MakeEmpty();
      CopyRef(one, i, &batch);
    }
  }
  // Stores the last, partly filled batch; without any refs the result is empty.
  if (!batch.IsEmpty()) packed.push_back(batch);
  return packed;
}
