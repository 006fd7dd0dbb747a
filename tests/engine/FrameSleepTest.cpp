// The sleep between running frames: as short as the speed asks (Linux would
// otherwise stretch every sleep by its default timer slack, 50 µs, a quarter
// of a frame at full speed), and paced by the frames people see.
#include "engine/LifeDaemon.h"

#include "DaemonTestSupport.h"
#include "FrameLog.h"
#include "RecordingRenderer.h"
#include "RecordingScreen.h"
#include "core/Combrix.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <atomic>

namespace {

TEST(FrameSleep, TheFrameLoopSleepsWithoutTimerSlack) {
  FrameLog log;
  Combrix field;
  field.SetSize(32, 32);
  std::atomic<long> slack{-1};
  RecordingRenderer renderer(
      &log, [&](const PixelMap*, PixelMap*) { slack.store(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)); });
  RecordingScreen screen(&log);
  LifeDaemon daemon;
  ReleaseHoldOnExit release{&log};
  Attach(&daemon, &field, &renderer, &screen);
  log.HoldAfter(2);
  ASSERT_EQ(daemon.Resume(), B_OK);
  ASSERT_TRUE(log.WaitForFrames(2));
  EXPECT_EQ(slack.load(), 1) << "ns of timer slack on the frame loop's thread";
  StopAsLooper(&daemon, &log);
}

// Frames drawn at 2 ms each fill the work measurements; frames the screen
// refuses cost next to nothing, and leave them as they were, so that the
// generations keep their pace while nobody sees them.
TEST(FrameSleep, UnseenFramesLeaveTheMeasuredWorkAlone) {
  constexpr int32 kSeen = 12;
  FrameLog log;
  Combrix field;
  field.SetSize(32, 32);
  RecordingRenderer renderer(&log, [](const PixelMap*, PixelMap*) { snooze(2000); });
  RecordingScreen screen(&log, [](int32 frame) { return frame >= kSeen; });
  LifeDaemon daemon;
  daemon.SetSpeed(100);
  ReleaseHoldOnExit release{&log};
  Attach(&daemon, &field, &renderer, &screen);
  // A few unseen frames in, every seen one has been measured.
  log.HoldAfter(kSeen + 5);
  ASSERT_EQ(daemon.Resume(), B_OK);
  ASSERT_TRUE(log.WaitForFrames(kSeen + 5));
  float minRate = 0, seenRate = 0, seenMax = 0;
  daemon.GetFrameRates(&minRate, &seenRate, &seenMax);
  ASSERT_LT(seenMax, 500.0f);
  log.HoldAfter(kSeen + 35);
  ASSERT_TRUE(log.WaitForFrames(kSeen + 35));
  ASSERT_EQ(log.Frame(kSeen + 34), "lS");
  float unseenRate = 0, unseenMax = 0;
  daemon.GetFrameRates(&minRate, &unseenRate, &unseenMax);
  EXPECT_EQ(unseenMax, seenMax);
  StopAsLooper(&daemon, &log);
}

}  // namespace
