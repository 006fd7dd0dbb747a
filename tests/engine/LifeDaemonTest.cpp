#include "engine/LifeDaemon.h"

#include "DaemonTestSupport.h"
#include "FrameLog.h"
#include "RecordingRenderer.h"
#include "RecordingScreen.h"
#include "core/Combrix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>

namespace {

struct Rates {
  float min, current, max;
  bool operator==(const Rates&) const = default;
};

Rates RatesOf(const LifeDaemon& daemon) {
  Rates r{};
  daemon.GetFrameRates(&r.min, &r.current, &r.max);
  return r;
}

const Rates kNewRates{1.0f, 1000.0f, 1000.0f};

// A daemon with a small field, a recording renderer and a recording screen,
// running at full speed so that running frames sleep next to nothing.
class DaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field.SetSize(32, 32);
    daemon.SetSpeed(100);
  }
  void TearDown() override { StopAsLooper(&daemon, &log); }

  void AttachAll() { Attach(&daemon, &field, &renderer, &screen); }
  // Everything attached and running, held once `frames` frames are drawn.
  void RunAndHoldAfter(int32 frames) {
    AttachAll();
    log.HoldAfter(frames);
    ASSERT_EQ(daemon.Resume(), B_OK);
    ASSERT_TRUE(log.WaitForFrames(frames));
  }

  FrameLog log;
  std::atomic<int32> badSource{0}, badDestination{0};  // counted by probes
  Combrix field;
  RecordingRenderer renderer{&log};
  RecordingScreen screen{&log};
  LifeDaemon daemon;  // last, so it stops before the rest goes away
};

TEST(LifeDaemonSettings, DefaultsAndClamps) {
  LifeDaemon daemon;
  EXPECT_EQ(daemon.Period(), 1);
  EXPECT_EQ(daemon.Speed(), 50);
  EXPECT_TRUE(daemon.AvoidFlash());
  EXPECT_EQ(RatesOf(daemon), kNewRates);
  EXPECT_GE(daemon.StepSemaphore(), 0);

  const struct {
    int32 in, out;
  } periods[] = {{0, 1},   {-7, 1},  {INT32_MIN, 1}, {1, 1},
                 {17, 17}, {30, 30}, {31, 30},       {INT32_MAX, 30}};
  for (const auto& c : periods) {
    daemon.SetPeriod(c.in);
    EXPECT_EQ(daemon.Period(), c.out) << c.in;
  }
  const struct {
    int32 in, out;
  } speeds[] = {{-5, 0},    {INT32_MIN, 0}, {0, 0},          {63, 63},
                {100, 100}, {101, 100},     {INT32_MAX, 100}};
  for (const auto& c : speeds) {
    daemon.SetSpeed(c.in);
    EXPECT_EQ(daemon.Speed(), c.out) << c.in;
  }
  daemon.SetAvoidFlash(false);
  EXPECT_FALSE(daemon.AvoidFlash());
  daemon.SetAvoidFlash(true);
  EXPECT_TRUE(daemon.AvoidFlash());
}

TEST(LifeDaemonStop, NeverResumedDaemonStopsCleanly) {
  LifeDaemon daemon;
  status_t status = 12345;
  EXPECT_TRUE(daemon.Stop(&status));
  EXPECT_EQ(status, 0);  // the loop saw the quit flag before its first pass
  EXPECT_FALSE(daemon.Stop(&status));
  EXPECT_EQ(daemon.StepSemaphore(), -1);
  EXPECT_FALSE(daemon.Lock());
  daemon.Step();  // harmless once the semaphore is gone
  daemon.Go();
}

TEST(LifeDaemonStop, DestructorStopsARunningDaemon) {
  Combrix field;
  field.SetSize(32, 32);
  thread_id thread = -1;
  {
    LifeDaemon daemon;
    thread = daemon.ThreadID();
    daemon.SetSpeed(100);
    Attach(&daemon, &field, nullptr, nullptr);
    ASSERT_EQ(daemon.Resume(), B_OK);
    daemon.Lock();
    ASSERT_TRUE(eventually([&] { return WaitingForLock(daemon); }));
    daemon.Unlock();
  }
  // The destructor waited for the thread: the kernel no longer knows it.
  ASSERT_GE(thread, 0);
  thread_info info;
  EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
}

// Without a field the loop only polls; nothing it does is measured.
TEST_F(DaemonTest, IdlePollLeavesRatesAlone) {
  ASSERT_EQ(daemon.Resume(), B_OK);
  for (int pass = 0; pass < 3; pass++) {
    daemon.Lock();
    ASSERT_TRUE(eventually([&] { return WaitingForLock(daemon); }));
    daemon.Unlock();
    // Not waiting and not holding: the loop took the lock and went on.
    ASSERT_TRUE(eventually([&] { return daemon.CountLockRequests() == 0; }));
  }
  EXPECT_EQ(RatesOf(daemon), kNewRates);
  EXPECT_EQ(log.Frames(), 0);
}

TEST_F(DaemonTest, RefusedBufferSkipsRenderingButStillSyncs) {
  screen.SetRefuse([](int32 frame) { return frame % 3 == 1; });
  renderer.SetProbe([&](const PixelMap* source, PixelMap* destination) {
    const PixelMap expected = field.GetBufferInfo();
    if (source->bits != field.GetBuffer() || source->width != expected.width ||
        source->height != expected.height || source->pixelSize != 1 ||
        source->bitsPerRow != expected.bitsPerRow)
      badSource++;
    const PixelMap map = screen.Map();
    if (destination->bits != map.bits || destination->width != map.width ||
        destination->pixelSize != 8)
      badDestination++;
  });
  ASSERT_NO_FATAL_FAILURE(RunAndHoldAfter(7));
  for (int32 frame = 0; frame < 7; frame++) {
    EXPECT_EQ(log.Frame(frame), frame % 3 == 1 ? "lS" : "LGRUS") << "frame " << frame;
  }
  EXPECT_EQ(badSource.load(), 0);
  EXPECT_EQ(badDestination.load(), 0);
}

// A long running frame is measured; long frames in step mode are not.
TEST_F(DaemonTest, RunningFramesAreMeasuredStepFramesAreNot) {
  ASSERT_NO_FATAL_FAILURE(RunAndHoldAfter(1));
  snooze(20000);  // makes frame 1 last at least 20 ms
  log.HoldAfter(2);
  ASSERT_TRUE(log.WaitForFrames(2));  // frame 1 was measured before frame 2 was drawn
  const Rates measured = RatesOf(daemon);
  EXPECT_EQ(measured.min, 1.0f);
  EXPECT_LT(measured.max, 1000.0f);
  EXPECT_LT(measured.current, 1000.0f);
  EXPECT_LE(measured.current, measured.max);  // a frame is never shorter than its work

  daemon.Step();  // frame 2 is now a step-mode frame
  snooze(20000);
  log.HoldAfter(3);
  ASSERT_TRUE(log.WaitForFrames(3));
  snooze(20000);
  log.HoldAfter(-1);
  ASSERT_TRUE(eventually([&] { return BlockedOnStep(daemon); }));
  EXPECT_EQ(RatesOf(daemon), measured);
}

TEST_F(DaemonTest, StepModeCounting) {
  ASSERT_NO_FATAL_FAILURE(RunAndHoldAfter(1));
  daemon.Step();  // from running: enter step mode, release nothing
  log.HoldAfter(-1);
  // The first check passes on the semaphore's initial count, so one more
  // frame is drawn than a plain pause would give.
  ASSERT_TRUE(eventually([&] { return BlockedOnStep(daemon); }));
  EXPECT_EQ(log.Frames(), 2);

  for (int32 expected = 3; expected <= 5; expected++) {
    daemon.Step();
    ASSERT_TRUE(log.WaitForFrames(expected));
    ASSERT_TRUE(eventually([&] { return BlockedOnStep(daemon); }));
    EXPECT_EQ(log.Frames(), expected);
  }

  daemon.Go();
  ASSERT_TRUE(log.WaitForFrames(20));  // timed running again
  int32 count = -1;
  ASSERT_EQ(get_sem_count(daemon.StepSemaphore(), &count), B_OK);
  EXPECT_EQ(count, 0);  // Go's one release was used by the waiting loop
}

// Releases made while the loop is not waiting stay in the count.
TEST_F(DaemonTest, EarlyReleasesLetThatManyFramesRun) {
  ASSERT_NO_FATAL_FAILURE(RunAndHoldAfter(1));
  daemon.Step();  // step mode, count 1
  daemon.Step();  // count 2
  daemon.Step();  // count 3
  log.HoldAfter(-1);
  ASSERT_TRUE(eventually([&] { return BlockedOnStep(daemon); }));
  EXPECT_EQ(log.Frames(), 4);
}

TEST_F(DaemonTest, StopWhileWaitingOnTheStepSemaphore) {
  ASSERT_NO_FATAL_FAILURE(RunAndHoldAfter(1));
  daemon.Step();
  log.HoldAfter(-1);
  ASSERT_TRUE(eventually([&] { return BlockedOnStep(daemon); }));

  ASSERT_TRUE(daemon.Lock());
  status_t status = 12345;
  EXPECT_TRUE(daemon.Stop(&status));
  EXPECT_TRUE(daemon.IsLocked());  // the holder keeps the closed lock
  daemon.Unlock();
  EXPECT_EQ(status, 0);  // woken by the deleted semaphore, it saw the quit flag
  EXPECT_FALSE(daemon.Stop(nullptr));
  EXPECT_FALSE(daemon.Lock());
  EXPECT_FALSE(daemon.IsLocked());
  EXPECT_EQ(daemon.StepSemaphore(), -1);
}

TEST(LifeDaemonStop, StopWhileWaitingForTheLock) {
  for (bool withField : {false, true}) {
    SCOPED_TRACE(withField ? "running" : "idle");
    Combrix field;
    field.SetSize(32, 32);
    LifeDaemon daemon;
    daemon.SetSpeed(100);
    if (withField) Attach(&daemon, &field, nullptr, nullptr);
    ASSERT_EQ(daemon.Resume(), B_OK);
    ASSERT_TRUE(daemon.Lock());
    ASSERT_TRUE(eventually([&] { return WaitingForLock(daemon); }));
    status_t status = 12345;
    EXPECT_TRUE(daemon.Stop(&status));
    daemon.Unlock();
    EXPECT_EQ(status, -1);
  }
}

}  // namespace
