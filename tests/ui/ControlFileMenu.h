// Choosing "Controler"'s File menu items as a user does, and importing a
// pattern through the open panel that "Import Pattern..." shows.
#pragma once

#include "MenuDriving.h"
#include "platform/storage/FilePanelTestSupport.h"

#include "interface/MenuBar.h"
#include "interface/TextControl.h"
#include "ui/LifeControlWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

// Chooses `label` from the bar's menu titled `title`.
inline void ChooseFrom(LifeControlWindow* control, const char* title, const char* label) {
  ASSERT_TRUE(control->Lock());
  BMenuBar* bar = control->MenuBar();
  BMenuItem* item = bar != nullptr ? bar->FindItem(title) : nullptr;
  BMenu* menu = item != nullptr ? item->Submenu() : nullptr;
  const BPoint where = menu != nullptr ? CentreInWindow(bar, item->Frame()) : BPoint();
  control->Unlock();
  ASSERT_NE(menu, nullptr);
  ChooseItem(control, where, menu, label);
}

inline void ChooseFile(LifeControlWindow* control, const char* label) {
  ChooseFrom(control, "File", label);
}

// The panel an item showed, once it shows.
inline BFilePanel* ShownPanel(LifeControlWindow* control,
                              BFilePanel* (LifeControlWindow::*which)() const) {
  BFilePanel* panel = nullptr;
  EXPECT_TRUE(eventually([&] {
    if (!control->Lock()) return false;
    panel = (control->*which)();
    control->Unlock();
    return panel != nullptr && panel->IsShowing();
  }));
  if (panel != nullptr) {
    EXPECT_TRUE(DisplayDriver::WaitForIdle(panel->Window()));
  }
  return panel;
}

// Saves as `name` in `folder` through `panel`, shown: the name typed into
// its field and Enter pressed, as the user does it.
inline void SaveInPanel(BFilePanel* panel, const std::string& folder, const char* name) {
  ASSERT_NE(panel, nullptr);
  panel->SetPanelDirectory(folder.c_str());
  panel->SetSaveText(name);
  FilePanelWindow* window = fptest::PanelWindow(panel);
  ASSERT_TRUE(window->Lock());
  window->NameField()->MakeFocus();
  window->Unlock();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  DisplayDriver::TypeKey(window, "\n");
  ASSERT_TRUE(eventually([&] { return !panel->IsShowing(); }));
}

// Chooses "Import Pattern..." and opens `name` in `folder`.
inline void Import(LifeControlWindow* control, const std::string& folder, const char* name) {
  ChooseFile(control, "Import Pattern...");
  BFilePanel* panel = ShownPanel(control, &LifeControlWindow::ImportPanel);
  ASSERT_NE(panel, nullptr);
  panel->SetPanelDirectory(folder.c_str());
  ASSERT_TRUE(fptest::WaitForTypes(panel));
  const int32 row = fptest::RowOf(panel, name);
  ASSERT_GE(row, 0) << name;
  fptest::DoubleClick(panel->Window(), fptest::RowPoint(panel, row));
  ASSERT_TRUE(eventually([&] { return !panel->IsShowing(); }));
}

}  // namespace uitest
