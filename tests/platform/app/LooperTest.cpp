// BLooper: ordering, routing to handlers, the port's capacity, locking,
// quitting and teardown.
#include "TestLoopers.h"

#include "app/Messenger.h"
#include "kernel/OS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

BMessage Numbered(uint32 what, int32 value) {
  BMessage message(what);
  message.AddInt32("value", value);
  return message;
}

TEST(Looper, HandlesMessagesOneAtATimeInPostingOrder) {
  Journal journal;
  Latch destroyed;
  auto* looper = new RecordingLooper("order", &journal, &destroyed);
  // Posted before the thread runs: they wait in the port.
  for (int32 i = 0; i < 50; i++) {
    BMessage message = Numbered('ordr', i);
    ASSERT_EQ(looper->PostMessage(&message), B_OK);
  }
  thread_id thread = looper->Run();
  ASSERT_GE(thread, 0);
  EXPECT_EQ(looper->Thread(), thread);
  EXPECT_EQ(looper->Run(), B_ALREADY_RUNNING);
  // Posted from two threads at once: each thread's messages keep their order.
  std::thread other([looper] {
    for (int32 i = 0; i < 100; i++) {
      BMessage message = Numbered('othr', i);
      looper->PostMessage(&message);
    }
  });
  for (int32 i = 50; i < 150; i++) {
    BMessage message = Numbered('ordr', i);
    ASSERT_EQ(looper->PostMessage(&message), B_OK);
  }
  other.join();
  ASSERT_TRUE(journal.WaitFor(250));
  int32 nextOwn = 0;
  int32 nextOther = 0;
  for (const Record& record : journal.Records()) {
    if (record.what == 'ordr')
      EXPECT_EQ(record.value, nextOwn++);
    else
      EXPECT_EQ(record.value, nextOther++);
  }
  EXPECT_EQ(nextOwn, 150);
  EXPECT_EQ(nextOther, 100);
  QuitLooper(looper);
  EXPECT_EQ(destroyed.Count(), 1);
}

// The engine's arrangement: three handlers chained in front of the looper,
// the first of them preferred. Which handler ends up with each code?
TEST(Looper, RoutesThroughPreferredHandlerChainAndNamedTargets) {
  Journal journal;
  auto* looper = new RecordingLooper("chain", &journal);
  auto* screen = new RecordingHandler("screen", &journal, {'TsS1'});
  auto* generation = new RecordingHandler("generation", &journal, {'TsG3', 'TsS1'});
  auto* render = new RecordingHandler("render", &journal, {'TsR0'});
  looper->AddHandler(render);
  looper->AddHandler(generation);
  looper->AddHandler(screen);
  screen->SetNextHandler(generation);
  generation->SetNextHandler(render);
  looper->SetPreferredHandler(screen);

  struct Case {
    uint32 what;
    BHandler* target;  // null: no handler named
    bool oneArgument;  // PostMessage(message): the looper itself
    const char* expected;
  };
  const Case cases[] = {
      {'TsG3', nullptr, false, "generation"},    {'TsR0', nullptr, false, "render"},
      {'TsP5', nullptr, false, "chain"},         {'TsS1', nullptr, false, "screen"},
      {'TsS1', generation, false, "generation"},  // a named target skips the front
      {'TsS1', render, false, "chain"},           // render passes it to the looper
      {'TsS1', nullptr, true, "chain"},           // the looper itself, not preferred
  };
  for (const Case& c : cases) {
    BMessage message(c.what);
    if (c.oneArgument)
      ASSERT_EQ(looper->PostMessage(&message), B_OK);
    else
      ASSERT_EQ(looper->PostMessage(&message, c.target), B_OK);
  }
  looper->Run();
  ASSERT_TRUE(journal.WaitFor(7));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 7u);
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(records[i].what, cases[i].what) << i;
    EXPECT_EQ(records[i].who, cases[i].expected) << i;
  }

  // The preferred handler is looked up when a message is handled; without
  // one, unnamed messages go to the looper itself.
  ASSERT_TRUE(looper->Lock());
  looper->SetPreferredHandler(nullptr);
  ASSERT_EQ(looper->PostMessage('TsG3', nullptr), B_OK);
  looper->SetPreferredHandler(generation);
  looper->Unlock();
  ASSERT_TRUE(journal.WaitFor(8));
  EXPECT_EQ(journal.Records()[7].who, "generation");
  ASSERT_TRUE(looper->Lock());
  looper->SetPreferredHandler(nullptr);
  looper->Unlock();
  ASSERT_EQ(looper->PostMessage('TsG3', nullptr), B_OK);
  ASSERT_TRUE(journal.WaitFor(9));
  EXPECT_EQ(journal.Records()[8].who, "chain");

  // A handler of another looper is refused.
  BHandler stranger("stranger");
  EXPECT_EQ(looper->PostMessage('xxxx', &stranger), B_MISMATCHED_VALUES);
  QuitLooper(looper);
  delete screen;
  delete generation;
  delete render;
}

TEST(Looper, AMessageForAHandlerRemovedMeanwhileIsDropped) {
  Journal journal;
  auto* looper = new RecordingLooper("removed target", &journal);
  auto* handler = new RecordingHandler("gone", &journal, {'tgt '});
  looper->AddHandler(handler);
  ASSERT_EQ(looper->PostMessage('tgt ', handler), B_OK);
  looper->RemoveHandler(handler);
  ASSERT_EQ(looper->PostMessage('last'), B_OK);
  looper->Run();
  ASSERT_TRUE(journal.WaitFor(1));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].what, 'last');
  QuitLooper(looper);
  delete handler;
}

// The looper must not look at a handler that left it and may be deleted by
// another thread while the message naming it is being resolved. Timing
// decides which comes first, so this is run many times; the sanitizer
// builds see a touch of the freed handler.
TEST(Looper, AHandlerDeletedWhileItsMessageIsResolvedIsNeverTouched) {
  Journal journal;
  auto* looper = new RecordingLooper("resolving", &journal);
  looper->Run();
  std::shared_ptr<MessagePort> port = AppRegistry::Default().PortFor(looper);
  ASSERT_NE(port, nullptr);
  for (int i = 0; i < 300; i++) {
    auto* handler = new RecordingHandler("doomed", &journal, {'doom'});
    ASSERT_TRUE(looper->Lock());
    looper->AddHandler(handler);
    ASSERT_EQ(looper->PostMessage('doom', handler), B_OK);
    looper->RemoveHandler(handler);
    looper->Unlock();
    // Delete it just as the looper takes the message out of its port: a
    // tight spin, since a pause would let the looper finish first.
    const bigtime_t limit = system_time() + 20000000;
    while (port->CountMessages() != 0 && system_time() < limit)
      std::this_thread::yield();
    ASSERT_EQ(port->CountMessages(), 0);
    delete handler;
  }
  BMessage reply;
  ASSERT_EQ(BMessenger(looper).SendMessage('sync', &reply), B_OK);
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].what, 'sync');
  QuitLooper(looper);
}

TEST(Looper, AFullPortMakesSendersWaitUntilItDrains) {
  Journal journal;
  auto* looper = new RecordingLooper("full", &journal, nullptr, 3);
  BMessenger messenger(looper);
  for (int32 i = 0; i < 3; i++) {
    BMessage message = Numbered('full', i);
    ASSERT_EQ(messenger.SendMessage(&message, static_cast<BHandler*>(nullptr), 0), B_OK);
  }
  BMessage extra = Numbered('full', 99);
  EXPECT_EQ(messenger.SendMessage(&extra, static_cast<BHandler*>(nullptr), 0), B_WOULD_BLOCK);
  EXPECT_EQ(messenger.SendMessage(&extra, static_cast<BHandler*>(nullptr), 2000), B_TIMED_OUT);

  // A sender without time-out waits; it is through only after the drain.
  std::atomic<int32> sent{0};
  std::thread sender([looper, &sent] {
    for (int32 i = 3; i < 10; i++) {
      BMessage message = Numbered('full', i);
      if (looper->PostMessage(&message) == B_OK) sent++;
    }
  });
  EXPECT_EQ(sent.load(), 0);  // nothing could be queued yet
  looper->Run();
  sender.join();
  EXPECT_EQ(sent.load(), 7);
  ASSERT_TRUE(journal.WaitFor(10));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 10u);
  for (int32 i = 0; i < 10; i++)
    EXPECT_EQ(records[static_cast<size_t>(i)].value, i);
  QuitLooper(looper);
}

// A looper that posts to itself while its port is full would wait for ever:
// it gets B_WOULD_BLOCK instead.
class SelfPoster : public BLooper {
 public:
  explicit SelfPoster(Latch* done) : BLooper("self poster", B_NORMAL_PRIORITY, 2), fDone(done) {}
  void MessageReceived(BMessage* message) override {
    if (message->what == 'go  ') {
      for (int i = 0; i < 5; i++)
        statuses.push_back(PostMessage('more'));
      fDone->Signal();
    }
  }
  std::vector<status_t> statuses;

 private:
  Latch* fDone;
};

TEST(Looper, PostingToItsOwnFullPortFailsInsteadOfHanging) {
  Latch done;
  auto* looper = new SelfPoster(&done);
  looper->PostMessage('go  ');
  looper->Run();
  ASSERT_TRUE(done.WaitFor(1));
  ASSERT_TRUE(looper->Lock());
  std::vector<status_t> expected = {B_OK, B_OK, B_WOULD_BLOCK, B_WOULD_BLOCK, B_WOULD_BLOCK};
  EXPECT_EQ(looper->statuses, expected);
  looper->Quit();
}

TEST(Looper, IsLockedByItsCreatorUntilRun) {
  Journal journal;
  auto* looper = new RecordingLooper("locks", &journal);
  thread_id self = find_thread(nullptr);
  EXPECT_TRUE(looper->IsLocked());
  EXPECT_EQ(looper->LockingThread(), self);
  EXPECT_EQ(looper->CountLocks(), 1);
  EXPECT_EQ(looper->Thread(), -1);

  std::thread([looper] {
    EXPECT_FALSE(looper->IsLocked());
    EXPECT_EQ(looper->LockWithTimeout(0), B_WOULD_BLOCK);
    EXPECT_EQ(looper->LockWithTimeout(1000), B_TIMED_OUT);
  }).join();

  thread_id thread = looper->Run();
  EXPECT_FALSE(looper->IsLocked());
  EXPECT_EQ(BLooper::LooperForThread(thread), looper);
  EXPECT_EQ(BLooper::LooperForThread(self), nullptr);

  // Recursive locking by another thread.
  std::thread([looper] {
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
    looper->Unlock();
    looper->Unlock();
  }).join();
  EXPECT_EQ(looper->LockingThread(), B_ERROR);
  QuitLooper(looper);
}

// Counts the outermost unlocks, the hook a window flushes its drawing in.
class UnlockCounter : public BLooper {
 public:
  explicit UnlockCounter(Latch* handled) : BLooper("unlock counter"), fHandled(handled) {}
  void MessageReceived(BMessage*) override {
    fInHandler = fHooks.load();
    fHandled->Signal();
  }
  int32 Hooks() const { return fHooks.load(); }
  int32 HooksSeenInHandler() const { return fInHandler.load(); }
  std::atomic<thread_id> lastThread{-1};

 protected:
  void WillUnlock() override {
    EXPECT_TRUE(IsLocked());
    EXPECT_EQ(CountLocks(), 1);
    lastThread = find_thread(nullptr);
    fHooks++;
  }

 private:
  Latch* fHandled;
  std::atomic<int32> fHooks{0};
  std::atomic<int32> fInHandler{0};
};

TEST(Looper, CallsTheUnlockHookOnlyForTheOutermostUnlock) {
  Latch handled;
  auto* looper = new UnlockCounter(&handled);
  ASSERT_TRUE(looper->Lock());  // two holds now
  looper->Unlock();
  EXPECT_EQ(looper->Hooks(), 0);
  looper->Unlock();
  EXPECT_EQ(looper->Hooks(), 1);

  looper->Lock();
  thread_id thread = looper->Run();  // releases the creator's hold
  EXPECT_EQ(looper->Hooks(), 2);
  looper->PostMessage('draw');
  ASSERT_TRUE(handled.WaitFor(1));
  // After the dispatch the looper thread unlocks, running the hook there.
  ASSERT_TRUE(eventually([&] { return looper->Hooks() == 3; }));
  EXPECT_EQ(looper->lastThread.load(), thread);
  EXPECT_EQ(looper->HooksSeenInHandler(), 2);
  QuitLooper(looper);
}

// Handles 'quit' by quitting from its own thread, and answers 'ask'.
class QuittingLooper : public RecordingLooper {
 public:
  QuittingLooper(Journal* journal, Latch* destroyed, bool agree)
      : RecordingLooper("quitting", journal, destroyed), fAgree(agree) {}
  void MessageReceived(BMessage* message) override {
    RecordingLooper::MessageReceived(message);
    if (message->what == 'quit') Quit();
  }
  bool QuitRequested() override { return fAgree; }

 private:
  bool fAgree;
};

TEST(Looper, QuitFromItsOwnThreadDeletesItAndTheQueuedMessages) {
  Journal journal;
  Latch destroyed;
  auto* looper = new QuittingLooper(&journal, &destroyed, true);
  BMessenger messenger(looper);
  looper->PostMessage('quit');
  for (int32 i = 0; i < 20; i++) {
    BMessage message = Numbered('left', i);
    message.AddString("payload", "deleted with the looper, never handled");
    looper->PostMessage(&message);
  }
  // A synchronous sender queued behind them is woken with B_NO_REPLY.
  BMessage reply('none');
  std::thread asker([&] {
    BMessage question('ask ');
    EXPECT_EQ(messenger.SendMessage(&question, &reply), B_OK);
  });
  ASSERT_TRUE(WaitForQueued(looper, 22));
  looper->Run();
  asker.join();
  EXPECT_EQ(reply.what, B_NO_REPLY);
  ASSERT_TRUE(destroyed.WaitFor(1));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].what, 'quit');
  EXPECT_FALSE(messenger.IsValid());
}

TEST(Looper, QuitFromAnotherThreadWaitsUntilTheLooperIsGone) {
  Journal journal;
  Latch destroyed;
  auto* looper = new RecordingLooper("quit from outside", &journal, &destroyed);
  BMessenger messenger(looper);
  looper->Run();
  looper->PostMessage('one ');
  ASSERT_TRUE(journal.WaitFor(1));
  ASSERT_TRUE(looper->Lock());
  ASSERT_TRUE(looper->Lock());  // several holds are all given up
  looper->Quit();
  // Quit() returned: the looper has been destroyed on its own thread.
  EXPECT_EQ(destroyed.Count(), 1);
  EXPECT_FALSE(messenger.IsValid());
  EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
}

TEST(Looper, QuitWithoutTheLockIsRefused) {
  if (kContractChecks) GTEST_SKIP() << "checked builds stop instead (LooperCheck)";
  Journal journal;
  Latch destroyed;
  auto* looper = new RecordingLooper("unlocked quit", &journal, &destroyed);
  looper->Run();
  testing::internal::CaptureStderr();
  looper->Quit();
  std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("locked"), std::string::npos);
  EXPECT_EQ(destroyed.Count(), 0);
  looper->PostMessage('live');
  ASSERT_TRUE(journal.WaitFor(1));
  QuitLooper(looper);
  EXPECT_EQ(destroyed.Count(), 1);
}

TEST(Looper, QuitOnALooperThatNeverRanDeletesItAtOnce) {
  Journal journal;
  Latch destroyed;
  auto* looper = new RecordingLooper("never ran", &journal, &destroyed);
  for (int32 i = 0; i < 10; i++)
    looper->PostMessage('left');
  looper->Quit();
  EXPECT_EQ(destroyed.Count(), 1);
  EXPECT_TRUE(journal.Records().empty());
}

TEST(Looper, QuitRequestedDecidesWhetherAQuitRequestEndsTheLooper) {
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree);
    Journal journal;
    Latch destroyed;
    auto* looper = new QuittingLooper(&journal, &destroyed, agree);
    BMessenger messenger(looper);
    looper->Run();
    BMessage request(B_QUIT_REQUESTED);
    BMessage reply;
    ASSERT_EQ(messenger.SendMessage(&request, &reply), B_OK);
    EXPECT_EQ(reply.what, B_REPLY);
    bool result = !agree;
    ASSERT_EQ(reply.FindBool("result", &result), B_OK);
    EXPECT_EQ(result, agree);
    // The request never reaches MessageReceived.
    if (agree) {
      ASSERT_TRUE(destroyed.WaitFor(1));
      EXPECT_TRUE(journal.Records().empty());
    } else {
      looper->PostMessage('next');
      ASSERT_TRUE(journal.WaitFor(1));
      EXPECT_EQ(journal.Records()[0].what, 'next');
      QuitLooper(looper);
    }
  }
}

// Keeps the messages it receives for the test to inspect.
class Detacher : public BLooper {
 public:
  explicit Detacher(Latch* got) : BLooper("detacher"), fGot(got) {}
  void MessageReceived(BMessage* message) override {
    EXPECT_EQ(CurrentMessage(), message);
    kept = DetachCurrentMessage();
    EXPECT_EQ(CurrentMessage(), nullptr);
    fGot->Signal();
  }
  BMessage* kept = nullptr;

 private:
  Latch* fGot;
};

TEST(Looper, ADetachedCurrentMessageBelongsToTheCaller) {
  Latch got;
  auto* looper = new Detacher(&got);
  BMessage message = Numbered('keep', 42);
  looper->PostMessage(&message);
  looper->Run();
  ASSERT_TRUE(got.WaitFor(1));
  ASSERT_TRUE(looper->Lock());
  BMessage* kept = looper->kept;
  looper->Quit();
  ASSERT_NE(kept, nullptr);
  int32 value = 0;
  EXPECT_EQ(kept->FindInt32("value", &value), B_OK);
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(kept->WasDelivered());
  delete kept;
}

}  // namespace

#include "support/Autolock.h"

namespace {

TEST(Looper, AutolockHoldsTheLooperForItsScope) {
  Journal journal;
  auto* looper = new RecordingLooper("autolock", &journal);
  looper->Run();
  {
    BAutolock lock(looper);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_TRUE(looper->IsLocked());
    {
      BAutolock again(looper);
      EXPECT_EQ(looper->CountLocks(), 2);
      again.Unlock();
      EXPECT_FALSE(again.IsLocked());
      EXPECT_EQ(looper->CountLocks(), 1);
    }
    EXPECT_EQ(looper->CountLocks(), 1);
  }
  EXPECT_FALSE(looper->IsLocked());
  BAutolock none(static_cast<BLooper*>(nullptr));
  EXPECT_FALSE(none.IsLocked());
  QuitLooper(looper);
}

}  // namespace
