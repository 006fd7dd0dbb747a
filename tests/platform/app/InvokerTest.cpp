// BInvoker: the model message it owns, its target, reply handler and time-out.
#include "TestLoopers.h"

#include "app/Invoker.h"

#include <gtest/gtest.h>

namespace {

TEST(Invoker, SendsItsModelMessageOrTheOneGivenToItsTarget) {
  Journal journal;
  auto* looper = new RecordingLooper("invoker target", &journal);
  auto* handler = new RecordingHandler("handler", &journal, {'Colr', 'Slct'});
  // A looper that has not run yet is locked by the thread that created it, so the handler can be
  // added without calling Lock().
  looper->AddHandler(handler);

  BInvoker invoker;
  EXPECT_EQ(invoker.Message(), nullptr);
  EXPECT_EQ(invoker.Command(), 0u);
  // With neither message nor target there is nothing to send.
  EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
  EXPECT_FALSE(invoker.IsTargetLocal());

  BHandler loose("loose");
  // A handler must already belong to a looper to become a target; this one was never added to any.
  EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_HANDLER);
  ASSERT_EQ(invoker.SetTarget(handler), B_OK);
  BLooper* targetLooper = nullptr;
  EXPECT_EQ(invoker.Target(&targetLooper), handler);
  EXPECT_EQ(targetLooper, looper);
  EXPECT_TRUE(invoker.IsTargetLocal());
  EXPECT_EQ(invoker.Messenger(), BMessenger(handler));

  // The invoker owns its messages: replacing one deletes the old one.
  invoker.SetMessage(new BMessage('Slct'));
  BMessage* model = new BMessage('Colr');
  model->AddInt32("value", 7);
  invoker.SetMessage(model);
  EXPECT_EQ(invoker.Message(), model);
  EXPECT_EQ(invoker.Command(), 'Colr');

  // The looper is not running yet, so the three invocations wait in its port and are handled in
  // this order after Run().
  ASSERT_EQ(invoker.Invoke(), B_OK);
  BMessage given('Slct');
  given.AddInt32("value", 3);
  // The given message is sent for this call only: the model stays 'Colr' with 7, and the next
  // Invoke() sends it again.
  ASSERT_EQ(invoker.Invoke(&given), B_OK);
  // To the looper's preferred handler (the looper itself here).
  ASSERT_EQ(invoker.SetTarget(nullptr, looper), B_OK);
  ASSERT_EQ(invoker.Invoke(), B_OK);

  looper->Run();
  ASSERT_TRUE(journal.WaitFor(3));
  std::vector<Record> records = journal.Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].who, "handler");
  EXPECT_EQ(records[0].value, 7);
  EXPECT_EQ(records[1].what, 'Slct');
  EXPECT_EQ(records[1].value, 3);
  EXPECT_EQ(records[2].who, "invoker target");

  // The target is still set here, so the missing message alone makes Invoke() fail.
  invoker.SetMessage(nullptr);
  EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
  // The looper goes first, while its handler still exists; the handler is then deleted separately.
  QuitLooper(looper);
  delete handler;
  EXPECT_FALSE(invoker.IsTargetLocal());
}

// Answers with the code it received, so an 'Auto' request comes back as the 'Auto' that the reply
// handler accepts.
class Echo : public BLooper {
 public:
  Echo() : BLooper("echo") {}
  void MessageReceived(BMessage* message) override { message->SendReply(message->what); }
};

TEST(Invoker, RepliesGoToTheReplyHandlerAndTheTimeOutApplies) {
  Journal journal;
  auto* echo = new Echo;
  auto* asker = new RecordingLooper("asker", &journal);
  auto* replies = new RecordingHandler("replies", &journal, {'Auto'});
  asker->AddHandler(replies);

  BInvoker invoker(new BMessage('Auto'), echo);
  ASSERT_EQ(invoker.SetHandlerForReply(replies), B_OK);
  EXPECT_EQ(invoker.HandlerForReply(), replies);
  EXPECT_EQ(invoker.Timeout(), B_INFINITE_TIMEOUT);

  echo->Run();
  asker->Run();
  ASSERT_EQ(invoker.Invoke(), B_OK);
  ASSERT_TRUE(journal.WaitFor(1));
  EXPECT_EQ(journal.Records()[0].who, "replies");
  QuitLooper(echo);
  QuitLooper(asker);
  delete replies;

  // A full port and a time-out of 0: the invocation does not wait.
  auto* full = new RecordingLooper("full", &journal, nullptr, 1);
  BInvoker blocked(new BMessage('full'), BMessenger(full));
  ASSERT_EQ(blocked.SetTimeout(0), B_OK);
  // The port holds one message and its looper never runs, so this one fills it and the next is
  // refused at once.
  EXPECT_EQ(blocked.Invoke(), B_OK);
  EXPECT_EQ(blocked.Invoke(), B_WOULD_BLOCK);
  // Never run, the looper is still locked by this thread, as Quit() requires.
  full->Quit();
}

}  // namespace
