#include "core/EngineProtocol.h"
#include "display/LifeWindow.h"

#include "DisplayTestSupport.h"
#include "interface/Alert.h"
#include "interface/Bitmap.h"
#include "interface/Button.h"
#include "interface/InterfaceDefs.h"
#include "interface/View.h"
#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace ep = engine_protocol;

namespace {

using dtest::Picture;
using dtest::Recorder;

const uint32 kVisible = ep::kScreenShown;
const uint32 kHidden = ep::kScreenHidden;
const uint32 kActivated = ep::kSetColor;

// Palette indexes that differ from column to column and row to row, so that
// a shift by a pixel or a row shows. 255 is left out: it is the transparent
// index of 8-bit bitmaps.
uint8 Pattern(int32 x, int32 y, int32 seed) {
  return static_cast<uint8>((x * 7 + y * 13 + seed) % 255);
}

class LifeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dtest::EnsureHeadless();
    recorder = new Recorder;
    screen = new LifeWindow(BMessenger(recorder));
    ASSERT_TRUE(screen->InitCheck());
    window = dtest::DisplayWindow();
    ASSERT_NE(window, nullptr);
    screen->Show();
    Settle();
    recorder->Clear();
  }

  void TearDown() override {
    delete screen;
    EXPECT_EQ(dtest::DisplayWindow(), nullptr);
    recorder->Stop();
  }

  // Waits until the window has handled everything and the recorder has
  // received all the window sent.
  void Settle() {
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    recorder->Drain();
  }

  // Renders a picture as the daemon would: under the buffer lock.
  bool Paint(int32 seed) {
    if (!screen->LockBuffer()) return false;
    PixelMap map = screen->GetBufferInfo();
    uint8* bits = static_cast<uint8*>(map.bits);
    for (int32 y = 0; y < map.height; y++) {
      for (int32 x = 0; x < map.width; x++)
        bits[(map.offset + y * map.bitsPerRow) / 8 + x] = Pattern(x, y, seed);
    }
    screen->UnlockBuffer();
    return true;
  }

  // Whether the window shows bitmap columns from 4 and rows from 0 of the
  // pattern, as far as its content reaches.
  ::testing::AssertionResult ShowsPattern(int32 seed) {
    Picture picture = dtest::ReadPicture(window);
    if (picture.width == 0 || picture.height == 0)
      return ::testing::AssertionFailure() << "empty framebuffer";
    for (int32 y = 0; y < picture.height; y++) {
      for (int32 x = 0; x < picture.width; x++) {
        const uint32 expected = dtest::PaletteRgb(Pattern(x + 4, y, seed));
        if (picture.At(x, y) != expected) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                               << picture.At(x, y) << ", expected " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  Recorder* recorder = nullptr;
  LifeWindow* screen = nullptr;
  BWindow* window = nullptr;
};

TEST_F(LifeWindowTest, WindowAndViewGeometry) {
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(window->Frame(), BRect(20, 100, 527, 611));
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 507, 511));
  EXPECT_EQ(window->Look(), B_TITLED_WINDOW_LOOK);
  EXPECT_EQ(window->Feel(), B_NORMAL_WINDOW_FEEL);
  EXPECT_EQ(window->Flags(), 0u);

  float limits[4] = {};
  window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  EXPECT_EQ(limits[0], 100);
  EXPECT_EQ(limits[1], 507);
  EXPECT_EQ(limits[2], 100);
  EXPECT_EQ(limits[3], 511);

  window_alignment mode = B_PIXEL_ALIGNMENT;
  int32 a[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  window->GetWindowAlignment(&mode, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7]);
  EXPECT_EQ(mode, B_BYTE_ALIGNMENT);
  const int32 expected[8] = {4, 0, 4, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(a[i], expected[i]) << "alignment value " << i;

  // Other threads reach and lock the window through a handler of its own.
  int32 lockers = 0;
  for (int32 i = 0; i < window->CountHandlers(); i++) {
    const char* name = window->HandlerAt(i)->Name();
    if (name != nullptr && std::string(name) == "LifeWindow locker") lockers++;
  }
  EXPECT_EQ(lockers, 1);

  BView* view = window->FindView("life view");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Frame(), BRect(-4, 0, 507, 511));
  EXPECT_EQ(view->Bounds(), BRect(0, 0, 511, 511));
  EXPECT_EQ(view->ResizingMode(), static_cast<uint32>(B_FOLLOW_NONE));
  EXPECT_EQ(view->Flags(), static_cast<uint32>(B_WILL_DRAW));
  EXPECT_EQ(view->ViewColor(), B_TRANSPARENT_COLOR);
  window->Unlock();
}

TEST_F(LifeWindowTest, BufferIsTheWholeBitmapInWordAlignedRows) {
  ASSERT_TRUE(screen->LockBuffer());
  PixelMap map = screen->GetBufferInfo();
  screen->UnlockBuffer();
  EXPECT_NE(map.bits, nullptr);
  EXPECT_EQ(map.pixelSize, 8);
  EXPECT_EQ(map.width, 512);
  EXPECT_EQ(map.height, 512);
  EXPECT_EQ(map.offset % 32, 0);
  EXPECT_EQ(map.bitsPerRow % 32, 0);
  EXPECT_GE(map.bitsPerRow, 512 * 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(map.bits) % 4, 0u);
}

TEST_F(LifeWindowTest, SyncScreenCopiesEachFrameAtOnce) {
  for (int32 seed : {0, 1, 100}) {
    ASSERT_TRUE(Paint(seed));
    screen->SyncScreen();
    EXPECT_TRUE(ShowsPattern(seed)) << "frame " << seed;
  }
}

TEST_F(LifeWindowTest, SyncScreenGivesUpOnAWindowHeldElsewhere) {
  ASSERT_TRUE(Paint(3));
  screen->SyncScreen();
  ASSERT_TRUE(Paint(4));
  // Another thread holds the window: the copy is skipped, not waited for.
  ASSERT_TRUE(window->Lock());
  std::thread daemon([this] { screen->SyncScreen(); });
  daemon.join();
  window->Unlock();
  EXPECT_TRUE(ShowsPattern(3));
  screen->SyncScreen();
  EXPECT_TRUE(ShowsPattern(4));
}

// Each step is something the user does on the desktop; the codes are what
// the window must report, and `renders` whether the buffer is handed out
// afterwards.
struct Step {
  const char* what;
  std::function<void(BWindow*)> act;
  std::vector<uint32> codes;
  bool renders;
};

void Minimize(BWindow* w) { DisplayDriver::Minimize(w, true); }
void Restore(BWindow* w) { DisplayDriver::Minimize(w, false); }
void ActivateFromProgram(BWindow* w) {
  ASSERT_TRUE(w->Lock());
  w->Activate();
  w->Unlock();
}
void ToWorkspace1(BWindow*) { DisplayDriver::SwitchWorkspace(1); }
void ToWorkspace0(BWindow*) { DisplayDriver::SwitchWorkspace(0); }
void MoveToWorkspace1(BWindow* w) {
  ASSERT_TRUE(w->Lock());
  w->SetWorkspaces(1u << 1);
  w->Unlock();
}
void MoveToWorkspace0(BWindow* w) {
  ASSERT_TRUE(w->Lock());
  w->SetWorkspaces(1u << 0);
  w->Unlock();
}

struct Story {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Story& story, std::ostream* os) { *os << story.name; }

class VisibilityTest : public LifeWindowTest, public ::testing::WithParamInterface<Story> {
 protected:
  void TearDown() override {
    DisplayDriver::SwitchWorkspace(0);
    LifeWindowTest::TearDown();
  }
};

TEST_P(VisibilityTest, BufferFollowsVisibility) {
  DisplayDriver::SetWorkspaceCount(4);
  for (const Step& step : GetParam().steps) {
    recorder->Clear();
    step.act(window);
    Settle();
    std::vector<uint32> codes;
    for (uint32 code : recorder->Codes()) {
      if (code != kActivated) codes.push_back(code);
    }
    EXPECT_EQ(codes, step.codes) << step.what;
    const bool rendered = Paint(7);
    EXPECT_EQ(rendered, step.renders) << step.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stories, VisibilityTest,
    ::testing::Values(Story{"MinimizeAndRestore",
                            {{"minimize", Minimize, {kHidden}, false},
                             {"minimize again", Minimize, {}, false},
                             {"restore", Restore, {kVisible}, true},
                             {"restore again", Restore, {}, true}}},
                      Story{"ActivationRestores",
                            {{"minimize", Minimize, {kHidden}, false},
                             {"activate", ActivateFromProgram, {kVisible}, true},
                             {"minimize again", Minimize, {kHidden}, false},
                             {"user activates", DisplayDriver::Activate, {kVisible}, true}}},
                      Story{"WorkspaceSwitch",
                            {{"switch away", ToWorkspace1, {kHidden}, false},
                             {"switch back", ToWorkspace0, {kVisible}, true}}},
                      Story{"WindowMovedToAnotherWorkspace",
                            {{"move away", MoveToWorkspace1, {kHidden}, false},
                             {"move back", MoveToWorkspace0, {kVisible}, true}}},
                      Story{"MinimizedWindowStaysHiddenOnItsWorkspace",
                            {{"minimize", Minimize, {kHidden}, false},
                             {"switch away", ToWorkspace1, {}, false},
                             {"switch back", ToWorkspace0, {}, false},
                             {"restore", Restore, {kVisible}, true}}},
                      Story{"RestoredOnAnotherWorkspaceStaysHidden",
                            {{"switch away", ToWorkspace1, {kHidden}, false},
                             {"minimize", Minimize, {}, false},
                             {"restore", Restore, {}, false},
                             {"switch back", ToWorkspace0, {kVisible}, true}}},
                      Story{"CloseBoxMinimizes",
                            {{"close", DisplayDriver::CloseBox, {kHidden, kHidden}, false},
                             {"close while minimized", DisplayDriver::CloseBox, {kHidden}, false},
                             {"restore", Restore, {kVisible}, true}}}),
    [](const ::testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

TEST_F(LifeWindowTest, CloseBoxNeverClosesTheWindow) {
  DisplayDriver::CloseBox(window);
  Settle();
  EXPECT_EQ(dtest::DisplayWindow(), window);
  ASSERT_TRUE(window->Lock());
  EXPECT_TRUE(window->IsMinimized());
  window->Unlock();
}

TEST_F(LifeWindowTest, EveryActivationIsReported) {
  // Another window takes the focus and gives it back: the display is
  // deactivated and activated, and stays visible throughout.
  BWindow* other = new BWindow(BRect(600, 100, 700, 200), "other", B_TITLED_WINDOW_LOOK,
                               B_NORMAL_WINDOW_FEEL, 0);
  other->Show();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(other));
  Settle();
  const int afterShow = recorder->Count(kActivated);
  EXPECT_GE(afterShow, 1);

  DisplayDriver::Activate(window);
  Settle();
  EXPECT_EQ(recorder->Count(kActivated), afterShow + 1);
  DisplayDriver::Activate(other);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(other));
  Settle();
  EXPECT_EQ(recorder->Count(kActivated), afterShow + 2);

  EXPECT_EQ(recorder->Count(kVisible), 0);
  EXPECT_EQ(recorder->Count(kHidden), 0);
  EXPECT_TRUE(Paint(1));
  if (other->Lock()) other->Quit();
}

TEST_F(LifeWindowTest, ResizingStaysWithinTheBitmap) {
  struct Case {
    float width;
    float height;
    BRect bounds;
  };
  const Case cases[] = {
      {2000, 2000, BRect(0, 0, 507, 511)},
      {300, 200, BRect(0, 0, 300, 200)},
      {10, 10, BRect(0, 0, 100, 100)},
      {507, 511, BRect(0, 0, 507, 511)},
  };
  int32 seed = 20;
  for (const Case& c : cases) {
    DisplayDriver::Resize(window, c.width, c.height);
    Settle();
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->Bounds(), c.bounds) << c.width << " x " << c.height;
    window->Unlock();
    ASSERT_TRUE(Paint(seed));
    screen->SyncScreen();
    // A smaller window shows the top-left part of the picture.
    EXPECT_TRUE(ShowsPattern(seed)) << c.width << " x " << c.height;
    seed++;
  }

  // The zoom box grows the window only as far as the bitmap reaches.
  DisplayDriver::Resize(window, 200, 200);
  Settle();
  window->PostMessage(B_ZOOM);
  Settle();
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 507, 511));
  window->Unlock();
}

// The bitmap cannot be had: one alert, answered by the user, and a screen
// that is not usable.
TEST(LifeWindowAllocationTest, RefusedBitmapShowsOneAlert) {
  dtest::EnsureHeadless();
  Recorder* recorder = new Recorder;
  debug_fail_next_areas(1);
  LifeWindow* screen = nullptr;
  std::thread engine([&] { screen = new LifeWindow(BMessenger(recorder)); });

  BWindow* alert = nullptr;
  ASSERT_TRUE(eventually([&] { return (alert = dtest::WindowTitled("ERROR")) != nullptr; }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(alert));
  BAlert* asAlert = dynamic_cast<BAlert*>(alert);
  ASSERT_NE(asAlert, nullptr);
  EXPECT_STREQ(asAlert->Text(), "Can not allocate memory for bitmap");
  ASSERT_EQ(asAlert->CountButtons(), 1);
  EXPECT_STREQ(asAlert->ButtonAt(0)->Label(), "OK");
  EXPECT_EQ(asAlert->Type(), B_INFO_ALERT);
  const BMessenger alertMessenger(alert);
  DisplayDriver::TypeKey(alert, "\n");
  engine.join();
  debug_fail_next_areas(0);
  // The alert deletes itself once answered.
  ASSERT_TRUE(eventually([&] { return !alertMessenger.IsValid(); }));

  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->InitCheck());
  EXPECT_TRUE(dtest::WindowsTitled("ERROR").empty());
  EXPECT_EQ(dtest::DisplayWindow(), nullptr);
  EXPECT_FALSE(screen->LockBuffer());
  screen->SyncScreen();
  screen->Hide();
  delete screen;
  EXPECT_TRUE(dtest::WindowsTitled("ERROR").empty());
  recorder->Drain();
  EXPECT_TRUE(recorder->Codes().empty());
  recorder->Stop();
}

}  // namespace

namespace {

// The engine drains its port on the same thread that destroys the display.
// A window blocked sending a notification to that full port, while holding
// its own lock, must not keep the destructor waiting for that lock forever.
TEST(LifeWindowTeardownTest, DestroyedWhileTheWindowWaitsOnAFullTarget) {
  dtest::EnsureHeadless();
  // Never run, so nothing drains it; one message fills it.
  BLooper* engine = new BLooper("full engine", B_NORMAL_PRIORITY, 1);
  const BMessenger engineMessenger(engine);
  ASSERT_EQ(engineMessenger.SendMessage('fill'), B_OK);

  LifeWindow* screen = new LifeWindow(engineMessenger);
  ASSERT_TRUE(screen->InitCheck());
  BWindow* window = dtest::DisplayWindow();
  ASSERT_NE(window, nullptr);
  screen->Show();
  DisplayDriver::Activate(window);
  // The window thread is stuck in its kSetColor send, holding its lock.
  ASSERT_TRUE(eventually([&] {
    const status_t status = window->LockWithTimeout(1000);
    if (status == B_OK) window->Unlock();
    return status == B_TIMED_OUT;
  }));

  std::atomic<bool> destroyed(false);
  std::thread engineThread([&] {
    delete screen;
    destroyed = true;
  });
  const bool inTime = eventually([&] { return destroyed.load(); }, 10000000);
  // Closing the port frees a window that is still stuck, so the test ends
  // either way.
  engine->Quit();
  engineThread.join();
  EXPECT_TRUE(inTime) << "the destructor waited for the window's send";
  EXPECT_EQ(dtest::DisplayWindow(), nullptr);
}

}  // namespace
