// Whole files read in one piece for the control window's patterns. They
// are saved with BDocumentSaver, as the rule lists are.
#pragma once

#include "support/Errors.h"
#include "support/SupportDefs.h"

#include <string>

class DocumentFile {
 public:
  // Files larger than this are no pattern anyone would mean to load.
  static constexpr int64 kMaxLoadSize = 64 * 1024 * 1024;

  // What Load says of a file beyond its limit.
  static constexpr status_t kTooLarge = B_BAD_DATA;

  // B_OK with the file's bytes; kTooLarge beyond `maxSize`, B_NOT_ALLOWED
  // for anything but a regular file.
  static status_t Load(const char* path, std::string* bytes, int64 maxSize = kMaxLoadSize);
};
