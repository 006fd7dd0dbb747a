/*
 * Picks a reader by a file's content and takes over that reader's result as its own. Read unpacks
 * a gzip layer if there is one and passes the text to ReadText, which tries the recognizers in a
 * fixed order. RLE comes last because its test looks at a single character and would claim files
 * of other formats.
 */
#include "core/PatternReader.h"

#include "core/GzipData.h"
#include "core/Life106Pattern.h"
#include "core/MacrocellPattern.h"
#include "core/PlaintextPattern.h"
#include "core/RlePattern.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// What an RLE file may begin with: a comment, its header, or its cells.
bool MayBeRle(const char* text, int64 length) {
  for (int64 p = 0; p < length; p++) {
    const char c = text[p];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // strchr also finds the terminator of its list, so a NUL byte has to be ruled out separately.
    return strchr("#xX0123456789bo.A$!", c) != nullptr && c != '\0';
  }
  return true;  // empty: the RLE reader says there is no pattern
}

}  // namespace

PatternReader::PatternReader() : fFormat(kUnknown), fCompressed(false) {}

bool PatternReader::Read(const char* bytes, int64 length) {
  Clear();
  fFormat = kUnknown;
  fCompressed = false;
  if (bytes == nullptr || length < 0) length = 0;
  if (!GzipData::IsGzip(bytes, length)) return ReadText(bytes, length);

  fCompressed = true;
  std::string text;
  BString error;
  if (!GzipData::Unpack(bytes, length, kMaxUnpackedSize, &text, &error))
    return Fail(bytes, 0, error);
  if (GzipData::IsGzip(text.data(), static_cast<int64>(text.size())))
    return Fail(text.data(), 0, "the unpacked file is compressed once more");
  return ReadText(text.data(), static_cast<int64>(text.size()));
}

bool PatternReader::ReadText(const char* text, int64 length) {
  const auto take = [this](auto&& reader, Format format, const char* from, int64 size) {
    fFormat = format;
    const bool read = reader.Read(from, size);
    // Moves just the CellPattern part, so a failed read brings its error along while fFormat, set
    // above, still names the format tried.
    static_cast<CellPattern&>(*this) = std::move(reader);
    return read;
  };
  // A byte order mark is no part of any of the formats' first lines.
  if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    length -= 3;
  }
  if (MacrocellPattern::Recognizes(text, length))
    return take(MacrocellPattern(), kMacrocell, text, length);
  if (Life106Pattern::Recognizes(text, length))
    return take(Life106Pattern(), kLife106, text, length);
  if (PlaintextPattern::Recognizes(text, length))
    return take(PlaintextPattern(), kPlaintext, text, length);
  // Has to precede the RLE test, which accepts whatever begins with '#'.
  if (length >= 6 && memcmp(text, "#Life ", 6) == 0)
    return Fail(text, 6, "of the Life formats only 1.06 is read");
  if (MayBeRle(text, length)) return take(RlePattern(), kRle, text, length);
  return Fail(text, 0, "this is no pattern file: neither RLE, macrocell, Life 1.06 nor plaintext");
}
