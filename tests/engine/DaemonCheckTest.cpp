// AssumeExclusive: in checked builds, handler code that relies on the daemon
// lock stops the program, naming the lock, when its thread does not hold it.
#include "DaemonTestSupport.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "engine/GenerationHandler.h"
#include "engine/LifeDaemon.h"
#include "support/Checks.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

namespace ep = engine_protocol;

TEST(DaemonCheck, TheHolderAndAStoppedDaemonPass) {
  LifeDaemon daemon;
  ASSERT_TRUE(daemon.Lock());
  daemon.AssumeExclusive();
  daemon.Stop();
  daemon.AssumeExclusive();  // the closed lock, still held
  daemon.Unlock();
  daemon.AssumeExclusive();  // closed and free: the frame loop has ended
}

TEST(DaemonCheck, AThreadWithoutTheDaemonLockIsStopped) {
  if (!kContractChecks) GTEST_SKIP() << "checks are compiled out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LifeDaemon daemon;
  EXPECT_DEATH(daemon.AssumeExclusive(), "lock \"life daemon\" is not held .*nobody holds it");
  EXPECT_DEATH(daemon.Field(), "lock \"life daemon\" is not held");
  // A resize handled outside the engine looper's dispatch.
  GenerationHandler handler(&daemon);
  BMessage resize(ep::kResizeField);
  resize.AddInt16(ep::kWidthField, 64);
  resize.AddInt16(ep::kHeightField, 64);
  EXPECT_DEATH(handler.MessageReceived(&resize), "lock \"life daemon\" is not held");
  ASSERT_TRUE(daemon.Lock());
  EXPECT_DEATH(std::thread([&] { daemon.AssumeExclusive(); }).join(),
               "lock \"life daemon\" is not held .* holds it");
  daemon.Unlock();
  StopAsLooper(&daemon, nullptr);
}

}  // namespace
