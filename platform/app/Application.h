// The application object: a looper that runs on the thread calling Run()
// (normally main's). There is at most one; it is `be_app`, and
// `be_app_messenger` targets it. When the Interface Kit is part of the
// program the application opens the display as it is made and closes it
// as it goes.
#pragma once

#include "app/Looper.h"
#include "app/Messenger.h"

#include <string>
#include <vector>

class BWindow;

class BApplication : public BLooper {
 public:
  // The signature must be a MIME type "application/..."; InitCheck() tells,
  // as it tells when the display cannot be opened.
  explicit BApplication(const char* signature);
  BApplication(const char* signature, status_t* error);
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
  // working directory "cwd") before B_READY_TO_RUN. Call it before Run().
  void SetArguments(int argc, char** argv);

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
  virtual void ReadyToRun();
  virtual void ArgvReceived(int32 argc, char** argv);
  virtual void RefsReceived(BMessage* message);
  virtual void AboutRequested();

  bool IsLaunching() const;  // true until ReadyToRun() has returned

  // Windows of the process, in the order they were created.
  int32 CountWindows() const;
  BWindow* WindowAt(int32 index) const;

 private:
  // Quits windows: asks them first unless `force`; false when one refused.
  bool QuitWindows(bool force);
  void OpenDisplay();
  // Handles `message` on the calling thread, as Run() does before its loop.
  void DispatchNow(BMessage* message);

  std::string fSignature;
  status_t fInitStatus;
  std::string fInitFailure;
  bool fOwnsDisplay;
  std::vector<std::string> fArguments;
  std::string fWorkingDirectory;
  std::atomic<bool> fLaunching;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
