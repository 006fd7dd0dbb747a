#include "engine/ScreenHandler.h"

#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "display/LifeWindow.h"
#include "engine/LifeDaemon.h"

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
  if (screen == nullptr)
    return;
  if (!screen->InitCheck()) {
    delete screen;
    return;
  }
  screen->Show();
  fDaemon->SetScreen(screen);
}
