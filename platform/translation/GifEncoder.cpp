/*
 * Writes a looping GIF into a string in memory as the frames arrive. AddFrame maps the pixels to
 * palette indexes, opens the stream through Begin on the first good frame, and has Put compress
 * the picture with the palette gathered so far. giflib hands its output to Append, which adds it
 * to fData. Encode copies that string and ends it, so frames may still be added afterwards. Once
 * giflib has failed, the encoder refuses further frames and output.
 */
#include "translation/GifEncoder.h"

#include "storage/DocumentSaver.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// giflib's write callback. UserData is the string given to EGifOpen, and the returned count tells
// giflib that all bytes were taken.
int Append(GifFileType* file, const GifByteType* bytes, int length) {
  static_cast<std::string*>(file->UserData)
      ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  return length;
}

// The application extension that makes a viewer loop the frames for ever.
bool PutLoop(GifFileType* file) {
  const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof(name), name) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof(loop), loop) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
}

}  // namespace

GifEncoder::GifEncoder(int32 width, int32 height) : fWidth(width), fHeight(height) {}

// Closing makes giflib write its ending through Append, so fData must still exist. It does, as
// members are destroyed after this body.
GifEncoder::~GifEncoder() {
  int error = 0;
  if (fFile != nullptr) EGifCloseFile(fFile, &error);
}

bool GifEncoder::AddFrame(const uint32* pixels, int32 delay) {
  // GIF stores width and height in 16 bits each.
  if (pixels == nullptr || fFailed || fWidth <= 0 || fHeight <= 0 || fWidth > 65535 ||
      fHeight > 65535)
    return false;
  std::vector<uint8>& indexes = fIndexes;
  indexes.resize(static_cast<size_t>(fWidth) * fHeight);
  // The palette size before this frame marks where to cut back to if the frame is refused.
  const size_t known = fColors.size();
  for (size_t i = 0; i < indexes.size(); i++) {
    // Alpha is dropped: 0xFF102030 and 0x00102030 share one palette entry.
    const uint32 color = pixels[i] & 0xFFFFFF;
    auto found = fIndexOf.find(color);
    if (found == fIndexOf.end()) {
      if (fColors.size() == 256) {
        // A refused frame leaves the palette as it was.
        for (size_t c = known; c < fColors.size(); c++)
          fIndexOf.erase(fColors[c]);
        fColors.resize(known);
        return false;
      }
      // The index is the palette size before the colour is added, so it is at most 255 and fits a
      // byte.
      found = fIndexOf.emplace(color, static_cast<uint8>(fColors.size())).first;
      fColors.push_back(color);
    }
    indexes[i] = found->second;
  }
  // A failure may leave part of a frame in fData, so it is final, unlike a refusal for too many
  // colours, which comes before anything is written.
  if ((fFile == nullptr && !Begin()) || !Put(indexes, delay)) {
    fFailed = true;
    return false;
  }
  fCount++;
  return true;
}

// The screen without a colour table of its own, as every frame brings one.
bool GifEncoder::Begin() {
  int error = 0;
  fFile = EGifOpen(&fData, Append, &error);
  if (fFile == nullptr) return false;
  // Extensions need the GIF89 version, and the version goes out with the screen description, so it
  // is set first.
  EGifSetGifVersion(fFile, true);
  return EGifPutScreenDesc(fFile, fWidth, fHeight, 8, 0, nullptr) == GIF_OK && PutLoop(fFile);
}

bool GifEncoder::Put(const std::vector<uint8>& indexes, int32 delay) {
  // The colour table has a power of two entries, at least two.
  int bits = 1;
  // Five colours give 3 bits and a table of 8; a single colour gives 1 bit and a table of 2.
  while ((1u << bits) < fColors.size())
    bits++;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (map == nullptr) return false;
  for (size_t i = 0; i < fColors.size(); i++)
    map->Colors[i] = GifColorType{static_cast<GifByteType>(fColors[i] >> 16),
                                  static_cast<GifByteType>(fColors[i] >> 8),
                                  static_cast<GifByteType>(fColors[i])};
  GraphicsControlBlock control = {};
  // A frame may stay in place when its time is up, since the next one covers the whole screen
  // without transparent pixels.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  // The graphics control extension applies to the image that follows it, so it must come before
  // the image description.
  bool good =
      EGifPutExtension(fFile, GRAPHICS_EXT_FUNC_CODE, sizeof(extension), extension) == GIF_OK &&
      EGifPutImageDesc(fFile, 0, 0, fWidth, fHeight, false, map) == GIF_OK;
  // giflib has made its own copy of the table for the image by now.
  GifFreeMapObject(map);
  for (int32 y = 0; good && y < fHeight; y++)
    good = EGifPutLine(fFile,
                       const_cast<GifPixelType*>(indexes.data()) + static_cast<size_t>(y) * fWidth,
                       fWidth) == GIF_OK;
  return good;
}

bool GifEncoder::Encode(std::string* gif) const {
  gif->clear();
  if (fCount == 0 || fFailed) return false;
  // Each frame's data is complete once its last line is in; the file ends
  // with the trailer.
  *gif = fData;
  // The trailer goes on the copy only; in fData it would cut off frames added later.
  gif->push_back('\x3B');
  return true;
}

status_t GifEncoder::WriteFile(const char* path) const {
  std::string gif;
  if (!Encode(&gif)) return B_BAD_VALUE;
  return BDocumentSaver::Save(path, gif.data(), gif.size(), "image/gif");
}
