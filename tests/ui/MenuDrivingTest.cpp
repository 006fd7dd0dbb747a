// The stories' way of choosing a menu item holds while other windows come
// and go: the item is looked for in the window its menu opened in, not in
// whichever window showed up last.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"

#include "interface/MenuBar.h"
#include "support/Autolock.h"

#include <atomic>
#include <new>

namespace {

void* gSideStorage = nullptr;
std::atomic<bool> gSideGone{false};

// A window that opens as the menus begin. It lives in the test's own
// storage, on the test thread's stack, above everything on the heap: of the
// windows new since the click it has the highest address, as a window made
// after the menu's often has.
class SideWindow : public BWindow {
 public:
  SideWindow() : BWindow(BRect(400, 300, 460, 340), "side", B_TITLED_WINDOW, 0) {}
  static void* operator new(size_t) { return gSideStorage; }
  static void operator delete(void*) { gSideGone = true; }
};

class MenuHost : public BWindow {
 public:
  MenuHost() : BWindow(BRect(100, 300, 300, 400), "menu host", B_TITLED_WINDOW, 0) {
    bar = new BMenuBar(BRect(0, 0, 200, 19), "bar");
    menu = new BMenu("File");
    menu->AddItem(new BMenuItem("Open", new BMessage('OPEN')));
    bar->AddItem(menu);
    AddChild(bar);
  }
  void MenusBeginning() override {
    if (side == nullptr) {
      side = new SideWindow;
      side->Show();
    }
  }
  void MessageReceived(BMessage* message) override {
    if (message->what == 'OPEN')
      opened++;
    else
      BWindow::MessageReceived(message);
  }

  BMenuBar* bar;
  BMenu* menu;
  SideWindow* side = nullptr;
  std::atomic<int> opened{0};
};

class MenuDriving : public uitest::ProgramTest {};

TEST_F(MenuDriving, AnItemIsChosenInItsMenuWhileAnotherWindowOpens) {
  alignas(SideWindow) unsigned char storage[sizeof(SideWindow)];
  gSideStorage = storage;
  gSideGone = false;
  auto* host = new MenuHost;
  host->Show();
  BPoint where;
  {
    BAutolock lock(host);
    where = uitest::CentreInWindow(host->bar, host->bar->ItemAt(0)->Frame());
  }
  uitest::ChooseItem(host, where, host->menu, "Open");
  EXPECT_TRUE(DisplayDriver::WaitForIdle(host));
  EXPECT_EQ(host->opened.load(), 1);

  ASSERT_TRUE(host->Lock());
  SideWindow* side = host->side;
  host->Quit();
  ASSERT_NE(side, nullptr);
  if (side->Lock()) side->Quit();
  // The storage goes with this frame: the window must have gone first.
  ASSERT_TRUE(eventually([] { return gSideGone.load(); }));
}

}  // namespace
