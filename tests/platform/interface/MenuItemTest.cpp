// Menus and items as data: adding, finding, marking, enabling, targets
// and how shortcuts read.
#include "MenuTestSupport.h"

#include "interface/PopUpMenu.h"
#include "interface/SeparatorItem.h"

#include <gtest/gtest.h>

using namespace itest;
using namespace mtest;

namespace {

// Builds small trees of menus and items, changes them and reads back counts, indexes, labels,
// marks and targets. Most of it needs no window; the last test makes a host window because an
// invoked item's message has to be handled somewhere. Items and submenus are made with new and
// left to the menu they join, so a test deletes just what it has taken out or what was refused.
TEST(MenuItemTest, ItemsAreAddedRemovedAndFoundAlsoInSubmenus) {
  BMenu menu("top");
  auto* a = new BMenuItem("A", Msg('AAAA'));
  auto* b = new BMenuItem("B", Msg('BBBB'));
  EXPECT_TRUE(menu.AddItem(a));
  // Inserting at 0 pushes A to index 1; with the submenu added later the order is B 0, A 1, Sub 2.
  EXPECT_TRUE(menu.AddItem(b, 0));
  EXPECT_FALSE(menu.AddItem(a)) << "an item is in one menu only";
  BSeparatorItem stray;
  EXPECT_FALSE(menu.AddItem(&stray, 5)) << "past the end";
  EXPECT_EQ(stray.Menu(), nullptr);
  // AddItem takes an item or a menu, so a bare nullptr would be ambiguous; the cast picks the item
  // overload.
  EXPECT_FALSE(menu.AddItem(static_cast<BMenuItem*>(nullptr)));
  auto* sub = new BMenu("Sub");
  auto* deep = new BMenuItem("Deep", Msg('DEEP'));
  sub->AddItem(deep);
  // A menu added directly gets an item made for it, labelled with the menu's name, which the
  // checks on index 2 read back.
  EXPECT_TRUE(menu.AddItem(sub));
  EXPECT_FALSE(menu.AddItem(sub)) << "a submenu has one superitem";
  EXPECT_EQ(menu.CountItems(), 3);
  EXPECT_EQ(menu.ItemAt(0), b);
  EXPECT_EQ(menu.IndexOf(a), 1);
  EXPECT_EQ(menu.ItemAt(3), nullptr);
  EXPECT_EQ(menu.ItemAt(-1), nullptr);
  EXPECT_EQ(menu.FindItem("Deep"), deep);
  // A four-character constant is an integer, so this overload searches by the message's code
  // instead of the label.
  EXPECT_EQ(menu.FindItem('DEEP'), deep);
  EXPECT_EQ(menu.FindItem("none"), nullptr);
  EXPECT_EQ(menu.FindItem(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(sub->Supermenu(), &menu);
  EXPECT_EQ(sub->Superitem(), menu.ItemAt(2));
  EXPECT_STREQ(menu.ItemAt(2)->Label(), "Sub");
  EXPECT_EQ(menu.ItemAt(2)->Submenu(), sub);
  EXPECT_EQ(deep->Menu(), sub);
  EXPECT_EQ(menu.RemoveItem(5), nullptr);
  // Removal hands the item back to the caller, which is why B and A are deleted here by hand.
  EXPECT_EQ(menu.RemoveItem(0), b);
  EXPECT_EQ(b->Menu(), nullptr);
  EXPECT_FALSE(menu.RemoveItem(b));
  delete b;
  EXPECT_TRUE(menu.RemoveItem(a));
  delete a;
  EXPECT_EQ(menu.CountItems(), 1);
  // Deleting an item that is still in a menu takes it out first.
  auto* gone = new BMenuItem("Gone", nullptr);
  menu.AddItem(gone);
  delete gone;
  EXPECT_EQ(menu.CountItems(), 1);
}

TEST(MenuItemTest, AMenuCannotBeAddedInsideItself) {
  auto* top = new BMenu("top");
  auto* middle = new BMenu("middle");
  top->AddItem(middle);
  // Accepting this item under middle would close a ring, top to middle to holdsTop to top, and a
  // search through submenus would not end.
  auto* holdsTop = new BMenuItem(top);
  EXPECT_FALSE(middle->AddItem(holdsTop)) << "top inside its own submenu";
  EXPECT_FALSE(top->AddItem(holdsTop)) << "top inside itself";
  EXPECT_EQ(middle->CountItems(), 0);
  EXPECT_EQ(top->FindItem("none"), nullptr) << "no loop to search";
  delete holdsTop;  // with top and middle
}

TEST(MenuItemTest, RadioModeKeepsOneMarkAndTheModesGoTogether) {
  BMenu menu("m");
  for (const char* l : {"x", "y", "z"})
    menu.AddItem(new BMenuItem(l, Msg('PICK')));
  EXPECT_FALSE(menu.IsRadioMode());
  EXPECT_EQ(menu.FindMarked(), nullptr);
  menu.ItemAt(0)->SetMarked(true);
  menu.ItemAt(2)->SetMarked(true);
  EXPECT_TRUE(menu.ItemAt(0)->IsMarked()) << "outside radio mode marks are independent";
  // Leaves item 2 as the one mark before radio mode starts, so marking item 1 has exactly one
  // other mark to clear.
  menu.ItemAt(0)->SetMarked(false);
  menu.SetLabelFromMarked(true);
  EXPECT_TRUE(menu.IsRadioMode());
  menu.ItemAt(1)->SetMarked(true);
  EXPECT_FALSE(menu.ItemAt(2)->IsMarked());
  EXPECT_EQ(menu.FindMarked(), menu.ItemAt(1));
  menu.SetRadioMode(false);
  EXPECT_FALSE(menu.IsLabelFromMarked());
  BPopUpMenu popUp("p");
  EXPECT_TRUE(popUp.IsRadioMode());
  EXPECT_TRUE(popUp.IsLabelFromMarked());
  BPopUpMenu plain("p", false, false);
  EXPECT_FALSE(plain.IsRadioMode());
}

TEST(MenuItemTest, LabelFromMarkedRenamesTheSuperitem) {
  BMenu bar("bar", B_ITEMS_IN_ROW);
  auto* menu = new BPopUpMenu("Colouring");
  menu->AddItem(new BMenuItem("Age", nullptr));
  auto* marked = new BMenuItem("Rotation", nullptr);
  // There is no menu to tell of the mark yet, so the title can read Rotation only if adding looks
  // at marks already set.
  marked->SetMarked(true);
  menu->AddItem(marked);  // already marked when added
  bar.AddItem(menu);
  EXPECT_STREQ(bar.ItemAt(0)->Label(), "Rotation");
  menu->ItemAt(0)->SetMarked(true);
  EXPECT_STREQ(bar.ItemAt(0)->Label(), "Age");
}

TEST(MenuItemTest, DisablingAMenuDisablesItsItemsAndItsSuperitem) {
  BMenu top("top");
  auto* sub = new BMenu("sub");
  sub->AddItem(new BMenuItem("leaf", Msg('LEAF')));
  top.AddItem(sub);
  sub->SetEnabled(false);
  EXPECT_FALSE(top.ItemAt(0)->IsEnabled());
  EXPECT_FALSE(sub->ItemAt(0)->IsEnabled());
  // Goes in through the superitem this time: the item and its submenu share one state, whichever
  // of them is set.
  top.ItemAt(0)->SetEnabled(true);
  EXPECT_TRUE(sub->IsEnabled());
  EXPECT_TRUE(sub->ItemAt(0)->IsEnabled());
  // Only the root changes; the leaf must find it by looking up through sub.
  top.SetEnabled(false);
  EXPECT_FALSE(sub->ItemAt(0)->IsEnabled()) << "an item of a disabled supermenu";
  BSeparatorItem separator;
  separator.SetEnabled(true);
  EXPECT_FALSE(separator.IsEnabled());
  EXPECT_TRUE(separator.IsSeparator());
  EXPECT_STREQ(separator.Label(), "");
}

TEST(MenuItemTest, ShortcutsReadAsCtrlKeys) {
  struct Case {
    char key;
    uint32 modifiers;
    const char* text;
  };
  // Command is implied, so 0 and B_COMMAND_KEY read alike, and a lower case key is shown in upper
  // case. No key gives an empty text.
  const Case cases[] = {
      {'P', 0, "Ctrl+P"},
      {'p', B_COMMAND_KEY, "Ctrl+P"},
      {']', 0, "Ctrl+]"},
      {'S', B_SHIFT_KEY, "Ctrl+Shift+S"},
      {'N', B_OPTION_KEY | B_SHIFT_KEY, "Ctrl+Win+Shift+N"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    BMenuItem item("i", nullptr, c.key, c.modifiers);
    EXPECT_EQ(item.ShortcutText(), c.text);
    // Starts off zero, so a call that left the modifiers unwritten would fail the cases expecting
    // 0.
    uint32 mods = 99;
    EXPECT_EQ(item.Shortcut(&mods), c.key);
    EXPECT_EQ(mods, c.modifiers);
  }
}

TEST(MenuItemTest, SetTargetForItemsCoversThePresentItemsOnly) {
  EnsureHeadless();
  Log log;
  auto* host = new MenuHost(Rect(10, 10, 59, 59), &log);
  BMenu menu("m");
  auto* sub = new BMenu("sub");
  sub->AddItem(new BMenuItem("inner", Msg('INNR')));
  menu.AddItem(new BMenuItem("a", Msg('AAAA')));
  menu.AddItem(sub);
  // Reaches the direct items there at this moment: not inner, which is one level down, nor later,
  // which is added next.
  EXPECT_EQ(menu.SetTargetForItems(host), B_OK);
  menu.AddItem(new BMenuItem("later", Msg('LATR')));
  EXPECT_EQ(menu.ItemAt(0)->Target(), host);
  EXPECT_EQ(sub->ItemAt(0)->Target(), nullptr);
  EXPECT_EQ(menu.ItemAt(2)->Target(), nullptr);
  host->Show();
  EXPECT_EQ(menu.ItemAt(0)->Invoke(), B_OK);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(host));
  EXPECT_EQ(log.Lines(), (Lines{"AAAA index 0 from a"}));
  Close(host);
}

}  // namespace
