#include "engine/ScreenHandler.h"

#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "display/LifeWindow.h"
#include "engine/LifeDaemon.h"
#include "support/String.h"
#include "support/TypeConstants.h"

#include <vector>

namespace ep = engine_protocol;

ScreenHandler::ScreenHandler(LifeDaemon* daemon) : BHandler("ScreenHandler"), fDaemon(daemon) {}

ScreenHandler::~ScreenHandler() { SetScreen(nullptr); }

void ScreenHandler::MessageReceived(BMessage* message) {
  switch (message->what) {
    case ep::kScreenNoOp:
      break;
    case ep::kCreateScreen:
      // The old display goes before the new one is made, so that there is
      // never more than one, nor two bitmaps at a time.
      SetScreen(nullptr);
      SetScreen(new LifeWindow(BMessenger(this)));
      break;
    case ep::kCopyPicture:
      CopyPicture(message);
      break;
    case ep::kScreenShown:
      // Hidden, the display was not drawn on: it shows the current
      // generation at once, not the one it was hidden with. Handlers
      // further down may want to know too.
      fDaemon->AssumeExclusive();
      fDaemon->Redraw();
      BHandler::MessageReceived(message);
      break;
    case ep::kRecordFrame:
      RecordFrame(message);
      break;
    case ep::kRecordEnd:
      if (fResumeAfterRecording) fDaemon->Go();
      fResumeAfterRecording = false;
      break;
    default:
      BHandler::MessageReceived(message);
      break;
  }
}

void ScreenHandler::SetScreen(LifeScreen* screen) {
  fDaemon->AssumeExclusive();
  LifeScreen* old = fDaemon->Screen();
  fDaemon->SetScreen(nullptr);
  delete old;
  if (screen == nullptr) return;
  if (!screen->InitCheck()) {
    delete screen;
    return;
  }
  screen->Show();
  fDaemon->SetScreen(screen);
}

// Under the daemon lock the daemon is between two frames, so the window
// holds a whole one.
void ScreenHandler::CopyPicture(BMessage* message) {
  BMessage reply(message->what);
  std::vector<uint32> pixels;
  int32 width = 0;
  int32 height = 0;
  fDaemon->AssumeExclusive();
  LifeWindow* window = dynamic_cast<LifeWindow*>(fDaemon->Screen());
  if (window == nullptr || !window->CopyPicture(&pixels, &width, &height) || pixels.empty()) {
    reply.AddString(ep::kErrorField, "There is no picture to save.");
  } else {
    reply.AddData(ep::kPixelsField, B_RAW_TYPE, pixels.data(),
                  static_cast<ssize_t>(pixels.size() * sizeof(uint32)), false);
    reply.AddInt32(ep::kWidthField, width);
    reply.AddInt32(ep::kHeightField, height);
  }
  BString path;
  if (message->FindString(ep::kPathField, &path) == B_OK) reply.AddString(ep::kPathField, path);
  message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

// The frame loop stays where it waits: the frame is made here, under the
// lock, so that no frame is skipped or made twice.
void ScreenHandler::RecordFrame(BMessage* message) {
  fDaemon->AssumeExclusive();
  if (!fDaemon->InStepMode()) {
    fDaemon->Step();  // from now on it waits after each frame
    fResumeAfterRecording = true;
  }
  if (!fDaemon->WaitsForStep()) {
    BMessage reply(ep::kRecordFrame);
    reply.AddString(ep::kErrorField, "The engine is not paused yet.");
    reply.AddInt32(ep::kValueField, 1);  // ask again
    message->SendReply(&reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
    return;
  }
  fDaemon->AdvanceFrame();
  CopyPicture(message);
}
