// The panel finds types on threads that run only while there are types to
// find: once a folder's types are known, a panel left open (or hidden for
// its next use) keeps no thread and no libmagic handle, and the next folder
// is typed as well as the first.
#include "FilePanelTestSupport.h"

#include "Eventually.h"
#include "ProcessThreads.h"
#include "storage/private/MagicDatabase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>

namespace {

using namespace fptest;
using stest::TempDir;

constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0";

void Fill(const std::string& folder, int files) {
  mkdir(folder.c_str(), 0755);
  for (int i = 0; i < files; i++) {
    const std::string name = folder + "/f" + std::to_string(i);
    if (i % 3 == 0)
      stest::WriteFile(name, std::string(kPng, sizeof kPng - 1));
    else
      stest::WriteFile(name, "plain words " + std::to_string(i) + "\n");
  }
}

TEST(FilePanelTypeThreads, EndOnceTheFoldersTypesAreKnown) {
  itest::EnsureHeadless();
  TempDir dir;
  Fill(dir / "one", 30);
  Fill(dir / "two", 30);
  Inbox* inbox = StartInbox();
  BMessenger target(inbox);
  CountingFilter filter;
  MagicDatabase::ReleaseThreadHandle();
  const int before = CountThreads();
  entry_ref ref;
  ASSERT_EQ(get_ref_for_path((dir / "one").c_str(), &ref), B_OK);
  auto* panel = new BFilePanel(B_OPEN_PANEL, &target, &ref, 0, true, nullptr, &filter);
  panel->Show();
  for (const char* folder : {"one", "two"}) {
    if (std::string(folder) == "two") panel->SetPanelDirectory((dir / folder).c_str());
    ASSERT_TRUE(eventually([&] { return Directory(panel) == dir / folder; }));
    ASSERT_TRUE(WaitForTypes(panel)) << folder;
    // The panel's own window thread stays; no finder does.
    EXPECT_TRUE(eventually([&] { return CountThreads() == before + 1; }))
        << CountThreads() - before << " threads more than before the panel, in " << folder;
    EXPECT_EQ(MagicDatabase::CountSharing(), 0) << folder;
  }
  // Each folder's entries, typed by their content.
  std::map<std::string, std::string> types;
  for (const CountingFilter::Call& call : filter.Calls())
    types[call.name] = call.type;
  ASSERT_EQ(types.size(), 30u);
  for (int i = 0; i < 30; i++)
    EXPECT_EQ(types["f" + std::to_string(i)], i % 3 == 0 ? "image/png" : "text/plain") << i;
  delete panel;
  Close(inbox);
}

}  // namespace
