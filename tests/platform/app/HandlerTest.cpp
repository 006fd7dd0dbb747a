// BHandler: membership of a looper, chains, and locking its looper.
#include "TestLoopers.h"

#include "app/Messenger.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Handler, AddingAndRemovingSetsLooperAndNextHandler) {
  // This looper is never run, so the test's thread keeps the lock it has held since creation and
  // may change the handlers and call Quit() directly.
  BLooper* looper = new BLooper("members");
  EXPECT_EQ(looper->Looper(), looper);
  // A looper is its own first handler, at index 0. With a at 1 and b at 2, the count below comes
  // to 3.
  EXPECT_EQ(looper->CountHandlers(), 1);
  EXPECT_EQ(looper->HandlerAt(0), looper);

  BHandler* a = new BHandler("a");
  BHandler* b = new BHandler();
  EXPECT_STREQ(a->Name(), "a");
  EXPECT_EQ(b->Name(), nullptr);
  b->SetName("b");
  EXPECT_STREQ(b->Name(), "b");
  EXPECT_EQ(a->Looper(), nullptr);

  looper->AddHandler(a);
  looper->AddHandler(b);
  looper->AddHandler(a);  // twice changes nothing
  EXPECT_EQ(looper->CountHandlers(), 3);
  EXPECT_EQ(looper->IndexOf(b), 2);
  EXPECT_EQ(looper->HandlerAt(3), nullptr);
  EXPECT_EQ(looper->HandlerAt(-1), nullptr);
  EXPECT_EQ(a->Looper(), looper);
  EXPECT_EQ(a->NextHandler(), looper);

  // A handler of one looper cannot join another (checked builds stop
  // instead: LooperCheck).
  BLooper* other = new BLooper("other");
  if (!kContractChecks) {
    // Whatever the refusal prints is captured and dropped, to keep it out of the test's output.
    testing::internal::CaptureStderr();
    other->AddHandler(a);
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(a->Looper(), looper);
  EXPECT_EQ(other->CountHandlers(), 1);
  other->Quit();

  // Removing bridges the chain over the removed handler and forgets it as
  // the preferred handler.
  a->SetNextHandler(b);
  looper->SetPreferredHandler(b);
  EXPECT_EQ(looper->PreferredHandler(), b);
  // The chain is a -> b -> looper at this point, so taking b out must leave a -> looper. A second
  // removal finds nothing to remove, and the looper cannot be removed from itself.
  EXPECT_TRUE(looper->RemoveHandler(b));
  EXPECT_FALSE(looper->RemoveHandler(b));
  EXPECT_FALSE(looper->RemoveHandler(looper));
  EXPECT_EQ(b->Looper(), nullptr);
  EXPECT_EQ(b->NextHandler(), nullptr);
  EXPECT_EQ(a->NextHandler(), looper);
  EXPECT_EQ(looper->PreferredHandler(), nullptr);
  looper->SetPreferredHandler(b);  // not a member: ignored
  EXPECT_EQ(looper->PreferredHandler(), nullptr);

  // Deleting a member removes it first.
  delete a;
  EXPECT_EQ(looper->CountHandlers(), 1);
  delete b;
  looper->Quit();
}

TEST(Handler, SetNextHandlerRefusesForeignHandlersAndLoops) {
  BLooper* looper = new BLooper("links");
  BLooper* other = new BLooper("other links");
  BHandler a("a"), b("b"), c("c"), foreign("foreign"), loose("loose");
  looper->AddHandler(&a);
  looper->AddHandler(&b);
  looper->AddHandler(&c);
  other->AddHandler(&foreign);
  a.SetNextHandler(&b);
  b.SetNextHandler(&c);

  struct Case {
    const char* label;
    BHandler* handler;
    BHandler* next;
    BHandler* expectedNext;
    bool misuse;  // refused; checked builds stop instead (LooperCheck)
  };
  // The cases run in order on one chain, a -> b -> c -> looper. A refused call keeps the old link:
  // c still leads to looper, a to b, and loose to nothing. The two accepted calls come last
  // because they change the chain the others rely on.
  const Case cases[] = {
      {"closing a loop c -> a", &c, &a, looper, true},
      {"itself", &a, &a, &b, true},
      {"a handler of another looper", &a, &foreign, &b, true},
      {"a handler in no looper", &a, &loose, &b, true},
      {"from a handler in no looper", &loose, &a, nullptr, true},
      {"the looper, ending the chain early", &a, looper, looper, false},
      {"the end of the chain", &c, nullptr, nullptr, false},
  };
  testing::internal::CaptureStderr();
  for (const Case& cs : cases) {
    if (cs.misuse && kContractChecks) continue;
    cs.handler->SetNextHandler(cs.next);
    EXPECT_EQ(cs.handler->NextHandler(), cs.expectedNext) << cs.label;
  }
  testing::internal::GetCapturedStderr();
  looper->RemoveHandler(&a);
  looper->RemoveHandler(&b);
  looper->RemoveHandler(&c);
  other->RemoveHandler(&foreign);
  looper->Quit();
  other->Quit();
}

TEST(Handler, TheEndOfTheChainAnswersRequestsItDoesNotUnderstand) {
  Journal journal;
  BLooper* target = new BLooper("does not understand");
  target->Run();
  BMessenger messenger(target);
  BMessage reply;
  // The send succeeds even though nobody understands the message; the refusal shows only in the
  // reply's what.
  ASSERT_EQ(messenger.SendMessage('what', &reply), B_OK);
  EXPECT_EQ(reply.what, B_MESSAGE_NOT_UNDERSTOOD);

  // Asynchronously, to the reply handler the sender named.
  auto* asker = new RecordingLooper("asker", &journal);
  auto* replies = new RecordingHandler("replies", &journal, {B_MESSAGE_NOT_UNDERSTOOD});
  asker->AddHandler(replies);
  // The asker's thread must be running, or the answer would stay in its queue and never reach the
  // handler.
  asker->Run();
  ASSERT_EQ(messenger.SendMessage('what', replies), B_OK);
  ASSERT_TRUE(journal.WaitFor(1));
  // The record names the handler and not its looper, so the answer went to the exact target given
  // to SendMessage().
  EXPECT_EQ(journal.Records()[0].who, "replies");
  QuitLooper(target);
  QuitLooper(asker);
  delete replies;
}

TEST(Handler, LockLooperFailsCleanlyOnceTheLooperIsGone) {
  BHandler handler("survivor");
  EXPECT_FALSE(handler.LockLooper());
  // Having no looper gives B_BAD_VALUE, which tells it apart from B_TIMED_OUT, where a looper
  // exists but its lock stays taken.
  EXPECT_EQ(handler.LockLooperWithTimeout(1000), B_BAD_VALUE);

  BLooper* looper = new BLooper("short-lived");
  looper->AddHandler(&handler);
  // Run() gives up the lock held since creation. Without that, the single UnlockLooper() below
  // would still leave the looper locked by this thread.
  looper->Run();
  ASSERT_TRUE(handler.LockLooper());
  EXPECT_TRUE(looper->IsLocked());
  handler.UnlockLooper();
  EXPECT_FALSE(looper->IsLocked());

  // Another thread holds the lock: a time-out applies.
  std::thread([&handler] {
    EXPECT_EQ(handler.LockLooperWithTimeout(0), B_OK);
    // This needs a further thread, since the holder could simply lock again. The limit is in
    // microseconds, so the attempt gives up after about 1 ms, and the join before UnlockLooper()
    // keeps the lock held all that time.
    std::thread([&handler] { EXPECT_EQ(handler.LockLooperWithTimeout(1000), B_TIMED_OUT); }).join();
    handler.UnlockLooper();
  }).join();

  QuitLooper(looper);
  // The looper detached its handlers: nothing dangles.
  EXPECT_EQ(handler.Looper(), nullptr);
  EXPECT_FALSE(handler.LockLooper());
  EXPECT_EQ(handler.LockLooperWithTimeout(0), B_BAD_VALUE);
  EXPECT_FALSE(BMessenger(&handler).IsValid());
}

TEST(Handler, AThreadWaitingInLockLooperIsReleasedWhenTheLooperGoes) {
  BHandler handler("waiting");
  BLooper* looper = new BLooper("going");  // held by this thread
  looper->AddHandler(&handler);
  // Starts as true, so the check at the end passes only if LockLooper() has returned false.
  bool locked = true;
  // This blocks, as the test's thread holds the lock. The count of 2 awaited below is that holder
  // plus this waiter.
  std::thread waiter([&] { locked = handler.LockLooper(); });
  // Once the waiter is queued on the lock, the looper is deleted.
  ASSERT_TRUE(eventually([&] { return looper->CountLockRequests() == 2; }));
  // The looper never ran, so Quit() deletes it right here. That must wake the waiter, or the join
  // would hang.
  looper->Quit();
  waiter.join();
  EXPECT_FALSE(locked);
  EXPECT_EQ(handler.Looper(), nullptr);
}

}  // namespace
