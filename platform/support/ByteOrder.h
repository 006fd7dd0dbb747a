// Byte order conversion of typed arrays.
#pragma once

#include "support/SupportDefs.h"
#include "support/TypeConstants.h"

enum swap_action {
  B_SWAP_HOST_TO_LENDIAN = 0,
  B_SWAP_HOST_TO_BENDIAN = 1,
  B_SWAP_LENDIAN_TO_HOST = 2,
  B_SWAP_BENDIAN_TO_HOST = 3,
  B_SWAP_ALWAYS = 4
};

// Converts `length` bytes of items of `type` in place. Fixed-size numeric
// types only (B_INT16/32/64_TYPE and their unsigned forms, float, double,
// B_POINT_TYPE, B_RECT_TYPE); returns B_BAD_VALUE for other types or for a
// length that is not a whole number of items, leaving the data untouched.
status_t swap_data(type_code type, void* data, size_t length, swap_action action);

bool is_type_swapped(type_code type);
