// BApplication: the run on the calling thread, its hooks, quitting, and the
// window list the Interface Kit fills.
#include "Argv.h"
#include "TestLoopers.h"

#include "app/Application.h"
#include "app/private/AppRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every hook, in order, as text.
class RecordingApp : public BApplication {
 public:
  explicit RecordingApp(bool agreeToQuit = true)
      : BApplication("application/x-vnd.Combrix-Test"), fAgree(agreeToQuit) {}

  void ReadyToRun() override {
    launchingInReady = IsLaunching();
    log += "ready;";
    readyLatch.Signal();
  }
  void ArgvReceived(int32 argc, char** argv) override {
    log += "argv";
    for (int32 i = 0; i < argc; i++)
      log += std::string(" ") + argv[i];
    log += ";";
    const char* directory = nullptr;
    if (CurrentMessage() != nullptr && CurrentMessage()->FindString("cwd", &directory) == B_OK)
      cwd = directory;
  }
  void RefsReceived(BMessage*) override { log += "refs;"; }
  void AboutRequested() override { log += "about;"; }
  void MessageReceived(BMessage* message) override {
    if (message->what == B_CANCEL)
      log += "cancel;";
    else if (message->what == 'TsG3' && message->IsReply())
      log += "reply;";
    else
      BApplication::MessageReceived(message);
  }
  bool QuitRequested() override {
    log += "quit?;";
    return fAgree && BApplication::QuitRequested();
  }

  std::string log;
  std::string cwd;
  bool launchingInReady = false;
  Latch readyLatch;

 private:
  bool fAgree;
};

TEST(Application, RunHandlesReadyToRunFirstAndEndsOnQuitRequest) {
  EXPECT_EQ(be_app, nullptr);
  auto* app = new RecordingApp;
  EXPECT_EQ(app->InitCheck(), B_OK);
  EXPECT_EQ(be_app, app);
  EXPECT_TRUE(be_app_messenger.IsValid());
  EXPECT_STREQ(app->Signature(), "application/x-vnd.Combrix-Test");
  EXPECT_TRUE(app->IsLaunching());

  // Queued before Run(): handled after ReadyToRun, in order.
  BMessage argv(B_ARGV_RECEIVED);
  argv.AddInt32("argc", 2);
  argv.AddString("argv", "combrix");
  argv.AddString("argv", "rules.txt");
  app->PostMessage(&argv);
  app->PostMessage(B_REFS_RECEIVED);
  app->PostMessage(B_ABOUT_REQUESTED);
  app->PostMessage(B_CANCEL);
  app->PostMessage(B_QUIT_REQUESTED);
  app->PostMessage('neve');  // after the quit: never handled

  thread_id thread = app->Run();
  EXPECT_EQ(thread, find_thread(nullptr));
  EXPECT_EQ(app->log, "ready;argv combrix rules.txt;refs;about;cancel;quit?;");
  EXPECT_TRUE(app->launchingInReady);
  EXPECT_FALSE(app->IsLaunching());
  BMessenger messenger = be_app_messenger;
  delete app;
  EXPECT_EQ(be_app, nullptr);
  EXPECT_FALSE(be_app_messenger.IsValid());
  EXPECT_FALSE(messenger.IsValid());
}

TEST(Application, CommandLineArgumentsArriveBeforeReadyToRun) {
  struct Case {
    std::vector<std::string> arguments;
    std::string log;
  };
  const std::vector<Case> cases = {
      {{}, "ready;"},
      {{"combrix"}, "ready;"},  // the program's name alone is no argument
      {{"combrix", "rules one.txt", "-x"}, "argv combrix rules one.txt -x;ready;"},
  };
  char* here = getcwd(nullptr, 0);
  ASSERT_NE(here, nullptr);
  const std::string workingDirectory = here;
  std::free(here);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    std::vector<char*> argv = Argv(c.arguments);
    auto* app = new RecordingApp;
    app->SetArguments(static_cast<int>(c.arguments.size()), argv.data());
    app->PostMessage(B_QUIT_REQUESTED);
    app->Run();
    EXPECT_EQ(app->log, c.log + "quit?;");
    EXPECT_EQ(app->cwd, c.arguments.size() > 1 ? workingDirectory : "");
    delete app;
  }
}

TEST(Application, ARefusedQuitKeepsRunningUntilQuitFromAnotherThread) {
  auto* app = new RecordingApp(false);
  app->PostMessage(B_QUIT_REQUESTED);
  std::thread other([app] {
    ASSERT_TRUE(app->readyLatch.WaitFor(1));
    // Once the refused request has been handled, quit from outside.
    BMessage reply;
    ASSERT_EQ(be_app_messenger.SendMessage(B_QUIT_REQUESTED, &reply), B_OK);
    ASSERT_TRUE(app->Lock());
    app->Quit();
    app->Unlock();
  });
  app->Run();
  other.join();
  EXPECT_EQ(app->log, "ready;quit?;quit?;");
  delete app;
}

TEST(Application, OnlyOneApplicationAndAValidSignature) {
  status_t status = B_OK;
  auto* bad = new BApplication("not/an-application", &status);
  EXPECT_EQ(status, B_BAD_VALUE);
  EXPECT_EQ(bad->InitCheck(), B_BAD_VALUE);
  auto* second = new BApplication("application/x-second", &status);
  EXPECT_EQ(status, B_ALREADY_RUNNING);
  EXPECT_EQ(be_app, bad);
  delete second;
  EXPECT_EQ(be_app, bad);
  delete bad;
  EXPECT_EQ(be_app, nullptr);
}

TEST(Application, AnswersWithoutANamedReplyTargetGoToTheApplication) {
  auto* app = new RecordingApp;
  BLooper* engine = new BLooper("engine");
  class Replier : public BHandler {
   public:
    Replier() : BHandler("replier") {}
    void MessageReceived(BMessage* message) override {
      BMessage reply('TsG3');
      message->SendReply(&reply);
      BMessage quit(B_QUIT_REQUESTED);
      be_app_messenger.SendMessage(&quit);
    }
  };
  auto* replier = new Replier;
  engine->AddHandler(replier);
  engine->SetPreferredHandler(replier);
  engine->Run();
  BMessenger(nullptr, engine).SendMessage('TsG3');
  app->Run();
  EXPECT_EQ(app->log, "ready;reply;quit?;");
  QuitLooper(engine);
  delete replier;
  delete app;
}

// Stands in for a window: the Application Kit never looks inside BWindow.
class FakeWindow : public BLooper {
 public:
  FakeWindow(const char* name, bool agree, Latch* destroyed)
      : BLooper(name), fAgree(agree), fDestroyed(destroyed) {
    AppRegistry::Default().AddWindow(AsWindow(), this);
  }
  ~FakeWindow() override {
    AppRegistry::Default().RemoveWindow(AsWindow());
    fDestroyed->Signal();
  }
  bool QuitRequested() override {
    asked = true;
    return fAgree;
  }
  BWindow* AsWindow() { return reinterpret_cast<BWindow*>(this); }
  bool asked = false;

 private:
  bool fAgree;
  Latch* fDestroyed;
};

TEST(Application, QuitRequestedAsksTheWindowsAndDestructionClosesTheRest) {
  auto* app = new RecordingApp;
  Latch destroyed;
  auto* first = new FakeWindow("first", true, &destroyed);
  auto* refusing = new FakeWindow("refusing", false, &destroyed);
  auto* last = new FakeWindow("last", true, &destroyed);
  first->Run();  // one running window, two that never ran
  refusing->Unlock();
  last->Unlock();
  EXPECT_EQ(app->CountWindows(), 3);
  EXPECT_EQ(app->WindowAt(0), first->AsWindow());
  EXPECT_EQ(app->WindowAt(3), nullptr);

  app->PostMessage(B_QUIT_REQUESTED);
  std::thread other([&] {
    ASSERT_TRUE(app->readyLatch.WaitFor(1));
    BMessage reply;
    be_app_messenger.SendMessage('sync', &reply);  // the request is done
    if (app->Lock()) {
      app->Quit();
      app->Unlock();
    }
  });
  app->Run();
  other.join();
  // The first agreed and is gone; the second refused and stopped the walk.
  EXPECT_EQ(destroyed.Count(), 1);
  EXPECT_EQ(app->CountWindows(), 2);
  ASSERT_TRUE(last->Lock());
  EXPECT_FALSE(last->asked);
  last->Unlock();
  delete app;  // quits what is left, without asking
  EXPECT_EQ(destroyed.Count(), 3);
  EXPECT_EQ(AppRegistry::Default().CountWindows(), 0);
}

}  // namespace

namespace {

class QuitAtOnce : public BApplication {
 public:
  QuitAtOnce() : BApplication("application/x-vnd.Combrix-Quick") {}
  void ReadyToRun() override { Quit(); }
};

// A window that asks the application synchronously and notes the outcome
// where the test can still read it after the window is gone.
struct Outcome {
  status_t status = 1;
  uint32 answer = 0;
};

class AskingWindow : public FakeWindow {
 public:
  AskingWindow(Latch* destroyed, Outcome* outcome)
      : FakeWindow("asking", true, destroyed), fOutcome(outcome) {}
  void MessageReceived(BMessage* message) override {
    if (message->what == 'ask ') {
      BMessage reply;
      fOutcome->status = be_app_messenger.SendMessage('q   ', &reply);
      fOutcome->answer = reply.what;
    }
  }

 private:
  Outcome* fOutcome;
};

TEST(Application, DestructionWakesAWindowWaitingForTheApplication) {
  auto* app = new QuitAtOnce;
  Latch destroyed;
  Outcome outcome;
  auto* window = new AskingWindow(&destroyed, &outcome);
  window->Run();
  app->Run();  // over at once: nobody reads the application's port now
  window->PostMessage('ask ');
  ASSERT_TRUE(WaitForQueued(app, 1));
  // Quitting the window needs its lock, which its thread holds while it
  // waits for the application: the application must answer it first.
  delete app;
  EXPECT_EQ(destroyed.Count(), 1);
  // The window thread has ended, so its notes are complete: it was told
  // that no answer would come.
  EXPECT_EQ(outcome.status, B_OK);
  EXPECT_EQ(outcome.answer, static_cast<uint32>(B_NO_REPLY));
}

}  // namespace
