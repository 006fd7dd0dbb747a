#include "render/Data_1_4.h"

#include "support/ByteOrder.h"

Data_1_4::Data_1_4() {
  for (int b = 0; b < 256; b++)
    table[b] = data_val(static_cast<unsigned char>(b));
  // data_val builds the words with the first cell in the most significant
  // nibble, which is the first pixel in memory only on a big-endian host.
  swap_data(B_INT32_TYPE, table, sizeof(table), B_SWAP_BENDIAN_TO_HOST);
}

uint32 Data_1_4::data_val(unsigned char byte) {
  uint32 value = 0;
  for (int k = 0; k < 8; k++) {
    if (byte & (1u << k)) value |= 0xFu << (4 * k);
  }
  return value;
}
