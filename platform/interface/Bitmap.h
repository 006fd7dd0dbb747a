// An off-screen picture. Its pixels are one contiguous, page-aligned block
// (a kernel area), rows padded to whole 32-bit words. A bitmap whose memory
// could not be had is not valid: IsValid() is false and Bits() is null.
#pragma once

#include "interface/GraphicsDefs.h"
#include "interface/Rect.h"
#include "interface/Screen.h"

class BView;
class BWindow;

enum {
  B_BITMAP_CLEAR_TO_WHITE = 0x00000001,
  B_BITMAP_ACCEPTS_VIEWS = 0x00000002,
  B_BITMAP_IS_AREA = 0x00000004,
  B_BITMAP_IS_LOCKED = 0x00000008 | B_BITMAP_IS_AREA,
  B_BITMAP_IS_CONTIGUOUS = 0x00000010 | B_BITMAP_IS_LOCKED,
  B_BITMAP_IS_OFFSCREEN = 0x00000020,
  B_BITMAP_WILL_OVERLAY = 0x00000040 | B_BITMAP_IS_OFFSCREEN,
  B_BITMAP_RESERVE_OVERLAY_CHANNEL = 0x00000080,
  B_BITMAP_NO_SERVER_LINK = 0x00000100
};

#define B_ANY_BYTES_PER_ROW -1

class BBitmap {
 public:
  BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = B_ANY_BYTES_PER_ROW,
          screen_id screen = screen_id{B_MAIN_SCREEN_ID});
  BBitmap(BRect bounds, color_space space, bool acceptsViews = false, bool needsContiguous = false);
  virtual ~BBitmap();

  BBitmap(const BBitmap&) = delete;
  BBitmap& operator=(const BBitmap&) = delete;

  status_t InitCheck() const;
  bool IsValid() const;

  void* Bits() const;
  int32 BitsLength() const;
  int32 BytesPerRow() const;
  BRect Bounds() const;
  color_space ColorSpace() const;
  uint32 Flags() const;

  // Copies `length` bytes of `space` pixels into the bitmap from byte
  // `offset` on, converting B_RGB32 / B_CMAP8 / B_GRAY8 as needed.
  void SetBits(const void* data, int32 length, int32 offset, color_space space);

  // Views drawing into the bitmap (only with B_BITMAP_ACCEPTS_VIEWS).
  void AddChild(BView* view);
  bool RemoveChild(BView* view);
  bool Lock();
  void Unlock();
  bool IsLocked() const;

 private:
  void Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow);

  BRect fBounds;
  color_space fSpace;
  uint32 fFlags;
  int32 fBytesPerRow;
  area_id fArea;
  void* fBits;
  size_t fLength;
  status_t fStatus;
};
