#include "engine/LifeDaemon.h"

#include "core/Combrix.h"
#include "core/HexRule.h"
#include "core/PixelMap.h"
#include "display/LifeScreen.h"
#include "engine/FramePacing.h"
#include "render/Renderer.h"
#include "render/SelectionOutline.h"
#include "support/Locker.h"

#include <sys/prctl.h>
#include <algorithm>
#include <utility>

namespace {
constexpr int64 kInitialSample = 1000;
constexpr int64 kInitialSum = 10000;
constexpr bigtime_t kIdlePoll = 1000;
constexpr bigtime_t kUnseenTick = 1000;
}  // namespace

LifeDaemon::LifeDaemon()
    : Thread("daemon", 10),
      fLock(std::make_unique<BLocker>("life daemon")),
      fField(nullptr),
      fScreen(nullptr),
      fRenderer(nullptr),
      fPeriod(1),
      fQuit(false),
      fSpeed(50),
      fStepMode(false),
      fAvoidFlash(true),
      fStepSem(-1),
      fStopped(false),
      fWorkSum(kInitialSum),
      fFrameSum(kInitialSum) {
  fStepSem.store(create_sem(1, "life daemon step"));
  std::fill(std::begin(fWorkRing), std::end(fWorkRing), kInitialSample);
  std::fill(std::begin(fFrameRing), std::end(fFrameRing), kInitialSample);
}

LifeDaemon::~LifeDaemon() { Stop(); }

bool LifeDaemon::Stop(status_t* exitStatus) {
  if (fStopped.exchange(true)) return false;
  fQuit.store(true);
  const sem_id sem = fStepSem.exchange(-1);
  if (sem >= 0) delete_sem(sem);
  fLock->Close();
  // A thread that was never resumed starts now, sees the quit flag and ends.
  Resume();
  status_t status = B_OK;
  // Called from the frame loop itself, the wait would never end.
  if (!IsCurrent()) WaitForExit(&status);
  if (exitStatus != nullptr) *exitStatus = status;
  return true;
}

int32 LifeDaemon::Run() {
  // Linux stretches each sleep by the thread's timer slack, 50 µs unless
  // set: far more than the shortest sleep between frames.
  prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
  int index = 0;
  bool flash = false;
  bigtime_t owed = 0;  // sleep put off by unseen frames
  while (!fQuit.load()) {
    const bigtime_t start = system_time();

    // The field reference is only ever read under the lock.
    if (!Lock()) return -1;
    const bool idle = fField == nullptr;
    Unlock();
    if (idle) {
      snooze(kIdlePoll);
      continue;
    }

    int32 count = Period();
    if (flash && AvoidFlash()) count = (count + 1) & ~1;
    if (!RunGenerations(count)) return -1;
    bool seen = true;
    if (!Draw(&flash, &seen)) return -1;

    if (fStepMode.load()) {
      const sem_id sem = fStepSem.load();
      if (sem >= 0) acquire_sem(sem);  // fails once the daemon is stopping
      continue;
    }

    const bigtime_t work = system_time() - start;
    if (seen) Measure(&fWorkSum, fWorkRing, index, work);
    bigtime_t sleep = PlanSleep(fWorkSum.load(), Speed());
    if (seen) {
      owed = 0;
    } else {
      // A frame nobody sees costs only its generations. It keeps the pace
      // of the frames people see, sleeping for their drawing too, and the
      // short sleeps gather into one a tick, for far fewer wake-ups.
      owed += sleep + std::max<bigtime_t>(fWorkSum.load() / 10 - work, 0);
      sleep = owed >= kUnseenTick ? std::exchange(owed, 0) : 0;
    }
    if (sleep > 0) snooze(sleep);
    Measure(&fFrameSum, fFrameRing, index, system_time() - start);
    index = (index + 1) % kRingSize;
  }
  return 0;
}

// The lock is released after every generation, so a control message waits
// at most one generation.
bool LifeDaemon::RunGenerations(int32 count) {
  for (int32 i = 0; i < count; i++) {
    if (!Lock()) return false;
    Combrix* field = fField;
    if (field != nullptr) {
      field->Generate();
      fPopulation.Generated(*field);
    }
    Unlock();
    if (field == nullptr) break;
  }
  return true;
}

bool LifeDaemon::Draw(bool* flash, bool* seen) {
  if (!Lock()) return false;
  if (fField != nullptr && fRenderer != nullptr && fScreen != nullptr) {
    *flash = CanFlash(fField->Rule());
    *seen = Paint(false);
  }
  Unlock();
  return true;
}

void LifeDaemon::Redraw() {
  AssumeExclusive();
  if (fField != nullptr && fRenderer != nullptr && fScreen != nullptr) Paint(true);
}

bool LifeDaemon::Paint(bool again) {
  bool painted = false;
  if (fScreen->LockBuffer()) {
    PixelMap destination = fScreen->GetBufferInfo();
    const PixelMap source = fField->GetBufferInfo();
    if (again)
      fRenderer->Refresh(&source, &destination);
    else
      fRenderer->Render(&source, &destination);
    if (!fSelection.IsEmpty())
      SelectionOutline(GeometryOf(destination), fSelection)
          .Paint(&destination, SelectionOutline::Color());
    fScreen->UnlockBuffer();
    painted = true;
  }
  fScreen->SyncScreen();
  return painted;
}

PictureGeometry LifeDaemon::GeometryOf(const PixelMap& picture) const {
  int32 width = 0;
  int32 height = 0;
  if (fField != nullptr) fField->GetSize(&width, &height);
  const int32 scaleX = fRenderer != nullptr ? fRenderer->ScaleX() : 1;
  const int32 scaleY = fRenderer != nullptr ? fRenderer->ScaleY() : 1;
  return PictureGeometry(picture.width, picture.height, scaleX, scaleY, width, height,
                         fScreen != nullptr ? fScreen->HiddenColumns() : 0);
}

PictureGeometry LifeDaemon::Geometry() {
  AssumeExclusive();
  PixelMap picture;
  if (fScreen != nullptr && fRenderer != nullptr && fScreen->LockBuffer()) {
    picture = fScreen->GetBufferInfo();
    fScreen->UnlockBuffer();
  }
  if (picture.width <= 0 && fField != nullptr) {
    fField->GetSize(&picture.width, &picture.height);
    return PictureGeometry(picture.width, picture.height, 1, 1, picture.width, picture.height);
  }
  return GeometryOf(picture);
}

// Only the frame loop writes a sum, so a load and a store keep it exact;
// readers on other threads see either the old or the new value.
void LifeDaemon::Measure(std::atomic<int64>* sum, int64* ring, int index, bigtime_t sample) {
  sum->store(sum->load(std::memory_order_relaxed) + sample - ring[index]);
  ring[index] = sample;
}

void LifeDaemon::GetFrameRates(float* minRate, float* currentRate, float* maxRate) const {
  const int64 frameSum = fFrameSum.load();
  const int64 workSum = fWorkSum.load();
  *minRate = 1.0f;
  *currentRate =
      frameSum > kInitialSum ? static_cast<float>(1000000.0 / (frameSum / 10.0)) : 1000.0f;
  *maxRate = workSum > kInitialSum ? static_cast<float>(1000000.0 / (workSum / 10.0)) : 1000.0f;
}

bool LifeDaemon::WaitsForStep() const {
  int32 count = 0;
  const sem_id sem = fStepSem.load();
  return fStepMode.load() && sem >= 0 && get_sem_count(sem, &count) == B_OK && count < 0;
}

void LifeDaemon::AdvanceFrame() {
  AssumeExclusive();
  if (fField == nullptr) return;
  int32 count = Period();
  if (CanFlash(fField->Rule()) && AvoidFlash()) count = (count + 1) & ~1;
  for (int32 i = 0; i < count; i++) {
    fField->Generate();
    fPopulation.Generated(*fField);
  }
  bool flash = false;
  bool seen = true;
  Draw(&flash, &seen);
}

void LifeDaemon::Step() {
  const sem_id sem = fStepSem.load();
  if (sem < 0) return;
  if (fStepMode.load())
    release_sem(sem);
  else
    fStepMode.store(true);
}

// Step mode ends before the release, so the woken loop cannot find it still
// on and wait again.
void LifeDaemon::Go() {
  const sem_id sem = fStepSem.load();
  if (fStepMode.exchange(false) && sem >= 0) release_sem(sem);
}

void LifeDaemon::SetPeriod(int32 period) {
  fPeriod.store(std::clamp<int32>(period, 1, 30), std::memory_order_relaxed);
}

void LifeDaemon::SetSpeed(int32 speed) {
  fSpeed.store(std::clamp<int32>(speed, 0, 100), std::memory_order_relaxed);
}

bool LifeDaemon::Lock() { return fLock->Lock(); }

void LifeDaemon::Unlock() { fLock->Unlock(); }

bool LifeDaemon::IsLocked() const { return fLock->IsLocked(); }

// A closed lock held by nobody else gives the right too: the frame loop has
// ended.
void LifeDaemon::CheckExclusive() const {
  if (fLock->IsLocked()) return;
  if (fLock->IsClosed() && fLock->LockingThread() < 0) return;
  fLock->AssertLocked();
}

LifeDaemon::Exclusive::Exclusive(LifeDaemon* daemon) : fDaemon(daemon), fLocked(daemon->Lock()) {}

LifeDaemon::Exclusive::~Exclusive() {
  if (fLocked) fDaemon->Unlock();
}

int32 LifeDaemon::CountLockRequests() const { return fLock->CountLockRequests(); }
