// The simulation thread: advances the cell field by the period, has the
// renderer paint it into the screen's buffer, and sleeps as long as the speed
// asks for. It measures its work and frame times over the last ten frames.
#pragma once

#include "core/CellBlock.h"
#include "core/PopulationHistory.h"
#include "engine/Thread.h"
#include "kernel/OS.h"
#include "render/PictureGeometry.h"
#include "render/RendererSink.h"
#include "support/Checks.h"
#include "support/Locker.h"
#include "support/SupportDefs.h"
#include "support/ThreadSafety.h"

#include <atomic>
#include <memory>

class Combrix;
class PixelMap;
class LifeScreen;
class Renderer;

class LifeDaemon : public Thread, public RendererSink {
 public:
  // The thread is spawned suspended; Resume() starts the frame loop.
  LifeDaemon();
  // Stops the thread if Stop() has not been called, then frees the lock.
  ~LifeDaemon() override;

  // The frame loop: 0 when the quit flag ends it, -1 when the daemon lock
  // fails (only while the daemon is being stopped).
  int32 Run() override;

  // Ends the frame loop for good: sets the quit flag, deletes the step
  // semaphore, closes the daemon lock and waits for the thread. Meant to be
  // called by the engine looper while it holds the daemon lock; the holder
  // may still Unlock() afterwards, while every other Lock() fails. Only the
  // first call does anything; it returns true and stores the thread's exit
  // status through `exitStatus` when that is not null.
  bool Stop(status_t* exitStatus = nullptr);

  // Frames per second; the measured ones are capped at 1000.
  void GetFrameRates(float* minRate, float* currentRate, float* maxRate) const;

  void Step();
  void Go();
  bool InStepMode() const { return fStepMode.load(); }
  // Whether the frame loop waits for the next Step, between two frames.
  bool WaitsForStep() const;
  // One frame more while the frame loop waits, on the caller's thread: the
  // period's generations, then the picture, exactly as the loop makes a
  // frame. For recording frame by frame.
  void AdvanceFrame() REQUIRES(fLock);

  // Paints the field as it is now, between two frames, without ageing the
  // colour states: an edit shows at once, also while paused. The caller
  // holds the daemon lock (the engine looper's dispatch).
  void Redraw() REQUIRES(fLock);

  int32 Period() const { return fPeriod.load(std::memory_order_relaxed); }
  void SetPeriod(int32 period);  // clamped to 1..30
  int32 Speed() const { return fSpeed.load(std::memory_order_relaxed); }
  void SetSpeed(int32 speed);  // clamped to 0..100
  bool AvoidFlash() const { return fAvoidFlash.load(std::memory_order_relaxed); }
  void SetAvoidFlash(bool avoid) { fAvoidFlash.store(avoid, std::memory_order_relaxed); }

  // The daemon lock, "life daemon"; recursive. Lock() is false once closed.
  bool Lock() TRY_ACQUIRE(true, fLock);
  void Unlock() RELEASE(fLock);
  bool IsLocked() const;

  // Holds the daemon lock for a scope. A closed lock gives the same right:
  // the frame loop has ended and nobody else looks at the attached objects.
  class SCOPED_CAPABILITY Exclusive {
   public:
    explicit Exclusive(LifeDaemon* daemon) ACQUIRE(daemon->fLock);
    ~Exclusive() RELEASE();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;

   private:
    LifeDaemon* fDaemon;
    bool fLocked;
  };

  // For the handlers' code that runs within the engine looper's dispatch,
  // which holds the daemon lock (or found it closed): tells clang, which
  // cannot follow the lock through the looper, that the caller has it. In
  // checked builds it stops the program when the calling thread does not
  // hold the lock and the lock is open, or another thread holds it.
  void AssumeExclusive() const ASSERT_CAPABILITY(fLock) {
    if constexpr (kContractChecks) CheckExclusive();
  }

  // Diagnostics: the step semaphore (-1 once stopped or when its creation
  // failed) and the number of threads holding or waiting for the lock.
  sem_id StepSemaphore() const { return fStepSem.load(); }
  int32 CountLockRequests() const;

  // The attached objects, owned by the engine's handlers. Read and written
  // only while holding the daemon lock: the frame loop uses them under it.
  // Checked builds check that, as AssumeExclusive() does.
  Combrix* Field() const REQUIRES(fLock) {
    AssumeExclusive();
    return fField;
  }
  void SetField(Combrix* field) REQUIRES(fLock) {
    AssumeExclusive();
    fField = field;
  }
  LifeScreen* Screen() const REQUIRES(fLock) {
    AssumeExclusive();
    return fScreen;
  }
  void SetScreen(LifeScreen* screen) REQUIRES(fLock) {
    AssumeExclusive();
    fScreen = screen;
  }
  Renderer* CurrentRenderer() const REQUIRES(fLock) {
    AssumeExclusive();
    return fRenderer;
  }
  void SetRenderer(Renderer* renderer) override REQUIRES(fLock) {
    AssumeExclusive();
    fRenderer = renderer;
  }
  // The field's live cells, generation by generation, while recording.
  PopulationHistory* Population() REQUIRES(fLock) {
    AssumeExclusive();
    return &fPopulation;
  }
  // The block outlined in the picture after each frame; empty for none.
  void SetSelection(const CellBlock& block) REQUIRES(fLock) {
    AssumeExclusive();
    fSelection = block;
  }
  // Where the picture shows each cell now: the screen's size and the
  // renderer's dot box over the field; dot size 1 and the field's own size
  // while there is no screen or renderer.
  PictureGeometry Geometry() REQUIRES(fLock);

 private:
  static constexpr int kRingSize = 10;

  void CheckExclusive() const;
  bool RunGenerations(int32 count);
  // False only when the daemon lock fails; `seen` is false when the screen
  // refused its buffer: nobody can see the picture.
  bool Draw(bool* flash, bool* seen);
  // The drawing step on the attached field, renderer and screen; `again`
  // refreshes instead of rendering a new frame. False when the screen
  // refused its buffer.
  bool Paint(bool again) REQUIRES(fLock);
  PictureGeometry GeometryOf(const PixelMap& picture) const REQUIRES(fLock);
  void Measure(std::atomic<int64>* sum, int64* ring, int index, bigtime_t sample);

  // Declared first: the annotations below name it.
  std::unique_ptr<BLocker> fLock;

  Combrix* fField GUARDED_BY(fLock);
  LifeScreen* fScreen GUARDED_BY(fLock);
  Renderer* fRenderer GUARDED_BY(fLock);
  CellBlock fSelection GUARDED_BY(fLock);
  PopulationHistory fPopulation GUARDED_BY(fLock);

  std::atomic<int32> fPeriod;
  std::atomic<bool> fQuit;
  std::atomic<int32> fSpeed;
  std::atomic<bool> fStepMode;
  std::atomic<bool> fAvoidFlash;
  std::atomic<sem_id> fStepSem;
  std::atomic<bool> fStopped;

  // The sums are read by other threads; the rings only by the frame loop.
  std::atomic<int64> fWorkSum;
  int64 fWorkRing[kRingSize];
  std::atomic<int64> fFrameSum;
  int64 fFrameRing[kRingSize];
};
