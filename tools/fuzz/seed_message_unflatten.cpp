// Writes flattened messages of every field type, one file each, into the
// directory named on the command line: the seed corpus of
// fuzz_message_unflatten, so that the fuzzer starts from the real byte form.
#include "app/AppDefs.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/GraphicsDefs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Flattens the message into a buffer of exactly FlattenedSize() bytes and writes that to
// seed-<number>, replacing a file of that name. The directory must already exist, since fopen
// creates only the file.
bool Write(const std::string& directory, int number, const BMessage& message) {
  std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
  if (message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())) != B_OK) return false;
  const std::string path = directory + "/seed-" + std::to_string(number);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes, so a
  // full disk may show only here.
  return std::fclose(file) == 0 && written;
}

// The position in this list becomes the file number, so a message inserted in the middle renumbers
// those after it.
std::vector<BMessage> Seeds() {
  namespace ep = engine_protocol;
  std::vector<BMessage> seeds;
  seeds.emplace_back();
  seeds.emplace_back(B_QUIT_REQUESTED);

  BMessage argv(B_ARGV_RECEIVED);
  argv.AddInt32("argc", 3);
  for (const char* arg : {"Combrix", "--rules", "a file name with spaces"})
    argv.AddString("argv", arg);
  seeds.push_back(argv);

  BMessage scalars('SCAL');
  scalars.AddBool("bool", true);
  scalars.AddInt8("int8", -8);
  scalars.AddInt16("int16", -1600);
  scalars.AddInt32("int32", 320000);
  scalars.AddInt64("int64", -6400000000);
  scalars.AddFloat("float", 1.5F);
  scalars.AddDouble("double", -2.25);
  scalars.AddPoint("point", BPoint(3, 4));
  scalars.AddRect("rect", BRect(1, 2, 30, 40));
  // Only the address is stored, so the bytes of this seed can differ from run to run.
  scalars.AddPointer("pointer", &scalars);
  seeds.push_back(scalars);

  BMessage strings('STRS');
  strings.AddString("empty", "");
  strings.AddString("names", "one");
  strings.AddString("names", "two, a little longer");
  const char raw[] = {0, 1, 2, 3, 4, 5};
  // Both items have the same 6 bytes, as a fixed-size field needs; "variable" below holds items of
  // 2 and 5 bytes.
  strings.AddData("fixed", B_RAW_TYPE, raw, sizeof raw, true);
  strings.AddData("fixed", B_RAW_TYPE, raw, sizeof raw, true);
  strings.AddData("variable", B_RAW_TYPE, raw, 2, false);
  strings.AddData("variable", B_RAW_TYPE, raw, 5, false);
  seeds.push_back(strings);

  BMessage colors(ep::kSetColors);
  for (uint8 i = 0; i < 4; i++) {
    const rgb_color color = {static_cast<uint8>(64 * i), 128, static_cast<uint8>(255 - i), 255};
    colors.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, &color, sizeof color, true);
  }
  seeds.push_back(colors);

  BMessage period(ep::kSetPeriod);
  period.AddInt32(ep::kPeriodField, 40000);
  seeds.push_back(period);
  BMessage resize(ep::kResizeField);
  resize.AddInt16(ep::kWidthField, 320);
  resize.AddInt16(ep::kHeightField, 200);
  seeds.push_back(resize);

  // Two items of unequal size under one name, then a further level around them: from "deeper" at
  // depth 0, the fuzz target reaches "nested" at 1 and the inner messages at 2, within its limit
  // of 4.
  BMessage nested('NEST');
  nested.AddMessage("inner", &period);
  nested.AddMessage("inner", &scalars);
  BMessage deeper('DEEP');
  deeper.AddMessage("nested", &nested);
  deeper.AddInt32("depth", 2);
  seeds.push_back(nested);
  seeds.push_back(deeper);
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  int number = 0;
  for (const BMessage& seed : Seeds()) {
    if (!Write(argv[1], number++, seed)) {
      // number has already moved on: when seed 3 fails it is 4, hence the - 1. Files written
      // before the failure stay.
      std::fprintf(stderr, "%s: cannot write seed %d into %s\n", argv[0], number - 1, argv[1]);
      return 1;
    }
  }
  return 0;
}
