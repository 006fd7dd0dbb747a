// The application object: a looper that runs on the thread calling Run()
// (normally main's). There is at most one; it is `be_app`, and
// `be_app_messenger` targets it. When the Interface Kit is part of the
// program the application opens the display as it is made and closes it
// as it goes.
#pragma once

#include "app/Looper.h"
#include "app/Messenger.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

class BWindow;
class LaunchListener;

class BApplication : public BLooper {
 public:
  // The signature must be a MIME type "application/..."; InitCheck() tells,
  // as it tells when the display cannot be opened.
  // These are multiple-launch applications.
  explicit BApplication(const char* signature);
  BApplication(const char* signature, status_t* error);
  // `flags` are the launch flags (AppDefs.h). A single- or exclusive-launch
  // application listens for its later starts on a socket of the user's own;
  // in a later start InitCheck() is B_ALREADY_RUNNING, no display is opened,
  // and HandArgumentsToRunningInstance() hands the command line over. Files
  // arrive in the running instance as B_REFS_RECEIVED, one per file; a start
  // without arguments sends it B_SILENT_RELAUNCH. Without a usable socket
  // folder the application warns on stderr and runs as if launched more
  // than once.
  BApplication(const char* signature, uint32 flags, status_t* error = nullptr);
  // Drops the queued messages (waiting senders get B_NO_REPLY), quits the
  // windows still open, closes the display it opened, then tears the looper
  // down.
  ~BApplication() override;

  status_t InitCheck() const;
  // Why InitCheck() is not B_OK, in words ("cannot open a display: ...");
  // empty when it is.
  const char* InitFailure() const;
  const char* Signature() const;

  // The program's command line, from main(). When it holds more than the
  // program's name, Run() handles B_ARGV_RECEIVED ("argc", "argv" and the
  // working directory "cwd") before B_READY_TO_RUN, or with B_ARGV_AS_REFS
  // one B_REFS_RECEIVED per argument (an argument whose folder does not
  // exist is named on stderr and skipped). Call it before Run().
  void SetArguments(int argc, char** argv);
  // In a later start of a single-launch application (InitCheck() is
  // B_ALREADY_RUNNING): sends the files of the command line to the running
  // instance, or without any asks it to come forward. B_OK once that one has
  // taken them; otherwise InitFailure() says why. B_NO_INIT in a first start.
  status_t HandArgumentsToRunningInstance(int argc, char** argv);

  // Releases the constructor's lock, handles B_READY_TO_RUN (ReadyToRun())
  // and then every message until Quit(); returns the thread's id. Must be
  // called by the thread that constructed the application.
  thread_id Run() override;
  // Makes Run() return once the current message is handled; it never deletes
  // the application. Called from another thread, it needs the lock too.
  void Quit() override;
  // Asks every window (QuitRequested(), then Quit() for those that agree);
  // false as soon as one refuses.
  bool QuitRequested() override;

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;

  // Hooks: B_READY_TO_RUN, B_ARGV_RECEIVED ("argc" int32, "argv" strings),
  // B_REFS_RECEIVED and B_ABOUT_REQUESTED. The defaults do nothing.
  // MessageReceived() answers B_SILENT_RELAUNCH by activating a window.
  virtual void ReadyToRun();
  virtual void ArgvReceived(int32 argc, char** argv);
  virtual void RefsReceived(BMessage* message);
  virtual void AboutRequested();

  bool IsLaunching() const;  // true until ReadyToRun() has returned

  // Ends the application without asking anyone, for an end the user did not
  // choose (a termination signal, the desktop gone). Any thread, but not a
  // signal handler. From then on alerts are answered at once with their
  // Escape button (those open now too), and B_END_REQUESTED ("why", and
  // "signal" for a signal) is posted to the application, once. Its default
  // handling quits every window without asking, then the application.
  static void EndWithoutAsking(const char* why, int32 signal = 0);
  static bool IsEnding();
  // SIGTERM, SIGHUP and SIGINT end the application that way. The handler
  // only writes the signal's number to a pipe; a thread of the application's
  // own ("end signals") reads it. Until the application is deleted.
  status_t WatchEndSignals();

  // Windows of the process, in the order they were created.
  int32 CountWindows() const;
  BWindow* WindowAt(int32 index) const;

 private:
  // Quits windows: asks them first unless `force`; false when one refused.
  bool QuitWindows(bool force);
  void OpenDisplay();
  // Listens for later starts, or finds the running instance.
  void ClaimLaunch();
  // Handles `message` on the calling thread, as Run() does before its loop.
  void DispatchNow(BMessage* message);

  std::string fSignature;
  uint32 fLaunchFlags;
  std::unique_ptr<LaunchListener> fLaunchListener;
  std::string fRunningInstance;  // its socket, in a later start
  status_t fInitStatus;
  std::string fInitFailure;
  bool fOwnsDisplay;
  std::vector<std::string> fArguments;
  std::string fWorkingDirectory;
  std::atomic<bool> fLaunching;
  int fSignalPipe[2] = {-1, -1};
  std::thread fSignalWatcher;
  void StopWatchingSignals();
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
