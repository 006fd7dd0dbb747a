// BMessenger: targets, validity after the target goes, and replies.
#include "TestLoopers.h"

#include "app/Messenger.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Messenger, ConstructionNamesAHandlerOrThePreferredHandler) {
  BLooper* looper = new BLooper("targets");
  BLooper* other = new BLooper("other targets");
  BHandler member("member");
  BHandler loose("loose");
  looper->AddHandler(&member);

  struct Case {
    const char* label;
    const BHandler* handler;
    const BLooper* looper;
    status_t status;
    BHandler* target;
    BLooper* targetLooper;
  };
  const Case cases[] = {
      {"handler alone", &member, nullptr, B_OK, &member, looper},
      {"handler and its looper", &member, looper, B_OK, &member, looper},
      {"handler and another looper", &member, other, B_MISMATCHED_VALUES, nullptr, nullptr},
      {"handler in no looper", &loose, nullptr, B_BAD_HANDLER, nullptr, nullptr},
      {"looper alone: preferred handler", nullptr, looper, B_OK, nullptr, looper},
      {"the looper as handler", looper, nullptr, B_OK, looper, looper},
      {"nothing", nullptr, nullptr, B_BAD_VALUE, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    status_t status = 1;
    BMessenger messenger(c.handler, c.looper, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(messenger.IsValid(), c.status == B_OK);
    EXPECT_EQ(messenger.IsTargetLocal(), c.status == B_OK);
    BLooper* found = reinterpret_cast<BLooper*>(1);
    EXPECT_EQ(messenger.Target(&found), c.target);
    EXPECT_EQ(found, c.targetLooper);
  }

  // Equality follows the target, and < orders consistently with it.
  BMessenger toMember(&member);
  BMessenger toPreferred(nullptr, looper);
  BMessenger toLooper(looper);
  const BMessenger all[] = {toMember, BMessenger(&member, looper), toPreferred, toLooper,
                            BMessenger()};
  for (const BMessenger& x : all) {
    for (const BMessenger& y : all) {
      bool same = x == y;
      EXPECT_EQ(same, !(x < y) && !(y < x));
      EXPECT_EQ(same, !(x != y));
    }
  }
  EXPECT_EQ(toMember, BMessenger(&member, looper));
  EXPECT_NE(toMember, toPreferred);
  EXPECT_NE(toPreferred, toLooper);

  looper->RemoveHandler(&member);
  EXPECT_FALSE(toMember.IsValid());
  EXPECT_EQ(toMember.SendMessage('gone'), B_BAD_HANDLER);
  EXPECT_TRUE(toPreferred.IsValid());
  looper->Quit();
  other->Quit();
}

TEST(Messenger, AMessengerToAQuitLooperFailsCleanly) {
  Journal journal;
  auto* looper = new RecordingLooper("quits", &journal);
  BMessenger messenger(looper);
  BMessenger preferred(nullptr, looper);
  looper->Run();
  ASSERT_EQ(messenger.SendMessage('live'), B_OK);
  ASSERT_TRUE(journal.WaitFor(1));
  QuitLooper(looper);

  for (const BMessenger& m : {messenger, preferred}) {
    EXPECT_FALSE(m.IsValid());
    EXPECT_FALSE(m.LockTarget());
    EXPECT_EQ(m.LockTargetWithTimeout(0), B_BAD_VALUE);
    BLooper* found = looper;
    EXPECT_EQ(m.Target(&found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(m.SendMessage('dead'), B_BAD_PORT_ID);
    BMessage message('dead');
    BMessage reply('keep');
    EXPECT_EQ(m.SendMessage(&message, &reply), B_BAD_PORT_ID);
    EXPECT_EQ(reply.what, 'keep');
  }
  BMessenger empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.SendMessage('none'), B_BAD_PORT_ID);
  EXPECT_EQ(empty.SendMessage(static_cast<BMessage*>(nullptr)), B_BAD_VALUE);
}

TEST(Messenger, LockTargetLocksTheTargetLooper) {
  Journal journal;
  auto* looper = new RecordingLooper("lock target", &journal);
  looper->Run();
  BMessenger messenger(looper);
  std::thread([&] {
    ASSERT_TRUE(messenger.LockTarget());
    EXPECT_TRUE(looper->IsLocked());
    looper->Unlock();
  }).join();
  QuitLooper(looper);
}

// The engine's way of answering: requests come in with a reply target and
// are answered with the request's code.
class Answerer : public BLooper {
 public:
  Answerer() : BLooper("answerer") {}
  void MessageReceived(BMessage* message) override {
    switch (message->what) {
      case 'TsG3': {
        waitingSeen = message->IsSourceWaiting();
        BMessage reply('TsG3');
        reply.AddInt32("rule", 1841440);
        firstReply = message->SendReply(&reply);
        waitingAfter = message->IsSourceWaiting();
        secondReply = message->SendReply('TsG3');
        break;
      }
      case 'keep':
        kept = DetachCurrentMessage();
        keptLatch.Signal();
        break;
      case 'self': {
        BMessenger toSelf(this);
        BMessage reply;
        selfStatus = toSelf.SendMessage('ping', &reply);
        break;
      }
      case 'drop':
        break;  // consumed without an answer
      default:
        BLooper::MessageReceived(message);
    }
  }
  bool waitingSeen = false;
  bool waitingAfter = true;
  status_t firstReply = 1;
  status_t secondReply = 1;
  status_t selfStatus = 1;
  BMessage* kept = nullptr;
  Latch keptLatch;
};

TEST(Messenger, SynchronousSendsWaitForTheAnswer) {
  auto* answerer = new Answerer;
  answerer->Run();
  BMessenger messenger(answerer);

  BMessage reply;
  ASSERT_EQ(messenger.SendMessage('TsG3', &reply), B_OK);
  EXPECT_EQ(reply.what, 'TsG3');
  int32 rule = 0;
  ASSERT_EQ(reply.FindInt32("rule", &rule), B_OK);
  EXPECT_EQ(rule, 1841440);
  EXPECT_TRUE(reply.IsReply());
  ASSERT_NE(reply.Previous(), nullptr);
  EXPECT_EQ(reply.Previous()->what, 'TsG3');

  // A message consumed without an answer comes back as B_NO_REPLY.
  ASSERT_EQ(messenger.SendMessage('drop', &reply), B_OK);
  EXPECT_EQ(reply.what, B_NO_REPLY);
  EXPECT_TRUE(reply.IsEmpty());

  // An answer that never comes: the reply time-out ends the wait.
  BMessage question('keep');
  ASSERT_EQ(messenger.SendMessage(&question, &reply, B_INFINITE_TIMEOUT, 2000), B_TIMED_OUT);
  EXPECT_EQ(reply.what, B_NO_REPLY);
  ASSERT_TRUE(answerer->keptLatch.WaitFor(1));

  // Sending to one's own looper synchronously would wait for ever.
  ASSERT_EQ(messenger.SendMessage('self'), B_OK);
  ASSERT_EQ(messenger.SendMessage('drop', &reply), B_OK);  // 'self' is done by now
  ASSERT_TRUE(answerer->Lock());
  EXPECT_EQ(answerer->selfStatus, B_MESSAGE_TO_SELF);
  EXPECT_TRUE(answerer->waitingSeen);
  EXPECT_FALSE(answerer->waitingAfter);
  EXPECT_EQ(answerer->firstReply, B_OK);
  EXPECT_EQ(answerer->secondReply, B_DUPLICATE_REPLY);
  // The late answer to the abandoned wait goes nowhere and costs nothing.
  BMessage* kept = answerer->kept;
  EXPECT_EQ(kept->SendReply('late'), B_BAD_PORT_ID);
  delete kept;
  answerer->Quit();
}

TEST(Messenger, AsynchronousAnswersReachTheReplyHandler) {
  Journal journal;
  auto* answerer = new Answerer;
  answerer->Run();
  auto* asker = new RecordingLooper("asker", &journal);
  auto* replies = new RecordingHandler("reply handler", &journal, {'TsG3'});
  asker->AddHandler(replies);
  asker->Run();

  BMessenger messenger(answerer);
  ASSERT_EQ(messenger.SendMessage('TsG3', replies), B_OK);
  BMessage request('TsG3');
  ASSERT_EQ(messenger.SendMessage(&request, BMessenger(asker)), B_OK);
  // Each request is answered twice: asynchronous sources do not wait, so
  // there is no duplicate to refuse.
  ASSERT_TRUE(journal.WaitFor(4));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 4u);
  const char* expected[] = {"reply handler", "reply handler", "asker", "asker"};
  for (size_t i = 0; i < 4; i++)
    EXPECT_EQ(records[i].who, expected[i]) << i;
  ASSERT_TRUE(answerer->Lock());
  EXPECT_FALSE(answerer->waitingSeen);
  EXPECT_EQ(answerer->secondReply, B_OK);
  answerer->Quit();
  QuitLooper(asker);
  delete replies;
}

// Answers 'when' only after a gate opens, then quits.
class SlowQuitter : public BLooper {
 public:
  SlowQuitter() : BLooper("slow quitter") {}
  void MessageReceived(BMessage* message) override {
    if (message->what == 'gate') {
      entered.Signal();
      gate.WaitFor(1);
      Quit();
    }
  }
  Latch entered;
  Latch gate;
};

TEST(Messenger, ASenderWaitingOnALooperThatQuitsIsWoken) {
  auto* looper = new SlowQuitter;
  BMessenger messenger(looper);
  looper->Run();
  looper->PostMessage('gate');
  ASSERT_TRUE(looper->entered.WaitFor(1));
  status_t status = 1;
  BMessage reply('none');
  std::thread asker([&] {
    BMessage question('ask ');
    status = messenger.SendMessage(&question, &reply);
  });
  // The question waits in the port while the looper is busy; then the
  // looper quits with it still queued.
  ASSERT_TRUE(WaitForQueued(looper, 1));
  looper->gate.Signal();
  asker.join();
  EXPECT_EQ(status, B_OK);
  EXPECT_EQ(reply.what, B_NO_REPLY);
  EXPECT_FALSE(messenger.IsValid());
}

}  // namespace

namespace {

// Every port and handler takes a token, synchronous sends included, so a
// long run comes to the end of the range: tokens start again at 1 and pass
// over those still in use, never turning 0 or negative (those mean "none").
TEST(Messenger, TokensStartAgainAfterTheLargestOnePassingOverTokensInUse) {
  AppRegistry& registry = AppRegistry::Default();
  BHandler probe("probe");
  registry.SetNextTokenForTesting(INT32_MAX - 1);
  const int32 last = registry.AddHandler(&probe);
  const int32 largest = registry.AddHandler(&probe);
  const int32 wrapped = registry.AddHandler(&probe);
  EXPECT_EQ(last, INT32_MAX - 1);
  EXPECT_EQ(largest, INT32_MAX);
  EXPECT_GT(wrapped, 0);
  EXPECT_LT(wrapped, last);

  // Starting over at tokens in use skips them.
  registry.SetNextTokenForTesting(last);
  const int32 again = registry.AddHandler(&probe);
  EXPECT_GT(again, 0);
  for (int32 taken : {last, largest, wrapped})
    EXPECT_NE(again, taken);

  // Loopers, handlers and answers keep working across the end of the range.
  registry.SetNextTokenForTesting(INT32_MAX);
  Journal journal;
  auto* looper = new RecordingLooper("wrapping", &journal);
  auto* handler = new RecordingHandler("wrapped handler", &journal, {'hit '});
  looper->AddHandler(handler);
  looper->Run();
  BMessenger messenger(handler);
  ASSERT_TRUE(messenger.IsValid());
  for (int i = 0; i < 3; i++) {
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage('hit ', &reply), B_OK);
    EXPECT_EQ(reply.what, static_cast<uint32>(B_NO_REPLY)) << i;  // handled, not answered
  }
  ASSERT_TRUE(journal.WaitFor(3));
  for (const Record& record : journal.Records())
    EXPECT_EQ(record.who, "wrapped handler");
  QuitLooper(looper);
  delete handler;
  for (int32 token : {last, largest, wrapped, again})
    registry.RemoveHandler(token);
}

}  // namespace
