// Whole files read and written in one piece for the control window's
// patterns and pictures. Saves go through BSafeFile, as the rule lists'
// do: the old file stays as it was until every byte of the new one is on
// the disk, and keeps its links, owner and attributes.
#pragma once

#include "support/Errors.h"
#include "support/SupportDefs.h"

#include <string>

class DocumentFile {
 public:
  // Files larger than this are no pattern anyone would mean to load.
  static const int64 kMaxLoadSize = 64 * 1024 * 1024;

  // What Load says of a file beyond its limit.
  static const status_t kTooLarge = B_BAD_DATA;

  // B_OK with the file's bytes; kTooLarge beyond `maxSize`.
  static status_t Load(const char* path, std::string* bytes, int64 maxSize = kMaxLoadSize);
  // Writes the bytes and gives the file the type `mimeType`.
  static status_t Save(const char* path, const void* bytes, size_t size, const char* mimeType);
};
