// BMessageRunner: periodic posting, its count, and stopping.
#include "TestLoopers.h"

#include "app/MessageRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(MessageRunner, RefusesUnusableSettings) {
  Journal journal;
  auto* looper = new RecordingLooper("runner settings", &journal);
  BMessenger target(looper);
  BMessage message('TsP7');
  struct Case {
    const char* label;
    BMessenger target;
    const BMessage* message;
    bigtime_t interval;
    int32 count;
    status_t expected;
  };
  const Case cases[] = {
      {"usable", target, &message, 1000000, -1, B_OK},
      {"no message", target, nullptr, 1000000, -1, B_BAD_VALUE},
      {"zero interval", target, &message, 0, -1, B_BAD_VALUE},
      {"negative interval", target, &message, -5, 3, B_BAD_VALUE},
      {"count zero", target, &message, 1000000, 0, B_BAD_VALUE},
      {"invalid target", BMessenger(), &message, 1000000, -1, B_BAD_VALUE},
  };
  for (const Case& c : cases) {
    BMessageRunner runner(c.target, c.message, c.interval, c.count);
    EXPECT_EQ(runner.InitCheck(), c.expected) << c.label;
    bigtime_t interval = 0;
    int32 count = 0;
    EXPECT_EQ(runner.GetInfo(&interval, &count) == B_OK, c.expected == B_OK) << c.label;
  }

  BMessageRunner runner(target, &message, 2000000);
  bigtime_t interval = 0;
  int32 count = 0;
  ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
  EXPECT_EQ(interval, 2000000);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(runner.SetInterval(0), B_BAD_VALUE);
  EXPECT_EQ(runner.SetCount(0), B_BAD_VALUE);
  ASSERT_EQ(runner.SetInterval(3000000), B_OK);
  ASSERT_EQ(runner.SetCount(5), B_OK);
  ASSERT_EQ(runner.GetInfo(&interval, &count), B_OK);
  EXPECT_EQ(interval, 3000000);
  EXPECT_EQ(count, 5);
  looper->Quit();
}

TEST(MessageRunner, SendsCountMessagesThenEnds) {
  Journal journal;
  auto* looper = new RecordingLooper("counted", &journal);
  looper->Run();
  BMessage message('tick');
  message.AddInt32("value", 5);
  BMessageRunner runner(BMessenger(looper), &message, 1000, 3);
  ASSERT_EQ(runner.InitCheck(), B_OK);
  ASSERT_TRUE(journal.WaitFor(3));
  // The end is known before the last message goes out, so from now on
  // nothing more can come: a message posted now is the last one handled.
  EXPECT_EQ(runner.GetInfo(nullptr, nullptr), B_BAD_VALUE);
  EXPECT_EQ(runner.SetCount(2), B_BAD_VALUE);
  looper->PostMessage('last');
  ASSERT_TRUE(journal.WaitFor(4));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 4u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(records[static_cast<size_t>(i)].what, 'tick');
    EXPECT_EQ(records[static_cast<size_t>(i)].value, 5);
  }
  EXPECT_EQ(records[3].what, 'last');
  QuitLooper(looper);
}

class Echo : public BLooper {
 public:
  Echo() : BLooper("runner echo") {}
  void MessageReceived(BMessage* message) override { message->SendReply('TsP7'); }
};

TEST(MessageRunner, DestroyingItStopsTheMessagesAndAnswersGoToReplyTo) {
  Journal journal;
  auto* echo = new Echo;
  auto* slider = new RecordingLooper("slider", &journal);
  echo->Run();
  slider->Run();
  auto* runner =
      new BMessageRunner(BMessenger(echo), BMessage('TsP7'), 1000, -1, BMessenger(slider));
  ASSERT_TRUE(journal.WaitFor(2));
  for (const Record& record : journal.Records())
    EXPECT_EQ(record.what, 'TsP7');  // the echo's answers, sent to reply-to
  delete runner;
  // Drain: whatever the runner queued at the echo is answered before the
  // echo answers us, and those answers reach the slider before our 'sync'.
  auto drain = [&] {
    BMessage reply;
    BMessenger(echo).SendMessage('sync', &reply);
    BMessenger(slider).SendMessage('sync', &reply);
    return journal.Records();
  };
  std::vector<Record> before = drain();
  EXPECT_EQ(before.back().what, 'sync');
  // With the runner gone, another drain adds only its own 'sync'.
  std::vector<Record> after = drain();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back().what, 'sync');
  QuitLooper(echo);
  QuitLooper(slider);
}

// Intervals near the end of the clock's range mean "not in this run".
TEST(MessageRunner, AnEndlessIntervalSendsNothing) {
  Journal journal;
  auto* looper = new RecordingLooper("patient", &journal);
  looper->Run();
  const bigtime_t endless[] = {B_INFINITE_TIMEOUT, B_INFINITE_TIMEOUT - 1,
                               B_INFINITE_TIMEOUT / 2 + 1};
  std::vector<std::unique_ptr<BMessageRunner>> runners;
  for (bigtime_t interval : endless) {
    runners.push_back(
        std::make_unique<BMessageRunner>(BMessenger(looper), BMessage('tick'), interval));
    ASSERT_EQ(runners.back()->InitCheck(), B_OK);
    bigtime_t reported = 0;
    ASSERT_EQ(runners.back()->GetInfo(&reported, nullptr), B_OK);
    EXPECT_EQ(reported, interval);
    // Restarting the timing with such an interval, too.
    runners.push_back(
        std::make_unique<BMessageRunner>(BMessenger(looper), BMessage('tick'), 1000000000));
    ASSERT_EQ(runners.back()->SetInterval(interval), B_OK);
    ASSERT_EQ(runners.back()->SetCount(3), B_OK);
  }
  // Nothing may come; give a wrongly timed runner the chance to show.
  snooze(50000);
  BMessage reply;
  ASSERT_EQ(BMessenger(looper).SendMessage('sync', &reply), B_OK);
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].what, 'sync');
  runners.clear();
  QuitLooper(looper);
}

TEST(MessageRunner, EndsWhenItsTargetIsGone) {
  Journal journal;
  auto* looper = new RecordingLooper("short target", &journal);
  looper->Run();
  BMessageRunner runner(BMessenger(looper), BMessage('tick'), 1000);
  ASSERT_TRUE(journal.WaitFor(1));
  QuitLooper(looper);
  EXPECT_TRUE(eventually([&] { return runner.GetInfo(nullptr, nullptr) != B_OK; }));
}

}  // namespace
