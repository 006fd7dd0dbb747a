// A GIF file read back with giflib's decoder: each frame as 0xFFRRGGBB
// words, and its delay in hundredths of a second.
#pragma once

#include "support/SupportDefs.h"

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

namespace gifread {

// Runs a GIF held in a string through giflib and copies the result into plain vectors, which stay
// valid once the giflib handle is closed. Decode points a Source at the string, giflib pulls its
// bytes through ReadBytes, and each saved image becomes a Frame. If opening or slurping fails, ok
// stays false and frames stays empty.
struct Frame {
  std::vector<uint32> pixels;
  // Stays -1 if the frame has no graphics control block, unlike a stored delay of 0.
  int delay = -1;
};

struct Animation {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<Frame> frames;
};

struct Source {
  const std::string* bytes;
  size_t at;
};

inline int ReadBytes(GifFileType* file, GifByteType* into, int length) {
  Source* source = static_cast<Source*>(file->UserData);
  // at never passes the size, so this can't wrap; at the end it yields 0.
  const size_t n = std::min(static_cast<size_t>(length), source->bytes->size() - source->at);
  std::memcpy(into, source->bytes->data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

inline Animation Decode(const std::string& bytes) {
  Animation animation;
  Source source{&bytes, 0};
  int error = 0;
  GifFileType* file = DGifOpen(&source, ReadBytes, &error);
  if (file == nullptr) return animation;
  if (DGifSlurp(file) == GIF_OK) {
    animation.ok = true;
    animation.width = file->SWidth;
    animation.height = file->SHeight;
    for (int i = 0; i < file->ImageCount; i++) {
      const SavedImage& image = file->SavedImages[i];
      const ColorMapObject* map =
          image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
      Frame frame;
      GraphicsControlBlock control;
      if (DGifSavedExtensionToGCB(file, i, &control) == GIF_OK) frame.delay = control.DelayTime;
      const int count = image.ImageDesc.Width * image.ImageDesc.Height;
      for (int p = 0; p < count && map != nullptr; p++) {
        // The remainder keeps a stray index inside the map: 5 in a map of 4 reads entry 1.
        const GifColorType c = map->Colors[image.RasterBits[p] % map->ColorCount];
        frame.pixels.push_back(0xFF000000u | (uint32(c.Red) << 16) | (uint32(c.Green) << 8) |
                               c.Blue);
      }
      animation.frames.push_back(std::move(frame));
    }
  }
  DGifCloseFile(file, &error);
  return animation;
}

}  // namespace gifread
