// What a later start of a single-launch application hands to the running
// one: a flattened B_REFS_RECEIVED whose only field is "refs" (refs with
// whole paths), or an empty B_SILENT_RELAUNCH. The bytes come from another
// process, so the reader trusts none of them.
#pragma once

#include "app/Message.h"

#include <string>
#include <vector>

constexpr size_t kMaxLaunchMessageSize = 64 * 1024;

// Reads `size` bytes into `message`: B_BAD_DATA for anything but the two
// forms above, for more than kMaxLaunchMessageSize bytes, and for refs the
// Storage Kit cannot read back or whose path is not absolute.
status_t read_launch_message(const char* data, size_t size, BMessage* message);

// One B_REFS_RECEIVED per ref of `message`'s "refs", in order.
std::vector<BMessage> split_refs(const BMessage& message);

// One B_REFS_RECEIVED per argument naming an entry whose folder exists,
// relative paths starting at `cwd`; each one refused is named on stderr.
std::vector<BMessage> refs_from_arguments(const std::vector<std::string>& arguments,
                                          const std::string& cwd);

// The one-ref messages of `refs` gathered into as few B_REFS_RECEIVED as
// stay within kMaxLaunchMessageSize flattened.
std::vector<BMessage> pack_refs(const std::vector<BMessage>& refs);
