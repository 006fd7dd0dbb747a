/*
 * Inflates gzip data piece by piece into a string, going on through concatenated members, and
 * stops as soon as the output passes the limit. Every way out of the loop reaches inflateEnd; a
 * failure text set on the way decides between success and an emptied output.
 */
#include "core/GzipData.h"

#include <zlib.h>

#include <algorithm>

namespace {

const int64 kChunk = 256 * 1024;

}  // namespace

bool GzipData::IsGzip(const char* data, int64 length) {
  return data != nullptr && length >= 2 && static_cast<unsigned char>(data[0]) == 0x1F &&
         static_cast<unsigned char>(data[1]) == 0x8B;
}

bool GzipData::Unpack(const char* data, int64 length, int64 maxSize, std::string* out,
                      BString* error) {
  out->clear();
  z_stream stream{};
  // 16 + window bits: the gzip wrapper only.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    *error = "the gzip data cannot be unpacked here";
    return false;
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  int64 left = length;
  const auto feed = [&]() {
    // avail_in is narrower than int64, so long input is handed over in pieces of at most 1 GiB.
    // next_in needs no resetting, as inflate advances it through the contiguous data.
    const int64 n = std::min<int64>(left, 1 << 30);
    stream.avail_in = static_cast<uInt>(n);
    left -= n;
  };
  feed();
  BString failure;
  for (;;) {
    if (stream.avail_in == 0 && left > 0) feed();
    // One byte beyond the limit is allowed for, so that excess shows: with maxSize 1000 the first
    // room is 1001, and filling it fails the check below.
    const int64 room = std::min<int64>(kChunk, maxSize + 1 - static_cast<int64>(out->size()));
    const size_t used = out->size();
    out->resize(used + static_cast<size_t>(room));
    stream.next_out = reinterpret_cast<Bytef*>(out->data() + used);
    stream.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream, Z_NO_FLUSH);
    out->resize(used + static_cast<size_t>(room - stream.avail_out));
    if (static_cast<int64>(out->size()) > maxSize) {
      failure = BString("the pattern unpacks to more than ") << (maxSize >> 20) << " MiB";
      break;
    }
    if (result == Z_STREAM_END) {
      // Another member may follow, as concatenated gzip files do.
      if (stream.avail_in == 0 && left == 0) break;
      // Bytes after a member that do not start another one are ignored, and what was unpacked
      // stands.
      if (!IsGzip(reinterpret_cast<const char*>(stream.next_in), stream.avail_in + left)) break;
      inflateReset(&stream);
      continue;
    }
    // Z_BUF_ERROR only says that no progress was possible; it means a cut-off file once no input
    // is left to feed.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && left == 0) {
      failure = "the gzip data ends too soon";
      break;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) {
      failure = BString("the gzip data is damaged (")
                << (stream.msg ? stream.msg : "no detail") << ")";
      break;
    }
  }
  inflateEnd(&stream);
  if (failure.Length() == 0) return true;
  out->clear();
  out->shrink_to_fit();
  *error = failure;
  return false;
}
