/*
 * Runs the one application object of a process from launch to teardown. The constructor validates
 * the signature, publishes itself through be_app and the registry, claims the launch socket when
 * the flags ask for it and opens the display, each later step depending on fInitStatus still being
 * B_OK. Run() then handles the command line and B_READY_TO_RUN on the calling thread before
 * entering the looper's loop. Quit() ends that loop, and the destructor undoes the set-up,
 * quitting the windows while the display is still open.
 */
#include "app/Application.h"

#include "app/Message.h"
#include "app/private/AppRegistry.h"
#include "app/private/DisplayHook.h"
#include "app/private/LaunchListener.h"
#include "app/private/LaunchMessage.h"
#include "app/private/LaunchSocket.h"
#include "app/private/MessagePort.h"
#include "support/Locker.h"

#include <strings.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

constexpr size_t kMaxSignatureLength = 255;

std::atomic<const DisplayHook*> gDisplayHook{nullptr};

// The prefix is 12 characters long and is compared without regard to case. "application/" alone
// fails because something must follow it, so accepted lengths run from 13 to 255.
bool ValidSignature(const char* signature) {
  static const char kPrefix[] = "application/";
  if (signature == nullptr) return false;
  size_t length = std::strlen(signature);
  return length > sizeof(kPrefix) - 1 && length <= kMaxSignatureLength &&
         strncasecmp(signature, kPrefix, sizeof(kPrefix) - 1) == 0;
}

}  // namespace

// Only the pointer is stored, so the hook must stay valid for as long as the application may use
// it, which includes the destructor's call to close().
void set_display_hook(const DisplayHook* hook) { gDisplayHook.store(hook); }

const DisplayHook* display_hook() { return gDisplayHook.load(); }

BApplication::BApplication(const char* signature) : BApplication(signature, nullptr) {}

BApplication::BApplication(const char* signature, status_t* error)
    : BApplication(signature, B_MULTIPLE_LAUNCH, error) {}

BApplication::BApplication(const char* signature, uint32 flags, status_t* error)
    : BLooper(signature != nullptr ? signature : "application"),
      fSignature(signature != nullptr ? signature : ""),
      fLaunchFlags(flags),
      fInitStatus(B_OK),
      fOwnsDisplay(false),
      fLaunching(true) {
  if (!ValidSignature(signature)) {
    fInitStatus = B_BAD_VALUE;
    fInitFailure = "not an application signature";
  }
  // Checked even after a bad signature, and this result then replaces B_BAD_VALUE. With no other
  // application present, an object with a bad signature still becomes be_app, and InitCheck() is
  // what tells the caller.
  if (be_app != nullptr) {
    fInitStatus = B_ALREADY_RUNNING;
    fInitFailure = "an application is running already";
  } else {
    be_app = this;
    be_app_messenger = BMessenger(this);
    AppRegistry::Default().SetApplicationPort(fPortToken);
  }
  // The claim comes before the display so that a later start, which ends here with
  // B_ALREADY_RUNNING, opens none.
  if (fInitStatus == B_OK && (flags & B_LAUNCH_MASK) != B_MULTIPLE_LAUNCH) ClaimLaunch();
  if (fInitStatus == B_OK) OpenDisplay();
  if (error != nullptr) *error = fInitStatus;
}

// Has three outcomes: this process listens for later starts, it finds the running instance and
// keeps that one's socket path in fRunningInstance, or it warns and carries on. In the last case
// fInitStatus stays B_OK, so start-up continues as for a multiple-launch application.
void BApplication::ClaimLaunch() {
  std::string path;
  std::string why;
  if (launch_socket_path(fSignature.c_str(), &path, &why) == B_OK) {
    const LaunchClaim claim = claim_launch_socket(path, &why);
    switch (claim.result) {
      case LaunchClaim::kListening:
        fLaunchListener = std::make_unique<LaunchListener>(path, claim, BMessenger(this));
        return;
      case LaunchClaim::kRunningElsewhere:
        fInitStatus = B_ALREADY_RUNNING;
        fInitFailure = "the application is running already";
        fRunningInstance = path;
        return;
      case LaunchClaim::kUnavailable:
        break;
    }
  }
  std::fprintf(stderr, "%s: other starts will not find this one: %s\n",
               program_invocation_short_name, why.c_str());
}

void BApplication::OpenDisplay() {
  const DisplayHook* hook = display_hook();
  if (hook == nullptr) return;
  std::string why;
  const status_t status = hook->open(&why);
  // B_ALREADY_RUNNING from the hook counts as neither failure nor ownership: start-up goes on, but
  // fOwnsDisplay stays false and the destructor leaves the display open.
  if (status == B_OK) {
    fOwnsDisplay = true;
  } else if (status != B_ALREADY_RUNNING) {
    fInitStatus = status;
    fInitFailure = "cannot open a display: " + (why.empty() ? std::string("no reason given") : why);
  }
}

BApplication::~BApplication() {
  // No later start reaches a going application; the socket goes with it.
  fLaunchListener.reset();
  // Joins the watcher thread, which posts through be_app_messenger, before that global is replaced
  // below.
  StopWatchingSignals();
  // The loop has ended: refuse new messages and drop the queued ones first,
  // so that a window thread waiting for an answer from the application is
  // woken (B_NO_REPLY) before its window is quit and waited for.
  for (BMessage* message : fPort->Close())
    delete message;
  QuitWindows(true);
  if (fOwnsDisplay) {
    if (const DisplayHook* hook = display_hook()) hook->close();
  }
  // An object that was refused because another application existed never became be_app, so it must
  // leave the globals of the real one alone.
  if (be_app == this) {
    AppRegistry::Default().SetApplicationPort(0);
    be_app_messenger = BMessenger();
    be_app = nullptr;
  }
}

status_t BApplication::InitCheck() const { return fInitStatus; }

const char* BApplication::InitFailure() const { return fInitFailure.c_str(); }

void BApplication::SetArguments(int argc, char** argv) {
  fArguments.clear();
  for (int i = 0; i < argc && argv != nullptr && argv[i] != nullptr; i++)
    fArguments.emplace_back(argv[i]);
  // With a null buffer getcwd() allocates the result itself, so it is freed here. On failure it
  // returns null, the folder is recorded as empty, and free() accepts the null.
  char* cwd = getcwd(nullptr, 0);
  fWorkingDirectory = cwd != nullptr ? cwd : "";
  std::free(cwd);
}

status_t BApplication::HandArgumentsToRunningInstance(int argc, char** argv) {
  // Only ClaimLaunch() sets fRunningInstance, and only when another process holds the socket, so
  // an empty path means there is nobody to hand over to.
  if (fRunningInstance.empty()) return B_NO_INIT;
  SetArguments(argc, argv);
  std::vector<BMessage> messages;
  if (fArguments.size() > 1) {
    // Element 0 is the program's name and is left out: "edit a.txt b.txt" yields the files a.txt
    // and b.txt, looked up from the working directory of this start.
    const std::vector<std::string> files(fArguments.begin() + 1, fArguments.end());
    messages = pack_refs(refs_from_arguments(files, fWorkingDirectory));
  }
  // Nothing to open (or nothing that could be): the running one comes forward.
  if (messages.empty()) messages.emplace_back(B_SILENT_RELAUNCH);
  // Stops at the first failure. Messages sent before it have already been delivered, so an error
  // does not mean that the running instance received nothing.
  for (const BMessage& message : messages) {
    std::string why;
    const status_t status = send_launch_message(fRunningInstance, message, &why);
    if (status != B_OK) {
      fInitFailure = "cannot reach the running application: " + why;
      return status;
    }
  }
  return B_OK;
}

const char* BApplication::Signature() const { return fSignature.c_str(); }

// The lock is given up and taken again as the loop requires, not by scope.
thread_id BApplication::Run() NO_THREAD_SAFETY_ANALYSIS {
  // The exchange lets exactly one call through, even when two threads race; the flag is not
  // cleared here, so an application runs once.
  if (fRunCalled.exchange(true)) return B_ALREADY_RUNNING;
  fThread = find_thread(nullptr);
  if (IsLocked()) Unlock();
  // The two forms exclude each other: with B_ARGV_AS_REFS no B_ARGV_RECEIVED is made, even if none
  // of the arguments could be turned into a ref.
  if (fArguments.size() > 1 && (fLaunchFlags & B_ARGV_AS_REFS) != 0) {
    const std::vector<std::string> files(fArguments.begin() + 1, fArguments.end());
    for (const BMessage& refs : refs_from_arguments(files, fWorkingDirectory))
      DispatchNow(new BMessage(refs));
  } else if (fArguments.size() > 1) {
    auto* arguments = new BMessage(B_ARGV_RECEIVED);
    arguments->AddInt32("argc", static_cast<int32>(fArguments.size()));
    for (const std::string& argument : fArguments)
      arguments->AddString("argv", argument.c_str());
    arguments->AddString("cwd", fWorkingDirectory.c_str());
    DispatchNow(arguments);
  }
  DispatchNow(new BMessage(B_READY_TO_RUN));
  // Cleared only after ReadyToRun() has returned, so IsLaunching() is still true while the command
  // line and that hook are being handled.
  fLaunching = false;
  RunLoop();
  return fThread;
}

void BApplication::DispatchNow(BMessage* message) { DispatchOne(message, this); }

void BApplication::Quit() {
  if (!IsLocked()) {
    report_misuse("BApplication::Quit: the application \"%s\" must be locked",
                  Name() != nullptr ? Name() : "");
    return;
  }
  fTerminating = true;
  // On the application's own thread setting the flag is enough; from any other thread the port
  // must be told as well.
  if (find_thread(nullptr) != fThread.load()) fPort->RequestQuit();
}

bool BApplication::QuitRequested() { return QuitWindows(false); }

// Each window is locked in turn, and unlocked or quit.
bool BApplication::QuitWindows(bool force) NO_THREAD_SAFETY_ANALYSIS {
  AppRegistry& registry = AppRegistry::Default();
  // Messengers, not pointers: a window quit before may have taken others
  // with it (the file panels it owns), and a messenger to one of those then
  // finds nothing, where its pointer would lead into freed memory.
  std::vector<BMessenger> windows;
  // The list is copied before anything is quit, because quitting takes windows out of the registry
  // while this loop is running.
  for (BLooper* window : registry.WindowLoopers())
    windows.emplace_back(nullptr, window);
  for (const BMessenger& messenger : windows) {
    BLooper* window = nullptr;
    if (!messenger.LockTarget()) continue;  // gone meanwhile
    messenger.Target(&window);
    // LockTarget() left the looper locked, so each way out of the loop body has to unlock it or
    // quit it.
    if (window == nullptr || !registry.IsWindowLooper(window)) {
      if (window != nullptr) window->Unlock();
      continue;
    }
    // With `force` the window is not asked at all. Otherwise the first refusal ends the walk, but
    // windows already quit stay gone: if the second of three refuses, the first is closed and the
    // third was never asked.
    if (!force && !window->QuitRequested()) {
      window->Unlock();
      return false;
    }
    window->Quit();
  }
  return true;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler) {
  // Only messages aimed at the application itself reach the hooks below; those for other handlers
  // of this looper take the normal path.
  if (message == nullptr || handler != this) {
    BLooper::DispatchMessage(message, handler);
    return;
  }
  switch (message->what) {
    case B_READY_TO_RUN:
      ReadyToRun();
      break;
    case B_ARGV_RECEIVED: {
      std::vector<char*> argv;
      const char* arg = nullptr;
      for (int32 i = 0; message->FindString("argv", i, &arg) == B_OK; i++)
        argv.push_back(const_cast<char*>(arg));
      int32 argc = static_cast<int32>(argv.size());
      int32 given = 0;
      // The count in the message can only lower argc: with three strings, an "argc" of 5 still
      // gives 3, while 2 gives 2. A missing or negative one is ignored.
      if (message->FindInt32("argc", &given) == B_OK && given >= 0 && given < argc) argc = given;
      // Added after argc was taken, so the closing null is not counted.
      argv.push_back(nullptr);
      if (argc > 0) ArgvReceived(argc, argv.data());
      break;
    }
    case B_REFS_RECEIVED:
      RefsReceived(message);
      break;
    case B_ABOUT_REQUESTED:
      AboutRequested();
      break;
    default:
      BLooper::DispatchMessage(message, handler);
      break;
  }
}

void BApplication::MessageReceived(BMessage* message) {
  if (message != nullptr && message->what == B_ABOUT_REQUESTED) {
    AboutRequested();
    return;
  }
  if (message != nullptr && message->what == B_END_REQUESTED) {
    // Windows go first and without being asked, so none of them can hold up the end; Quit() then
    // lets the loop finish.
    QuitWindows(true);
    Quit();
    return;
  }
  if (message != nullptr && message->what == B_SILENT_RELAUNCH) {
    const DisplayHook* hook = display_hook();
    if (hook != nullptr && hook->activate != nullptr) hook->activate();
    return;
  }
  BLooper::MessageReceived(message);
}

void BApplication::ReadyToRun() {}

void BApplication::ArgvReceived(int32, char**) {}

void BApplication::RefsReceived(BMessage*) {}

void BApplication::AboutRequested() {}

bool BApplication::IsLaunching() const { return fLaunching.load(); }

int32 BApplication::CountWindows() const { return AppRegistry::Default().CountWindows(); }

BWindow* BApplication::WindowAt(int32 index) const {
  return AppRegistry::Default().WindowAt(index);
}
