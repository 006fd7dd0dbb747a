// Writes the rule diagram's picture sheet:
//   make_rule_sheet <sheet.tga> [<preview.png> [<scale>]]
// The optional PNG is an enlarged copy to look at while reviewing it.
#include "tools/rulesheet/RuleSheet.h"
#include "tools/rulesheet/TgaWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_ASSERT(x) ((void)0)
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: %s <sheet.tga> [<preview.png> [<scale>]]\n", argv[0]);
    return 2;
  }
  std::vector<uint32> sheet = RuleSheet::Draw();
  if (!TgaWriter::Write(argv[1], sheet.data(), RuleSheet::kWidth, RuleSheet::kHeight)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  if (argc >= 3) {
    int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    if (scale < 1 || scale > 16) scale = 1;
    int32 width = RuleSheet::kWidth * scale;
    int32 height = RuleSheet::kHeight * scale;
    // Sheet pixels are 0xAARRGGBB; the preview is plain RGB.
    std::vector<unsigned char> big(static_cast<size_t>(width) * height * 3);
    for (int32 y = 0; y < height; y++) {
      for (int32 x = 0; x < width; x++) {
        const uint32 p = sheet[static_cast<size_t>(y / scale) * RuleSheet::kWidth + x / scale];
        unsigned char* out = &big[(static_cast<size_t>(y) * width + x) * 3];
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
      }
    }
    if (stbi_write_png(argv[2], width, height, 3, big.data(), width * 3) == 0) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
      return 1;
    }
  }
  return 0;
}
