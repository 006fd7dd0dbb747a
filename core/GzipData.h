// gzip-compressed bytes, unpacked in memory up to a limit, so that a small
// file that unpacks to gigabytes is refused rather than read.
#pragma once

#include "support/String.h"
#include "support/SupportDefs.h"

#include <string>

class GzipData {
 public:
  // The file starts with gzip's magic bytes.
  static bool IsGzip(const char* data, int64 length);

  // Unpacks every member of the file into `out`. On failure `out` is empty
  // and `error` says why: damaged data, or more than `maxSize` bytes.
  static bool Unpack(const char* data, int64 length, int64 maxSize, std::string* out,
                     BString* error);
};
