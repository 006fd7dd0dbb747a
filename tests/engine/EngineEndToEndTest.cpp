// The whole engine on a real display server: the field is randomized, the
// display opened, and after the messages the control panels send at start
// the picture in the display window lives and has the default colours.
// Built twice: on the screenless backend, and with COMBRIX_END_TO_END_SDL on
// SDL (under an X server).
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"

#include "display/DisplayTestSupport.h"
#include "interface/Display.h"
#include "interface/GraphicsDefs.h"
#include "interface/Screen.h"
#include "render/DefaultColors.h"
#include "support/String.h"
#include "support/TypeConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace ep = engine_protocol;

namespace {

using dtest::Picture;

void StartDisplay() {
#ifdef COMBRIX_END_TO_END_SDL
  BString why;
  const status_t status = start_display(B_DISPLAY_SDL, &why);
  ASSERT_TRUE(status == B_OK || status == B_ALREADY_RUNNING) << "no SDL display: " << why.String();
  ASSERT_FALSE(display_is_headless());
#else
  dtest::EnsureHeadless();
  ASSERT_TRUE(display_is_headless());
#endif
}

int Distance(uint32 rgb, rgb_color c) {
  const int r = static_cast<int>(rgb >> 16 & 0xff) - c.red;
  const int g = static_cast<int>(rgb >> 8 & 0xff) - c.green;
  const int b = static_cast<int>(rgb & 0xff) - c.blue;
  return std::max({std::abs(r), std::abs(g), std::abs(b)});
}

class EngineEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDisplay();
    engine = new LifeLooper;
    engine->Run();
  }
  void TearDown() override {
    if (engine->Lock()) engine->Quit();
    EXPECT_EQ(dtest::DisplayWindow(), nullptr);
  }

  LifeLooper* engine = nullptr;
};

TEST_F(EngineEndToEndTest, DisplayShowsTheLivingField) {
  BMessenger messenger(nullptr, engine);
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 1);
  ASSERT_EQ(messenger.SendMessage(&scale), B_OK);
  const auto& colors = kDefaultColors;
  BMessage palette(ep::kSetColors);
  palette.AddData(ep::kColorsField, B_RGB_COLOR_TYPE, colors.data(),
                  static_cast<ssize_t>(colors.size() * sizeof(rgb_color)));
  ASSERT_EQ(messenger.SendMessage(&palette), B_OK);
  BMessage done;
  ASSERT_EQ(messenger.SendMessage(ep::kSync, &done), B_OK);
  ASSERT_EQ(done.what, ep::kSync);

  BWindow* window = dtest::DisplayWindow();
  ASSERT_NE(window, nullptr);

  // What each colour looks like through the screen's palette, and how far
  // the palette may stray from the colours asked for.
  BScreen screen;
  std::set<uint32> allowed;
  int tolerance = 0;
  for (rgb_color c : colors) {
    const uint32 shown = dtest::Rgb(screen.ColorForIndex(screen.IndexForColor(c)));
    allowed.insert(shown);
    tolerance = std::max(tolerance, Distance(shown, c));
  }

  const uint32 dead = dtest::Rgb(screen.ColorForIndex(screen.IndexForColor(colors[0])));
  auto isField = [&](const Picture& p) {
    if (p.width == 0) return false;
    for (uint32 px : p.pixels) {
      if (allowed.count(px & 0xffffff) == 0) return false;
    }
    return true;
  };
  auto liveCells = [&](const Picture& p) {
    int live = 0;
    for (uint32 px : p.pixels)
      live += (px & 0xffffff) != dead ? 1 : 0;
    return live;
  };
  // Until the colours arrive everything is drawn black.
  Picture first;
  ASSERT_TRUE(eventually([&] {
    first = dtest::ReadPicture(window);
    return isField(first) && liveCells(first) > 0;
  })) << "the display never showed the field in its colours";

  for (uint32 px : first.pixels) {
    bool near = false;
    for (rgb_color c : colors)
      near = near || Distance(px & 0xffffff, c) <= tolerance;
    ASSERT_TRUE(near) << std::hex << (px & 0xffffff);
  }
  // A randomly filled field: neither empty nor full.
  const int total = first.width * first.height;
  EXPECT_GT(liveCells(first), total / 20);
  EXPECT_LT(liveCells(first), total * 19 / 20);

  // The picture moves on from frame to frame, and stays in its colours.
  Picture previous = first;
  for (int frame = 0; frame < 3; frame++) {
    Picture next;
    ASSERT_TRUE(eventually([&] {
      next = dtest::ReadPicture(window);
      return !(next == previous);
    })) << "frame "
        << frame;
    EXPECT_TRUE(isField(next)) << "frame " << frame;
    previous = next;
  }

  // What was drawn also reaches the screen.
  const int64 presents = DisplayDriver::PresentCount(window);
  EXPECT_TRUE(eventually([&] { return DisplayDriver::PresentCount(window) > presents; }));
}

}  // namespace
