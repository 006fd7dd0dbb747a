/*
 * Describes a font by family, style, size and a few drawing settings, and measures text with it.
 * The face itself belongs to FontEngine; a BFont holds names and a face ID, looked up on first
 * need and then kept. Measuring is done in device pixels at the display's scale and divided back
 * into view units. The three system fonts are built during static initialisation, and a default
 * BFont copies the plain one once it exists.
 */
#include "interface/Font.h"

#include "interface/private/DisplayServer.h"
#include "interface/private/FontEngine.h"
#include "support/String.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The desktop's text: DejaVu Sans at a size that fits the platform's
// classic 20-pixel control rows.
constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";
constexpr float kPlainSize = 11.0F;
constexpr const char* kEllipsis = "\xe2\x80\xa6";

int32 CurrentScale() {
  DisplayServer* server = DisplayServer::Running();
  // Without a running server the scale is 1, so text can be measured before a display is open.
  return server != nullptr ? server->Scale() : 1;
}

// Searches for words inside the name, ignoring case: "Bold Oblique" gives both bits, while "Book"
// matches none and becomes regular.
uint16 FaceForStyle(const char* style) {
  uint16 face = 0;
  if (strcasestr(style, "bold") != nullptr) face |= B_BOLD_FACE;
  if (strcasestr(style, "italic") != nullptr || strcasestr(style, "oblique") != nullptr) {
    face |= B_ITALIC_FACE;
  }
  return face != 0 ? face : static_cast<uint16>(B_REGULAR_FACE);
}

// The way back from bits to a name. Italic becomes "Oblique", and bits other than bold and italic
// have no effect.
std::string StyleForFace(uint16 face) {
  bool bold = (face & B_BOLD_FACE) != 0;
  bool italic = (face & B_ITALIC_FACE) != 0;
  if (bold && italic) return "Bold Oblique";
  if (bold) return "Bold";
  if (italic) return "Oblique";
  return "Book";
}

}  // namespace

const BFont* BFont::_MakeSystemFont(const char* family, const char* style, float size) {
  auto* font = new BFont();
  font->Adopt(family, style);
  font->SetSize(size);
  return font;
}

// The order matters: while this first font is made the pointer is still null, so the constructor
// takes its fallback path. The two below start as copies of it and then adopt their own names.
const BFont* be_plain_font = BFont::_MakeSystemFont(kSansFamily, "Book", kPlainSize);
const BFont* be_bold_font = BFont::_MakeSystemFont(kSansFamily, "Bold", kPlainSize);
const BFont* be_fixed_font = BFont::_MakeSystemFont(kMonoFamily, "Book", kPlainSize);

BFont::BFont()
    : fSize(kPlainSize),
      fShear(90.0F),
      fRotation(0),
      fFalseBold(0),
      fSpacing(B_BITMAP_SPACING),
      fEncoding(0),
      fFace(B_REGULAR_FACE),
      fFlags(0),
      fFaceID(-2) {
  // True once the plain font exists. The initialisers above serve only the font made before that.
  if (be_plain_font != nullptr) {
    *this = *be_plain_font;
    return;
  }
  Adopt(kSansFamily, "Book");
}

BFont::BFont(const BFont& font) { *this = font; }

// A null pointer gives the plain font, through the default constructor.
BFont::BFont(const BFont* font) : BFont() {
  if (font != nullptr) *this = *font;
}

BFont& BFont::operator=(const BFont& font) {
  if (this == &font) return *this;
  std::memcpy(fFamily, font.fFamily, sizeof(fFamily));
  std::memcpy(fStyle, font.fStyle, sizeof(fStyle));
  fSize = font.fSize;
  fShear = font.fShear;
  fRotation = font.fRotation;
  fFalseBold = font.fFalseBold;
  fSpacing = font.fSpacing;
  fEncoding = font.fEncoding;
  fFace = font.fFace;
  fFlags = font.fFlags;
  // The looked-up ID goes along with the names, which saves the copy a search of its own.
  fFaceID = font.fFaceID;
  return *this;
}

// fFaceID takes no part, as it only caches a lookup: a font that has been measured still equals
// one that has not.
bool BFont::operator==(const BFont& font) const {
  return std::strcmp(fFamily, font.fFamily) == 0 && std::strcmp(fStyle, font.fStyle) == 0 &&
         fSize == font.fSize && fShear == font.fShear && fRotation == font.fRotation &&
         fFalseBold == font.fFalseBold && fSpacing == font.fSpacing && fFace == font.fFace &&
         fFlags == font.fFlags;
}

// Takes the names without checking that such a face exists, cutting them to the size of the
// arrays. The ID has to be reset here, or FaceID() would go on returning the previous face.
void BFont::Adopt(const char* family, const char* style) {
  std::snprintf(fFamily, sizeof(fFamily), "%s", family);
  std::snprintf(fStyle, sizeof(fStyle), "%s", style);
  fFace = FaceForStyle(style);
  fFaceID = -2;
}

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style) {
  const char* fam = family != nullptr ? family : fFamily;
  std::string st = style != nullptr ? style : "";
  FontEngine& engine = FontEngine::Get();
  int32 id = engine.FindFace(fam, st);
  std::string realFamily;
  std::string realStyle;
  // The family found is compared with the one asked for, so a face from another family is refused.
  // The style is not compared; the font takes on the name of the style found. On failure nothing
  // in the font has changed.
  if (id < 0 || !engine.FaceNames(id, &realFamily, &realStyle) ||
      strcasecmp(realFamily.c_str(), fam) != 0) {
    return B_NAME_NOT_FOUND;
  }
  Adopt(realFamily.c_str(), realStyle.c_str());
  // Has to follow Adopt, which resets the ID.
  fFaceID = id;
  return B_OK;
}

status_t BFont::SetFamilyAndFace(const font_family family, uint16 face) {
  font_style style;
  std::snprintf(style, sizeof(style), "%s", StyleForFace(face).c_str());
  return SetFamilyAndStyle(family, style);
}

// Copies the whole arrays, so the caller's buffers must have the full size of the two types.
void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const {
  if (family != nullptr) std::memcpy(*family, fFamily, sizeof(fFamily));
  if (style != nullptr) std::memcpy(*style, fStyle, sizeof(fStyle));
}

void BFont::SetSize(float size) {
  // A size of 0 becomes 1 and 5000 becomes 1000; infinities and NaN fall back to the plain size.
  fSize = std::isfinite(size) ? std::clamp(size, 1.0F, 1000.0F) : kPlainSize;
}

void BFont::SetShear(float shear) { fShear = std::clamp(shear, 45.0F, 135.0F); }

void BFont::SetRotation(float rotation) { fRotation = rotation; }

void BFont::SetFalseBoldWidth(float width) { fFalseBold = std::max(0.0F, width); }

void BFont::SetSpacing(uint8 spacing) { fSpacing = spacing; }

void BFont::SetEncoding(uint8 encoding) { fEncoding = encoding; }

void BFont::SetFace(uint16 face) {
  if (face == fFace) return;
  font_family family;
  std::memcpy(family, fFamily, sizeof(family));
  // If the family has no such face, only the bits are recorded, and the names and face ID stay. On
  // success Adopt derives fFace from the style found.
  if (SetFamilyAndFace(family, face) != B_OK) fFace = face;
}

void BFont::SetFlags(uint32 flags) { fFlags = flags; }

int32 BFont::FaceID() const {
  // -2 means not looked up yet. Other results are kept, so the engine is asked again only after
  // the names change.
  if (fFaceID == -2) fFaceID = FontEngine::Get().FindFace(fFamily, fStyle);
  return fFaceID;
}

int32 BFont::PixelSize(int32 scale) const {
  // Size 11 at scale 2 is 22 device pixels. The result is at least 1.
  return std::max<int32>(1, static_cast<int32>(std::lround(fSize * static_cast<float>(scale))));
}

float BFont::StringWidth(const char* string) const {
  return string != nullptr ? StringWidth(string, static_cast<int32>(std::strlen(string))) : 0;
}

float BFont::StringWidth(const char* string, int32 length) const {
  if (string == nullptr || length <= 0) return 0;
  // The length is an upper limit; a terminator before it ends the text.
  length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
  int32 scale = CurrentScale();
  int32 width = FontEngine::Get().TextWidth(FaceID(), PixelSize(scale), string, length);
  // 45 device pixels at scale 2 come back as 22.5.
  return static_cast<float>(width) / static_cast<float>(scale);
}

void BFont::GetStringWidths(const char* strings[], const int32 lengths[], int32 count,
                            float widths[]) const {
  for (int32 i = 0; i < count; i++)
    widths[i] = StringWidth(strings[i], lengths[i]);
}

void BFont::GetHeight(font_height* height) const {
  if (height == nullptr) return;
  int32 scale = CurrentScale();
  FontEngine::Metrics m = FontEngine::Get().GetMetrics(FaceID(), PixelSize(scale));
  float s = static_cast<float>(scale);
  height->ascent = m.ascent / s;
  height->descent = m.descent / s;
  height->leading = m.leading / s;
}

void BFont::TruncateString(BString* inOut, uint32 mode, float width) const {
  if (inOut == nullptr || StringWidth(inOut->String()) <= width) return;
  std::string text = inOut->String();
  // Character boundaries, so that no UTF-8 sequence is cut.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); i++) {
    // UTF-8 continuation bytes have 10 as their top bits; any other byte starts a character. A
    // three-byte character thus adds one entry.
    if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) starts.push_back(i);
  }
  size_t n = starts.size();
  auto piece = [&](size_t from, size_t to) {  // characters [from, to)
    size_t a = from < n ? starts[from] : text.size();
    size_t b = to < n ? starts[to] : text.size();
    return text.substr(a, b - a);
  };
  std::string best = kEllipsis;
  // Tries n - 1 characters first and one fewer each time, so the first candidate that fits is the
  // one keeping the most. The last try keeps none.
  for (size_t keep = n; keep-- > 0;) {
    std::string candidate;
    if (mode == B_TRUNCATE_BEGINNING) {
      candidate = kEllipsis + piece(n - keep, n);
    } else if (mode == B_TRUNCATE_MIDDLE || mode == B_TRUNCATE_SMART) {
      // The front gets the odd character: keeping 5 of 10 takes the first 3 and the last 2.
      size_t head = (keep + 1) / 2;
      candidate = piece(0, head) + kEllipsis + piece(n - (keep - head), n);
    } else {
      candidate = piece(0, keep) + kEllipsis;
    }
    if (StringWidth(candidate.c_str()) <= width) {
      best = candidate;
      break;
    }
  }
  // If even the ellipsis alone is too wide, the string ends up empty.
  if (StringWidth(best.c_str()) > width) best.clear();
  inOut->SetTo(best.c_str());
}

void BFont::PrintToStream() const {
  std::printf("BFont { %s, %s, %.1f }\n", fFamily, fStyle, static_cast<double>(fSize));
}

// get_font_family has the same 2 as its bound, so a new family has to change both.
int32 count_font_families() { return 2; }

status_t get_font_family(int32 index, font_family* name, uint32* flags) {
  if (name == nullptr || index < 0 || index >= 2) return B_BAD_VALUE;
  std::snprintf(*name, sizeof(*name), "%s", index == 0 ? kSansFamily : kMonoFamily);
  if (flags != nullptr) *flags = index == 1 ? 1 : 0;
  return B_OK;
}
