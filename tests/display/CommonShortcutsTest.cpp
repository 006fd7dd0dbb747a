// The Play keys a window takes: they go to the engine by messenger, and a
// key that the window's own menu uses stays the menu's.
#include "display/CommonShortcuts.h"

#include "DisplayTestSupport.h"
#include "core/EngineProtocol.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

namespace ep = engine_protocol;

namespace {

constexpr uint32 kRevert = 'RVRT';
constexpr uint32 kLater = 'LATR';

TEST(CommonShortcutsTest, ThePlayKeysReachTheEngineUnlessTheWindowsMenuHasThem) {
  dtest::EnsureHeadless();
  auto* engine = new dtest::Recorder;
  auto* window = new BWindow(BRect(100, 100, 299, 199), "list", B_TITLED_WINDOW, 0);
  auto* edit = new BMenu("Edit");
  auto* revert = new BMenuItem("Revert", new BMessage(kRevert), 'R');
  revert->SetTarget(engine);
  edit->AddItem(revert);
  {
    BAutolock lock(window);
    auto* bar = new BMenuBar(BRect(0, 0, 199, 19), "bar");
    bar->AddItem(edit);
    window->AddChild(bar);
    CommonShortcuts::AddTo(window, BMessenger(engine));
    // A menu item that comes later takes its key over too.
    auto* later = new BMenuItem("Later", new BMessage(kLater), ']');
    later->SetTarget(engine);
    edit->AddItem(later);
  }
  window->Show();
  struct Case {
    const char* key;
    uint32 what;
  };
  for (const Case& c : {Case{"p", ep::kGo}, Case{"r", kRevert}, Case{"]", kLater}}) {
    SCOPED_TRACE(c.key);
    engine->Clear();
    DisplayDriver::TypeKey(window, c.key, B_COMMAND_KEY);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    engine->Drain();
    EXPECT_EQ(engine->Codes(), std::vector<uint32>{c.what});
  }
  window->Lock();
  window->Quit();
  engine->Stop();
}

}  // namespace
