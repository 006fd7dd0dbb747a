// An animated GIF built frame by frame from pictures of 0xAARRGGBB words,
// through giflib. The palette is the colours the frames use, found as they
// come (at most 256; a picture with more is refused), so that a picture of
// few colours is stored exactly. Each frame is compressed as it comes, with
// the palette so far as its own colour table, so that a long recording
// holds only what the file will.
#pragma once

#include "support/SupportDefs.h"

#include <map>
#include <string>
#include <vector>

struct GifFileType;

class GifEncoder {
 public:
  GifEncoder(int32 width, int32 height);
  ~GifEncoder();

  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;

  // Each frame shows for `delay` hundredths of a second; the picture must
  // be of the encoder's size, which the caller checks. False for one that
  // brings the colours past 256.
  bool AddFrame(const uint32* pixels, int32 delay);
  int32 CountFrames() const { return fCount; }

  // The whole file, looping for ever; false (and `gif` empty) without
  // frames or once giflib has failed.
  bool Encode(std::string* gif) const;
  // The same, written to `path` through a safe save and typed image/gif.
  status_t WriteFile(const char* path) const;

 private:
  bool Begin();
  bool Put(const std::vector<uint8>& indexes, int32 delay);

  int32 fWidth;
  int32 fHeight;
  std::map<uint32, uint8> fIndexOf;  // 0xRRGGBB to palette index
  std::vector<uint32> fColors;       // the palette, 0xRRGGBB
  GifFileType* fFile = nullptr;      // open from the first frame on
  std::vector<uint8> fIndexes;       // the frame being put, as palette indexes
  std::string fData;                 // the file so far, without its end
  int32 fCount = 0;
  bool fFailed = false;
};
