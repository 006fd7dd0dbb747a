// Animated GIFs written by the encoder and read back with giflib's decoder:
// the size, the frames, their delays and every pixel.
#include "GifDecoding.h"
#include "TempFolder.h"

#include "translation/GifEncoder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

// Feeds generated frames to GifEncoder and compares what gifread::Decode makes of the output with
// the words that went in. Picture gives the same noise for the same seed, with no more than the
// asked number of colours, so a frame fits a GIF palette. The other tests cover refused input,
// saving to a file and the memory a long recording takes.
std::vector<uint32> Picture(int32 width, int32 height, int colors, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint32> pixels(static_cast<size_t>(width) * height);
  // The factor spreads a small number over all three channels: 1 becomes 0xFF0B1D37 and 2 becomes
  // 0xFF163A6E.
  for (uint32& p : pixels)
    p = 0xFF000000u | ((random() % colors) * 0x0B1D37u & 0xFFFFFF);
  return pixels;
}

TEST(GifEncoder, FramesReadBackPixelForPixel) {
  for (const auto& [width, height] :
       std::vector<std::pair<int32, int32>>{{1, 1}, {37, 5}, {508, 512}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    GifEncoder encoder(width, height);
    std::vector<std::vector<uint32>> frames;
    for (unsigned f = 0; f < 3; f++) {
      // The frame number is the seed, and the delays run 4, 5, 6, so frames in the wrong order
      // would show.
      frames.push_back(Picture(width, height, 17, f));
      ASSERT_TRUE(encoder.AddFrame(frames.back().data(), static_cast<int32>(4 + f)));
    }
    std::string gif;
    ASSERT_TRUE(encoder.Encode(&gif));
    const gifread::Animation back = gifread::Decode(gif);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.height, height);
    ASSERT_EQ(back.frames.size(), 3u);
    for (size_t f = 0; f < 3; f++) {
      EXPECT_EQ(back.frames[f].delay, static_cast<int>(4 + f));
      ASSERT_EQ(back.frames[f].pixels, frames[f]) << "frame " << f;
    }
    // This is the name of the application extension that carries the loop count.
    EXPECT_NE(gif.find("NETSCAPE2.0"), std::string::npos) << "it loops";
  }
}

TEST(GifEncoder, RefusesWhatItCannotStore) {
  GifEncoder encoder(16, 17);
  std::string gif;
  EXPECT_FALSE(encoder.Encode(&gif)) << "no frames";
  EXPECT_TRUE(gif.empty());
  // A GIF colour table has room for 256 entries, and these 16 x 17 pixels all differ.
  std::vector<uint32> many(16 * 17);
  for (size_t i = 0; i < many.size(); i++)
    many[i] = static_cast<uint32>(i);  // 272 colours
  EXPECT_FALSE(encoder.AddFrame(many.data(), 1));
  EXPECT_FALSE(encoder.AddFrame(nullptr, 1));
  EXPECT_EQ(encoder.CountFrames(), 0);
}

TEST(GifEncoder, WriteFileSavesAWholeFile) {
  TempFolder folder;
  GifEncoder encoder(8, 8);
  const std::vector<uint32> pixels = Picture(8, 8, 3, 9);
  ASSERT_TRUE(encoder.AddFrame(pixels.data(), 10));
  const std::string path = folder / "a.gif";
  ASSERT_EQ(encoder.WriteFile(path.c_str()), B_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const gifread::Animation back = gifread::Decode(bytes.str());
  ASSERT_TRUE(back.ok);
  ASSERT_EQ(back.frames.size(), 1u);
  EXPECT_EQ(back.frames[0].pixels, pixels);
  EXPECT_NE(GifEncoder(8, 8).WriteFile(path.c_str()), B_OK) << "nothing to write";
}

// Frames are compressed as they come: a long recording of a quiet picture
// holds what its file will, not a byte for every pixel of every frame.
TEST(GifEncoder, ALongRecordingHoldsOnlyItsFile) {
  const int32 side = 1024;
  std::vector<uint32> pixels(static_cast<size_t>(side) * side, 0xFF000000u);
  // 4099 is 4 x 1024 + 3, so the white dots shift three columns every four rows.
  for (size_t i = 0; i < pixels.size(); i += 4099)
    pixels[i] = 0xFFFFFFFFu;
  // On Linux ru_maxrss is in KiB and is a high-water mark: it never falls, so the difference shows
  // only growth past the earlier peak.
  auto peakKiB = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<int64>(usage.ru_maxrss);
  };
  GifEncoder encoder(side, side);
  // The first frame comes before the baseline, which keeps one-time set-up out of the measured
  // growth.
  ASSERT_TRUE(encoder.AddFrame(pixels.data(), 2));
  const int64 before = peakKiB();
  for (int f = 1; f < 300; f++)
    ASSERT_TRUE(encoder.AddFrame(pixels.data(), 2));
  EXPECT_LT(peakKiB() - before, 64 * 1024) << "KiB more at the peak, for 300 MB of pixels";
  // Encoding waits until the peak has been checked, or the finished string would count too.
  std::string gif;
  ASSERT_TRUE(encoder.Encode(&gif));
  EXPECT_LT(gif.size(), 64u << 20);
  EXPECT_EQ(encoder.CountFrames(), 300);
}

}  // namespace
