/*
 * Records frames from the engine into a GIF, driven by messages so that the window stays
 * responsive. Start checks the path and the frame count, then AskForFrame requests one frame; its
 * reply reaches Received, which adds it and asks for the next until fWanted is reached. Finish
 * ends the recording on success and on failure alike. A non-null fEncoder is what marks a
 * recording as running, and every step tests or resets it.
 */
#include "ui/AnimationWindow.h"

#include "app/Message.h"
#include "app/MessageRunner.h"
#include "core/EngineProtocol.h"
#include "interface/Alert.h"
#include "interface/Button.h"
#include "interface/TextControl.h"
#include "storage/EntryRef.h"
#include "storage/FailureText.h"
#include "storage/FilePanel.h"
#include "storage/Path.h"
#include "support/TypeConstants.h"
#include "translation/GifEncoder.h"
#include "ui/ControlProtocol.h"
#include "ui/ProgressView.h"

#include <cstdlib>
#include <string>

namespace ep = engine_protocol;
using namespace control_protocol;

namespace {

// Hundredths of a second each frame shows.
constexpr int32 kFrameDelay = 4;
// How soon a frame is asked for again while the engine pauses.
constexpr bigtime_t kRetryDelay = 5000;

// Go with a null invoker returns at once, so the window's thread does not wait for the user to
// dismiss the alert.
void Tell(const BString& text) {
  BAlert* alert =
      new BAlert("Error", text.String(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go(nullptr);
}

}  // namespace

AnimationWindow::AnimationWindow(BPoint where, const BMessenger& engine)
    : BWindow(BRect(where.x, where.y, where.x + 279, where.y + 99), "Save Animation",
              B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fEngine(engine) {
  BView* back = new BView(Bounds(), "animation back", B_FOLLOW_ALL, B_WILL_DRAW);
  back->SetViewColor(216, 216, 216);
  AddChild(back);
  fFrames = new BTextControl(BRect(10, 10, 270, 30), "frames",
                             "Frames:", std::to_string(kDefaultFrames).c_str(), nullptr);
  back->AddChild(fFrames);
  fProgress = new ProgressView(BRect(10, 40, 270, 54));
  back->AddChild(fProgress);
  back->AddChild(
      new BButton(BRect(100, 66, 180, 90), "cancel", "Cancel", new BMessage(kAnimationCancel)));
  fRecord =
      new BButton(BRect(190, 66, 270, 90), "record", "Record...", new BMessage(kAnimationRecord));
  back->AddChild(fRecord);
  fFrames->MakeFocus(true);
}

// Defined here, where the classes behind the unique_ptr members are complete; the header only
// declares them.
AnimationWindow::~AnimationWindow() = default;

// Closing is cancelling: nothing is written.
bool AnimationWindow::QuitRequested() {
  // Finish has already sent kRecordEnd and dropped the encoder before it posts the quit, so the
  // engine is told once, not twice.
  if (fEncoder != nullptr) fEngine.SendMessage(ep::kRecordEnd);
  fEncoder.reset();
  return true;
}

void AnimationWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kAnimationRecord: {
      // A second request during a recording is ignored, which keeps the encoder and its frames
      // from being replaced.
      if (fEncoder != nullptr) break;
      if (fPanel == nullptr) {
        BMessenger self(this);
        BMessage chosen(kAnimationChosen);
        // The last argument makes the panel hide rather than close after a choice, so the same
        // panel can be shown again if Start turns the input down.
        fPanel = std::make_unique<BFilePanel>(B_SAVE_PANEL, &self, nullptr, 0, false, &chosen,
                                              nullptr, false, true);
      }
      fPanel->SetSaveText("animation.gif");
      fPanel->Show();
      break;
    }
    case kAnimationChosen:
      Start(message);
      break;
    case kAnimationRetry:
      AskForFrame();
      break;
    case ep::kRecordFrame:
      Received(message);
      break;
    case kAnimationCancel:
      PostMessage(B_QUIT_REQUESTED);
      break;
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

void AnimationWindow::Start(BMessage* chosen) {
  entry_ref directory;
  const char* name = nullptr;
  if (chosen->FindRef("directory", &directory) != B_OK || chosen->FindString("name", &name) != B_OK)
    return;
  BPath path(&directory);
  if (path.InitCheck() != B_OK || path.Append(name) != B_OK) {
    Tell(FailureText("Failed to save", name, B_BAD_VALUE));
    return;
  }
  // Text without a leading number gives 0 here and is refused by the same range check.
  const int32 wanted = std::atoi(fFrames->Text());
  if (wanted < 1 || wanted > kMaxFrames) {
    Tell(BString("The number of frames goes from 1 to ") << kMaxFrames << ".");
    return;
  }
  fPath = path.Path();
  fWanted = wanted;
  // The size is not known until the first frame arrives. This empty encoder only marks the
  // recording as running, and Received replaces it.
  fEncoder = std::make_unique<GifEncoder>(0, 0);
  fRecord->SetEnabled(false);
  fFrames->SetEnabled(false);
  fProgress->SetProgress(0);
  AskForFrame();
}

void AnimationWindow::AskForFrame() {
  if (fEncoder == nullptr) return;
  BMessage request(ep::kRecordFrame);
  // Passing this window as the reply handler makes the call return without waiting; the answer
  // comes in later as a message of its own.
  fEngine.SendMessage(&request, this);
}

void AnimationWindow::Received(BMessage* reply) {
  if (fEncoder == nullptr) return;  // cancelled meanwhile
  const void* pixels = nullptr;
  ssize_t size = 0;
  int32 width = 0;
  int32 height = 0;
  if (reply->FindData(ep::kPixelsField, B_RAW_TYPE, &pixels, &size) != B_OK ||
      reply->FindInt32(ep::kWidthField, &width) != B_OK ||
      reply->FindInt32(ep::kHeightField, &height) != B_OK) {
    // Not paused yet: ask again in a moment. No display: say so.
    int32 again = 0;
    if (reply->FindInt32(ep::kValueField, &again) == B_OK && again == 1) {
      const BMessage retry(kAnimationRetry);
      // The runner fires once, after 5000 microseconds. It is kept in a member because destroying
      // a BMessageRunner stops it.
      fRetry = std::make_unique<BMessageRunner>(BMessenger(this), &retry, kRetryDelay, 1);
    } else {
      Finish("There is no picture to record.");
    }
    return;
  }
  if (fEncoder->CountFrames() == 0) {
    fEncoder = std::make_unique<GifEncoder>(width, height);
    fWidth = width;
    fHeight = height;
  }
  // The display was resized meanwhile: the encoder would read this frame
  // as one of the first frame's size.
  if (width != fWidth || height != fHeight) {
    Finish("The display changed its size during the recording.");
    return;
  }
  // The byte count is checked first, in 64 bits, so AddFrame is not reached with a buffer that
  // differs from width * height * 4. A 100 x 50 frame must bring 20000 bytes.
  if (static_cast<int64>(size) != static_cast<int64>(width) * height * 4 ||
      !fEncoder->AddFrame(static_cast<const uint32*>(pixels), kFrameDelay)) {
    Finish("The pictures cannot be stored in a GIF.");
    return;
  }
  fProgress->SetProgress(static_cast<float>(fEncoder->CountFrames()) / fWanted);
  if (fEncoder->CountFrames() < fWanted)
    AskForFrame();
  else
    Finish(nullptr);
}

// A null failure means that all frames are in and the file is to be written; otherwise the text
// goes into the alert and nothing is written. The encoder must still exist for WriteFile, and must
// be gone before QuitRequested runs.
void AnimationWindow::Finish(const char* failure) {
  fEngine.SendMessage(ep::kRecordEnd);
  status_t status = B_OK;
  if (failure == nullptr) status = fEncoder->WriteFile(fPath.c_str());
  fEncoder.reset();
  if (failure != nullptr)
    Tell(FailureText("Failed to save", fPath.c_str(), failure));
  else if (status != B_OK)
    Tell(FailureText("Failed to save", fPath.c_str(), status));
  PostMessage(B_QUIT_REQUESTED);
}
