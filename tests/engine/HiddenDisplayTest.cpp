// The engine with its display minimised: the generations go on, nothing is
// drawn on the hidden window, and the display shown again shows the
// current generation at once, even in step mode, where no frame follows.
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "engine/LifeDaemon.h"
#include "engine/LifeLooper.h"

#include "DaemonTestSupport.h"
#include "EngineStartup.h"
#include "display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ep = engine_protocol;

namespace {

using dtest::Picture;

class HiddenDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dtest::EnsureHeadless();
    engine = new LifeLooper;
    engine->Run();
    messenger = BMessenger(nullptr, engine);
    SendStartupSettings(messenger);
    Sync();
    window = dtest::DisplayWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (engine->Lock()) engine->Quit();
  }

  void Sync() {
    BMessage reply;
    messenger.SendMessage(ep::kSync, &reply);
  }

  // The cells as they are now, read between two generations.
  std::vector<uint32> Cells() {
    LifeDaemon* daemon = engine->Daemon();
    std::vector<uint32> cells;
    if (!daemon->Lock()) return cells;
    if (Combrix* field = daemon->Field()) {
      const PixelMap map = field->GetBufferInfo();
      const uint32* bits = field->GetBuffer();
      cells.assign(bits, bits + static_cast<size_t>(map.bitsPerRow) / 32 * map.height);
    }
    daemon->Unlock();
    return cells;
  }

  // The display minimised through its manager, and the engine told.
  void Minimize(bool minimize) {
    DisplayDriver::Minimize(window, minimize);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    Sync();
  }

  LifeLooper* engine = nullptr;
  BMessenger messenger;
  BWindow* window = nullptr;
};

TEST_F(HiddenDisplayTest, GenerationsGoOnButTheHiddenWindowIsNotDrawn) {
  Minimize(true);
  auto nextGeneration = [&] {
    const std::vector<uint32> before = Cells();
    ASSERT_TRUE(eventually([&] { return Cells() != before; })) << "the generations stopped";
  };
  // A frame begun before the window went may still reach it: that one
  // ends before the second generation after, and the window, however
  // busy, has shown it once it is idle.
  nextGeneration();
  nextGeneration();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  const int64 presents = DisplayDriver::PresentCount(window);
  for (int round = 0; round < 3; round++)
    nextGeneration();
  EXPECT_EQ(DisplayDriver::PresentCount(window), presents);
  Minimize(false);
}

TEST_F(HiddenDisplayTest, ShownAgainItShowsTheCurrentGenerationAtOnce) {
  BMessage step(ep::kStep);
  messenger.SendMessage(&step);
  Sync();
  ASSERT_TRUE(eventually([&] { return BlockedOnStep(*engine->Daemon()); }));
  const Picture hidden = dtest::ReadPicture(window);
  Minimize(true);
  // Frames nobody sees: the field moves on, the buffer is left alone.
  const std::vector<uint32> before = Cells();
  for (int frame = 0; frame < 3; frame++) {
    messenger.SendMessage(&step);
    Sync();
    ASSERT_TRUE(eventually([&] { return BlockedOnStep(*engine->Daemon()); }));
  }
  ASSERT_NE(Cells(), before);
  Minimize(false);
  // No step follows: a picture other than the one hidden is the current
  // generation, drawn for the window shown again.
  Picture shown;
  EXPECT_TRUE(eventually([&] {
    shown = dtest::ReadPicture(window);
    return !(shown == hidden);
  })) << "the display still shows the generation it was hidden with";
}

}  // namespace
