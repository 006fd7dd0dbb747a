// Pictures encoded as PNG and read back by libpng's own reader: every
// pixel, with and without alpha, at odd widths, in memory and in a file.
#include "translation/PngEncoder.h"

#include "TempFolder.h"
#include "platform/translation/TestPictures.h"

#include <png.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The pixels libpng reads from `png` as 0xAARRGGBB, and whether the file
// holds an alpha channel at all.
bool Decode(const std::string& png, int32 width, int32 height, std::vector<uint32>* pixels,
            bool* hasAlpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return false;
  *hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  if (!read || image.width != static_cast<png_uint_32>(width) ||
      image.height != static_cast<png_uint_32>(height))
    return false;
  pixels->clear();
  for (size_t i = 0; i < rgba.size(); i += 4)
    pixels->push_back((uint32{rgba[i + 3]} << 24) | (uint32{rgba[i]} << 16) |
                      (uint32{rgba[i + 1]} << 8) | rgba[i + 2]);
  return true;
}

// Noise, so that swapped bytes, rows or a lost alpha show, and that the
// file does not shrink below the pixels' size.
std::vector<uint32> Pattern(int32 width, int32 height, bool opaque) {
  std::mt19937 random(7);
  std::vector<uint32> pixels;
  for (int32 i = 0; i < width * height; i++) {
    const uint32 p = static_cast<uint32>(random());
    pixels.push_back(opaque ? (p | 0xFF000000u) : p);
  }
  return pixels;
}

TEST(PngEncoder, GivesBackEveryPixel) {
  const struct {
    int32 width;
    int32 height;
    PngEncoder::Alpha alpha;
  } cases[] = {
      {1, 1, PngEncoder::kOpaque},    {5, 3, PngEncoder::kOpaque},
      {7, 4, PngEncoder::kKeepAlpha}, {1, 9, PngEncoder::kKeepAlpha},
      {301, 40, PngEncoder::kOpaque},  // larger than the first guess at the file's size
  };
  for (const auto& c : cases) {
    const bool keepsAlpha = c.alpha == PngEncoder::kKeepAlpha;
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (keepsAlpha ? " with alpha" : ""));
    // An opaque picture drops whatever alpha its words held.
    const std::vector<uint32> pixels = Pattern(c.width, c.height, false);
    std::vector<uint32> expected = Pattern(c.width, c.height, !keepsAlpha);
    std::string png;
    ASSERT_TRUE(PngEncoder::Encode(pixels.data(), c.width, c.height, &png, c.alpha));
    std::vector<uint32> decoded;
    bool hasAlpha = false;
    ASSERT_TRUE(Decode(png, c.width, c.height, &decoded, &hasAlpha));
    EXPECT_EQ(hasAlpha, keepsAlpha);
    EXPECT_EQ(decoded, expected);
  }
}

TEST(PngEncoder, WritesTheFile) {
  TempFolder folder;
  const std::string path = folder / "picture.png";
  const std::vector<uint32> pixels = Pattern(5, 3, true);
  ASSERT_EQ(PngEncoder::WriteFile(path.c_str(), pixels.data(), 5, 3), B_OK);
  const std::vector<uint8> bytes = pictures::ReadFile(path);
  std::vector<uint32> decoded;
  bool hasAlpha = true;
  ASSERT_TRUE(Decode(std::string(bytes.begin(), bytes.end()), 5, 3, &decoded, &hasAlpha));
  EXPECT_FALSE(hasAlpha);
  EXPECT_EQ(decoded, pixels);
}

TEST(PngEncoder, RefusesWhatIsNoPicture) {
  TempFolder folder;
  const std::string path = folder / "picture.png";
  const std::vector<uint32> pixels = Pattern(2, 2, true);
  std::string png = "left over";
  EXPECT_FALSE(PngEncoder::Encode(nullptr, 2, 2, &png));
  EXPECT_TRUE(png.empty());
  EXPECT_FALSE(PngEncoder::Encode(pixels.data(), 0, 2, &png));
  EXPECT_FALSE(PngEncoder::Encode(pixels.data(), 2, -1, &png));
  EXPECT_FALSE(PngEncoder::Encode(pixels.data(), 2, 2, nullptr));
  // A row longer than libpng can be told of.
  EXPECT_FALSE(PngEncoder::Encode(pixels.data(), int32{1} << 30, 1, &png));
  EXPECT_EQ(PngEncoder::WriteFile(path.c_str(), pixels.data(), 0, 2), B_BAD_VALUE);
  EXPECT_EQ(PngEncoder::WriteFile(nullptr, pixels.data(), 2, 2), B_BAD_VALUE);
  EXPECT_NE(PngEncoder::WriteFile("/nonexistent-folder/picture.png", pixels.data(), 2, 2), B_OK);
  EXPECT_TRUE(pictures::ReadFile(path).empty());
}

}  // namespace
