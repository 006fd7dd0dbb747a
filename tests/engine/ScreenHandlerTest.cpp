/*
 * Runs a ScreenHandler on a host looper, with a tail handler behind it that records what the
 * screen handler passes on. Messages go straight to the handler and are waited for; the tests then
 * look at the daemon's screen, the windows on the headless display and the log kept by fake
 * screens. The daemon holds the pointer to the current screen, while the handler installs,
 * replaces and destroys it, so tests that touch either directly take the daemon lock first.
 */
#include "core/EngineProtocol.h"
#include "engine/ScreenHandler.h"

#include "display/DisplayTestSupport.h"
#include "display/LifeScreen.h"
#include "display/LifeWindow.h"
#include "engine/LifeDaemon.h"
#include "interface/Alert.h"
#include "kernel/OS.h"
#include "support/TypeConstants.h"
#include "testing/DisplayDriver.h"

#include "DaemonLooper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ep = engine_protocol;

namespace {

// Stands behind the screen handler and notes what reaches it.
class Tail : public BHandler {
 public:
  Tail() : BHandler("tail") {}
  // Ends the chain: the base class is not called, so a code nobody knows is noted here and not
  // answered as not understood.
  void MessageReceived(BMessage* message) override {
    std::lock_guard<std::mutex> lock(fMutex);
    fCodes.push_back(message->what);
  }
  std::vector<uint32> Codes() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCodes;
  }

 private:
  std::mutex fMutex;
  std::vector<uint32> fCodes;
};

// A screen that writes down what is done to it.
class FakeScreen : public LifeScreen {
 public:
  // The log is borrowed and must outlive the screen, whose destructor still writes to it. It needs
  // no lock, because the host's thread writes only while a test waits for its message.
  FakeScreen(std::string name, bool usable, std::vector<std::string>* log)
      : fName(std::move(name)), fUsable(usable), fLog(log) {}
  ~FakeScreen() override {
    // The number of display windows at this moment shows whether the old screen went before or
    // after a new window was made.
    fLog->push_back(fName + " destroyed, displays " +
                    std::to_string(dtest::WindowsTitled("life display").size()));
  }
  void SyncScreen() override {}
  bool InitCheck() override { return fUsable; }
  void Show() override { fLog->push_back(fName + " shown"); }
  void Hide() override {}
  bool LockBuffer() override { return false; }
  void UnlockBuffer() override {}
  PixelMap GetBufferInfo() override { return PixelMap(); }

 private:
  std::string fName;
  bool fUsable;
  std::vector<std::string>* fLog;
};

class ScreenHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dtest::EnsureHeadless();
    daemon = new LifeDaemon;
    host = new DaemonLooper(daemon, "host");
    handler = new ScreenHandler(daemon);
    tail = new Tail;
    host->AddHandler(handler);
    host->AddHandler(tail);
    // Adding a handler makes the looper its next one; this puts the tail in between. Both handlers
    // must already belong to the same looper, so it comes after the two AddHandler calls.
    handler->SetNextHandler(tail);
    host->Run();
  }

  void TearDown() override {
    ASSERT_TRUE(host->Lock());
    // A looper deletes the handlers it still has when it goes, so both are taken out first and
    // deleted by hand below.
    host->RemoveHandler(handler);
    host->RemoveHandler(tail);
    host->Quit();
    daemon->Lock();
    // Destroys the screen too and clears the daemon's pointer to it, which is why the daemon is
    // locked here and deleted last.
    delete handler;
    EXPECT_EQ(daemon->Screen(), nullptr);
    daemon->Unlock();
    EXPECT_EQ(dtest::DisplayWindow(), nullptr);
    delete tail;
    delete daemon;
  }

  // Sends to the screen handler and waits until the message has been dealt
  // with.
  void Send(uint32 what) {
    BMessage message(what);
    BMessage reply;
    ASSERT_EQ(BMessenger(handler).SendMessage(&message, &reply), B_OK);
  }

  // The lock is released before the return, so the pointer is good only until the next message or
  // SetScreen() replaces the screen.
  LifeScreen* Screen() {
    daemon->Lock();
    LifeScreen* screen = daemon->Screen();
    daemon->Unlock();
    return screen;
  }

  // The handler takes ownership: the screen passed in is destroyed when it is replaced, found
  // unusable, or left at the handler's end.
  void SetScreen(LifeScreen* screen) {
    daemon->Lock();
    handler->SetScreen(screen);
    daemon->Unlock();
  }

  LifeDaemon* daemon = nullptr;
  DaemonLooper* host = nullptr;
  ScreenHandler* handler = nullptr;
  Tail* tail = nullptr;
};

TEST_F(ScreenHandlerTest, PassesOnAllButItsOwnCodes) {
  const uint32 codes[] = {ep::kScreenNoOp, ep::kScreenShown, ep::kScreenHidden, ep::kSetColor,
                          ep::kGetRule,    ep::kSetScale,    ep::kGetSpeed,     'CbS3'};
  for (uint32 code : codes)
    Send(code);
  // Everything sent except kScreenNoOp, which the handler consumes, and in the order sent.
  const std::vector<uint32> passed = {
      ep::kScreenShown, ep::kScreenHidden, ep::kSetColor, ep::kGetRule,
      ep::kSetScale,    ep::kGetSpeed,     'CbS3'};
  EXPECT_EQ(tail->Codes(), passed);
  EXPECT_EQ(Screen(), nullptr);
}

TEST_F(ScreenHandlerTest, CreatesShowsAndReplacesTheDisplay) {
  EXPECT_EQ(Screen(), nullptr);
  Send(ep::kCreateScreen);
  LifeScreen* first = Screen();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<LifeWindow*>(first), nullptr);
  BWindow* window = dtest::DisplayWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  EXPECT_FALSE(window->IsHidden());

  // The display's notifications come back to the handler and go on down
  // the chain.
  DisplayDriver::Minimize(window, true);
  // The window reports from its own thread, so the notification may arrive some time after
  // Minimize() returns.
  ASSERT_TRUE(eventually([&] {
    std::vector<uint32> seen = tail->Codes();
    return std::find(seen.begin(), seen.end(), ep::kScreenHidden) != seen.end();
  }));
  DisplayDriver::Minimize(window, false);
  ASSERT_TRUE(eventually([&] {
    std::vector<uint32> seen = tail->Codes();
    return std::find(seen.begin(), seen.end(), ep::kScreenShown) != seen.end();
  }));
  // Minimising and showing again keeps the same screen; only kCreateScreen replaces it.
  EXPECT_EQ(Screen(), first);

  // The old window is gone (its address may well be reused by the new one).
  BMessenger old(window);
  ASSERT_TRUE(old.IsValid());
  Send(ep::kCreateScreen);
  EXPECT_NE(Screen(), nullptr);
  ASSERT_EQ(dtest::WindowsTitled("life display").size(), 1u);
  // A messenger stays bound to the one window it was made for, so it turns invalid even if a new
  // window lies at the same address.
  EXPECT_FALSE(old.IsValid());
  EXPECT_NE(dtest::DisplayWindow(), nullptr);
}

TEST_F(ScreenHandlerTest, OldDisplayGoesBeforeTheNewOneIsMade) {
  std::vector<std::string> log;
  SetScreen(new FakeScreen("old", true, &log));
  Send(ep::kCreateScreen);
  // Zero displays at the moment of destruction proves that the new window did not exist yet.
  const std::vector<std::string> expected = {"old shown", "old destroyed, displays 0"};
  EXPECT_EQ(log, expected);
  EXPECT_NE(dynamic_cast<LifeWindow*>(Screen()), nullptr);
}

TEST_F(ScreenHandlerTest, SetScreenReplacesAndChecks) {
  struct Case {
    const char* name;
    bool hasNew;
    bool usable;
    std::vector<std::string> log;
    bool installed;
  };
  // The old screen goes first in all three cases, even when the new one then proves unusable. The
  // handler destroys the unusable one as well, without showing it, and the daemon is left with no
  // screen.
  const Case cases[] = {
      {"usable", true, true, {"old destroyed, displays 0", "new shown"}, true},
      {"unusable", true, false, {"old destroyed, displays 0", "new destroyed, displays 0"}, false},
      {"none", false, false, {"old destroyed, displays 0"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    FakeScreen* old = new FakeScreen("old", true, &log);
    SetScreen(old);
    ASSERT_EQ(Screen(), old);
    // Forgets the "old shown" line, so that only the effects of the second SetScreen() are
    // compared.
    log.clear();
    FakeScreen* screen = c.hasNew ? new FakeScreen("new", c.usable, &log) : nullptr;
    SetScreen(screen);
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(Screen(), c.installed ? screen : nullptr) << c.name;
    // Destroys the screen still installed while the log it writes to exists; the log ends with
    // this round of the loop.
    SetScreen(nullptr);
  }
}

TEST_F(ScreenHandlerTest, DestroyingTheHandlerDestroysTheScreen) {
  std::vector<std::string> log;
  SetScreen(new FakeScreen("screen", true, &log));
  log.clear();
  ASSERT_TRUE(host->Lock());
  // The handler has to leave its looper before it is deleted, or the looper would keep a pointer
  // to it.
  host->RemoveHandler(handler);
  host->Unlock();
  daemon->Lock();
  delete handler;
  // Makes the delete in TearDown do nothing.
  handler = nullptr;
  EXPECT_EQ(daemon->Screen(), nullptr);
  daemon->Unlock();
  const std::vector<std::string> expected = {"screen destroyed, displays 0"};
  EXPECT_EQ(log, expected);
}

TEST_F(ScreenHandlerTest, DisplayWithoutBitmapLeavesNoScreen) {
  std::vector<std::string> log;
  SetScreen(new FakeScreen("old", true, &log));
  // Makes the next area allocation fail, so the new display cannot get its bitmap.
  debug_fail_next_areas(1);
  // Sent from a second thread because the call returns only once the alert is answered, and this
  // thread has to answer it.
  std::thread sender([&] { Send(ep::kCreateScreen); });
  BWindow* alert = nullptr;
  ASSERT_TRUE(eventually([&] { return (alert = dtest::WindowTitled("ERROR")) != nullptr; }));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(alert));
  // Taken while the alert still exists; after the key press the pointer may no longer be used.
  const BMessenger alertMessenger(alert);
  DisplayDriver::TypeKey(alert, "\n");
  // After this the message has been dealt with, so the log can be read without a race.
  sender.join();
  debug_fail_next_areas(0);
  // The alert deletes itself once answered.
  ASSERT_TRUE(eventually([&] { return !alertMessenger.IsValid(); }));

  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(dtest::DisplayWindow(), nullptr);
  EXPECT_TRUE(dtest::WindowsTitled("ERROR").empty());
  // The old screen is given up even though no new one could be made.
  const std::vector<std::string> expected = {"old shown", "old destroyed, displays 0"};
  EXPECT_EQ(log, expected);

  // The next attempt gets its bitmap.
  Send(ep::kCreateScreen);
  EXPECT_NE(Screen(), nullptr);
}

}  // namespace

namespace {

// Asks for a copy of the picture and checks what holds with and without a display: the reply
// carries the request's code and returns its path unchanged.
BMessage AskPicture(ScreenHandler* handler) {
  BMessage request(ep::kCopyPicture);
  request.AddString(ep::kPathField, "picture.png");
  BMessage reply;
  EXPECT_EQ(BMessenger(handler).SendMessage(&request, &reply), B_OK);
  EXPECT_EQ(reply.what, static_cast<uint32>(ep::kCopyPicture));
  const char* path = nullptr;
  EXPECT_EQ(reply.FindString(ep::kPathField, &path), B_OK);
  EXPECT_STREQ(path, "picture.png");
  return reply;
}

}  // namespace

TEST_F(ScreenHandlerTest, CopyPictureAnswersTheDisplayWindowsPixels) {
  // No display, or one that is not a display window: nothing to copy.
  EXPECT_TRUE(AskPicture(handler).HasString(ep::kErrorField));
  Send(ep::kCreateScreen);
  BWindow* window = dtest::DisplayWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  // Has to stay alive until the comparison at the end, since FindData() returns a pointer into the
  // message and not a copy.
  const BMessage reply = AskPicture(handler);
  int32 width = 0;
  int32 height = 0;
  const void* pixels = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(reply.FindInt32(ep::kWidthField, &width), B_OK);
  ASSERT_EQ(reply.FindInt32(ep::kHeightField, &height), B_OK);
  ASSERT_EQ(reply.FindData(ep::kPixelsField, B_RAW_TYPE, &pixels, &size), B_OK);
  std::vector<uint32> shown;
  int32 shownWidth = 0;
  int32 shownHeight = 0;
  ASSERT_TRUE(DisplayDriver::CopyPixels(window, &shown, &shownWidth, &shownHeight));
  EXPECT_EQ(width, shownWidth);
  EXPECT_EQ(height, shownHeight);
  // Compared in bytes, four to a pixel. A wrong size ends the test here, before memcmp could read
  // past the shorter buffer.
  ASSERT_EQ(static_cast<size_t>(size), shown.size() * sizeof(uint32));
  EXPECT_EQ(std::memcmp(pixels, shown.data(), static_cast<size_t>(size)), 0);
}
