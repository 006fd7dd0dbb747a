// In step mode each Step shows one whole frame: as many generations as the
// period asks for (one more when a flashing rule is kept from flashing),
// checked against a field of the test's own stepped one generation at a
// time.
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"

#include "Eventually.h"
#include "HeadlessEngineTest.h"
#include "core/Combrix.h"
#include "core/HexRule.h"
#include "display/DisplayTestSupport.h"
#include "engine/LifeDaemon.h"
#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ep = engine_protocol;

namespace {

const uint32 kDefaultRule = 0x001C1920;
// The same, but also born with no live neighbour and never surviving six:
// the background blinks.
const uint32 kBlinking = (kDefaultRule | 1u << 16) & ~(1u << 12);

class StepPeriodTest : public HeadlessEngineTest {
 protected:
  void Send(BMessage message) {
    BMessage reply;
    ASSERT_EQ(Engine().SendMessage(&message, &reply), B_OK);
  }
  void SendInt32(uint32 what, const char* name, int32 value) {
    BMessage message(what);
    message.AddInt32(name, value);
    Send(message);
  }

  bool Waiting() {
    int32 count = 0;
    return get_sem_count(engine->Daemon()->StepSemaphore(), &count) == B_OK && count < 0;
  }

  // The field's cells, ghost rows included, read between two generations.
  std::vector<uint32> Cells() {
    std::vector<uint32> cells;
    LifeDaemon* daemon = engine->Daemon();
    if (!daemon->Lock()) return cells;
    if (Combrix* field = daemon->Field()) {
      field->GetSize(&width, &height);
      const uint32* words = field->GetBuffer();
      cells.assign(words, words + static_cast<size_t>(width / 32) * (height + 2));
    }
    daemon->Unlock();
    return cells;
  }

  // `cells` after `generations` generations of `rule`, by a field of the
  // test's own.
  std::vector<uint32> After(const std::vector<uint32>& cells, uint32 rule, int generations) {
    Combrix reference;
    reference.SetSize(width, height);
    reference.SetRule(rule);
    std::memcpy(reference.GetBuffer(), cells.data(), cells.size() * sizeof(uint32));
    for (int g = 0; g < generations; g++)
      reference.Generate();
    const uint32* words = reference.GetBuffer();
    return std::vector<uint32>(words, words + cells.size());
  }

  // One Step, and the frame it lets run.
  void Step(const std::vector<uint32>& before) {
    Send(BMessage(ep::kStep));
    ASSERT_TRUE(eventually([&] { return Waiting() && Cells() != before; }));
  }

  int32 width = 0;
  int32 height = 0;
};

TEST_F(StepPeriodTest, EachStepRunsAWholeFrameOfThePeriod) {
  ASSERT_FALSE(CanFlash(kDefaultRule));
  ASSERT_TRUE(CanFlash(kBlinking));
  // A renderer, as the render panel has one made: without it no frame is
  // drawn, and only a drawn frame tells whether the rule flashes.
  SendInt32(ep::kSetScale, ep::kScaleField, 1);
  // Into step mode, and waiting.
  Send(BMessage(ep::kStep));
  ASSERT_TRUE(eventually([&] { return Waiting(); }));
  const struct {
    int32 period;
    uint32 rule;
    bool avoidFlash;
    int generations;
  } cases[] = {
      {3, kDefaultRule, true, 3}, {7, kDefaultRule, true, 7}, {30, kDefaultRule, false, 30},
      {3, kBlinking, false, 3},   {3, kBlinking, true, 4},    {2, kBlinking, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("period " + std::to_string(c.period) + (c.rule == kBlinking ? " blinking" : "") +
                 (c.avoidFlash ? " kept from flashing" : ""));
    SendInt32(ep::kSetPeriod, ep::kPeriodField, c.period);
    SendInt32(ep::kSetAvoidFlash, ep::kValueField, c.avoidFlash ? 1 : 0);
    SendInt32(ep::kSetRule, ep::kRuleField, static_cast<int32>(c.rule));
    Send(BMessage(ep::kRandomize));
    // A first frame, so that the one looked at knows whether the rule
    // flashes.
    Step(Cells());
    for (int frame = 0; frame < 2; frame++) {
      const std::vector<uint32> before = Cells();
      const std::vector<uint32> expected = After(before, c.rule, c.generations);
      ASSERT_NE(expected, After(before, c.rule, c.generations - 1));
      Step(before);
      EXPECT_EQ(Cells(), expected) << "frame " << frame;
    }
  }
}

}  // namespace
