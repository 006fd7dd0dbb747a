// How many generations the daemon runs per frame, found by matching each
// drawn field against a second field stepped by the test.
#include "engine/LifeDaemon.h"

#include "DaemonTestSupport.h"
#include "FrameLog.h"
#include "RecordingRenderer.h"
#include "RecordingScreen.h"
#include "core/Combrix.h"
#include "core/HexRule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int32 kSize = 128;
constexpr int32 kStates = 40;
constexpr int32 kFrames = 6;

// Born only without live neighbours, dies only with six: from one live cell
// rings grow outwards while the background blinks. A flashing rule.
constexpr uint32 kBlinkingRings = 0x00010FFF;
// Born next to any live cell, never dies: a growing hexagon. Not flashing.
constexpr uint32 kGrowingHexagon = 0x1FFE1FFF;

std::vector<uint32> Snapshot(const PixelMap& map) {
  const uint32* words = static_cast<const uint32*>(map.bits);
  return std::vector<uint32>(words, words + map.height * map.bitsPerRow / 32);
}

void SeedOneCell(Combrix* field) {
  uint32* words = field->GetBuffer();
  words[(1 + kSize / 2) * (kSize / 32) + 1] = 0x00008000;
}

// The states after 0, 1, 2, ... generations, from a field of its own.
std::vector<std::vector<uint32>> ReferenceStates(uint32 rule) {
  Combrix reference;
  reference.SetSize(kSize, kSize);
  reference.SetRule(rule);
  SeedOneCell(&reference);
  std::vector<std::vector<uint32>> states;
  for (int32 g = 0; g < kStates; g++) {
    states.push_back(Snapshot(reference.GetBufferInfo()));
    reference.Generate();
  }
  return states;
}

struct CountCase {
  int32 period;
  bool avoidFlash;
  uint32 rule;
  int32 first;  // the first frame knows no flash flag yet
  int32 later;
};

const CountCase kCases[] = {
    {3, true, kBlinkingRings, 3, 4},  {3, false, kBlinkingRings, 3, 3},
    {4, true, kBlinkingRings, 4, 4},  {4, false, kBlinkingRings, 4, 4},
    {1, true, kBlinkingRings, 1, 2},  {2, true, kBlinkingRings, 2, 2},
    {3, true, kGrowingHexagon, 3, 3}, {5, true, kGrowingHexagon, 5, 5},
};

TEST(GenerationsPerFrame, PeriodAndFlashRounding) {
  ASSERT_TRUE(CanFlash(kBlinkingRings));
  ASSERT_FALSE(CanFlash(kGrowingHexagon));
  for (const CountCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "period " << c.period << " avoid " << c.avoidFlash
                                    << " rule " << std::hex << c.rule);
    const auto states = ReferenceStates(c.rule);
    for (size_t a = 0; a < states.size(); a++)
      for (size_t b = a + 1; b < states.size(); b++)
        ASSERT_NE(states[a], states[b]) << a << " " << b;

    Combrix field;
    field.SetSize(kSize, kSize);
    field.SetRule(c.rule);
    SeedOneCell(&field);

    FrameLog log;
    std::mutex lock;
    std::vector<int32> generations;  // of each drawn frame, -1 when unknown
    RecordingRenderer renderer(&log, [&](const PixelMap* source, PixelMap*) {
      const std::vector<uint32> now = Snapshot(*source);
      int32 found = -1;
      for (int32 g = 0; g < kStates; g++)
        if (states[g] == now) found = g;
      std::lock_guard<std::mutex> guard(lock);
      generations.push_back(found);
    });
    RecordingScreen screen(&log);

    auto daemon = std::make_unique<LifeDaemon>();
    ReleaseHoldOnExit release{&log};
    daemon->SetSpeed(100);
    daemon->SetPeriod(c.period);
    daemon->SetAvoidFlash(c.avoidFlash);
    Attach(daemon.get(), &field, &renderer, &screen);
    log.HoldAfter(kFrames);
    ASSERT_EQ(daemon->Resume(), B_OK);
    ASSERT_TRUE(log.WaitForFrames(kFrames));

    std::vector<int32> expected{c.first};
    while (expected.size() < static_cast<size_t>(kFrames))
      expected.push_back(expected.back() + c.later);
    {
      std::lock_guard<std::mutex> guard(lock);
      EXPECT_EQ(generations, expected);
    }
    StopAsLooper(daemon.get(), &log);
  }
}

}  // namespace
