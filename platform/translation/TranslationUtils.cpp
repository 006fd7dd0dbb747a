/*
 * Joins the steps from a name to a bitmap: FileLocator finds the path, ReadWholeFile brings the
 * file into memory, and BitmapDecoder checks and decodes it. A failure at any step ends in null,
 * without telling which one it was.
 */
#include "translation/TranslationUtils.h"

#include "translation/BitmapDecoder.h"
#include "translation/FileLocator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A file larger than any picture the decoders accept is not read at all.
constexpr long kMaxFileBytes = 96L << 20;

// Measures the file by seeking to its end, so it must be seekable. Empty files fail, and so does a
// read that comes up short; `data` may then already be resized.
bool ReadWholeFile(const std::string& path, std::vector<uint8>* data) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  ok = ok && size > 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    data->resize(static_cast<size_t>(size));
    ok = std::fread(data->data(), 1, data->size(), file) == data->size();
  }
  std::fclose(file);
  return ok;
}

}  // namespace

BBitmap* BTranslationUtils::GetBitmapFile(const char* name, BTranslatorRoster* /*roster*/) {
  std::string path = FileLocator::Locate(name, FileLocator::SearchFolders());
  std::vector<uint8> data;
  // Locate gives an empty path for a null or empty name, so those end here too.
  if (path.empty() || !ReadWholeFile(path, &data)) return nullptr;
  return BitmapDecoder::Decode(data.data(), data.size());
}
