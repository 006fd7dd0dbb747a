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

// Takes ownership of the bitmap the caller must otherwise delete; a null result becomes an empty
// pointer that still compares equal to nullptr.
std::unique_ptr<BBitmap> Load(const std::string& path) {
  return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmapFile(path.c_str()));
}

std::vector<uint8> Png(const Picture& p, PngEncoder::Alpha alpha = PngEncoder::kOpaque) {
  std::string png;
  // A failed encoding gives an empty vector, which the tests reject by checking its size before
  // they use it.
  if (!PngEncoder::Encode(p.pixels.data(), p.width, p.height, &png, alpha)) return {};
  return std::vector<uint8>(png.begin(), png.end());
}

Picture Translucent() {
  Picture p = pictures::Sample();
  // One pixel is half transparent and one has zero alpha over a non-zero colour. A reader that
  // premultiplies or clears hidden colours would change them. The sample must have at least six
  // pixels.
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
  // Formats that store alpha get the translucent picture, the 24-bit ones the opaque picture.
  // Top-down and bottom-up TGA files expect the same pixels, so the row order has to be undone on
  // reading.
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
    // BRect edges are inclusive, so a picture of width 4 ends at 3.
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, c.expected.width - 1, c.expected.height - 1));
    EXPECT_EQ(pictures::PixelsOf(*bitmap), c.expected.pixels);
  }
}

TEST(BitmapFile, EveryCutShortFileGivesNull) {
  TempFolder folder;
  for (const Case& c : ValidFiles()) {
    // An empty file would run the loop below zero times and pass without testing anything.
    ASSERT_FALSE(c.bytes.empty()) << c.name;
    // Tries each length from 0 to one byte short, so even a missing final byte must be noticed.
    for (size_t length = 0; length < c.bytes.size(); length++) {
      std::vector<uint8> cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(length));
      ASSERT_TRUE(pictures::WriteFile(folder / c.name, cut));
      EXPECT_EQ(Load(folder / c.name), nullptr) << c.name << " cut to " << length;
    }
  }
}

TEST(BitmapFile, DamagedFilesGiveNull) {
  TempFolder folder;
  Picture p = pictures::Sample();
  std::vector<uint8> png = Png(p);
  ASSERT_GT(png.size(), 60u);
  std::vector<uint8> pngPixel = png;
  // A PNG ends with a 12-byte IEND chunk, preceded by the 4-byte checksum of the chunk before it,
  // so size - 20 falls in that chunk's data.
  pngPixel[png.size() - 20] ^= 0x01;  // inside the picture data: its checksum fails
  std::vector<uint8> pngMagic = png;
  pngMagic[1] = 'Q';
  std::vector<uint8> bmpRunLength = pictures::Bmp(p);
  bmpRunLength[30] = 1;
  std::vector<uint8> bmpHeader = pictures::Bmp(p);
  bmpHeader[14] = 41;
  std::vector<uint8> tgaType = pictures::Tga(p, 32, true, false);
  tgaType[2] = 4;
  std::vector<uint8> tgaDepth = pictures::Tga(p, 32, true, false);
  tgaDepth[16] = 0;
  std::string text = "This is a line of text, not a picture of any kind at all.\n";
  struct Damaged {
    const char* what;
    std::vector<uint8> bytes;
  } cases[] = {
      {"png pixel data", pngPixel},
      {"png signature", pngMagic},
      {"bmp run-length", bmpRunLength},
      {"bmp header size", bmpHeader},
      {"tga image type", tgaType},
      {"tga zero depth", tgaDepth},
      {"text", std::vector<uint8>(text.begin(), text.end())},
      {"zeros", std::vector<uint8>(4096, 0)},
  };
  for (const Damaged& c : cases) {
    ASSERT_TRUE(pictures::WriteFile(folder / "damaged", c.bytes));
    EXPECT_EQ(Load(folder / "damaged"), nullptr) << c.what;
  }
}

// A run-length TGA of any size in a small file: one repeated pixel per
// packet of 128.
std::vector<uint8> RepeatedTga(uint32 width, uint32 height, bool withPixels = true) {
  // These 12 bytes, two 16-bit sizes, the depth and the descriptor make the 18-byte TGA header;
  // type 10 is run-length true colour.
  std::vector<uint8> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  pictures::Put16(&out, width);
  pictures::Put16(&out, height);
  out.push_back(32);
  out.push_back(0x28);
  uint64 pixels = uint64{width} * height;
  // Each packet takes 5 bytes for 128 pixels, so 4096 x 4096 needs 131072 packets, about 640 KiB.
  // If the pixel count is no multiple of 128, the last packet runs past the picture. Without
  // pixels only the header is written.
  for (uint64 done = 0; withPixels && done < pixels; done += 128) {
    // The top bit marks a run and the low seven bits hold its length less one: 127 + 1 = 128.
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
  Picture p = pictures::Sample();
  std::vector<uint8> png = Png(p);
  // The signature takes 8 bytes and the whole IHDR chunk 25, so the edits below stay within the
  // first 33.
  ASSERT_GT(png.size(), 33u);
  std::vector<uint8> hugePng = png;
  // 100000 as a big-endian number: 65536 + 0x86 * 256 + 0xA0.
  const uint8 hundredThousand[4] = {0x00, 0x01, 0x86, 0xA0};
  // Width starts at 16 and height at 20, right after the chunk's type.
  for (int i = 0; i < 4; i++)
    hugePng[16 + i] = hugePng[20 + i] = hundredThousand[i];
  // A chunk's checksum covers its type and data, here bytes 12 to 28. It is recomputed so that the
  // size, not a bad checksum, is the reason for refusal.
  uint32 crc = Crc32({hugePng.begin() + 12, hugePng.begin() + 29});
  for (int i = 0; i < 4; i++)
    hugePng[29 + i] = static_cast<uint8>(crc >> (24 - 8 * i));

  // The largest side loads and one more fails. The area has a limit too: 4096 x 4096 (16777216
  // pixels) must load, 4097 x 4097 (16785409) must not.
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
  for (const Size& c : cases) {
    ASSERT_TRUE(pictures::WriteFile(folder / "big.tga", c.bytes));
    std::unique_ptr<BBitmap> bitmap = Load(folder / "big.tga");
    EXPECT_EQ(bitmap != nullptr, c.loads) << c.what;
  }
}

TEST(BitmapFile, MissingFilesGiveNull) {
  TempFolder folder;
  // On POSIX systems a directory can be opened for reading, so a successful open alone does not
  // prove there is a file.
  ASSERT_TRUE(std::filesystem::create_directory(folder / "folder.tga"));
  EXPECT_EQ(BTranslationUtils::GetBitmapFile(nullptr), nullptr);
  EXPECT_EQ(BTranslationUtils::GetBitmapFile(""), nullptr);
  EXPECT_EQ(Load(folder / "absent.tga"), nullptr);
  EXPECT_EQ(Load(folder / "folder.tga"), nullptr);
  // Repeats both cases with relative names. Declared after `folder`, so it is destroyed before it.
  pictures::WorkingDirectory here(folder.Path());
  EXPECT_EQ(Load("absent.tga"), nullptr);
  EXPECT_EQ(Load("folder.tga"), nullptr);
}

}  // namespace
