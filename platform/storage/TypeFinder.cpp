#include "storage/private/TypeFinder.h"

#include "app/Message.h"
#include "kernel/OS.h"
#include "storage/Node.h"
#include "storage/NodeInfo.h"
#include "storage/StorageDefs.h"
#include "storage/private/MagicDatabase.h"

#include <algorithm>

namespace {

// libmagic reads each file: a few threads overlap the waits on the disk
// without crowding the machine.
size_t ThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores / 2, 1, 4);
}

constexpr bigtime_t kSendTimeout = 50000;
// Results are handed over in batches at most this often (the last one at
// once): each hand-over redraws the list.
constexpr bigtime_t kNoticeInterval = 30000;

}  // namespace

TypeFinder::TypeFinder(BMessenger window, uint32 notice) : fWindow(window), fNotice(notice) {}

TypeFinder::~TypeFinder() {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fQuit = true;
  }
  for (Worker& worker : fWorkers)
    worker.thread.join();
}

// Called with the lock held. Threads that have left their loop are joined
// (they need nothing the caller holds), and enough are started for the job.
void TypeFinder::Staff() {
  for (auto w = fWorkers.begin(); w != fWorkers.end();) {
    if (!*w->ended) {
      ++w;
      continue;
    }
    w->thread.join();
    w = fWorkers.erase(w);
  }
  const size_t wanted = std::min(ThreadCount(), fPaths.size() - fNext);
  while (fWorkers.size() < wanted) {
    auto ended = std::make_shared<bool>(false);
    fWorkers.push_back(Worker{std::thread([this, ended] { Work(ended.get()); }), ended});
  }
}

int32 TypeFinder::Start(std::vector<std::string> paths) {
  std::lock_guard<std::mutex> lock(fMutex);
  fPaths = std::move(paths);
  fNext = 0;
  fFinished = 0;
  fResults.clear();
  fJob++;
  Staff();
  return fJob;
}

void TypeFinder::Cancel() { Start({}); }

std::vector<TypeFinder::Result> TypeFinder::Take() {
  std::lock_guard<std::mutex> lock(fMutex);
  fNoticePending = false;
  std::vector<Result> results;
  results.swap(fResults);
  return results;
}

bool TypeFinder::Done() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fFinished == fPaths.size() && fResults.empty();
}

status_t TypeFinder::FindType(const std::string& path, std::string* type) {
  BNode node(path.c_str());
  BNodeInfo info(&node);
  char buffer[B_MIME_TYPE_LENGTH];
  status_t status = info.GetType(buffer);
  if (status != B_OK) {
    type->clear();
    return status;
  }
  type->assign(buffer);
  return B_OK;
}

// Ends once no path is left: a panel left open, or hidden for the next
// use, keeps no thread and no libmagic handle.
void TypeFinder::Work(bool* ended) {
  std::unique_lock<std::mutex> lock(fMutex);
  while (!fQuit && fNext < fPaths.size()) {
    const size_t index = fNext++;
    const std::string path = fPaths[index];
    const int32 job = fJob;
    lock.unlock();
    std::string type;
    FindType(path, &type);
    lock.lock();
    if (job != fJob) continue;
    fResults.push_back(Result{static_cast<int32>(index), std::move(type)});
    fFinished++;
    const bigtime_t now = system_time();
    if (!fNoticePending && (fFinished == fPaths.size() || now - fLastNotice >= kNoticeInterval)) {
      fLastNotice = now;
      Notify(lock);
    }
  }
  // From here on the thread takes no path: a new job starts threads of its
  // own.
  *ended = true;
  lock.unlock();
  MagicDatabase::ReleaseThreadHandle();
}

// Called with the lock held; sends without it, giving up when the window
// is gone or the finder is being destroyed.
void TypeFinder::Notify(std::unique_lock<std::mutex>& lock) {
  fNoticePending = true;
  BMessage notice(fNotice);
  while (!fQuit) {
    lock.unlock();
    const status_t status =
        fWindow.SendMessage(&notice, static_cast<BHandler*>(nullptr), kSendTimeout);
    lock.lock();
    if (status != B_TIMED_OUT && status != B_WOULD_BLOCK) {
      if (status != B_OK) fNoticePending = false;
      return;
    }
  }
}
