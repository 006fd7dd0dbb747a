// Save Animation while the display changes its size: the frames that come
// are of two sizes, which one GIF cannot hold. The recording ends with an
// alert and writes nothing, rather than reading a frame as if it had the
// first one's size.
#include "ProgramTestSupport.h"
#include "TempFolder.h"

#include "app/Looper.h"
#include "interface/Alert.h"
#include "interface/TextControl.h"
#include "storage/EntryRef.h"
#include "support/TypeConstants.h"
#include "ui/AnimationWindow.h"
#include "ui/ControlProtocol.h"

#include <sys/stat.h>

#include <memory>

namespace {

namespace ep = engine_protocol;

struct Size {
  int32 width;
  int32 height;
};

// Stands in for the engine: answers each frame asked for with a picture of
// the next size in turn.
class FrameSource : public BLooper {
 public:
  explicit FrameSource(std::vector<Size> sizes) : BLooper("frame source"), fSizes(sizes) {}

  void MessageReceived(BMessage* message) override {
    if (message->what != ep::kRecordFrame) return BLooper::MessageReceived(message);
    const Size size = fSizes[fSent++ % fSizes.size()];
    const std::vector<uint32> pixels(static_cast<size_t>(size.width) * size.height, 0xFF336699u);
    BMessage reply(ep::kRecordFrame);
    reply.AddData(ep::kPixelsField, B_RAW_TYPE, pixels.data(),
                  static_cast<ssize_t>(pixels.size() * sizeof(uint32)), false);
    reply.AddInt32(ep::kWidthField, size.width);
    reply.AddInt32(ep::kHeightField, size.height);
    message->SendReply(&reply);
  }

 private:
  std::vector<Size> fSizes;
  size_t fSent = 0;
};

class AnimationFrameSize : public uitest::ProgramTest {};

TEST_F(AnimationFrameSize, FramesOfAnotherSizeEndTheRecordingAndWriteNothing) {
  const std::vector<std::vector<Size>> cases = {{{8, 8}, {4, 4}}, {{4, 4}, {8, 8}}};
  for (const std::vector<Size>& sizes : cases) {
    SCOPED_TRACE(testing::Message() << sizes[0].width << " then " << sizes[1].width);
    FrameSource* source = new FrameSource(sizes);
    source->Run();
    const std::shared_ptr<void> quit(nullptr, [source](void*) {
      if (source->Lock()) source->Quit();
    });
    AnimationWindow* window = new AnimationWindow(BPoint(50, 50), BMessenger(nullptr, source));
    window->Show();
    ASSERT_TRUE(window->Lock());
    window->FramesField()->SetText("2");
    window->Unlock();

    TempFolder folder;
    entry_ref directory;
    ASSERT_EQ(get_ref_for_path(folder.Path().c_str(), &directory), B_OK);
    BMessage chosen(control_protocol::kAnimationChosen);
    chosen.AddRef("directory", &directory);
    chosen.AddString("name", "sizes.gif");
    ASSERT_EQ(window->PostMessage(&chosen), B_OK);

    BAlert* alert = nullptr;
    ASSERT_TRUE(eventually([&] {
      alert = dynamic_cast<BAlert*>(dtest::WindowTitled("Error"));
      return alert != nullptr;
    }));
    ASSERT_TRUE(alert->Lock());
    const std::string said = alert->Text();
    alert->Unlock();
    EXPECT_EQ(said.rfind("Failed to save\nsizes.gif: ", 0), 0u) << said;
    DisplayDriver::CloseBox(alert);
    ASSERT_TRUE(eventually([&] {
      return dtest::WindowTitled("Save Animation") == nullptr &&
             dtest::WindowTitled("Error") == nullptr;
    }));
    struct stat info;
    EXPECT_NE(stat((folder / "sizes.gif").c_str(), &info), 0) << "a file was written";
  }
}

}  // namespace
