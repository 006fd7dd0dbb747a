// What a typed Find* accessor of BMessage starts with: the bytes of one
// item, or why there are none.
#pragma once

#include "app/Message.h"

struct FieldBytes {
  status_t status = B_OK;
  const void* data = nullptr;
  ssize_t size = 0;

  // Item `index` of the field `name` of `type`, for an accessor that fills
  // `out`: the lookup's error first, then B_BAD_VALUE for a missing `out`.
  static FieldBytes Find(const BMessage& message, const char* name, type_code type, int32 index,
                         const void* out) {
    FieldBytes found;
    found.status = message.FindData(name, type, index, &found.data, &found.size);
    if (found.status == B_OK && out == nullptr) found.status = B_BAD_VALUE;
    return found;
  }
};
