/*
 * Drives BMemoryIO, which works on a block the caller owns, and BMallocIO, which grows its own
 * buffer, through the calls they share as BPositionIO. Read and Write start at the current
 * position and move it on, while ReadAt and WriteAt take an offset and leave the position alone.
 * read_all relies on this to look at the whole content between steps without disturbing them. A
 * random run at the end compares BMallocIO with a plain string.
 */
#include "support/DataIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string read_all(BPositionIO& io) {
  off_t size = 0;
  EXPECT_EQ(io.GetSize(&size), B_OK);
  // The question marks would show up in the result if ReadAt filled less than it claimed.
  std::string out(static_cast<size_t>(size), '?');
  EXPECT_EQ(io.ReadAt(0, out.data(), out.size()), static_cast<ssize_t>(size));
  return out;
}

TEST(MemoryIO, ReadsAndWritesWithinTheBlock) {
  char block[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  BMemoryIO io(static_cast<void*>(block), sizeof block);
  char buffer[16] = {};
  EXPECT_EQ(io.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(io.Position(), 3);
  EXPECT_EQ(io.Write("XY", 2), 2);
  EXPECT_EQ(io.Position(), 5);
  EXPECT_EQ(std::string(block, 8), "abcXYfgh");
  EXPECT_EQ(io.Write("12345", 5), 3);  // only what fits
  EXPECT_EQ(std::string(block, 8), "abcXY123");
  // A full block is not an error: the write reports 0 bytes, as a read at the end does.
  EXPECT_EQ(io.Write("z", 1), 0);
  EXPECT_EQ(io.Read(buffer, 4), 0);

  const struct {
    off_t position;
    size_t size;
    ssize_t expected;
  } reads[] = {{0, 8, 8}, {6, 8, 2}, {8, 1, 0}, {100, 1, 0}, {-1, 1, B_BAD_VALUE}, {0, 0, 0}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.position);
    EXPECT_EQ(io.ReadAt(r.position, buffer, r.size), r.expected);
  }
  EXPECT_EQ(io.WriteAt(-4, "a", 1), B_BAD_VALUE);
  EXPECT_EQ(io.ReadAt(0, nullptr, 4), B_BAD_VALUE);
}

TEST(MemoryIO, SeekModes) {
  char block[10] = {};
  BMemoryIO io(static_cast<void*>(block), sizeof block);
  // The steps build on each other. Seeking past the end is allowed, so 5 from the end of 10 gives
  // 15; 20 back from there would be -5, which is refused and leaves the position at 15.
  const struct {
    off_t position;
    uint32 mode;
    off_t expected;
    off_t after;
  } steps[] = {
      {4, SEEK_FROM_START, 4, 4},
      {2, SEEK_FROM_CURRENT, 6, 6},
      {-1, SEEK_FROM_END, 9, 9},
      {5, SEEK_FROM_END, 15, 15},
      {-20, SEEK_FROM_CURRENT, B_BAD_VALUE, 15},
      {-1, SEEK_FROM_START, B_BAD_VALUE, 15},
      {0, 77, B_BAD_VALUE, 15},
      {0, SEEK_FROM_START, 0, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.position << " mode " << s.mode);
    EXPECT_EQ(io.Seek(s.position, s.mode), s.expected);
    EXPECT_EQ(io.Position(), s.after);
  }
  io.Seek(7, SEEK_FROM_START);
  off_t size = 0;
  EXPECT_EQ(io.GetSize(&size), B_OK);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(io.Position(), 7);  // GetSize puts the position back
  EXPECT_EQ(io.GetSize(nullptr), B_BAD_VALUE);
}

TEST(MemoryIO, SetSizeAndReadOnly) {
  char block[6] = {'1', '2', '3', '4', '5', '6'};
  BMemoryIO io(static_cast<void*>(block), sizeof block);
  EXPECT_EQ(io.SetSize(3), B_OK);
  EXPECT_EQ(read_all(io), "123");
  EXPECT_EQ(io.WriteAt(4, "x", 1), 1);  // grows again, within the block
  // The byte skipped at index 3 shows the block's old '4' again; BMemoryIO does not clear a gap,
  // unlike BMallocIO below.
  EXPECT_EQ(read_all(io), std::string("1234x", 5));
  EXPECT_EQ(io.SetSize(7), B_NOT_ALLOWED);
  EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);

  const char fixed[] = "read only";
  // The pointer type selects the constructor: const void* makes the stream read-only. The length 9
  // leaves out the terminating zero.
  BMemoryIO reader(static_cast<const void*>(fixed), 9);
  EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
  EXPECT_EQ(reader.WriteAt(0, "x", 1), B_NOT_ALLOWED);
  EXPECT_EQ(reader.SetSize(2), B_NOT_ALLOWED);
  EXPECT_EQ(read_all(reader), "read only");

  BMemoryIO empty(static_cast<void*>(nullptr), 100);  // no block, no bytes
  char c;
  EXPECT_EQ(empty.Read(&c, 1), 0);
  EXPECT_EQ(empty.Write("x", 1), 0);
}

TEST(MallocIO, GrowsAndZeroFillsGaps) {
  BMallocIO io;
  EXPECT_EQ(io.BufferLength(), 0u);
  EXPECT_EQ(io.Write("abc", 3), 3);
  // Writing at 6 when there are 3 bytes leaves a gap at 3 to 5, which must read as zeros.
  EXPECT_EQ(io.WriteAt(6, "z", 1), 1);
  ASSERT_EQ(io.BufferLength(), 7u);
  EXPECT_EQ(std::string(static_cast<const char*>(io.Buffer()), 7), std::string("abc\0\0\0z", 7));
  EXPECT_EQ(io.Position(), 3);
  EXPECT_EQ(io.Seek(0, SEEK_FROM_END), 7);
  EXPECT_EQ(io.Write("!", 1), 1);
  EXPECT_EQ(read_all(io), std::string("abc\0\0\0z!", 8));
  EXPECT_EQ(io.SetSize(2), B_OK);
  EXPECT_EQ(read_all(io), "ab");
  EXPECT_EQ(io.SetSize(4), B_OK);
  EXPECT_EQ(read_all(io), std::string("ab\0\0", 4));  // bytes cut off do not come back
  EXPECT_EQ(io.SetSize(-1), B_BAD_VALUE);
  char c;
  EXPECT_EQ(io.ReadAt(4, &c, 1), 0);
  EXPECT_EQ(io.ReadAt(-1, &c, 1), B_BAD_VALUE);
  EXPECT_EQ(io.WriteAt(-1, &c, 1), B_BAD_VALUE);
  EXPECT_EQ(io.WriteAt(0, nullptr, 1), B_BAD_VALUE);
  EXPECT_EQ(io.WriteAt(0, nullptr, 0), 0);
}

TEST(MallocIO, RefusesSizesBeyondItsLimit) {
  BMallocIO io;
  ASSERT_EQ(io.Write("keep", 4), 4);
  const off_t limit = static_cast<off_t>(BMallocIO::kMaxSize);
  EXPECT_EQ(io.WriteAt(limit, "x", 1), B_NO_MEMORY);
  // Starts within the limit but would end at limit + 1, so the end of the write has to be checked
  // as well as its start.
  EXPECT_EQ(io.WriteAt(limit - 1, "xy", 2), B_NO_MEMORY);
  // Adding the length to this position would overflow an off_t, so the size check must not depend
  // on that sum.
  EXPECT_EQ(io.WriteAt(INT64_MAX, "x", 1), B_NO_MEMORY);
  EXPECT_EQ(io.SetSize(limit + 1), B_NO_MEMORY);
  // Seeking allocates nothing, so even this position is taken; it is the later Write that fails.
  EXPECT_EQ(io.Seek(INT64_MAX, SEEK_FROM_START), INT64_MAX);
  EXPECT_EQ(io.Seek(1, SEEK_FROM_CURRENT), B_BAD_VALUE);  // would overflow
  EXPECT_EQ(io.Write("x", 1), B_NO_MEMORY);
  EXPECT_EQ(read_all(io), "keep");
}

// Random writes against a plain byte string as the model.
TEST(MallocIO, MatchesAModelUnderRandomWrites) {
  // A fixed seed makes a failure repeat in the same way.
  std::mt19937 random(11);
  // The block size may affect how the buffer grows but must not change its content or length.
  for (size_t blockSize : {size_t(0), size_t(1), size_t(7), size_t(4096)}) {
    SCOPED_TRACE(blockSize);
    BMallocIO io;
    io.SetBlockSize(blockSize);
    std::string model;
    for (int step = 0; step < 300; step++) {
      const size_t at = random() % 3000;
      const size_t length = random() % 200;
      std::string piece(length, '\0');
      for (char& b : piece)
        b = static_cast<char>(random());
      ASSERT_EQ(io.WriteAt(static_cast<off_t>(at), piece.data(), length),
                static_cast<ssize_t>(length));
      // An empty write beyond the end must not lengthen the data, so the model is left alone too.
      if (length > 0) {
        if (model.size() < at + length) model.resize(at + length, '\0');
        model.replace(at, length, piece);
      }
    }
    ASSERT_EQ(io.BufferLength(), model.size());
    EXPECT_EQ(std::string(static_cast<const char*>(io.Buffer()), model.size()), model);
  }
}

TEST(MallocIO, WritesFromItsOwnBuffer) {
  BMallocIO io;
  io.SetBlockSize(1);
  ASSERT_EQ(io.Write("0123456789", 10), 10);
  // Copying its own bytes to a place that makes it grow (and move).
  ASSERT_EQ(io.WriteAt(100000, io.Buffer(), 10), 10);
  std::string tail(10, '?');
  // Growing from 10 to 100010 bytes can move the buffer after the source pointer was taken, so the
  // digits arrive intact only if WriteAt allows for a source inside its own buffer.
  ASSERT_EQ(io.ReadAt(100000, tail.data(), 10), 10);
  EXPECT_EQ(tail, "0123456789");
}

}  // namespace
