/*
 * Decodes the picture built into the program and hands it to BWindow; the bitmap is owned here and
 * freed when Install returns.
 */
#include "ui/AppIcon.h"

#include "interface/Bitmap.h"
#include "interface/Window.h"
#include "translation/BitmapDecoder.h"

#include <cstddef>
#include <memory>

// desktop/combrix-64.png, built in (ui/CMakeLists.txt).
extern const unsigned char kAppIconPng[];
extern const std::size_t kAppIconPng_SIZE;

bool AppIcon::Install() {
  std::unique_ptr<BBitmap> icon(BitmapDecoder::Decode(kAppIconPng, kAppIconPng_SIZE));
  return icon != nullptr && BWindow::SetAppIcon(icon.get()) == B_OK;
}
