// Helpers for the Application Kit tests: loopers and handlers that record
// what reaches them, and a latch to wait for it without sleeping.
#pragma once

#include "app/Handler.h"
#include "app/Looper.h"
#include "app/Message.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Counts events and lets a test wait until enough have happened. The
// time-out is only a safety net against a hang.
class Latch {
 public:
  void Signal() {
    std::lock_guard<std::mutex> lock(fMutex);
    fCount++;
    fCondition.notify_all();
  }
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> lock(fMutex);
    return fCondition.wait_for(lock, std::chrono::seconds(20), [&] { return fCount >= count; });
  }
  int Count() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fCount;
  }

 private:
  std::mutex fMutex;
  std::condition_variable fCondition;
  int fCount = 0;
};

// One entry per message handled: who handled it and its code.
struct Record {
  std::string who;
  uint32 what;
  int32 value;  // the "value" field, -1 when missing
};

class Journal {
 public:
  void Add(const char* who, const BMessage* message) {
    int32 value = -1;
    message->FindInt32("value", &value);
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fRecords.push_back(Record{who != nullptr ? who : "", message->what, value});
    }
    fLatch.Signal();
  }
  std::vector<Record> Records() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fRecords;
  }
  bool WaitFor(int count) { return fLatch.WaitFor(count); }

 private:
  std::mutex fMutex;
  std::vector<Record> fRecords;
  Latch fLatch;
};

// A handler that records the codes listed in `handles` and passes the rest.
class RecordingHandler : public BHandler {
 public:
  RecordingHandler(const char* name, Journal* journal, std::vector<uint32> handles = {})
      : BHandler(name), fJournal(journal), fHandles(std::move(handles)) {}

  void MessageReceived(BMessage* message) override {
    for (uint32 code : fHandles) {
      if (code == message->what) {
        fJournal->Add(Name(), message);
        return;
      }
    }
    BHandler::MessageReceived(message);
  }

 private:
  Journal* fJournal;
  std::vector<uint32> fHandles;
};

// A looper that records every message reaching its own MessageReceived, and
// signals when it is destroyed.
class RecordingLooper : public BLooper {
 public:
  RecordingLooper(const char* name, Journal* journal, Latch* destroyed = nullptr,
                  int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY)
      : BLooper(name, B_NORMAL_PRIORITY, capacity), fJournal(journal), fDestroyed(destroyed) {}
  ~RecordingLooper() override {
    if (fDestroyed != nullptr) fDestroyed->Signal();
  }

  void MessageReceived(BMessage* message) override { fJournal->Add(Name(), message); }

 private:
  Journal* fJournal;
  Latch* fDestroyed;
};

// Quits a running looper from the test thread.
inline void QuitLooper(BLooper* looper) {
  if (looper->Lock()) looper->Quit();
}

#include "app/private/AppRegistry.h"
#include "app/private/MessagePort.h"
#include "platform/kernel/TestSignal.h"

// Waits until `looper`'s port holds `count` messages: how a test knows that
// a sender blocked elsewhere has really queued its message.
inline bool WaitForQueued(BLooper* looper, int32 count) {
  std::shared_ptr<MessagePort> port = AppRegistry::Default().PortFor(looper);
  return port != nullptr && eventually([&] { return port->CountMessages() >= count; });
}
