#include "storage/private/TypeFinder.h"

#include "app/Message.h"
#include "kernel/OS.h"
#include "storage/Node.h"
#include "storage/NodeInfo.h"
#include "storage/StorageDefs.h"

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

TypeFinder::TypeFinder(BMessenger window, uint32 notice) : fWindow(window), fNotice(notice) {
  const size_t count = ThreadCount();
  for (size_t i = 0; i < count; i++)
    fThreads.emplace_back([this] { Work(); });
}

TypeFinder::~TypeFinder() {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fQuit = true;
  }
  fWake.notify_all();
  for (std::thread& thread : fThreads)
    thread.join();
}

int32 TypeFinder::Start(std::vector<std::string> paths) {
  std::lock_guard<std::mutex> lock(fMutex);
  fPaths = std::move(paths);
  fNext = 0;
  fFinished = 0;
  fResults.clear();
  fJob++;
  fWake.notify_all();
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

void TypeFinder::Work() {
  std::unique_lock<std::mutex> lock(fMutex);
  while (true) {
    fWake.wait(lock, [this] { return fQuit || fNext < fPaths.size(); });
    if (fQuit) return;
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
