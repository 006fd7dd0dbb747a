// The sleep between running frames is as short as the speed asks: Linux
// would otherwise stretch every sleep by its default timer slack (50 µs),
// a quarter of a frame at full speed.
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
  RecordingRenderer renderer(&log, [&](const PixelMap*, PixelMap*) {
    slack.store(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
  });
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

}  // namespace
