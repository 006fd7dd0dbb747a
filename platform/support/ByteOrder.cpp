#include "support/ByteOrder.h"

#include <algorithm>
#include <bit>

namespace {

// Size in bytes of one swappable unit of `type`, or 0 when it cannot be
// swapped. Points and rectangles are runs of floats.
size_t unit_size(type_code type) {
  switch (type) {
    case B_INT16_TYPE:
    case B_UINT16_TYPE:
      return 2;
    case B_INT32_TYPE:
    case B_UINT32_TYPE:
    case B_FLOAT_TYPE:
    case B_POINT_TYPE:
    case B_RECT_TYPE:
      return 4;
    case B_INT64_TYPE:
    case B_UINT64_TYPE:
    case B_DOUBLE_TYPE:
      return 8;
    default:
      return 0;
  }
}

// The whole items must fit: a point is 2 floats, a rectangle 4.
size_t item_size(type_code type) {
  switch (type) {
    case B_POINT_TYPE:
      return 8;
    case B_RECT_TYPE:
      return 16;
    default:
      return unit_size(type);
  }
}

}  // namespace

status_t swap_data(type_code type, void* data, size_t length, swap_action action) {
  const size_t unit = unit_size(type);
  if (unit == 0 || length % item_size(type) != 0) return B_BAD_VALUE;
  if (data == nullptr && length > 0) return B_BAD_VALUE;

  bool swap;
  constexpr bool little = std::endian::native == std::endian::little;
  switch (action) {
    case B_SWAP_HOST_TO_LENDIAN:
    case B_SWAP_LENDIAN_TO_HOST:
      swap = !little;
      break;
    case B_SWAP_HOST_TO_BENDIAN:
    case B_SWAP_BENDIAN_TO_HOST:
      swap = little;
      break;
    case B_SWAP_ALWAYS:
      swap = true;
      break;
    default:
      return B_BAD_VALUE;
  }
  if (!swap) return B_OK;

  // Byte by byte: the data need not be aligned.
  auto* bytes = static_cast<unsigned char*>(data);
  for (size_t i = 0; i < length; i += unit)
    std::reverse(bytes + i, bytes + i + unit);
  return B_OK;
}

bool is_type_swapped(type_code type) { return unit_size(type) != 0; }
