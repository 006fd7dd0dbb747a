#include "engine/LifeLooper.h"

#include "app/Message.h"
#include "engine/GenerationHandler.h"
#include "engine/LifeDaemon.h"
#include "engine/ScreenHandler.h"
#include "render/RenderHandler.h"

namespace {

const int32 kPriority = 10;
const int32 kPortCapacity = 100;

void Reply(BMessage* request, BMessage* reply) {
  request->SendReply(reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

}  // namespace

LifeLooper::LifeLooper()
    : BLooper("life looper", kPriority, kPortCapacity),
      fDaemon(std::make_unique<LifeDaemon>()),
      fRenderHandler(std::make_unique<RenderHandler>(fDaemon.get())),
      fGenerationHandler(std::make_unique<GenerationHandler>(fDaemon.get())),
      fScreenHandler(std::make_unique<ScreenHandler>(fDaemon.get())) {
  AddHandler(fRenderHandler.get());
  AddHandler(fGenerationHandler.get());
  AddHandler(fScreenHandler.get());

  // AddHandler made the looper the render handler's next handler.
  fScreenHandler->SetNextHandler(fGenerationHandler.get());
  fGenerationHandler->SetNextHandler(fRenderHandler.get());
  SetPreferredHandler(fScreenHandler.get());

  PostMessage('CbG1', fGenerationHandler.get());
  PostMessage('CbS2', fScreenHandler.get());
  fDaemon->Resume();
}

LifeLooper::~LifeLooper() {
  // Under the daemon lock the thread is between frames; once stopped it
  // never touches the handlers' objects again.
  {
    LifeDaemon::Exclusive exclusive(fDaemon.get());
    fDaemon->Stop();
    RemoveHandler(fScreenHandler.get());
    RemoveHandler(fGenerationHandler.get());
    RemoveHandler(fRenderHandler.get());
    fScreenHandler.reset();
    fRenderHandler.reset();
    fGenerationHandler.reset();
  }
  fDaemon.reset();
}

void LifeLooper::DispatchMessage(BMessage* message, BHandler* handler) {
  // The lock fails only once the daemon has been stopped, and then there is
  // no frame loop left to race.
  LifeDaemon::Exclusive exclusive(fDaemon.get());
  BLooper::DispatchMessage(message, handler);
}

void LifeLooper::MessageReceived(BMessage* message) {
  int32 value = 0;
  switch (message->what) {
    case 'CbP0':
      fDaemon->Step();
      break;
    case 'CbP1':
      fDaemon->Go();
      break;
    case 'CbP2':
      if (message->FindInt32("period", &value) == B_OK)
        fDaemon->SetPeriod(value);
      break;
    case 'CbP3': {
      BMessage reply('CbP3');
      reply.AddInt32("period", fDaemon->Period());
      Reply(message, &reply);
      break;
    }
    case 'CbP4':
      if (message->FindInt32("speed", &value) == B_OK)
        fDaemon->SetSpeed(value);
      break;
    case 'CbP5': {
      BMessage reply('CbP5');
      reply.AddInt32("speed", fDaemon->Speed());
      Reply(message, &reply);
      break;
    }
    case 'CbP7': {
      float minRate = 0;
      float currentRate = 0;
      float maxRate = 0;
      fDaemon->GetFrameRates(&minRate, &currentRate, &maxRate);
      BMessage reply('CbP7');
      reply.AddFloat("max rate", maxRate);
      reply.AddFloat("min rate", minRate);
      reply.AddFloat("current rate", currentRate);
      Reply(message, &reply);
      break;
    }
    case 'CbP8':
      if (message->FindInt32("priority", &value) == B_OK)
        fDaemon->SetPriority(value);
      break;
    case 'CbP9': {
      // Messages are handled in the order they came, so everything queued
      // before this request has been handled by now.
      BMessage reply('CbP9');
      Reply(message, &reply);
      break;
    }
    case 'CbP:':
      fDaemon->SetAvoidFlash(message->FindInt32("value", &value) != B_OK || value == 1);
      break;
    default:
      BLooper::MessageReceived(message);
      break;
  }
}
