// Misuse of loopers and handlers in checked builds: the program stops with a
// message naming the looper or handler. Release builds refuse the call and
// carry on (LooperTest, HandlerTest).
#include "app/Handler.h"
#include "app/Looper.h"
#include "app/Message.h"
#include "support/Checks.h"

#include "TestLoopers.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// The handler added to a running looper, under its lock.
void AddLocked(BLooper* looper, BHandler* handler) {
  ASSERT_TRUE(looper->Lock());
  looper->AddHandler(handler);
  looper->Unlock();
}

// The handler taken out again and the looper quit.
void RemoveAndQuit(BLooper* looper, BHandler* handler) {
  ASSERT_TRUE(looper->Lock());
  looper->RemoveHandler(handler);
  looper->Quit();
}

TEST(LooperCheck, MisuseStopsTheProgramNamingTheObject) {
  if (!kContractChecks) GTEST_SKIP() << "checks are compiled out";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Running, so that this thread does not hold the lock.
  auto* looper = new BLooper("checked looper");
  auto* other = new BLooper("other looper");
  looper->Run();
  other->Run();
  BHandler member("member"), foreign("foreign"), loose("loose");
  ASSERT_NO_FATAL_FAILURE(AddLocked(looper, &member));
  ASSERT_NO_FATAL_FAILURE(AddLocked(other, &foreign));

  const struct {
    const char* label;
    std::function<void()> misuse;
    const char* message;
  } cases[] = {
      {"AddHandler unlocked", [&] { looper->AddHandler(&loose); },
       "AddHandler: the looper \"checked looper\" must be locked"},
      {"RemoveHandler unlocked", [&] { looper->RemoveHandler(&member); },
       "RemoveHandler: the looper \"checked looper\" must be locked"},
      {"Quit unlocked", [&] { looper->Quit(); },
       "Quit: the looper \"checked looper\" must be locked"},
      {"SetPreferredHandler unlocked", [&] { looper->SetPreferredHandler(&member); },
       "looper \"checked looper\" is not locked by thread"},
      {"CurrentMessage outside a dispatch", [&] { looper->CurrentMessage(); },
       "looper \"checked looper\" is not locked by thread"},
      {"HandlerAt unlocked", [&] { looper->HandlerAt(1); },
       "looper \"checked looper\" is not locked by thread"},
      {"AssertLocked held by another thread",
       [&] {
         ASSERT_TRUE(other->Lock());
         std::thread([&] { other->AssertLocked(); }).join();
       },
       "looper \"other looper\" is not locked by thread .*another thread holds it"},
      {"a handler of another looper",
       [&] {
         ASSERT_TRUE(looper->Lock());
         member.SetNextHandler(&foreign);
       },
       "\"foreign\" is not a handler of the looper of \"member\""},
      {"a handler already in another looper",
       [&] {
         ASSERT_TRUE(looper->Lock());
         looper->AddHandler(&foreign);
       },
       "handler \"foreign\" belongs to the looper \"other looper\""},
      {"a loop in the chain",
       [&] {
         ASSERT_TRUE(looper->Lock());
         looper->SetNextHandler(&member);
       },
       "\"member\" after \"checked looper\" would close a loop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_DEATH(c.misuse(), c.message);
  }
  RemoveAndQuit(other, &foreign);
  RemoveAndQuit(looper, &member);
}

}  // namespace
