/*
 * Resolves font requests to FreeType faces and turns characters into cached coverage bitmaps.
 * FindFace gives a face index for a family and style, and that index with a pixel size is what
 * metrics, widths and layout take. Fontconfig is searched on the first request for a pair; later
 * ones are answered from a map. A face holds one size at a time, so SetSize has to succeed before
 * metrics are read or a glyph is loaded, all under fMutex.
 */
#include "interface/private/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The engine is never deleted, so the exit handler can still lock its mutex.
FontEngine& FontEngine::Get() {
  static FontEngine* engine = new FontEngine();
  return *engine;
}

FontEngine::FontEngine() {
  // A slight gamma makes dark text on light panels as firm as it should be.
  for (int32 i = 0; i < 256; i++) {
    // Lifts the middle of the coverage range and keeps its ends: 0 stays 0, 128 becomes 142, 255
    // stays 255.
    fGamma[i] = static_cast<uint8>(std::lround(255.0 * std::pow(i / 255.0, 0.85)));
  }
}

bool FontEngine::Init() {
  // Runs with fMutex held and tries only once. After ReleaseFontconfig it answers false, which
  // keeps FindFace from calling fontconfig again.
  if (fInitTried) return fLibrary != nullptr && !fFontconfigReleased;
  fInitTried = true;
  if (FT_Init_FreeType(&fLibrary) != 0) fLibrary = nullptr;
  // Fontconfig keeps caches that only FcFini gives back; the faces found
  // stay loaded through FreeType.
  std::atexit(ReleaseFontconfig);
  return fLibrary != nullptr;
}

void FontEngine::ReleaseFontconfig() {
  FontEngine& engine = Get();
  std::lock_guard<std::mutex> lock(engine.fMutex);
  if (engine.fFontconfigReleased) return;
  engine.fFontconfigReleased = true;
  FcFini();
}

int32 FontEngine::FindFace(const std::string& family, const std::string& style) {
  std::lock_guard<std::mutex> lock(fMutex);
  // The newline keeps apart pairs that would otherwise join alike, such as "ab" with "c" and "a"
  // with "bc".
  std::string key = family + '\n' + style;
  auto known = fByRequest.find(key);
  if (known != fByRequest.end()) return known->second;
  int32 result = -1;
  if (Init()) {
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr) config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!style.empty())
      FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &res);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // Copied, because the string belongs to the pattern destroyed below.
      std::string path(reinterpret_cast<const char*>(file));
      int faceIndex = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
      for (size_t i = 0; i < fFaces.size(); i++) {
        if (fFaces[i].file == path) result = static_cast<int32>(i);
      }
      if (result < 0) {
        FT_Face ft = nullptr;
        if (FT_New_Face(fLibrary, path.c_str(), faceIndex, &ft) == 0) {
          Face face;
          face.file = path;
          face.family = ft->family_name != nullptr ? ft->family_name : family;
          face.style = ft->style_name != nullptr ? ft->style_name : style;
          face.ft = ft;
          // Faces are only ever appended, so an index handed out stays valid.
          fFaces.push_back(face);
          result = static_cast<int32>(fFaces.size() - 1);
        }
      }
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pat);
  }
  // A failure is stored as -1 too, so the same request is not searched again.
  fByRequest[key] = result;
  return result;
}

bool FontEngine::FaceNames(int32 face, std::string* family, std::string* style) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (face < 0 || face >= static_cast<int32>(fFaces.size())) return false;
  *family = fFaces[static_cast<size_t>(face)].family;
  *style = fFaces[static_cast<size_t>(face)].style;
  return true;
}

bool FontEngine::SetSize(Face& face, int32 pixelSize) {
  if (face.currentSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face.currentSize = pixelSize;
  return true;
}

FontEngine::Metrics FontEngine::GetMetrics(int32 face, int32 pixelSize) {
  std::lock_guard<std::mutex> lock(fMutex);
  Metrics m;
  if (face < 0 || face >= static_cast<int32>(fFaces.size()) || pixelSize <= 0) return m;
  Face& f = fFaces[static_cast<size_t>(face)];
  if (!SetSize(f, pixelSize)) return m;
  const FT_Size_Metrics& sm = f.ft->size->metrics;
  // FreeType counts in 1/64 pixel, with the descender negative below the baseline: 832, -192 and a
  // height of 1088 give ascent 13, descent 3 and leading 1.
  m.ascent = static_cast<float>(sm.ascender) / 64.0F;
  m.descent = static_cast<float>(-sm.descender) / 64.0F;
  m.leading = std::max(0.0F, static_cast<float>(sm.height) / 64.0F - m.ascent - m.descent);
  return m;
}

// Measures by a layout that draws nothing, so the width matches what drawing advances, and the
// glyphs are cached on the way.
int32 FontEngine::TextWidth(int32 face, int32 pixelSize, const char* text, int32 length) {
  return Layout(face, pixelSize, text, length, [](const GlyphBitmap&, int32) {});
}

const GlyphBitmap* FontEngine::GlyphLocked(int32 face, int32 pixelSize, uint32 code) {
  if (face < 0 || face >= static_cast<int32>(fFaces.size()) || pixelSize <= 0 || pixelSize > 4096) {
    return nullptr;
  }
  // The code takes the low 24 bits, the size the next 16, the face those above. The limit of 4096
  // keeps the size inside its field.
  uint64 key = (static_cast<uint64>(face) << 40) | (static_cast<uint64>(pixelSize) << 24) |
               (code & 0xffffff);
  auto it = fGlyphs.find(key);
  if (it != fGlyphs.end()) return it->second.get();
  auto glyph = std::make_unique<GlyphBitmap>();
  Face& f = fFaces[static_cast<size_t>(face)];
  if (SetSize(f, pixelSize)) {
    FT_UInt index = FT_Get_Char_Index(f.ft, code);
    if (FT_Load_Glyph(f.ft, index, FT_LOAD_TARGET_NORMAL) == 0 &&
        FT_Render_Glyph(f.ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      FT_GlyphSlot slot = f.ft->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      glyph->left = slot->bitmap_left;
      glyph->top = slot->bitmap_top;
      // Rounds 1/64 pixels to the nearest whole one: 480 (7.5) becomes 8.
      glyph->advance = static_cast<int32>((slot->advance.x + 32) >> 6);
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        glyph->width = static_cast<int32>(bm.width);
        glyph->height = static_cast<int32>(bm.rows);
        glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->height);
        for (int32 y = 0; y < glyph->height; y++) {
          // Rows in FreeType's bitmap are pitch bytes apart, which may differ from the width; the
          // copy is packed.
          const uint8* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          for (int32 x = 0; x < glyph->width; x++) {
            glyph->coverage[static_cast<size_t>(y) * glyph->width + x] = fGamma[src[x]];
          }
        }
      }
    }
  }
  const GlyphBitmap* result = glyph.get();
  // Stored even when loading failed, so it is not tried again. The map owns the glyph by pointer,
  // so growing it does not move the glyph.
  fGlyphs.emplace(key, std::move(glyph));
  return result;
}

// Needs *index below length, since the first byte is read unchecked.
uint32 FontEngine::NextCodePoint(const char* text, int32 length, int32* index) {
  const auto* s = reinterpret_cast<const uint8*>(text);
  int32 i = *index;
  uint8 c = s[i];
  int32 extra = 0;
  uint32 code = 0;
  if (c < 0x80) {
    *index = i + 1;
    return c;
  }
  if ((c & 0xe0) == 0xc0) {
    extra = 1;
    code = c & 0x1f;
  } else if ((c & 0xf0) == 0xe0) {
    extra = 2;
    code = c & 0x0f;
  } else if ((c & 0xf8) == 0xf0) {
    extra = 3;
    code = c & 0x07;
  } else {
    *index = i + 1;
    return 0xfffd;
  }
  // A sequence cut off by the end consumes just its first byte, so the caller's loop still
  // advances.
  if (i + extra >= length) {
    *index = i + 1;
    return 0xfffd;
  }
  for (int32 k = 1; k <= extra; k++) {
    if ((s[i + k] & 0xc0) != 0x80) {
      *index = i + 1;
      return 0xfffd;
    }
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (s[i + k] & 0x3f);
  }
  *index = i + extra + 1;
  return code;
}
