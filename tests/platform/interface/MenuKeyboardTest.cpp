// Menus opened from the keyboard: the lit item is the one the keys chose,
// wherever the pointer rests.
#include "MenuTestSupport.h"

#include "interface/MenuBar.h"
#include "interface/MenuField.h"
#include "interface/PopUpMenu.h"

#include <gtest/gtest.h>

using namespace itest;
using namespace mtest;

namespace {

class MenuKeyboardTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    fHost = new MenuHost(Rect(200, 300, 499, 449), &fLog);
    fMenu = new BPopUpMenu("dots");
    for (const char* size : {"1", "2", "4", "8"})
      fMenu->AddItem(new BMenuItem(size, new BMessage('DOTS')));
    fMenu->ItemAt(1)->SetMarked(true);
    fField = new BMenuField(Rect(10, 40, 209, 59), "field", "Dot Size:", fMenu);
    fHost->AddChild(fField);
    fHost->Show();
    Idle(fHost);
  }
  void TearDown() override { Close(fHost); }

  Log fLog;
  MenuHost* fHost = nullptr;
  BPopUpMenu* fMenu = nullptr;
  BMenuField* fField = nullptr;
};

// The pointer rests where another item of the menu opens; the keys, not
// the pointer, say which item is lit.
TEST_F(MenuKeyboardTest, AFieldOpenedByKeyLightsItsMarkedItemUnderARestingPointer) {
  struct Case {
    const char* key;
    float below;  // where the pointer rests, from the field's middle
  };
  const Case cases[] = {{" ", 0}, {" ", 20}, {" ", 40}, {" ", -20}, {"\n", 20}, {kDownKey, 40}};
  for (const auto& [key, below] : cases) {
    SCOPED_TRACE(std::to_string(key[0]) + " " + std::to_string(below));
    {
      BAutolock lock(fHost);
      fField->MakeFocus(true);
    }
    const BPoint rest = fField->Frame().LeftTop() + BPoint(150, 10 + below);
    DisplayDriver::MouseMoved(fHost, rest);
    Idle(fHost);
    DisplayDriver::TypeKey(fHost, key);
    Idle(fHost);
    ASSERT_NE(fMenu->Window(), nullptr);
    Idle(fMenu->Window());
    // The desktop tells of the pointer over the window that opened under it.
    DisplayDriver::MouseMoved(fHost, rest);
    Idle(fHost);
    EXPECT_EQ(fMenu->_Highlighted(), 1) << "the marked item is lit";
    DisplayDriver::TypeKey(fHost, kEscapeKey);
    Idle(fHost);
    Idle(fHost);
  }
}

constexpr char kFunctionKey[] = {B_FUNCTION_KEY, 0};

void PressKey(BWindow* window, const char* bytes, uint32 modifiers, int32 key) {
  DisplayDriver::KeyDown(window, bytes, modifiers, key);
  DisplayDriver::KeyUp(window, bytes, modifiers, key);
}

// F10 opens the bar's first menu, its first item lit, as Command+Escape
// does; with a modifier, or another function key, it leaves the menus shut.
TEST_F(MenuKeyboardTest, F10OpensTheFirstMenuOfTheBar) {
  BMenu* file = new BMenu("File");
  file->AddItem(new BMenuItem("New", new BMessage('NEW_')));
  file->AddItem(new BMenuItem("Close", new BMessage('CLOS')));
  {
    BAutolock lock(fHost);
    auto* bar = new BMenuBar(Rect(0, 0, 299, 19), "bar");
    bar->AddItem(file);
    fHost->AddChild(bar);
  }
  Idle(fHost);
  struct Case {
    uint32 modifiers;
    int32 key;
    bool opens;
  };
  const Case cases[] = {{B_SHIFT_KEY, B_F10_KEY, false},
                        {B_COMMAND_KEY, B_F10_KEY, false},
                        {0, B_F9_KEY, false},
                        {0, B_F10_KEY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + 100 * c.modifiers);
    PressKey(fHost, kFunctionKey, c.modifiers, c.key);
    Idle(fHost);
    EXPECT_EQ(file->Window() != nullptr, c.opens);
  }
  ASSERT_NE(file->Window(), nullptr);
  Idle(file->Window());
  EXPECT_EQ(file->_Highlighted(), 0);
  fLog.Clear();
  DisplayDriver::TypeKey(fHost, kDownKey);
  DisplayDriver::TypeKey(fHost, "\n");
  Idle(fHost);
  Idle(fHost);
  EXPECT_EQ(fLog.Lines(), (Lines{"CLOS index 1 from Close", "ended"}));
}

}  // namespace
