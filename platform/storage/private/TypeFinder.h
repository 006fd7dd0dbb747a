// Finds the types of a folder's entries on threads of its own, so that the
// panel listing them stays responsive. Results gather in a queue; the
// window is sent a notice when results wait (no more often than needed to
// keep the list fresh) and collects them all with Take(). A new job drops
// the old one. The threads run only while there are types to find.
#pragma once

#include "app/Messenger.h"
#include "support/SupportDefs.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TypeFinder {
 public:
  struct Result {
    int32 index;
    std::string type;  // empty when none could be found
  };

  // `notice` is the what of the message sent to `window`.
  TypeFinder(BMessenger window, uint32 notice);
  TypeFinder(const TypeFinder&) = delete;
  TypeFinder& operator=(const TypeFinder&) = delete;
  ~TypeFinder();

  // Starts on `paths` (entry i is paths[i]); returns the job's number.
  int32 Start(std::vector<std::string> paths);
  void Cancel();
  // The results of the current job found so far; the notice may be sent
  // again after this.
  std::vector<Result> Take();
  // Whether the current job has found every type and all were taken.
  bool Done() const;

  static status_t FindType(const std::string& path, std::string* type);

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<bool> ended;  // set under fMutex once it takes no more paths
  };

  void Staff();
  void Work(bool* ended);
  void Notify(std::unique_lock<std::mutex>& lock);

  BMessenger fWindow;
  uint32 fNotice;
  mutable std::mutex fMutex;
  std::vector<Worker> fWorkers;
  std::vector<std::string> fPaths;
  size_t fNext = 0;
  size_t fFinished = 0;
  int32 fJob = 0;
  std::vector<Result> fResults;
  bool fNoticePending = false;
  bigtime_t fLastNotice = 0;
  bool fQuit = false;
};
