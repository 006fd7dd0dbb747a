// Helpers for the file panel tests: a looper that collects what the panel
// sends, a filter that counts its calls, and ways to reach the panel's
// rows on the screen.
#pragma once

#include "platform/interface/InterfaceTestSupport.h"
#include "platform/storage/StorageTestSupport.h"

#include "app/Looper.h"
#include "app/Message.h"
#include "interface/ListView.h"
#include "storage/Entry.h"
#include "storage/FilePanel.h"
#include "storage/Node.h"
#include "storage/Path.h"
#include "storage/private/FilePanelWindow.h"
#include "testing/DisplayDriver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fptest {

// Collects copies of the messages it receives; the test waits for them.
class Inbox : public BLooper {
 public:
  Inbox() : BLooper("inbox") {}
  void MessageReceived(BMessage* message) override {
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.push_back(*message);
    fArrived.notify_all();
  }
  // The first `count` messages once they are here (fewer after 10 s).
  std::vector<BMessage> WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(fMutex);
    fArrived.wait_for(lock, std::chrono::seconds(10), [&] { return fMessages.size() >= count; });
    return fMessages;
  }
  // Everything so far, after the panel has handled all input.
  std::vector<BMessage> Settled(BWindow* panel) {
    DisplayDriver::WaitForIdle(panel);
    // A send from the panel's thread is queued before it goes idle; give
    // the inbox's thread the moment it needs to take it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.clear();
  }

 private:
  std::mutex fMutex;
  std::condition_variable fArrived;
  std::vector<BMessage> fMessages;
};

// Starts an inbox and gives a messenger to it; quit it with Close().
inline Inbox* StartInbox() {
  auto* inbox = new Inbox;
  inbox->Run();
  return inbox;
}

inline void Close(Inbox* inbox) {
  if (inbox->Lock()) inbox->Quit();
}

// Records every call: the entry's name, whether its node is a folder, the
// type it was given and whether the stat matches the disk.
class CountingFilter : public BRefFilter {
 public:
  struct Call {
    std::string name;
    bool nodeIsDirectory;
    std::string type;
    bool statMatches;
  };
  explicit CountingFilter(std::set<std::string> rejected = {}) : fRejected(rejected) {}
  bool Filter(const entry_ref* ref, BNode* node, struct stat* st, const char* type) override {
    BPath path(ref);
    struct stat disk;
    const bool same =
        path.InitCheck() == B_OK && lstat(path.Path(), &disk) == 0 && disk.st_ino == st->st_ino;
    std::lock_guard<std::mutex> lock(fMutex);
    fCalls.push_back(Call{ref->name, node->IsDirectory(), type, same});
    return fRejected.count(type) == 0;
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCalls;
  }

 private:
  std::mutex fMutex;
  std::set<std::string> fRejected;
  std::vector<Call> fCalls;
};

inline FilePanelWindow* PanelWindow(BFilePanel* panel) {
  return static_cast<FilePanelWindow*>(panel->Window());
}

// Waits until every type in the folder is known and shown in the rows.
inline bool WaitForTypes(BFilePanel* panel) {
  FilePanelWindow* window = PanelWindow(panel);
  for (int i = 0; i < 2000; i++) {
    window->Lock();
    const int32 pending = window->PendingTypes();
    window->Unlock();
    if (pending == 0) return DisplayDriver::WaitForIdle(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

inline std::vector<std::string> Rows(BFilePanel* panel) {
  FilePanelWindow* window = PanelWindow(panel);
  window->Lock();
  std::vector<std::string> rows = window->RowNames();
  window->Unlock();
  return rows;
}

inline std::string Directory(BFilePanel* panel) {
  FilePanelWindow* window = PanelWindow(panel);
  window->Lock();
  std::string path = window->DirectoryPath();
  window->Unlock();
  return path;
}

// The middle of a row, in the window's coordinates.
inline BPoint RowPoint(BFilePanel* panel, int32 index) {
  FilePanelWindow* window = PanelWindow(panel);
  window->Lock();
  BListView* list = window->ListView();
  const BRect row = list->ItemFrame(index);
  if (row.top < list->Bounds().top || row.bottom > list->Bounds().bottom) {
    list->ScrollTo(0, row.top);
  }
  BRect frame = list->ConvertToScreen(list->ItemFrame(index));
  BPoint middle =
      window->ConvertFromScreen(BPoint(frame.left + 30, (frame.top + frame.bottom) / 2));
  window->Unlock();
  DisplayDriver::WaitForIdle(window);
  return middle;
}

inline int32 RowOf(BFilePanel* panel, const std::string& name) {
  std::vector<std::string> rows = Rows(panel);
  for (size_t i = 0; i < rows.size(); i++) {
    if (rows[i] == name) return static_cast<int32>(i);
  }
  return -1;
}

inline void DoubleClick(BWindow* window, BPoint where) {
  DisplayDriver::MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, 1);
  DisplayDriver::MouseUp(window, where);
  DisplayDriver::MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, 2);
  DisplayDriver::MouseUp(window, where);
}

inline int32 Int32Field(const BMessage& m, const char* name) {
  int32 v = -99999;
  m.FindInt32(name, &v);
  return v;
}

inline std::string RefPath(const BMessage& message, const char* name, int32 index = 0) {
  entry_ref ref;
  if (message.FindRef(name, index, &ref) != B_OK) return "<none>";
  BPath path(&ref);
  return path.InitCheck() == B_OK ? path.Path() : "<bad>";
}

}  // namespace fptest
