// A named clipboard: a message of typed data that a program puts there
// and any program takes out. Lock it, work on Data(), Commit what should
// stay (or Revert what should not), then Unlock. Clipboards of the same
// name share their contents within the process; the one named "system"
// (be_clipboard) is also the desktop's clipboard, as far as text goes,
// once a desktop bridge is installed.
#pragma once

#include "support/SupportDefs.h"

#include <memory>
#include <string>

class BMessage;

class BClipboard {
 public:
  explicit BClipboard(const char* name, bool transient = false);
  ~BClipboard();

  BClipboard(const BClipboard&) = delete;
  BClipboard& operator=(const BClipboard&) = delete;

  const char* Name() const;

  // Waits for the clipboard; the system clipboard takes in the desktop's
  // text if another program put new text there.
  bool Lock();
  void Unlock();
  bool IsLocked() const;  // by the calling thread

  // The working copy of the contents: null unless locked.
  BMessage* Data() const;
  status_t Clear();
  // Makes the working copy the contents (and hands its "text/plain" to the
  // desktop). With `failIfChanged`, fails when someone committed since Lock.
  status_t Commit();
  status_t Commit(bool failIfChanged);
  // Throws the working copy away for the committed contents.
  status_t Revert();

  // The system clipboard as text ("text/plain"), as programs of the desktop
  // exchange it: PutText replaces the contents with the text, TakeText
  // gives the text there, false when there is none.
  static bool PutText(const std::string& text);
  static bool TakeText(std::string* text);

  // How many commits there were when this object last locked, and now.
  uint32 LocalCount() const;
  uint32 SystemCount() const;

  // How the system clipboard reaches the desktop: `read` gives the text the
  // desktop holds (false when it cannot tell), `write` hands it new text.
  // The display server installs one; null functions remove it.
  struct DesktopBridge {
    bool (*read)(std::string* text) = nullptr;
    void (*write)(const std::string& text) = nullptr;
  };
  static void SetDesktopBridge(const DesktopBridge& bridge);

  struct Shared;

 private:
  void TakeInDesktop();

  std::string fName;
  std::shared_ptr<Shared> fShared;
  std::unique_ptr<BMessage> fData;
  uint32 fLocalCount;
  int32 fLockDepth;  // this object's own locks, by the thread that holds it
};

extern BClipboard* be_clipboard;
