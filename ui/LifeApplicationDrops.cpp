// Files dropped from a file manager on any of the program's windows: rule
// lists open as the command line's do, and a pattern dropped on the display
// is imported as "Import Pattern..." imports it.
#include "ui/LifeApplication.h"

#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "rulelist/RuleListView.h"
#include "storage/EntryRef.h"
#include "storage/Path.h"
#include "ui/ControlProtocol.h"
#include "ui/LifeControlWindow.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

// By its first line, as the program writes it: anything else dropped on
// the display is taken for a pattern, and the importer says if it is none.
bool IsRuleList(const entry_ref& ref) {
  BPath path(&ref);
  if (path.InitCheck() != B_OK) return false;
  const size_t length = std::strlen(RuleListView::DATA_HEADER);
  std::string start(length, '\0');
  std::ifstream in(path.Path(), std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(length));
  return in.gcount() == static_cast<std::streamsize>(length) && start == RuleListView::DATA_HEADER;
}

}  // namespace

void LifeApplication::FilesDropped(BMessage* message) {
  bool onDisplay = false;
  message->FindBool(application_protocol::kOnDisplayField, &onDisplay);
  bool imported = false;
  entry_ref ref;
  for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
    if (!onDisplay || IsRuleList(ref)) {
      // One window per file, as for the command line's.
      BMessage open(B_REFS_RECEIVED);
      open.AddRef("refs", &ref);
      PostMessage(&open);
    } else if (!imported && fControlWindow != nullptr) {
      // The field holds one pattern: the first is imported.
      imported = true;
      BMessage import(control_protocol::kImportDropped);
      import.AddRef("refs", &ref);
      fControlWindow->PatternFilesMessenger().SendMessage(&import);
    }
  }
}
