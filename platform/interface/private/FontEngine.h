// FreeType faces found through fontconfig, and a cache of rendered glyphs.
// Every call takes the engine's own mutex, a leaf lock: callers may hold a
// window lock and a framebuffer mutex, and nothing is taken inside it.
#pragma once

#include "interface/private/GlyphBitmap.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

class FontEngine {
 public:
  static FontEngine& Get();

  struct Metrics {
    float ascent = 0;  // device pixels
    float descent = 0;
    float leading = 0;
  };

  // A face for a family and style; the closest fontconfig knows when there
  // is no exact one. -1 when no font can be loaded at all.
  int32 FindFace(const std::string& family, const std::string& style);
  // The family and style the face really has.
  bool FaceNames(int32 face, std::string* family, std::string* style);

  Metrics GetMetrics(int32 face, int32 pixelSize);
  // The width of UTF-8 text in device pixels.
  int32 TextWidth(int32 face, int32 pixelSize, const char* text, int32 length);

  // Calls `draw(glyph, penX)` for each character of the text, pen from 0,
  // while the engine's mutex is held. Glyph references stay valid.
  template <typename F>
  int32 Layout(int32 face, int32 pixelSize, const char* text, int32 length, F draw) {
    std::lock_guard<std::mutex> lock(fMutex);
    int32 pen = 0;
    int32 i = 0;
    while (i < length) {
      uint32 code = NextCodePoint(text, length, &i);
      const GlyphBitmap* g = GlyphLocked(face, pixelSize, code);
      if (g == nullptr) continue;
      draw(*g, pen);
      pen += g->advance;
    }
    return pen;
  }

  // Decodes one UTF-8 character at *index and advances it; invalid bytes
  // become U+FFFD, one byte each.
  static uint32 NextCodePoint(const char* text, int32 length, int32* index);

 private:
  FontEngine();
  ~FontEngine() = delete;  // lives for the whole process

  struct Face {
    std::string file;
    std::string family;
    std::string style;
    FT_FaceRec_* ft = nullptr;
    int32 currentSize = 0;
  };

  bool Init();
  static void ReleaseFontconfig();
  bool SetSize(Face& face, int32 pixelSize);
  const GlyphBitmap* GlyphLocked(int32 face, int32 pixelSize, uint32 code);

  std::mutex fMutex;
  bool fInitTried = false;
  bool fFontconfigReleased = false;
  FT_LibraryRec_* fLibrary = nullptr;
  std::vector<Face> fFaces;
  std::unordered_map<std::string, int32> fByRequest;
  std::unordered_map<uint64, std::unique_ptr<GlyphBitmap>> fGlyphs;
  uint8 fGamma[256];
};
