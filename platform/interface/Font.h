// A font: family and style, size in points (one point is one pixel at 100%
// scale), and the rest of the platform's attributes. Text is drawn
// antialiased through FreeType; families are found through fontconfig.
#pragma once

#include "support/SupportDefs.h"

class BString;

#define B_FONT_FAMILY_LENGTH 63
#define B_FONT_STYLE_LENGTH 63
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

struct font_height {
  float ascent;
  float descent;
  float leading;
};

enum { B_CHAR_SPACING = 0, B_STRING_SPACING = 1, B_BITMAP_SPACING = 2, B_FIXED_SPACING = 3 };

enum {
  B_ITALIC_FACE = 0x0001,
  B_UNDERSCORE_FACE = 0x0002,
  B_NEGATIVE_FACE = 0x0004,
  B_OUTLINED_FACE = 0x0008,
  B_STRIKEOUT_FACE = 0x0010,
  B_BOLD_FACE = 0x0020,
  B_REGULAR_FACE = 0x0040
};

enum {
  B_FONT_FAMILY_AND_STYLE = 0x0001,
  B_FONT_SIZE = 0x0002,
  B_FONT_SHEAR = 0x0004,
  B_FONT_ROTATION = 0x0008,
  B_FONT_SPACING = 0x0010,
  B_FONT_ENCODING = 0x0020,
  B_FONT_FACE = 0x0040,
  B_FONT_FLAGS = 0x0080,
  B_FONT_FALSE_BOLD_WIDTH = 0x0100,
  B_FONT_ALL = 0x01ff
};

enum { B_DISABLE_ANTIALIASING = 0x00000001, B_FORCE_ANTIALIASING = 0x00000002 };

enum { B_TRUNCATE_END = 0, B_TRUNCATE_BEGINNING = 1, B_TRUNCATE_MIDDLE = 2, B_TRUNCATE_SMART = 3 };

class BFont {
 public:
  BFont();
  BFont(const BFont& font);
  explicit BFont(const BFont* font);
  BFont& operator=(const BFont& font);
  bool operator==(const BFont& font) const;
  bool operator!=(const BFont& font) const { return !(*this == font); }

  // B_NAME_NOT_FOUND when no installed font has the family (the font
  // stays as it was).
  status_t SetFamilyAndStyle(const font_family family, const font_style style);
  status_t SetFamilyAndFace(const font_family family, uint16 face);
  void GetFamilyAndStyle(font_family* family, font_style* style) const;

  void SetSize(float size);  // clamped to 1 .. 1000
  float Size() const { return fSize; }
  void SetShear(float shear);
  float Shear() const { return fShear; }
  void SetRotation(float rotation);
  float Rotation() const { return fRotation; }
  void SetFalseBoldWidth(float width);
  float FalseBoldWidth() const { return fFalseBold; }
  void SetSpacing(uint8 spacing);
  uint8 Spacing() const { return fSpacing; }
  void SetEncoding(uint8 encoding);
  uint8 Encoding() const { return fEncoding; }
  void SetFace(uint16 face);
  uint16 Face() const { return fFace; }
  void SetFlags(uint32 flags);
  uint32 Flags() const { return fFlags; }

  float StringWidth(const char* string) const;
  float StringWidth(const char* string, int32 length) const;
  void GetStringWidths(const char* strings[], const int32 lengths[], int32 count,
                       float widths[]) const;
  void GetHeight(font_height* height) const;
  // Shortens the text to fit `width`, marking the cut with an ellipsis.
  void TruncateString(BString* inOut, uint32 mode, float width) const;

  void PrintToStream() const;

  // For drawing: the FreeType face (-1 when none) and the pixel size at the
  // display's scale.
  int32 FaceID() const;
  int32 PixelSize(int32 scale) const;

  // Builds the system fonts without touching the font files yet.
  static const BFont* _MakeSystemFont(const char* family, const char* style, float size);

 private:
  void Adopt(const char* family, const char* style);

  font_family fFamily;
  font_style fStyle;
  float fSize;
  float fShear;
  float fRotation;
  float fFalseBold;
  uint8 fSpacing;
  uint8 fEncoding;
  uint16 fFace;
  uint32 fFlags;
  mutable int32 fFaceID;  // resolved lazily; -2 until then
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
