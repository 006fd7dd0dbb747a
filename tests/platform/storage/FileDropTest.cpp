// Files dropped from another program: the view under the point gets a
// dropped B_SIMPLE_DATA with a ref for each file, and a modal window keeps
// drops from the windows it blocks.
#include "TempFolder.h"
#include "platform/interface/InterfaceTestSupport.h"

#include "interface/Alert.h"
#include "storage/EntryRef.h"
#include "storage/Path.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace {

class DropView : public BView {
 public:
  explicit DropView(BRect frame) : BView(frame, "drop", B_FOLLOW_NONE, 0) {}
  void MessageReceived(BMessage* message) override {
    if (!message->WasDropped()) {
      BView::MessageReceived(message);
      return;
    }
    std::lock_guard<std::mutex> lock(fMutex);
    fWhat = message->what;
    fPoint = message->DropPoint();
    entry_ref ref;
    for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++)
      fPaths.push_back(BPath(&ref).Path());
  }
  std::mutex fMutex;
  uint32 fWhat = 0;
  BPoint fPoint;
  std::vector<std::string> fPaths;
};

class FileDropTest : public itest::HeadlessTest {};

TEST_F(FileDropTest, TheViewUnderThePointGetsARefForEachFileThatIsThere) {
  TempFolder folder;
  const std::string a = folder / "a.txt";
  const std::string b = folder / "b.txt";
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  auto* drop = new DropView(itest::Rect(50, 0, 199, 99));
  BWindow* w = new BWindow(itest::Rect(100, 100, 299, 199), "drops", B_TITLED_WINDOW, 0);
  w->AddChild(drop);
  w->Show();
  Idle(w);
  // A file whose folder is gone has no ref to give.
  DisplayDriver::DropFiles(w, BPoint(60, 20), {a, folder / "gone/c.txt", b});
  Idle(w);
  {
    std::lock_guard<std::mutex> lock(drop->fMutex);
    EXPECT_EQ(drop->fWhat, static_cast<uint32>(B_SIMPLE_DATA));
    EXPECT_EQ(drop->fPoint, BPoint(160, 120)) << "on the screen";
    EXPECT_EQ(drop->fPaths, (std::vector<std::string>{a, b}));
    drop->fPaths.clear();
  }
  // While an alert is up the window takes none.
  BAlert* alert = new BAlert("wait", "wait", "OK");
  alert->SetFeel(B_MODAL_APP_WINDOW_FEEL);
  alert->Go(nullptr);
  Idle(alert);
  DisplayDriver::DropFiles(w, BPoint(60, 20), {a});
  Idle(w);
  {
    std::lock_guard<std::mutex> lock(drop->fMutex);
    EXPECT_TRUE(drop->fPaths.empty());
  }
  itest::Close(alert);
  itest::Close(w);
}

}  // namespace
