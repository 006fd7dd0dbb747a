// Pictures written by the test and read back through GetBitmapFile: every
// format pixel by pixel, and files that are cut short, damaged, absurdly
// large or missing, which must give null.
#include "interface/Bitmap.h"
#include "translation/BitmapDecoder.h"
#include "translation/PngEncoder.h"
#include "translation/TranslationUtils.h"

#include "TempFolder.h"
#include "platform/translation/TestPictures.h"
#include "platform/translation/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using pictures::Picture;

std::unique_ptr<BBitmap> Load(const std::string& path) {
  return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmapFile(path.c_str()));
}

std::vector<uint8> Png(const Picture& p, PngEncoder::Alpha alpha = PngEncoder::kOpaque) {
  std::string png;
  if (!PngEncoder::Encode(p.pixels.data(), p.width, p.height, &png, alpha)) return {};
  return std::vector<uint8>(png.begin(), png.end());
}

// Whether the bytes, written to a file of that name, load as a bitmap.
bool Loads(const TempFolder& folder, const std::string& name, const std::vector<uint8>& bytes) {
  EXPECT_TRUE(pictures::WriteFile(folder / name, bytes)) << name;
  return Load(folder / name) != nullptr;
}

// The bytes with one of them set to `value`.
std::vector<uint8> Changed(std::vector<uint8> bytes, size_t at, uint8 value) {
  bytes.at(at) = value;
  return bytes;
}

Picture Translucent() {
  Picture p = pictures::Sample();
  p.pixels[1] = 0x8000FF00;
  p.pixels[5] = 0x00123456;
  return p;
}

struct Case {
  const char* name;
  std::vector<uint8> bytes;
  Picture expected;
};

std::vector<Case> ValidFiles() {
  Picture opaque = pictures::Sample();
  return {
      {"tga32_top.tga", pictures::Tga(Translucent(), 32, true, false), Translucent()},
      {"tga32_bottom.tga", pictures::Tga(Translucent(), 32, false, false), Translucent()},
      {"tga24.tga", pictures::Tga(opaque, 24, true, false), opaque},
      {"tga32_rle.tga", pictures::Tga(Translucent(), 32, false, true), Translucent()},
      {"bmp24.bmp", pictures::Bmp(opaque), opaque},
      {"rgb.png", Png(opaque), opaque},
      {"rgba.png", Png(Translucent(), PngEncoder::kKeepAlpha), Translucent()},
  };
}

TEST(BitmapFile, ReadsTgaPngAndBmpPixelByPixelAsRgba32) {
  TempFolder folder;
  for (const Case& c : ValidFiles()) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pictures::WriteFile(folder / c.name, c.bytes));
    std::unique_ptr<BBitmap> bitmap = Load(folder / c.name);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, c.expected.width - 1, c.expected.height - 1));
    EXPECT_EQ(pictures::PixelsOf(*bitmap), c.expected.pixels);
  }
}

TEST(BitmapFile, EveryCutShortFileGivesNull) {
  TempFolder folder;
  for (const Case& c : ValidFiles()) {
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    for (size_t length = 0; length < c.bytes.size(); length++) {
      std::vector<uint8> cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(length));
      EXPECT_FALSE(Loads(folder, c.name, cut)) << c.name << " cut to " << length;
    }
  }
}

TEST(BitmapFile, DamagedFilesGiveNull) {
  TempFolder folder;
  Picture p = pictures::Sample();
  const std::vector<uint8> png = Png(p);
  ASSERT_GT(png.size(), 60u);
  const size_t inPixels = png.size() - 20;  // inside the picture data: its checksum fails
  const std::vector<uint8> tga = pictures::Tga(p, 32, true, false);
  std::string text = "This is a line of text, not a picture of any kind at all.\n";
  struct Damaged {
    const char* what;
    std::vector<uint8> bytes;
  } cases[] = {
      {"png pixel data", Changed(png, inPixels, static_cast<uint8>(png[inPixels] ^ 0x01))},
      {"png signature", Changed(png, 1, 'Q')},
      {"bmp run-length", Changed(pictures::Bmp(p), 30, 1)},
      {"bmp header size", Changed(pictures::Bmp(p), 14, 41)},
      {"tga image type", Changed(tga, 2, 4)},
      {"tga zero depth", Changed(tga, 16, 0)},
      {"text", std::vector<uint8>(text.begin(), text.end())},
      {"zeros", std::vector<uint8>(4096, 0)},
  };
  for (const Damaged& c : cases)
    EXPECT_FALSE(Loads(folder, "damaged", c.bytes)) << c.what;
}

// A run-length TGA of any size in a small file: one repeated pixel per
// packet of 128.
std::vector<uint8> RepeatedTga(uint32 width, uint32 height, bool withPixels = true) {
  std::vector<uint8> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  pictures::Put16(&out, width);
  pictures::Put16(&out, height);
  out.push_back(32);
  out.push_back(0x28);
  uint64 pixels = uint64{width} * height;
  for (uint64 done = 0; withPixels && done < pixels; done += 128) {
    out.push_back(0xFF);
    pictures::PutPixel(&out, 0xFF336699, 4);
  }
  return out;
}

// The checksum of PNG chunks, bit by bit.
uint32 Crc32(const std::vector<uint8>& bytes) {
  uint32 crc = 0xFFFFFFFFu;
  for (uint8 b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; k++)
      crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

TEST(BitmapFile, AbsurdSizesAreRefusedAndTheLargestSaneOnesRead) {
  TempFolder folder;
  // A PNG header claiming 100000 x 100000 pixels, with good checksums.
  std::vector<uint8> hugePng = Png(pictures::Sample());
  ASSERT_GT(hugePng.size(), 33u);
  const uint8 hundredThousand[4] = {0x00, 0x01, 0x86, 0xA0};
  for (int i = 0; i < 4; i++)
    hugePng[16 + i] = hugePng[20 + i] = hundredThousand[i];
  uint32 crc = Crc32({hugePng.begin() + 12, hugePng.begin() + 29});
  for (int i = 0; i < 4; i++)
    hugePng[29 + i] = static_cast<uint8>(crc >> (24 - 8 * i));

  const int32 side = BitmapDecoder::kMaxSide;
  struct Size {
    const char* what;
    std::vector<uint8> bytes;
    bool loads;
  } cases[] = {
      {"png 100000 x 100000", hugePng, false},
      {"tga one row too wide", RepeatedTga(side + 1, 1), false},
      {"tga one column too tall", RepeatedTga(1, side + 1), false},
      {"tga too many pixels", RepeatedTga(4097, 4097), false},
      {"tga 65535 x 65535 header", RepeatedTga(65535, 65535, false), false},
      {"tga widest", RepeatedTga(side, 1), true},
      {"tga most pixels", RepeatedTga(4096, 4096), true},
  };
  for (const Size& c : cases)
    EXPECT_EQ(Loads(folder, "big.tga", c.bytes), c.loads) << c.what;
}

TEST(BitmapFile, MissingFilesGiveNull) {
  TempFolder folder;
  ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.tga"));
  EXPECT_EQ(BTranslationUtils::GetBitmapFile(nullptr), nullptr);
  EXPECT_EQ(BTranslationUtils::GetBitmapFile(""), nullptr);
  EXPECT_EQ(Load(folder / "absent.tga"), nullptr);
  EXPECT_EQ(Load(folder / "folder.tga"), nullptr);
  pictures::WorkingDirectory here(folder.Path());
  EXPECT_EQ(Load("absent.tga"), nullptr);
  EXPECT_EQ(Load("folder.tga"), nullptr);
}

}  // namespace
