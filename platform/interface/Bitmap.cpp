/*
 * Allocates a block of pixels in a kernel area and copies or converts pixel data into it. Both
 * constructors end in Init, which checks the request, works out the row size, creates the area and
 * only then fills in the fields that describe it. A failure along the way leaves the reason in
 * fStatus and no pixels, so callers check IsValid or InitCheck before using Bits. SetBits copies
 * bytes directly when the colour spaces match and otherwise goes through ReadPixel and WritePixel.
 * The view and locking calls do no drawing work and report failure or do nothing.
 */
#include "interface/Bitmap.h"

#include "interface/Screen.h"
#include "interface/View.h"
#include "kernel/OS.h"
#include "support/Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32 kMaxSide = 1 << 15;
// One GiB also keeps the length within the int32 that BitsLength returns.
constexpr uint64 kMaxBytes = 1ULL << 30;

// Bits per pixel of the colour spaces a bitmap can hold, 0 for others.
int32 BitsPerPixel(color_space space) {
  switch (space) {
    case B_RGB32:
    case B_RGBA32:
    case B_RGB32_BIG:
    case B_RGBA32_BIG:
      return 32;
    case B_RGB24:
    case B_RGB24_BIG:
      return 24;
    case B_RGB16:
    case B_RGB15:
    case B_RGBA15:
    case B_RGB16_BIG:
    case B_RGB15_BIG:
    case B_RGBA15_BIG:
      return 16;
    case B_CMAP8:
    case B_GRAY8:
      return 8;
    case B_GRAY1:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

BBitmap::BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow,
                 screen_id /*screen*/)
    : fBounds(),
      fSpace(B_NO_COLOR_SPACE),
      fFlags(0),
      fBytesPerRow(0),
      fArea(-1),
      fBits(nullptr),
      fLength(0),
      fStatus(B_NO_INIT) {
  Init(bounds, flags, space, bytesPerRow);
}

// Turns the two flags into bitmap flags and leaves the row size to Init, which then pads rows to
// four bytes.
BBitmap::BBitmap(BRect bounds, color_space space, bool acceptsViews, bool needsContiguous)
    : BBitmap(bounds,
              (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0) |
                  (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0),
              space) {}

BBitmap::~BBitmap() {
  // fArea stays -1 until create_area succeeds, so a bitmap that failed in Init has nothing to
  // delete.
  if (fArea >= 0) delete_area(fArea);
}

void BBitmap::Init(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow) {
  // Flags and space are stored before any check, so a failed bitmap still reports what was asked
  // for, while its bounds, row size and length stay empty.
  fFlags = flags;
  fSpace = space;
  int32 bpp = BitsPerPixel(space);
  bool finite = std::isfinite(bounds.left) && std::isfinite(bounds.top) &&
                std::isfinite(bounds.right) && std::isfinite(bounds.bottom);
  if (!finite || !bounds.IsValid() || bpp == 0) {
    fStatus = B_BAD_VALUE;
    return;
  }
  // Whole pixels: the bounds start at whole coordinates.
  bounds.Set(std::floor(bounds.left), std::floor(bounds.top), std::floor(bounds.right),
             std::floor(bounds.bottom));
  // Edges are inclusive, so 0 to 9 is 10 pixels. The sums are done in double and checked against
  // kMaxSide before the casts to int32, which huge bounds would overflow.
  double width = static_cast<double>(bounds.right) - bounds.left + 1;
  double height = static_cast<double>(bounds.bottom) - bounds.top + 1;
  if (width > kMaxSide || height > kMaxSide) {
    fStatus = B_BAD_VALUE;
    return;
  }
  int32 w = static_cast<int32>(width);
  int32 h = static_cast<int32>(height);
  // Smallest row in whole bytes, then the same row rounded up to 32-bit words: 10 pixels of 24
  // bits are 240 bits, so minRow is 30 and padded is 32.
  int32 minRow = static_cast<int32>((static_cast<int64>(w) * bpp + 7) / 8);
  int32 padded = static_cast<int32>(((static_cast<int64>(w) * bpp + 31) / 32) * 4);
  int32 row = padded;
  if (bytesPerRow != B_ANY_BYTES_PER_ROW) {
    // A caller's row size is used as given, without padding, as long as a row of pixels fits in
    // it. Negative sizes other than B_ANY_BYTES_PER_ROW fail here as well.
    if (bytesPerRow < minRow) {
      fStatus = B_BAD_VALUE;
      return;
    }
    row = bytesPerRow;
  }
  uint64 length = static_cast<uint64>(row) * static_cast<uint64>(h);
  if (length > kMaxBytes) {
    fStatus = B_NO_MEMORY;
    return;
  }
  void* address = nullptr;
  // Areas come in whole pages, so the size is rounded up; fLength keeps the unrounded pixel
  // length.
  size_t areaSize = (static_cast<size_t>(length) + B_PAGE_SIZE - 1) / B_PAGE_SIZE * B_PAGE_SIZE;
  // B_BITMAP_IS_CONTIGUOUS includes the locked and area bits, so the test compares the whole mask.
  // A plain non-zero test would also match a bitmap that only asked to be locked.
  area_id area = create_area(
      "bitmap", &address, B_ANY_ADDRESS, areaSize,
      (flags & B_BITMAP_IS_CONTIGUOUS) == B_BITMAP_IS_CONTIGUOUS ? B_CONTIGUOUS : B_FULL_LOCK,
      B_READ_AREA | B_WRITE_AREA);
  if (area < 0) {
    fStatus = B_NO_MEMORY;
    return;
  }
  fArea = area;
  fBits = address;
  fLength = static_cast<size_t>(length);
  fBytesPerRow = row;
  fBounds = bounds;
  fStatus = B_OK;
  if ((flags & B_BITMAP_CLEAR_TO_WHITE) != 0) {
    // Every other space is white with all bits set.
    int white = space == B_CMAP8 ? BScreen().IndexForColor(255, 255, 255) : 0xff;
    std::memset(fBits, white, fLength);
  }
}

status_t BBitmap::InitCheck() const { return fStatus; }

bool BBitmap::IsValid() const { return fStatus == B_OK && fBits != nullptr; }

void* BBitmap::Bits() const { return fBits; }

int32 BBitmap::BitsLength() const { return static_cast<int32>(fLength); }

int32 BBitmap::BytesPerRow() const { return fBytesPerRow; }

BRect BBitmap::Bounds() const { return fBounds; }

color_space BBitmap::ColorSpace() const { return fSpace; }

uint32 BBitmap::Flags() const { return fFlags; }

namespace {

// The spaces that both ReadPixel and WritePixel handle; a space added here needs a case in each of
// them.
bool Convertible(color_space space) {
  return space == B_RGB32 || space == B_RGBA32 || space == B_CMAP8 || space == B_GRAY8;
}

// One pixel of the spaces SetBits converts between, as a colour.
bool ReadPixel(color_space space, const uint8* p, rgb_color* c) {
  // The 32-bit spaces store blue first, then green, red and alpha. B_RGB32 has no alpha, so its
  // fourth byte is ignored and the colour is opaque.
  switch (space) {
    case B_RGB32:
    case B_RGBA32:
      *c = rgb_color{p[2], p[1], p[0], space == B_RGBA32 ? p[3] : uint8(255)};
      return true;
    case B_CMAP8:
      *c = BScreen().ColorForIndex(p[0]);
      return true;
    case B_GRAY8:
      *c = rgb_color{p[0], p[0], p[0], 255};
      return true;
    default:
      return false;
  }
}

bool WritePixel(color_space space, uint8* p, rgb_color c) {
  switch (space) {
    case B_RGB32:
    case B_RGBA32:
      p[0] = c.blue;
      p[1] = c.green;
      p[2] = c.red;
      p[3] = space == B_RGBA32 ? c.alpha : 255;
      return true;
    case B_CMAP8:
      p[0] = BScreen().IndexForColor(c);
      return true;
    case B_GRAY8:
      // The weights add up to 256, so the shift by 8 brings the sum back to 0 to 255: white stays
      // 255 and pure red becomes 19635 >> 8 = 76.
      p[0] = static_cast<uint8>((c.red * 77 + c.green * 151 + c.blue * 28) >> 8);
      return true;
    default:
      return false;
  }
}

}  // namespace

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space space) {
  if (!IsValid() || data == nullptr || length <= 0 || offset < 0 ||
      static_cast<size_t>(offset) >= fLength) {
    return;
  }
  if (space == fSpace) {
    // Input that runs past the end of the bitmap is cut off. The bytes are copied as they are, so
    // the data must use this bitmap's own row size.
    size_t n = std::min(static_cast<size_t>(length), fLength - static_cast<size_t>(offset));
    std::memcpy(static_cast<uint8*>(fBits) + offset, data, n);
    return;
  }
  // Another space: rows of the bitmap's width, each padded to whole words,
  // converted pixel by pixel from the pixel at `offset` on.
  int32 srcBits = BitsPerPixel(space);
  int32 dstBits = BitsPerPixel(fSpace);
  if (srcBits < 8 || dstBits < 8) return;
  // An unsupported pair of spaces leaves the bitmap unchanged, and the caller is not told.
  if (!Convertible(space) || !Convertible(fSpace)) return;
  int32 width = fBounds.IntegerWidth() + 1;
  int32 srcRow = ((width * srcBits + 31) / 32) * 4;
  int32 srcPixel = srcBits / 8;
  int32 dstPixel = dstBits / 8;
  int64 first = offset / dstPixel;
  int64 x = first % width;
  int64 y = first / width;
  const auto* src = static_cast<const uint8*>(data);
  int64 srcOffset = 0;
  int64 rows = fBounds.IntegerHeight() + 1;
  while (y < rows) {
    // Stops at the end of the data, and does not read a last pixel that is only partly there.
    if (srcOffset + srcPixel > length) break;
    rgb_color c{0, 0, 0, 255};
    ReadPixel(space, src + srcOffset, &c);
    WritePixel(fSpace, static_cast<uint8*>(fBits) + y * fBytesPerRow + x * dstPixel, c);
    srcOffset += srcPixel;
    if (++x == width) {
      x = 0;
      y++;
      // Skips the padding at the end of a source row: 10 one-byte pixels end at offset 10, and the
      // next row starts at 12.
      srcOffset = ((srcOffset + srcRow - 1) / srcRow) * srcRow;
    }
  }
}

void BBitmap::AddChild(BView* view) {
  // Drawing into bitmaps through views is not supported by this kit.
  report_misuse("BBitmap::AddChild: bitmaps do not accept views here (\"%s\")",
                view != nullptr && view->Name() != nullptr ? view->Name() : "");
}

// AddChild attaches nothing, so there is no child to remove; Lock fails for the same lack of a
// drawing side.
bool BBitmap::RemoveChild(BView* /*view*/) { return false; }

bool BBitmap::Lock() { return false; }

void BBitmap::Unlock() {}

bool BBitmap::IsLocked() const { return false; }
