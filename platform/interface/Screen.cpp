// The one screen of the desktop. Its colour part answers with the system
// palette of the 8-bit display; its frame comes from the display server.
#include "interface/Screen.h"

#include "interface/SystemPalette.h"
#include "interface/private/ScreenFrame.h"

#include <atomic>

namespace {

std::atomic<BRect (*)()> frame_provider{nullptr};

constexpr BRect DEFAULT_FRAME(0, 0, 1279, 1023);

}  // namespace

BScreen::BScreen(screen_id id) : fID(id.id) {}

// There is one screen, so every window is on the main one.
BScreen::BScreen(BWindow*) : fID(B_MAIN_SCREEN_ID) {}

BScreen::~BScreen() = default;

bool BScreen::IsValid() const { return fID == B_MAIN_SCREEN_ID; }

status_t BScreen::SetToNext() { return B_ERROR; }

BRect BScreen::Frame() const {
  if (!IsValid()) return BRect();
  BRect (*provider)() = frame_provider.load(std::memory_order_acquire);
  return provider != nullptr ? provider() : DEFAULT_FRAME;
}

color_space BScreen::ColorSpace() const { return IsValid() ? B_RGB32 : B_NO_COLOR_SPACE; }

const color_map* BScreen::ColorMap() const { return &SystemPalette::Map(); }

uint8 BScreen::IndexForColor(rgb_color color) const {
  return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const {
  // The transparent colour itself, alpha and all, keeps its magic index.
  const rgb_color t = B_TRANSPARENT_COLOR;
  if (red == t.red && green == t.green && blue == t.blue && alpha == t.alpha)
    return B_TRANSPARENT_MAGIC_CMAP8;
  return SystemPalette::IndexFor(red, green, blue);
}

rgb_color BScreen::ColorForIndex(uint8 index) const {
  return SystemPalette::Map().color_list[index];
}

uint8 BScreen::InvertIndex(uint8 index) const { return SystemPalette::Map().inversion_map[index]; }

void set_screen_frame_provider(BRect (*provider)()) {
  frame_provider.store(provider, std::memory_order_release);
}
