// The application's end without asking, and the next start's offer of what
// it kept.
#include "ui/LifeApplication.h"

#include "app/AppDefs.h"
#include "app/Invoker.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "interface/Alert.h"
#include "kernel/OS.h"
#include "rulelist/RuleListView.h"
#include "rulelist/RuleListWindow.h"
#include "storage/Entry.h"
#include "storage/EntryRef.h"
#include "storage/Path.h"
#include "support/Autolock.h"
#include "support/DataIO.h"
#include "support/String.h"
#include "ui/RuleControlWindow.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// How long the end waits for the rule-list windows, all together. Their
// alerts are answered as the end begins, so only a window stuck elsewhere
// takes that long.
constexpr bigtime_t kEndWait = 3000000;

std::string PathOf(const entry_ref& ref) {
  if (ref.name == nullptr) return "";
  BEntry entry(&ref);
  BPath path;
  if (entry.GetPath(&path) != B_OK || path.Path() == nullptr) return "";
  return path.Path();
}

std::string Leaf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// Quit() ends the hold that LockTargetWithTimeout() takes.
void LifeApplication::KeepListsAndEnd(BMessage* message) NO_THREAD_SAFETY_ANALYSIS {
  const char* why = "";
  message->FindString("why", &why);
  if (std::strcmp(why, "display") == 0) fExitStatus = 1;

  std::vector<BMessenger> windows;
  {
    BAutolock lock(RuleListWindow::window_list_lock);
    for (int32 i = 0; i < RuleListWindow::window_list.CountItems(); i++)
      windows.emplace_back(static_cast<RuleListWindow*>(RuleListWindow::window_list.ItemAt(i)));
  }
  // Each list is read under its own window's lock.
  const bigtime_t deadline = system_time() + kEndWait;
  bool stuck = false;
  for (const BMessenger& messenger : windows) {
    const status_t locked =
        messenger.LockTargetWithTimeout(std::max<bigtime_t>(deadline - system_time(), 0));
    if (locked == B_BAD_VALUE) continue;  // gone meanwhile
    if (locked != B_OK) {
      stuck = true;
      std::fprintf(stderr, "Combrix: a rule list that did not answer in time is not kept\n");
      continue;
    }
    BLooper* looper = nullptr;
    messenger.Target(&looper);
    auto* window = static_cast<RuleListWindow*>(looper);
    BMallocIO document;
    entry_ref origin;
    if (window->UnsavedDocument(&document, &origin)) {
      const std::string bytes(static_cast<const char*>(document.Buffer()), document.BufferLength());
      std::string kept;
      const status_t status = RecoveryStore::Keep(bytes, PathOf(origin), &kept);
      if (status == B_OK)
        std::fprintf(stderr, "Combrix: unsaved \"%s\" kept in %s\n", window->Title(), kept.c_str());
      else
        std::fprintf(stderr, "Combrix: unsaved \"%s\" could not be kept: %s\n", window->Title(),
                     std::strerror(-status));
    }
    window->Quit();
  }
  QuitControlWindows();
  // A window still held elsewhere would hold up the orderly end for ever;
  // everything that could be kept is on the disk.
  if (stuck) _exit(fExitStatus != 0 ? fExitStatus : 1);
  Quit();
}

void LifeApplication::OfferKeptLists() {
  fOffered = RecoveryStore::List();
  if (fOffered.empty()) return;
  BString text(fOffered.size() == 1 ? "A rule list was not saved when Combrix last ended:\n"
                                    : "Rule lists were not saved when Combrix last ended:\n");
  for (const RecoveryStore::Kept& kept : fOffered) {
    if (kept.origin.empty())
      text << "\n    Untitled";
    else
      text << "\n    \"" << Leaf(kept.origin).c_str() << "\" in " << kept.origin.c_str();
  }
  text << "\n\nRecover opens them as unsaved lists; Discard deletes them.";
  // The question waits without holding up the program.
  BAlert* alert = new BAlert("Recover Alert", text.String(), "Discard", "Recover", nullptr,
                             B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go(new BInvoker(new BMessage(application_protocol::kKeptListsAnswer), this));
}

void LifeApplication::AnswerKeptLists(BMessage* message) {
  int32 which = -1;
  message->FindInt32("which", &which);
  const std::vector<RecoveryStore::Kept> offered = std::move(fOffered);
  fOffered.clear();
  // Unanswered (the program ended meanwhile): offered again next time.
  if (which != 0 && which != 1) return;
  for (const RecoveryStore::Kept& kept : offered) {
    if (which == 1 && fRuleWindow != nullptr) {
      // A new window is locked by its maker until it first shows.
      RuleListWindow* window = NewListWindow();
      BMemoryIO document(kept.document.data(), kept.document.size());
      window->ListView()->LoadRules(&document);
      entry_ref origin;
      const bool named =
          !kept.origin.empty() && get_ref_for_path(kept.origin.c_str(), &origin) == B_OK;
      window->MarkRecovered(named ? &origin : nullptr);
      // The list is held by its window now; the kept file goes before the
      // window shows, so that whoever sees the window finds the file gone.
      RecoveryStore::Remove(kept.path);
      window->Show();
      continue;
    }
    RecoveryStore::Remove(kept.path);
  }
}
