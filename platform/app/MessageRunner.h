// Sends a message to a target periodically from a timer thread: `count`
// times, or without end when `count` is negative. The first message goes one
// interval after construction. Destroying the runner stops the sending. A
// message that finds the target's port full is dropped (it still counts);
// the runner ends when its target is gone.
#pragma once

#include "app/Message.h"
#include "app/Messenger.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class BMessageRunner {
 public:
  BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count = -1);
  BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval, int32 count = -1);
  BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
                 BMessenger replyTo);
  BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval, int32 count,
                 BMessenger replyTo);
  virtual ~BMessageRunner();

  BMessageRunner(const BMessageRunner&) = delete;
  BMessageRunner& operator=(const BMessageRunner&) = delete;

  // B_OK; B_BAD_VALUE for a null message, a count of 0, an interval <= 0 or
  // a target that is not valid.
  status_t InitCheck() const;

  // Both restart the timing: the next message goes one interval from now.
  // B_BAD_VALUE once the runner has ended or for a bad value.
  status_t SetInterval(bigtime_t interval);
  status_t SetCount(int32 count);
  // The interval and the messages still to send (negative: unlimited);
  // B_BAD_VALUE once the runner has ended.
  status_t GetInfo(bigtime_t* interval, int32* count) const;

 private:
  void Start(BMessenger target, const BMessage* message, bigtime_t interval, int32 count,
             BMessenger replyTo);
  void Loop();

  BMessenger fTarget;
  BMessenger fReplyTo;
  BMessage fMessage;
  status_t fInitStatus;

  mutable std::mutex fMutex;
  std::condition_variable fWake;
  bigtime_t fInterval;
  bigtime_t fNextTime;
  int32 fCount;
  bool fEnded;
  bool fStop;
  std::thread fThread;
};
