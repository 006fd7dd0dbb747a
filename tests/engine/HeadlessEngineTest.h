// A fixture with the whole engine looper running on the headless display,
// started before each test and quit after it; tests talk to it as the
// controls do, through the looper and no particular handler.
#pragma once

#include "app/Message.h"
#include "app/Messenger.h"
#include "display/DisplayTestSupport.h"
#include "engine/LifeLooper.h"

#include <gtest/gtest.h>

class HeadlessEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dtest::EnsureHeadless();
    engine = new LifeLooper;
    engine->Run();
  }
  void TearDown() override {
    if (engine->Lock()) engine->Quit();
  }

  BMessenger Engine() const { return BMessenger(nullptr, engine); }

  LifeLooper* engine = nullptr;
};
