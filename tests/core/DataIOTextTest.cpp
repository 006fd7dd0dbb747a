/*
 * Checks that ReadString appends a stream to a BString in pieces of 1024 bytes until a short
 * piece, the limit or an error ends it, and that WriteString hands over the whole string in one
 * call. Plain contents come from a BMemoryIO; ScriptedIO takes its place where a test needs short
 * reads, failures or a record of the calls.
 */
#include "core/DataIOText.h"

#include "core/StringBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stream over a string that hands out at most `piece` bytes per read and
// fails from read number `failAt` on.
class ScriptedIO : public BDataIO {
 public:
  ScriptedIO(std::string data, size_t piece = SIZE_MAX, int failAt = -1, ssize_t error = B_IO_ERROR)
      : fData(std::move(data)), fPiece(piece), fFailAt(failAt), fError(error) {}

  ssize_t Read(void* buffer, size_t size) override {
    fReads++;
    fRequests.push_back(size);
    // fReads already counts this call, so fFailAt is the number of reads that succeed first: with
    // 2 the third read fails, and -1 turns failures off.
    if (fFailAt >= 0 && fReads > fFailAt) return fError;
    // Once the data is used up the remainder is 0, so the read returns 0, as at the end of a file.
    size_t n = std::min({size, fPiece, fData.size() - fPosition});
    memcpy(buffer, fData.data() + fPosition, n);
    fPosition += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t Write(const void* buffer, size_t size) override {
    fWrites++;
    // Writes don't count up to fFailAt: with 0 or more, each one fails.
    if (fFailAt >= 0) return fError;
    fData.append(static_cast<const char*>(buffer), size);
    return static_cast<ssize_t>(size);
  }

  std::string fData;
  size_t fPiece;
  int fFailAt;
  ssize_t fError;
  size_t fPosition = 0;
  int fReads = 0;
  int fWrites = 0;
  std::vector<size_t> fRequests;
};

std::string Pattern(size_t length) {
  std::string s(length, '\0');
  // The step of 7 and the extra shift every 26 bytes make bytes 1024 apart differ, so a lost or
  // repeated piece shows up in the comparison.
  for (size_t i = 0; i < length; i++)
    s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

TEST(DataIOText, ReadStringReadsUpToTheLimit) {
  const struct {
    size_t length;
    uint32 limit;
    size_t expected;
  } cases[] = {
      {0, 65536, 0},
      {1, 65536, 1},
      {1023, 65536, 1023},
      {1024, 65536, 1024},
      {1025, 65536, 1025},
      {5000, 65536, 5000},
      {65536, 65536, 65536},
      {65537, 65536, 65536},
      {70000, 65536, 65536},
      {5000, 2048, 2048},
      // The limit is checked between whole pieces of 1024 bytes: the piece
      // in which the total reaches it is kept whole, and the first piece is
      // always read.
      {5000, 1500, 2048},
      {5000, 1025, 2048},
      {5000, 1024, 1024},
      {5000, 1, 1024},
      {5000, 0, 1024},
      {500, 100, 500},
  };
  for (const auto& c : cases) {
    const std::string data = Pattern(c.length);
    BMemoryIO source(data.data(), data.size());
    BString text("head:");
    const int32 got = ReadString(&source, &text, c.limit);
    // The result counts the bytes read, without the "head:" that was already in the string.
    EXPECT_EQ(got, static_cast<int32>(c.expected)) << c.length << " / " << c.limit;
    EXPECT_EQ(Std(text), "head:" + data.substr(0, c.expected)) << c.length << " / " << c.limit;
  }
}

TEST(DataIOText, ReadStringStopsAtTheFirstShortPiece) {
  ScriptedIO source(Pattern(5000), 700);
  BString text;
  // 700 is less than the 1024 asked for, which ends the reading although 4300 bytes remain.
  EXPECT_EQ(ReadString(&source, &text, 65536), 700);
  EXPECT_EQ(Std(text), Pattern(700));
  EXPECT_EQ(source.fReads, 1);
}

// 3000 bytes come as 1024 + 1024 + 952, and the short third piece ends the loop; 2048 bytes need a
// third read that returns 0.
TEST(DataIOText, ReadStringAsksForWholePieces) {
  const struct {
    size_t length;
    uint32 limit;
    int reads;
  } cases[] = {{3000, 65536, 3}, {3000, 1500, 2}, {3000, 100, 1}, {2048, 65536, 3}};
  for (const auto& c : cases) {
    ScriptedIO source(Pattern(c.length));
    BString text;
    ReadString(&source, &text, c.limit);
    EXPECT_EQ(source.fReads, c.reads) << c.length << " / " << c.limit;
    for (size_t size : source.fRequests)
      EXPECT_EQ(size, 1024u) << c.length << " / " << c.limit;
  }
}

TEST(DataIOText, ReadStringReturnsTheFirstReadError) {
  const struct {
    int failAt;
    ssize_t error;
  } cases[] = {{0, B_IO_ERROR}, {2, B_PERMISSION_DENIED}, {1, B_FILE_ERROR}};
  for (const auto& c : cases) {
    ScriptedIO source(Pattern(10000), SIZE_MAX, c.failAt, c.error);
    BString text;
    // The error replaces the count: with failAt 2, 2048 bytes have been read, yet the call returns
    // B_PERMISSION_DENIED.
    EXPECT_EQ(ReadString(&source, &text, 65536), c.error) << c.failAt;
    EXPECT_EQ(source.fReads, c.failAt + 1);
  }
}

TEST(DataIOText, ReadStringRefusesMissingArguments) {
  BString text;
  EXPECT_LT(ReadString(nullptr, &text, 100), 0);
  BMemoryIO source("abc", 3);
  EXPECT_LT(ReadString(&source, nullptr, 100), 0);
}

TEST(DataIOText, WriteStringWritesOnce) {
  BString text = Bytes("%Combrix vers.1.0\nnone\t \n");
  ScriptedIO sink("");
  // The 25 bytes are the text alone, without a terminating null.
  EXPECT_EQ(WriteString(&sink, &text), 25);
  EXPECT_EQ(sink.fWrites, 1);
  EXPECT_EQ(sink.fData, Std(text));

  ScriptedIO failing("", SIZE_MAX, 0, B_DEVICE_FULL);
  BString copy(text);
  EXPECT_EQ(WriteString(&failing, &copy), B_DEVICE_FULL);
  EXPECT_EQ(failing.fWrites, 1);

  BString empty;
  ScriptedIO none("");
  EXPECT_EQ(WriteString(&none, &empty), 0);
  EXPECT_LT(WriteString(nullptr, &empty), 0);
}

}  // namespace
