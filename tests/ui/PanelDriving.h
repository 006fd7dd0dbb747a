// Driving the program's open and save panels as a user does: finding the
// panel's window among the application's, typing into its fields, reading
// its rows once every type is known, and picking rows with the mouse.
#pragma once

#include "Eventually.h"
#include "MenuDriving.h"

#include "interface/ListView.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "storage/private/FilePanelWindow.h"
#include "support/Autolock.h"
#include "testing/DisplayDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace uitest {

// Every panel window of that title, shown or hidden, that is still there.
inline std::vector<FilePanelWindow*> PanelWindows(const char* title) {
  std::vector<FilePanelWindow*> panels;
  for (BWindow* w : Windows()) {
    if (!LockIfLive(w)) continue;
    auto* panel = dynamic_cast<FilePanelWindow*>(w);
    if (panel != nullptr && std::strcmp(w->Title(), title) == 0) panels.push_back(panel);
    w->Unlock();
  }
  return panels;
}

// The showing panel of that title, once its folder's types are all known;
// null when none showed.
inline FilePanelWindow* WaitForPanel(const char* title) {
  FilePanelWindow* found = nullptr;
  eventually([&] {
    for (FilePanelWindow* panel : PanelWindows(title)) {
      if (!LockIfLive(panel)) continue;
      if (panel->IsShowing() && !panel->IsHidden()) found = panel;
      panel->Unlock();
    }
    return found != nullptr;
  });
  if (found == nullptr) return nullptr;
  EXPECT_TRUE(eventually([&] {
    BAutolock lock(found);
    return found->PendingTypes() == 0;
  }));
  EXPECT_TRUE(DisplayDriver::WaitForIdle(found));
  return found;
}

inline std::vector<std::string> PanelRows(FilePanelWindow* panel) {
  BAutolock lock(panel);
  return panel->RowNames();
}

inline std::string PanelFolder(FilePanelWindow* panel) {
  BAutolock lock(panel);
  return panel->DirectoryPath();
}

// Clicks the field three times, which selects all it holds, and types
// `text` over it.
inline void TypeInto(FilePanelWindow* panel, BTextControl* field, const std::string& text) {
  BPoint at;
  {
    BAutolock lock(panel);
    BTextView* input = field->TextView();
    at = CentreInWindow(input, input->Bounds());
  }
  for (int32 clicks = 1; clicks <= 3; clicks++) {
    DisplayDriver::MouseDown(panel, at, B_PRIMARY_MOUSE_BUTTON, clicks);
    DisplayDriver::MouseUp(panel, at);
  }
  for (char c : text)
    DisplayDriver::TypeKey(panel, std::string(1, c).c_str());
  EXPECT_TRUE(DisplayDriver::WaitForIdle(panel));
}

// Types a folder into the path field and goes there with Enter.
inline void GoTo(FilePanelWindow* panel, const std::string& folder) {
  TypeInto(panel, panel->PathField(), folder);
  DisplayDriver::TypeKey(panel, "\n");
  EXPECT_TRUE(eventually([&] {
    BAutolock lock(panel);
    return panel->DirectoryPath() == folder && panel->PendingTypes() == 0;
  })) << folder;
  EXPECT_TRUE(DisplayDriver::WaitForIdle(panel));
}

// The middle of the row showing `name`, in the panel's coordinates; the
// origin when no row shows it.
inline BPoint PanelRow(FilePanelWindow* panel, const std::string& name) {
  BAutolock lock(panel);
  const std::vector<std::string> rows = panel->RowNames();
  for (size_t i = 0; i < rows.size(); i++) {
    if (rows[i] != name) continue;
    BListView* list = panel->ListView();
    const BRect row = list->ItemFrame(static_cast<int32>(i));
    return CentreInWindow(list, BRect(row.left, row.top, row.left + 60, row.bottom));
  }
  ADD_FAILURE() << "no row " << name;
  return BPoint();
}

inline void DoubleClick(BWindow* window, BPoint where) {
  DisplayDriver::MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, 1);
  DisplayDriver::MouseUp(window, where);
  DisplayDriver::MouseDown(window, where, B_PRIMARY_MOUSE_BUTTON, 2);
  DisplayDriver::MouseUp(window, where);
}

// Clicks the panel's button of that view name ("default", "cancel").
inline void PressButton(FilePanelWindow* panel, const char* name) {
  BPoint at;
  {
    BAutolock lock(panel);
    BView* button = panel->FindView(name);
    ASSERT_NE(button, nullptr) << name;
    at = CentreInWindow(button, button->Bounds());
  }
  DisplayDriver::Click(panel, at);
}

}  // namespace uitest
