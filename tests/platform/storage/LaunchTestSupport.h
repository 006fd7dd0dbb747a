// The launch tests' running application, recording what reaches it, and a
// way to start the helper program as a later start in a folder of choice.
#pragma once

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "storage/EntryRef.h"
#include "storage/Path.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ltest {

constexpr const char* kSignature = "application/x-vnd.Combrix-LaunchTest";
constexpr const char* kSocketName = "application_x-vnd.combrix-launchtest";
constexpr uint32 kSync = 'LtSy';

// Logs "refs(<count>) <path>..." per B_REFS_RECEIVED and "relaunch" per
// B_SILENT_RELAUNCH, each followed by ';'.
class LaunchApp : public BApplication {
 public:
  explicit LaunchApp(uint32 flags = B_SINGLE_LAUNCH | B_ARGV_AS_REFS)
      : BApplication(kSignature, flags) {}

  void ReadyToRun() override { Append("ready;"); }
  void RefsReceived(BMessage* message) override {
    type_code type = 0;
    int32 count = 0;
    message->GetInfo("refs", &type, &count);
    std::string line = "refs(" + std::to_string(count) + ")";
    entry_ref ref;
    for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
      BPath path(&ref);
      line += std::string(" ") + (path.Path() != nullptr ? path.Path() : "?");
    }
    Append(line + ";");
  }
  void MessageReceived(BMessage* message) override {
    if (message->what == B_SILENT_RELAUNCH)
      Append("relaunch;");
    else if (message->what == kSync)
      message->SendReply(kSync);
    else
      BApplication::MessageReceived(message);
  }

  std::string Log() {
    std::lock_guard<std::mutex> lock(fLock);
    return fLog;
  }

 private:
  void Append(const std::string& text) {
    std::lock_guard<std::mutex> lock(fLock);
    fLog += text;
  }
  std::mutex fLock;
  std::string fLog;
};

// A LaunchApp running on a thread of its own while the object lives.
class RunningApp {
 public:
  RunningApp() {
    std::promise<LaunchApp*> built;
    std::future<LaunchApp*> made = built.get_future();
    fRunner = std::thread([&built] {
      auto* app = new LaunchApp;
      built.set_value(app);
      if (app->InitCheck() == B_OK) app->Run();
      delete app;
    });
    fApp = made.get();
  }
  ~RunningApp() { Quit(); }

  LaunchApp* App() const { return fApp; }

  // Everything posted to the application so far has been handled.
  void Sync() {
    BMessage reply;
    be_app_messenger.SendMessage(kSync, &reply);
  }

  // Quits, waits for the thread, and deletes the application.
  void Quit() {
    if (!fRunner.joinable()) return;
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    fRunner.join();
  }

 private:
  LaunchApp* fApp = nullptr;
  std::thread fRunner;
};

struct Started {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string errors;
};

// Runs the helper in `directory` with `arguments`, and waits for it.
inline Started StartHelper(const std::string& directory,
                           const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(LAUNCH_HELPER));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int errors[2];
  Started started;
  if (pipe2(errors, O_CLOEXEC) != 0) return started;
  const pid_t child = fork();
  if (child == 0) {
    dup2(errors[1], 2);
    if (chdir(directory.c_str()) == 0) execv(argv[0], argv.data());
    _exit(127);
  }
  close(errors[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(errors[0], buffer, sizeof(buffer))) > 0;)
    started.errors.append(buffer, static_cast<size_t>(n));
  close(errors[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    started.status = WEXITSTATUS(status);
  return started;
}

}  // namespace ltest
