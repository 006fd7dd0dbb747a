/*
 * Drives a LifeLooper through messages, as the control windows do, and checks the replies, the
 * order of handling and the state of the daemon behind it. A request blocks until its message has
 * been handled, so a set followed by a get needs no extra wait. What the daemon does on its own
 * thread has no such answer and is polled with eventually() instead. TearDown quits the engine a
 * test leaves behind and expects the display window to be gone with it, so a test that quits its
 * engine itself has to set the pointer back to null.
 */
#include "core/EngineProtocol.h"
#include "engine/LifeLooper.h"

#include "display/DisplayTestSupport.h"
#include "display/LifeWindow.h"
#include "engine/LifeDaemon.h"
#include "kernel/OS.h"
#include "support/TypeConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ep = engine_protocol;

namespace {

using dtest::Recorder;

const uint32 kDefaultRule = 0x001C1920;

// Notes the code of every message it dispatches, and whether the looper's
// own handling runs under the daemon lock.
class RecordingEngine : public LifeLooper {
 public:
  // Runs on the looper's thread before any handler sees the message, so the list gives the order
  // of dispatch, whether a message is later consumed, answered or refused.
  void DispatchMessage(BMessage* message, BHandler* handler) override {
    {
      // Held for the note alone and released before the base class dispatches: a message may take
      // long to handle, and Codes() must not wait for it.
      std::lock_guard<std::mutex> lock(fMutex);
      fCodes.push_back(message->what);
    }
    LifeLooper::DispatchMessage(message, handler);
  }
  // 'Lck?' gets here only after the handlers before the looper have passed it on, so the flag
  // tells the state of the daemon lock during a real dispatch.
  void MessageReceived(BMessage* message) override {
    if (message->what == 'Lck?') {
      fLockedInside = Daemon()->IsLocked();
      return;
    }
    LifeLooper::MessageReceived(message);
  }
  // Returns a copy, because the looper's thread may append to the list while the test reads it.
  std::vector<uint32> Codes() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCodes;
  }
  // Written on the looper's thread and read on the test's, hence atomic.
  std::atomic<bool> fLockedInside{false};

 private:
  std::mutex fMutex;
  std::vector<uint32> fCodes;
};

class LifeLooperTest : public ::testing::Test {
 protected:
  void SetUp() override { dtest::EnsureHeadless(); }

  // Quit() needs the looper locked and deletes it, which is why nothing is deleted here.
  void TearDown() override {
    if (engine != nullptr && engine->Lock()) engine->Quit();
    engine = nullptr;
    EXPECT_EQ(dtest::DisplayWindow(), nullptr);
  }

  // A looper passed in belongs to the fixture from here on, since TearDown quits it. Tests that
  // must queue messages before Run() set the engine pointer themselves instead.
  void Start(LifeLooper* looper = nullptr) {
    engine = looper != nullptr ? looper : new LifeLooper;
    engine->Run();
  }

  // The controls' way in: the looper, and no particular handler.
  BMessenger Engine() const { return BMessenger(nullptr, engine); }

  // Sends and waits until the message has been handled; the answer, or
  // B_NO_REPLY when there is none.
  BMessage Request(BMessage message) {
    BMessage reply;
    // B_OK speaks of delivery only. A message nobody understood also comes back with B_OK, and its
    // B_MESSAGE_NOT_UNDERSTOOD is found in reply.what.
    EXPECT_EQ(Engine().SendMessage(&message, &reply), B_OK);
    return reply;
  }
  BMessage Request(uint32 what) { return Request(BMessage(what)); }
  // Without a value the field is left out altogether, which is how the tests send a message that
  // lacks its argument.
  BMessage WithInt32(uint32 what, const char* name, std::optional<int32> value) {
    BMessage message(what);
    if (value) message.AddInt32(name, *value);
    return message;
  }

  int32 ReplyInt32(uint32 what, const char* name) {
    BMessage reply = Request(what);
    EXPECT_EQ(reply.what, what);
    // A value none of the tests expects, so a reply without the field also fails the caller's
    // comparison.
    int32 value = -12345;
    EXPECT_EQ(reply.FindInt32(name, &value), B_OK);
    return value;
  }

  LifeDaemon* Daemon() const { return engine->Daemon(); }

  // A negative count means threads are blocked on the semaphore: with one waiter and nothing
  // released it is -1. A count of 0 or more, or a semaphore that is already deleted, gives false.
  bool DaemonWaitsForAStep() const {
    int32 count = 0;
    return get_sem_count(Daemon()->StepSemaphore(), &count) == B_OK && count < 0;
  }

  LifeLooper* engine = nullptr;
};

TEST_F(LifeLooperTest, MessagesFindTheirHandlerAlongTheChain) {
  Start();
  // The order in which a message is offered to the handlers.
  ASSERT_TRUE(engine->Lock());
  std::vector<std::string> chain;
  // The looper is itself the last link of the chain, so the walk ends there and collects only the
  // handlers in front of it.
  for (BHandler* h = engine->PreferredHandler(); h != nullptr && h != engine; h = h->NextHandler())
    chain.push_back(h->Name() != nullptr ? h->Name() : "?");
  EXPECT_EQ(chain, (std::vector<std::string>{"ScreenHandler", "SelectionHandler",
                                             "GenerationHandler", "RenderHandler"}));
  EXPECT_EQ(chain.size(), 4u);
  engine->Unlock();

  struct Case {
    const char* what;
    BMessage request;
    uint32 replyCode;
  };
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 1);
  // The reply code shows how far a message got: a getter answers with its own code, a consumed
  // command gives B_NO_REPLY, and a message that falls off the end of the chain gives
  // B_MESSAGE_NOT_UNDERSTOOD.
  const Case cases[] = {
      {"rule from the generation handler", BMessage(ep::kGetRule), ep::kGetRule},
      {"the selection from the selection handler", BMessage(ep::kGetSelection), ep::kGetSelection},
      {"colours from the render handler", BMessage(ep::kGetColors), ep::kGetColors},
      {"speed from the looper", BMessage(ep::kGetSpeed), ep::kGetSpeed},
      {"period from the looper", BMessage(ep::kGetPeriod), ep::kGetPeriod},
      {"the end of the queue from the looper", BMessage(ep::kSync), ep::kSync},
      {"a command the screen handler consumes", BMessage(ep::kScreenNoOp), B_NO_REPLY},
      {"a command the render handler consumes", scale, B_NO_REPLY},
      {"display notifications change nothing", BMessage(ep::kScreenHidden),
       B_MESSAGE_NOT_UNDERSTOOD},
      {"an unknown code reaches the end", BMessage('CbZ9'), B_MESSAGE_NOT_UNDERSTOOD},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Request(c.request).what, c.replyCode) << c.what;

  // The rule travels as a signed int32 and is cast back, so that all its bits are compared as
  // unsigned.
  EXPECT_EQ(static_cast<uint32>(ReplyInt32(ep::kGetRule, ep::kRuleField)), kDefaultRule);
  EXPECT_EQ(ReplyInt32(ep::kGetSpeed, ep::kSpeedField), 50);
  EXPECT_EQ(ReplyInt32(ep::kGetPeriod, ep::kPeriodField), 1);
  const void* colors = nullptr;
  ssize_t size = 0;
  BMessage reply = Request(ep::kGetColors);
  EXPECT_EQ(reply.FindData(ep::kColorsField, B_RGB_COLOR_TYPE, &colors, &size), B_OK);
  // Counted in bytes: 256 colours of 4 bytes each.
  EXPECT_EQ(size, 1024);
  EXPECT_TRUE(Request(ep::kSync).IsEmpty());

  // kSetScale was handled by the render handler: the daemon has a renderer,
  // and the first kCreateScreen gave it a display.
  Daemon()->Lock();
  EXPECT_NE(Daemon()->CurrentRenderer(), nullptr);
  EXPECT_NE(dynamic_cast<LifeWindow*>(Daemon()->Screen()), nullptr);
  EXPECT_NE(Daemon()->Field(), nullptr);
  Daemon()->Unlock();
}

TEST_F(LifeLooperTest, FieldAndDisplayComeFirstAndEveryDispatchHoldsTheDaemonLock) {
  // Not started yet, so all that is sent below waits in the port behind the messages the looper
  // queued for itself when it was constructed.
  RecordingEngine* recording = new RecordingEngine;
  engine = recording;
  // What the control windows queue before the engine runs.
  const uint32 early[] = {ep::kSetScale, ep::kSetColors, ep::kGetSpeed, ep::kGetRule, 'Lck?'};
  for (uint32 code : early)
    ASSERT_EQ(Engine().SendMessage(code), B_OK);
  Daemon()->Lock();
  // Construction only queues the request for a display; the screen appears when that message is
  // handled.
  EXPECT_EQ(Daemon()->Screen(), nullptr);
  Daemon()->Unlock();
  engine->Run();
  // Queued last, so once it is answered every earlier message has been dispatched and noted, and
  // the flag for 'Lck?' is set.
  EXPECT_EQ(Request(ep::kSync).what, ep::kSync);

  const std::vector<uint32> expected = {ep::kRandomize, ep::kCreateScreen, ep::kSetScale,
                                        ep::kSetColors, ep::kGetSpeed,     ep::kGetRule,
                                        'Lck?',         ep::kSync};
  std::vector<uint32> codes = recording->Codes();
  // The display window's own notifications may come in between.
  std::vector<uint32> engineCodes;
  // Drops the codes that the display window may send at moments of its own choosing; what is left
  // must match exactly, with nothing extra and nothing out of order.
  for (uint32 code : codes) {
    if (code != ep::kSetColor && code != ep::kScreenShown && code != ep::kScreenHidden)
      engineCodes.push_back(code);
  }
  EXPECT_EQ(engineCodes, expected);
  ASSERT_GE(codes.size(), 2u);
  // Checked on the unfiltered list: nothing at all, not even a window notification, may come ahead
  // of these two.
  EXPECT_EQ(codes[0], ep::kRandomize);
  EXPECT_EQ(codes[1], ep::kCreateScreen);
  EXPECT_TRUE(recording->fLockedInside.load());
}

TEST_F(LifeLooperTest, PeriodSpeedAndFlashAvoidanceTakeTheirFields) {
  Start();
  struct Case {
    uint32 what;
    const char* field;
    std::optional<int32> value;
    int32 before;  // set through the message first
    int32 after;
  };
  // Each case first sends `before`, chosen to differ from the result where a change is expected.
  // For a period of 99, 5 is set first and the answer must then be 30, the upper limit. A missing
  // period or speed leaves the old value, but a missing flash value turns avoidance on. Of the
  // flash values given, only 1 turns it on; 0, 2 and -1 turn it off.
  const Case cases[] = {
      {ep::kSetPeriod, ep::kPeriodField, std::nullopt, 5, 5},
      {ep::kSetPeriod, ep::kPeriodField, 0, 5, 1},
      {ep::kSetPeriod, ep::kPeriodField, -7, 5, 1},
      {ep::kSetPeriod, ep::kPeriodField, 99, 5, 30},
      {ep::kSetPeriod, ep::kPeriodField, 30, 5, 30},
      {ep::kSetPeriod, ep::kPeriodField, 7, 5, 7},
      {ep::kSetSpeed, ep::kSpeedField, std::nullopt, 20, 20},
      {ep::kSetSpeed, ep::kSpeedField, -5, 20, 0},
      {ep::kSetSpeed, ep::kSpeedField, 101, 20, 100},
      {ep::kSetSpeed, ep::kSpeedField, 73, 20, 73},
      {ep::kSetAvoidFlash, ep::kValueField, std::nullopt, 0, 1},
      {ep::kSetAvoidFlash, ep::kValueField, 1, 0, 1},
      {ep::kSetAvoidFlash, ep::kValueField, 0, 1, 0},
      {ep::kSetAvoidFlash, ep::kValueField, 2, 1, 0},
      {ep::kSetAvoidFlash, ep::kValueField, -1, 1, 0},
  };
  for (const Case& c : cases) {
    Request(WithInt32(c.what, c.field, c.before));
    Request(WithInt32(c.what, c.field, c.value));
    int32 now = 0;
    switch (c.what) {
      case ep::kSetPeriod:
        now = ReplyInt32(ep::kGetPeriod, ep::kPeriodField);
        // The answer and the daemon's own value must agree, so a reply from a stale copy would
        // fail.
        EXPECT_EQ(now, Daemon()->Period());
        break;
      case ep::kSetSpeed:
        now = ReplyInt32(ep::kGetSpeed, ep::kSpeedField);
        EXPECT_EQ(now, Daemon()->Speed());
        break;
      default:
        now = Daemon()->AvoidFlash() ? 1 : 0;
        break;
    }
    EXPECT_EQ(now, c.after) << c.field << " " << (c.value ? std::to_string(*c.value) : "missing");
  }
}

TEST_F(LifeLooperTest, PriorityGoesToTheDaemonThread) {
  Start();
  thread_info info;
  struct Case {
    std::optional<int32> priority;
    int32 expected;
  };
  // The order matters: the message without a priority comes right after 15 was set and must leave
  // the thread at 15.
  const Case cases[] = {{15, 15}, {std::nullopt, 15}, {5, 5}, {10, 10}};
  for (const Case& c : cases) {
    Request(WithInt32(ep::kSetPriority, ep::kPriorityField, c.priority));
    ASSERT_EQ(get_thread_info(Daemon()->ThreadID(), &info), B_OK);
    EXPECT_EQ(info.priority, c.expected);
  }
  // Out of range values are the kernel's to clamp; the engine carries on.
  Request(WithInt32(ep::kSetPriority, ep::kPriorityField, 100000));
  Request(WithInt32(ep::kSetPriority, ep::kPriorityField, -100000));
  EXPECT_EQ(Request(ep::kSync).what, ep::kSync);
}

TEST_F(LifeLooperTest, StepAndGo) {
  Start();
  Request(ep::kStep);
  // The answer to kStep says only that the message was handled. The daemon still finishes its
  // frame on its own thread before it blocks, so the state is polled.
  ASSERT_TRUE(eventually([&] { return DaemonWaitsForAStep(); }));
  Request(ep::kGo);
  ASSERT_TRUE(eventually([&] { return !DaemonWaitsForAStep(); }));
}

TEST_F(LifeLooperTest, FrameRatesAreTheDaemonsInOrder) {
  Start();
  // At speed 1 a frame lasts about a tenth of a second, far below the
  // machine's maximum rate, so the current and maximum rates differ.
  Request(WithInt32(ep::kSetSpeed, ep::kSpeedField, 1));
  ASSERT_TRUE(eventually([&] {
    float minRate = 0;
    float currentRate = 0;
    float maxRate = 0;
    Daemon()->GetFrameRates(&minRate, &currentRate, &maxRate);
    // A clear gap between the two rates makes the comparison below meaningful: with equal values,
    // swapped fields would go unnoticed.
    return currentRate < maxRate / 2;
  }));
  // In step mode the daemon stops measuring.
  Request(ep::kStep);
  // The rates must stand still before they are read twice, once directly and once by message; only
  // then can the floats be compared exactly.
  ASSERT_TRUE(eventually([&] { return DaemonWaitsForAStep(); }));

  float minRate = 0;
  float currentRate = 0;
  float maxRate = 0;
  Daemon()->GetFrameRates(&minRate, &currentRate, &maxRate);
  BMessage reply = Request(ep::kGetFrameRates);
  ASSERT_EQ(reply.what, ep::kGetFrameRates);
  // The reply holds maximum, minimum, current, unlike GetFrameRates(), which takes minimum,
  // current, maximum. The index passed to GetInfo checks this order as well as the names.
  const char* names[] = {ep::kMaxRateField, ep::kMinRateField, ep::kCurrentRateField};
  const float values[] = {maxRate, minRate, currentRate};
  for (int32 i = 0; i < 3; i++) {
    const char* name = nullptr;
    type_code type = 0;
    ASSERT_EQ(reply.GetInfo(B_FLOAT_TYPE, i, &name, &type), B_OK);
    EXPECT_STREQ(name, names[i]);
    float value = -1;
    EXPECT_EQ(reply.FindFloat(names[i], &value), B_OK);
    EXPECT_EQ(value, values[i]) << names[i];
  }
  EXPECT_EQ(reply.CountNames(B_ANY_TYPE), 3);
}

TEST_F(LifeLooperTest, EndOfQueueIsAnsweredAfterWhatCameBefore) {
  Start();
  Recorder* recorder = new Recorder;
  // Hold the looper so that everything below is queued before any of it
  // is handled.
  ASSERT_TRUE(engine->Lock());
  BMessage period(ep::kSetPeriod);
  period.AddInt32(ep::kPeriodField, 9);
  Engine().SendMessage(&period);
  BMessage speed(ep::kSetSpeed);
  speed.AddInt32(ep::kSpeedField, 70);
  Engine().SendMessage(&speed);
  // With a recorder as reply target the call returns at once. A request that waited for its answer
  // would hang here, since this thread holds the looper that has to give it.
  Engine().SendMessage(ep::kGetSpeed, recorder);
  Engine().SendMessage(ep::kSync, recorder);
  Engine().SendMessage(ep::kGetPeriod, recorder);
  engine->Unlock();

  // This reply is the last one due, so the two before it have been recorded by now.
  ASSERT_TRUE(recorder->WaitFor(ep::kGetPeriod));
  const std::vector<uint32> order = {ep::kGetSpeed, ep::kSync, ep::kGetPeriod};
  EXPECT_EQ(recorder->Codes(), order);
  std::vector<BMessage> replies = recorder->Messages();
  int32 value = 0;
  EXPECT_EQ(replies[0].FindInt32(ep::kSpeedField, &value), B_OK);
  // 70 and not the default 50: the speed queued ahead of the question was already in force when it
  // was answered.
  EXPECT_EQ(value, 70);
  EXPECT_EQ(replies[2].FindInt32(ep::kPeriodField, &value), B_OK);
  EXPECT_EQ(value, 9);
  recorder->Stop();
}

TEST_F(LifeLooperTest, QuitsWhileTheDaemonDraws) {
  for (int round = 0; round < 3; round++) {
    Start();
    BMessage scale(ep::kSetScale);
    // Scales 1, 2 and 4 in the three rounds.
    scale.AddInt32(ep::kScaleField, 1 << round);
    Request(scale);
    Request(WithInt32(ep::kSetSpeed, ep::kSpeedField, 100));
    BWindow* window = dtest::DisplayWindow();
    ASSERT_NE(window, nullptr);
    const int64 presents = DisplayDriver::PresentCount(window);
    // At least three more pictures must reach the window, so the daemon is known to be drawing
    // when the engine is told to quit.
    ASSERT_TRUE(eventually([&] { return DisplayDriver::PresentCount(window) > presents + 2; }));
    // Copied now, because the daemon can no longer be asked once the engine is gone.
    const thread_id daemon = Daemon()->ThreadID();
    ASSERT_TRUE(engine->Lock());
    engine->Quit();
    // Cleared because the looper is deleted; otherwise a failed check in the next round could
    // leave TearDown with a dead pointer.
    engine = nullptr;
    thread_info info;
    EXPECT_NE(get_thread_info(daemon, &info), B_OK) << "round " << round;
    EXPECT_EQ(dtest::DisplayWindow(), nullptr) << "round " << round;
  }
}

// The looper's port holds 100 messages, the two it queues for itself
// included; nothing drains it before Run().
TEST_F(LifeLooperTest, PortHoldsAHundredMessages) {
  engine = new LifeLooper;
  const BMessenger target(nullptr, engine);
  // Counting from 2 allows for the looper's own two messages: 98 are sent here, which makes 100,
  // and the next one must be refused. The timeout of 0 makes a full port answer B_WOULD_BLOCK at
  // once instead of blocking the test.
  for (int i = 2; i < 100; i++) {
    BMessage message(ep::kScreenNoOp);
    ASSERT_EQ(target.SendMessage(&message, static_cast<BHandler*>(nullptr), 0), B_OK) << i;
  }
  BMessage message(ep::kScreenNoOp);
  EXPECT_EQ(target.SendMessage(&message, static_cast<BHandler*>(nullptr), 0), B_WOULD_BLOCK);
  engine->Quit();
  engine = nullptr;
}

TEST_F(LifeLooperTest, ThreadsCarryTheirNamesAndPriorities) {
  Start();
  EXPECT_STREQ(engine->Name(), "life looper");
  struct Case {
    const char* what;
    thread_id thread;
    const char* name;
  };
  const Case cases[] = {
      {"engine looper", engine->Thread(), "life looper"},
      {"simulation", Daemon()->ThreadID(), "daemon"},
  };
  for (const Case& c : cases) {
    thread_info info;
    ASSERT_EQ(get_thread_info(c.thread, &info), B_OK) << c.what;
    // This is the name the kernel keeps for the thread, checked apart from the looper's own
    // Name().
    EXPECT_STREQ(info.name, c.name) << c.what;
    EXPECT_EQ(info.priority, 10) << c.what;
  }
}

TEST_F(LifeLooperTest, QuitsBeforeItEverRan) {
  engine = new LifeLooper;
  // The daemon's thread exists from construction on, so quitting has to end it even though the
  // looper never ran.
  const thread_id daemon = Daemon()->ThreadID();
  // The constructing thread still holds the looper.
  engine->Quit();
  engine = nullptr;
  thread_info info;
  EXPECT_NE(get_thread_info(daemon, &info), B_OK);
}

}  // namespace
