/*
 * Keeps a file panel's settings in plain fields and opens no window: showing and hiding only flip
 * a flag. Both ways of setting the folder end in a BEntry whose ref goes into fDirectory, and the
 * constructor takes the same route.
 */
#include "storage/FilePanel.h"

#include "app/Application.h"
#include "storage/Directory.h"
#include "storage/Entry.h"

#include <unistd.h>

#include <cstdlib>

BRefFilter::~BRefFilter() = default;

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32, bool, BMessage* message, BRefFilter* filter, bool,
                       bool hideWhenDone)
    : fMode(mode),
      fTarget(target != nullptr ? *target : be_app_messenger),
      fFilter(filter),
      fHideWhenDone(hideWhenDone),
      fShowing(false) {
  if (message != nullptr)
    fMessage = *message;
  SetPanelDirectory(directory);
}

BFilePanel::~BFilePanel() = default;

void BFilePanel::Show() {
  fShowing = true;
}

void BFilePanel::Hide() {
  fShowing = false;
}

void BFilePanel::SetMessage(BMessage* message) {
  fMessage = message != nullptr ? *message : BMessage();
}

// An empty or unusable ref means the working directory, as the real panel's
// first showing does.
void BFilePanel::SetPanelDirectory(const entry_ref* ref) {
  BEntry entry;
  if (ref != nullptr && ref->name != nullptr && entry.SetTo(ref, true) == B_OK &&
      entry.IsDirectory() && entry.GetRef(&fDirectory) == B_OK)
    return;
  // The cast picks the path overload; a bare nullptr would fit both overloads and not compile.
  SetPanelDirectory(static_cast<const char*>(nullptr));
}

void BFilePanel::SetPanelDirectory(const char* path) {
  // getcwd allocates the buffer itself here, hence the free below. If it fails, the root is used
  // instead.
  char* cwd = path == nullptr ? getcwd(nullptr, 0) : nullptr;
  BEntry entry(path != nullptr ? path : (cwd != nullptr ? cwd : "/"), true);
  std::free(cwd);
  entry.GetRef(&fDirectory);
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const {
  if (ref != nullptr)
    *ref = fDirectory;
}
