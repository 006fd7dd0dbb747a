/*
 * Proves from the raw bytes that a picture file is whole, without unpacking pixels. IsComplete
 * picks the format by its first bytes and passes the data to one of three walkers. The PNG walker
 * steps from chunk to chunk and compares checksums, the BMP one computes where the pixel data must
 * end, and the TGA one does the same or, for run-length data, follows the packets. The callers
 * must pass non-null data.
 */
#include "translation/ImageCheck.h"

#include <array>
#include <cstring>

namespace {

// The readers build numbers byte by byte, so neither alignment nor the machine's byte order
// matters.
uint32 Le16(const uint8* p) { return p[0] | (uint32{p[1]} << 8); }

uint32 Le32(const uint8* p) { return Le16(p) | (Le16(p + 2) << 16); }

uint32 Be32(const uint8* p) {
  return (uint32{p[0]} << 24) | (uint32{p[1]} << 16) | (uint32{p[2]} << 8) | p[3];
}

// The CRC-32 that PNG uses, lowest bit first. The table is built once, on the first call.
uint32 Crc32(const uint8* data, size_t size) {
  static const std::array<uint32, 256> table = [] {
    std::array<uint32, 256> t{};
    for (uint32 n = 0; n < 256; n++) {
      uint32 c = n;
      for (int k = 0; k < 8; k++)
        c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32 crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; i++)
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

constexpr uint8 kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

bool ImageCheck::IsComplete(const uint8* data, size_t size) {
  if (size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, 8) == 0) {
    return IsCompletePng(data, size);
  }
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return IsCompleteBmp(data, size);
  // TGA has no signature at its start, so it is what remains when the other two do not match.
  return IsCompleteTga(data, size);
}

bool ImageCheck::IsCompletePng(const uint8* data, size_t size) {
  size_t pos = sizeof(kPngSignature);
  // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. pos never passes
  // size, so the subtraction cannot wrap.
  while (size - pos >= 12) {
    uint64 length = Be32(data + pos);
    if (length > size - pos - 12) return false;
    const uint8* type = data + pos + 4;
    // The checksum covers the type and the data, but not the length field.
    if (Be32(type + 4 + length) != Crc32(type, 4 + length)) return false;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    pos += 12 + length;
  }
  return false;
}

bool ImageCheck::IsCompleteBmp(const uint8* data, size_t size) {
  // 14 bytes of file header and the smallest picture header, 12, make 26.
  if (size < 26) return false;
  uint64 offset = Le32(data + 10);
  uint64 header = Le32(data + 14);
  int64 width = 0;
  int64 height = 0;
  uint32 bits = 0;
  uint32 compression = 0;
  if (header == 12) {
    width = Le16(data + 18);
    height = Le16(data + 20);
    bits = Le16(data + 24);
  } else if (header == 40 || header == 56 || header == 108 || header == 124) {
    if (size < 34) return false;
    width = static_cast<int32>(Le32(data + 18));
    height = static_cast<int32>(Le32(data + 22));
    bits = Le16(data + 28);
    compression = Le32(data + 30);
  } else {
    return false;
  }
  // Run-length and embedded JPEG/PNG pictures are not read.
  if (compression != 0 && compression != 3) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // A negative height means rows stored from the top down; they take the same room.
  if (height < 0) height = -height;
  // These limits also keep the byte count below well inside 64 bits: at most 2^26 bytes a row
  // times 2^24 rows.
  if (width <= 0 || height <= 0 || width > (1 << 24) || height > (1 << 24)) return false;
  if (offset < 14 + header) return false;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
  uint64 rowBytes = (static_cast<uint64>(width) * bits + 31) / 32 * 4;
  return offset + rowBytes * static_cast<uint64>(height) <= size;
}

bool ImageCheck::IsCompleteTga(const uint8* data, size_t size) {
  if (size < 18) return false;
  uint32 type = data[2];
  bool runLength = type >= 8;
  // Types 9 to 11 are the run-length forms of 1 to 3. Type 8 becomes 0 and is refused.
  if (runLength) type -= 8;
  if (type < 1 || type > 3) return false;
  // Read as the decoder reads: a colour map, when there is one, is the
  // palette, and the pixels are its indexes.
  bool indexed = data[1] != 0;
  uint64 width = Le16(data + 12);
  uint64 height = Le16(data + 14);
  uint32 bits = data[16];
  if (width == 0 || height == 0) return false;
  uint64 pos = 18 + uint64{data[0]};
  uint64 pixelBytes = (bits + 7) / 8;
  if (indexed) {
    // Entry sizes round up to whole bytes, so a 15-bit entry takes 2.
    uint64 entryBytes = (uint64{data[7]} + 7) / 8;
    pos += Le16(data + 3) + Le16(data + 5) * entryBytes;
    pixelBytes = bits == 8 ? 1 : 2;
  }
  if (pixelBytes == 0) return false;
  uint64 pixels = width * height;
  if (!runLength) return pos + pixels * pixelBytes <= size;
  // Packets: a header byte, then one pixel repeated or up to 128 literal ones.
  uint64 covered = 0;
  // A packet covers at least one pixel and uses at least one byte, so the walk ends with the data
  // however large the header's size is. pos may jump past the end, which the next round or the
  // last line catches.
  while (covered < pixels) {
    if (pos >= size) return false;
    uint8 packet = data[pos++];
    uint64 count = (packet & 0x7F) + 1u;
    // With 3-byte pixels, 0x83 repeats one pixel 4 times and skips 3 bytes, while 0x03 holds 4
    // literal pixels and skips 12.
    pos += (packet & 0x80) != 0 ? pixelBytes : count * pixelBytes;
    covered += count;
  }
  return pos <= size;
}
