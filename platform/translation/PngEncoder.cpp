#include "translation/PngEncoder.h"

#include "storage/DocumentSaver.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <vector>

bool PngEncoder::Encode(const uint32* pixels, int32 width, int32 height, std::string* png,
                        Alpha alpha) {
  if (png == nullptr) return false;
  png->clear();
  const size_t channels = alpha == kKeepAlpha ? 4 : 3;
  // libpng takes the row length as a signed 32-bit count of bytes.
  if (pixels == nullptr || width <= 0 || height <= 0 ||
      static_cast<int64>(width) * 4 > std::numeric_limits<png_int_32>::max())
    return false;
  // Bytes in the file's own order, whatever the order of the words' bytes.
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<png_byte> bytes(count * channels);
  for (size_t i = 0; i < count; i++) {
    png_byte* to = bytes.data() + i * channels;
    to[0] = static_cast<png_byte>(pixels[i] >> 16);
    to[1] = static_cast<png_byte>(pixels[i] >> 8);
    to[2] = static_cast<png_byte>(pixels[i]);
    if (channels == 4) to[3] = static_cast<png_byte>(pixels[i] >> 24);
  }
  const png_int_32 stride = static_cast<png_int_32>(static_cast<size_t>(width) * channels);
  // A first guess at the size; libpng says how much it needs when that
  // was too little.
  png->resize(bytes.size() / 2 + 1024);
  for (int attempt = 0; attempt < 2; attempt++) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = alpha == kKeepAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = png->size();
    const bool written =
        png_image_write_to_memory(&image, png->data(), &size, 0, bytes.data(), stride, nullptr);
    png_image_free(&image);
    if (written) {
      png->resize(size);
      return true;
    }
    if (size <= png->size()) break;  // failed for another reason
    png->resize(size);
  }
  png->clear();
  return false;
}

status_t PngEncoder::WriteFile(const char* path, const uint32* pixels, int32 width, int32 height,
                               Alpha alpha) {
  if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return B_BAD_VALUE;
  std::string png;
  if (!Encode(pixels, width, height, &png, alpha)) return B_ERROR;
  return BDocumentSaver::Save(path, png.data(), png.size(), "image/png");
}
