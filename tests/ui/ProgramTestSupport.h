// The whole program on the screenless display, for the stories of the ui
// tests: the application is built, run and deleted on a thread of its own,
// as main does; a tap at the head of the engine's handler chain keeps a copy
// of every message the engine is sent; the engine is asked for its state
// by request, as the panels ask it.
#pragma once

#include "Eventually.h"
#include "TempFolder.h"

#include "app/AppDefs.h"
#include "app/Handler.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "display/DisplayTestSupport.h"
#include "engine/LifeDaemon.h"
#include "engine/LifeLooper.h"
#include "interface/Window.h"
#include "platform/interface/InterfaceTestSupport.h"
#include "testing/DisplayDriver.h"
#include "translation/FileLocator.h"
#include "ui/LifeApplication.h"
#include "ui/LifeControlWindow.h"
#include "ui/RuleControlWindow.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace uitest {

namespace ep = engine_protocol;

// Sits before the engine's own handlers: records, then passes every
// message on along the chain unchanged.
class EngineTap : public BHandler {
 public:
  EngineTap() : BHandler("engine tap") {}

  void MessageReceived(BMessage* message) override {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fMessages.push_back(*message);
    }
    BHandler::MessageReceived(message);
  }

  std::vector<BMessage> Messages(uint32 what) const {
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<BMessage> found;
    for (const BMessage& m : fMessages) {
      if (m.what == what) found.push_back(m);
    }
    return found;
  }
  int Count(uint32 what) const { return static_cast<int>(Messages(what).size()); }
  std::vector<uint32> Codes() const {
    std::lock_guard<std::mutex> lock(fMutex);
    std::vector<uint32> codes;
    for (const BMessage& m : fMessages)
      codes.push_back(m.what);
    return codes;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.clear();
  }

 private:
  mutable std::mutex fMutex;
  std::vector<BMessage> fMessages;
};

inline int32 Int32Of(const BMessage& message, const char* name, int32 fallback) {
  int32 value = fallback;
  message.FindInt32(name, &value);
  return value;
}

// The names of the process's threads, as the system shows them.
inline std::multiset<std::string> ThreadNames() {
  std::multiset<std::string> names;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return names;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    names.insert(name);
  }
  closedir(tasks);
  return names;
}

class ProgramTest : public ::testing::Test {
 protected:
  // What the program finds as its picture sheet in its working directory:
  // by default the project's own.
  virtual void PlaceSheet(const std::string& directory) {
    std::ifstream from(COMBRIX_RULE_SHEET, std::ios::binary);
    std::ofstream to(directory + "/rule_control.tga", std::ios::binary);
    to << from.rdbuf();
  }

  // Runs on the program's thread before its application runs: nothing of
  // the program has been handled yet.
  virtual void BeforeRun(LifeApplication*) {}

  void SetUp() override {
    itest::EnsureHeadless();
    // A working directory of the test's own, so that only the sheet placed
    // there can be found.
    workDirectory = workFolder.Path();
    ASSERT_FALSE(workDirectory.empty());
    char* cwd = getcwd(nullptr, 0);
    previousDirectory = cwd != nullptr ? cwd : "/";
    std::free(cwd);
    PlaceSheet(workDirectory);
    ASSERT_EQ(chdir(workDirectory.c_str()), 0);
    // Nor one installed on the machine.
    const std::vector<std::string> folders = {workDirectory};
    FileLocator::OverrideSearchFolders(&folders);
    // The program runs once per display: a runtime folder of the test's own
    // keeps it from meeting other tests, or a Combrix the user runs.
    runtimeDirectory = runtimeFolder.Path();
    ASSERT_FALSE(runtimeDirectory.empty());
    setenv("XDG_RUNTIME_DIR", runtimeDirectory.c_str(), 1);
    // Nor does it find lists that the user's own runs kept.
    setenv("XDG_STATE_HOME", stateHome.empty() ? runtimeDirectory.c_str() : stateHome.c_str(), 1);
    threadsBefore = ThreadNames();
    std::promise<LifeApplication*> built;
    std::future<LifeApplication*> ready = built.get_future();
    runner = std::thread([this, &built] {
      LifeApplication* application = new LifeApplication;
      // The constructing thread holds the engine's lock until ReadyToRun
      // runs it, so the tap goes in before any message is handled.
      LifeLooper* looper = application->Engine();
      looper->AddHandler(&tap);
      tap.SetNextHandler(looper->PreferredHandler());
      looper->SetPreferredHandler(&tap);
      BeforeRun(application);
      built.set_value(application);
      application->Run();
      delete application;
    });
    app = ready.get();
    engine = BMessenger(nullptr, app->Engine());
    control = app->ControlWindow();
    rule = app->RuleWindow();
    ASSERT_TRUE(eventually([&] { return !app->IsLaunching(); }));
    Sync();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
    Sync();
  }

  void TearDown() override {
    if (runner.joinable()) {
      be_app_messenger.SendMessage(B_QUIT_REQUESTED);
      runner.join();
    }
    // A thread waited for may still be on its way out of the system after
    // its wait returned: the next story counts threads from a process
    // without this program's.
    EXPECT_TRUE(eventually([&] { return ThreadNames() == threadsBefore; }))
        << "a thread of the program outlived it";
    FileLocator::OverrideSearchFolders(nullptr);
    EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
  }

  // Quits the program as File, Quit does, and waits for main's part to end.
  void WaitForTheEnd() {
    runner.join();
    app = nullptr;
  }

  // Returns once the engine has handled everything sent to it so far.
  void Sync() {
    BMessage reply;
    ASSERT_EQ(engine.SendMessage(ep::kSync, &reply), B_OK);
    ASSERT_EQ(reply.what, ep::kSync);
  }

  int32 AskInt32(uint32 request, const char* field) {
    BMessage reply;
    EXPECT_EQ(engine.SendMessage(request, &reply), B_OK);
    int32 value = -1;
    EXPECT_EQ(reply.FindInt32(field, &value), B_OK);
    return value;
  }
  uint32 EngineRule() { return static_cast<uint32>(AskInt32(ep::kGetRule, ep::kRuleField)); }
  int32 EngineSpeed() { return AskInt32(ep::kGetSpeed, ep::kSpeedField); }
  int32 EnginePeriod() { return AskInt32(ep::kGetPeriod, ep::kPeriodField); }

  LifeDaemon* Daemon() const { return app->Engine()->Daemon(); }

  // The field's stored cells, ghost rows included, read under the daemon's
  // lock between two generations.
  std::vector<uint32> FieldCells() {
    std::vector<uint32> cells;
    LifeDaemon* daemon = Daemon();
    if (!daemon->Lock()) return cells;
    if (Combrix* field = daemon->Field()) {
      int32 width = 0;
      int32 height = 0;
      field->GetSize(&width, &height);
      const uint32* words = field->GetBuffer();
      cells.assign(words, words + static_cast<size_t>(width / 32) * (height + 2));
    }
    daemon->Unlock();
    return cells;
  }

  // Whether the frame loop waits for the next Step.
  bool Paused() {
    int32 count = 0;
    return get_sem_count(Daemon()->StepSemaphore(), &count) == B_OK && count < 0;
  }

  // Puts the engine in step mode, as "Step" does, and waits until the frame
  // loop waits.
  void PauseAndSettle() {
    ASSERT_EQ(engine.SendMessage(ep::kStep), B_OK);
    ASSERT_TRUE(eventually([&] { return Paused(); }));
  }

  // Enlarges "Controler" to show the whole panel, colour panel included.
  void EnlargeControl() {
    DisplayDriver::Resize(control, 262, 262);
    ASSERT_TRUE(eventually([&] {
      BRect frame;
      if (control->Lock()) {
        frame = control->Frame();
        control->Unlock();
      }
      return frame.Width() == 262 && frame.Height() == 262;
    }));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  }

  LifeApplication* app = nullptr;
  LifeControlWindow* control = nullptr;
  RuleControlWindow* rule = nullptr;
  BMessenger engine;
  EngineTap tap;
  std::thread runner;
  std::multiset<std::string> threadsBefore;
  // Both go, with what they hold, when the story does.
  TempFolder workFolder{"combrix-ui"};
  TempFolder runtimeFolder{"combrix-ui-run"};
  std::string workDirectory;
  std::string runtimeDirectory;
  std::string previousDirectory;
  std::string stateHome;  // where kept lists are looked for; set before SetUp
};

}  // namespace uitest
