// Stories of File > Save Animation...: the frames recorded, read back with
// giflib, against the display's own pixels frame by frame; a cancelled
// recording writes nothing; a save that fails leaves no file.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"
#include "ScopedFileSizeLimit.h"
#include "TempFolder.h"
#include "platform/translation/GifDecoding.h"

#include "interface/Alert.h"
#include "interface/Button.h"
#include "interface/TextControl.h"
#include "ui/AnimationWindow.h"
#include "ui/ProgressView.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Drives the Save Animation window in the running program and checks what reaches the disk. The
// fixture fixes the colouring method and pauses the engine; Open then brings up the window, and
// Record enters the frame count, clicks the record button and answers the save panel. One story
// decodes the GIF and compares it with pictures asked of the engine over the same steps, while the
// others cut a recording short and look for leftovers in the folder. Window state is read under
// the window's lock, which is released before a click is sent.
std::vector<uint32> Picture(BMessenger engine) {
  BMessage reply;
  if (engine.SendMessage(ep::kCopyPicture, &reply) != B_OK) return {};
  const void* data = nullptr;
  ssize_t size = 0;
  if (reply.FindData(ep::kPixelsField, B_RAW_TYPE, &data, &size) != B_OK) return {};
  const uint32* pixels = static_cast<const uint32*>(data);
  // `size` counts bytes and a pixel takes four, so 64 bytes make 16 pixels. The copy outlives
  // `reply`, which owns the data.
  std::vector<uint32> opaque(pixels, pixels + size / 4);
  // Sets the top byte, so 0x00336699 becomes 0xFF336699 and the comparison with a GIF frame turns
  // on colour alone.
  for (uint32& p : opaque)
    p |= 0xFF000000u;
  return opaque;
}

// Hidden names longer than two characters are listed too, so a temporary file with a leading dot
// counts as a leftover. A folder that cannot be opened gives an empty list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.' || std::string(e->d_name).size() > 2) names.push_back(e->d_name);
    closedir(dir);
  }
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return n == "." || n == ".."; }),
              names.end());
  return names;
}

class AnimationStory : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Monochrome: a frame's colours are its cells alone, not their history.
    BMessage method(ep::kSetMethod);
    method.AddInt32(ep::kIndexField, 3);
    ASSERT_EQ(engine.SendMessage(&method), B_OK);
    // The engine has to stand still, or the field a story exports would not be the one its
    // recording starts from.
    PauseAndSettle();
  }

  AnimationWindow* Open() {
    uitest::ChooseFile(control, "Save Animation...");
    AnimationWindow* window = uitest::WaitForWindowTitled<AnimationWindow>("Save Animation");
    EXPECT_NE(window, nullptr);
    // The expectation above does not leave the function, so a null window is passed on and the
    // stories assert on it.
    if (window != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
    }
    return window;
  }

  // Sets the number of frames and saves as `name` in `folder`.
  void Record(AnimationWindow* window, int32 frames, const std::string& folder, const char* name) {
    // A failed assertion in here returns from Record only; the calling story carries on.
    ASSERT_TRUE(window->Lock());
    window->FramesField()->SetText(std::to_string(frames).c_str());
    BButton* record = dynamic_cast<BButton*>(window->FindView("record"));
    // Goes up two levels, button to parent and parent to window, which holds while that parent
    // sits directly in the window. A button at (10, 20) in a parent at (0, 50) gives (15, 25),
    // then (15, 75).
    const BPoint where = record != nullptr
                             ? record->ConvertToParent(record->Bounds().LeftTop() + BPoint(5, 5))
                             : BPoint();
    BView* parent = record != nullptr ? record->Parent() : nullptr;
    const BPoint inWindow = parent != nullptr ? parent->ConvertToParent(where) : where;
    window->Unlock();
    ASSERT_NE(record, nullptr);
    DisplayDriver::Click(window, inWindow);
    BFilePanel* panel = nullptr;
    ASSERT_TRUE(eventually([&] {
      if (!window->Lock()) return false;
      panel = window->SavePanel();
      window->Unlock();
      return panel != nullptr && panel->IsShowing();
    }));
    uitest::SaveInPanel(panel, folder, name);
  }
};

TEST_F(AnimationStory, EachFrameIsTheDisplaysPixelsAtItsGeneration) {
  // The field as it is, to run the same frames again afterwards.
  BMessage exported;
  ASSERT_EQ(engine.SendMessage(ep::kExportPattern, &exported), B_OK);
  const void* text = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(exported.FindData(ep::kTextField, B_RAW_TYPE, &text, &size), B_OK);
  const std::string field(static_cast<const char*>(text), static_cast<size_t>(size));

  TempFolder folder;
  AnimationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  Record(window, 6, folder.Path(), "six.gif");
  const std::string path = folder / "six.gif";
  // The window closes when the recording is over, so the file is read only after that.
  ASSERT_TRUE(eventually([&] { return dtest::WindowTitled("Save Animation") == nullptr; }));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const gifread::Animation gif = gifread::Decode(bytes.str());
  ASSERT_TRUE(gif.ok) << path;
  ASSERT_EQ(gif.frames.size(), 6u);

  // The same six frames again, one Step each, as the display shows them.
  BMessage restore(ep::kImportPattern);
  restore.AddData(ep::kTextField, B_RAW_TYPE, field.data(), static_cast<ssize_t>(field.size()));
  BMessage reply;
  // Waiting for the reply makes sure the field is back before the first step.
  ASSERT_EQ(engine.SendMessage(&restore, &reply), B_OK);
  for (size_t f = 0; f < 6; f++) {
    // The step comes before the picture: frame 0 is the field after one step, frame 5 after six.
    ASSERT_EQ(engine.SendMessage(ep::kStep), B_OK);
    Sync();
    ASSERT_TRUE(eventually([&] { return Paused(); }));
    const std::vector<uint32> shown = Picture(engine);
    ASSERT_EQ(shown.size(), static_cast<size_t>(gif.width) * gif.height);
    ASSERT_EQ(gif.frames[f].pixels, shown) << "frame " << f;
  }
  EXPECT_TRUE(Paused()) << "the engine stays paused as it was";
}

TEST_F(AnimationStory, ACancelledRecordingWritesNothing) {
  TempFolder folder;
  AnimationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  // The longest recording allowed leaves time for the click on Cancel to arrive while it still
  // runs.
  Record(window, AnimationWindow::kMaxFrames, folder.Path(), "long.gif");
  // Cancel, as soon as the recording has begun.
  ASSERT_TRUE(eventually([&] {
    if (!window->Lock()) return false;
    const bool started = window->Progress()->Progress() > 0;
    window->Unlock();
    return started;
  }));
  // A click on Cancel, as the user gives it.
  ASSERT_TRUE(window->Lock());
  BButton* cancel = dynamic_cast<BButton*>(window->FindView("cancel"));
  const BPoint where =
      cancel != nullptr ? uitest::CentreInWindow(cancel, cancel->Bounds()) : BPoint();
  window->Unlock();
  ASSERT_NE(cancel, nullptr);
  DisplayDriver::Click(window, where);
  ASSERT_TRUE(eventually([&] { return dtest::WindowTitled("Save Animation") == nullptr; }));
  Sync();
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST_F(AnimationStory, ASaveThatFailsLeavesNoFileAndSaysWhy) {
  TempFolder folder;
  AnimationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  BAlert* alert = nullptr;
  {
    // Files may grow to 1000 bytes only: the write fails half-way, as on a
    // full disk.
    ScopedFileSizeLimit limit(1000);
    Record(window, 3, folder.Path(), "lost.gif");
    // The alert is awaited inside the block so that the size limit still holds while the file is
    // written.
    EXPECT_TRUE(eventually([&] {
      alert = dynamic_cast<BAlert*>(dtest::WindowTitled("Error"));
      return alert != nullptr;
    }));
  }
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(alert->Lock());
  const std::string said = alert->Text();
  alert->Unlock();
  // Only the start is compared, since the reason after the colon comes from the failure itself.
  EXPECT_EQ(said.rfind("Failed to save\nlost.gif: ", 0), 0u) << said;
  EXPECT_TRUE(Entries(folder.Path()).empty()) << "no file, and no temporary either";
  DisplayDriver::CloseBox(alert);
}

}  // namespace
