/*
 * Builds the daemon and its handlers, links the handlers into a chain, and turns control messages
 * into calls on the daemon. Each message passes through DispatchMessage, which takes the daemon
 * lock before the target handler runs; a code that no handler in the chain takes ends in
 * MessageReceived here. Set codes change the daemon without a reply, while get codes answer under
 * the request's own code. Teardown order matters, because every handler is given a raw pointer to
 * the daemon.
 */
#include "engine/LifeLooper.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "engine/GenerationHandler.h"
#include "engine/LifeDaemon.h"
#include "engine/ScreenHandler.h"
#include "engine/SelectionHandler.h"
#include "render/RenderHandler.h"
#include "support/TypeConstants.h"

#include <vector>

namespace ep = engine_protocol;

namespace {

const int32 kPriority = 10;
const int32 kPortCapacity = 100;

// The cast picks the BHandler overload of SendReply, since a bare nullptr would fit several. The
// infinite timeout waits for room at the receiver instead of dropping the reply.
void Reply(BMessage* request, BMessage* reply) {
  request->SendReply(reply, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

}  // namespace

// Members are initialised in the header's order, not this list's, so the generation handler must
// stay declared before the selection handler, which takes its Editor().
LifeLooper::LifeLooper()
    : BLooper("life looper", kPriority, kPortCapacity),
      fDaemon(std::make_unique<LifeDaemon>()),
      fRenderHandler(std::make_unique<RenderHandler>(fDaemon.get())),
      fGenerationHandler(std::make_unique<GenerationHandler>(fDaemon.get())),
      fScreenHandler(std::make_unique<ScreenHandler>(fDaemon.get())),
      fSelectionHandler(
          std::make_unique<SelectionHandler>(fDaemon.get(), fGenerationHandler->Editor())) {
  AddHandler(fRenderHandler.get());
  AddHandler(fGenerationHandler.get());
  AddHandler(fSelectionHandler.get());
  AddHandler(fScreenHandler.get());

  // AddHandler made the looper the render handler's next handler.
  fScreenHandler->SetNextHandler(fSelectionHandler.get());
  fSelectionHandler->SetNextHandler(fGenerationHandler.get());
  fGenerationHandler->SetNextHandler(fRenderHandler.get());
  SetPreferredHandler(fScreenHandler.get());

  // The first fill is the engine's own, not a step the user can undo.
  BMessage fill(ep::kRandomize);
  fill.AddBool(ep::kStartUpField, true);
  // Both messages go straight to their handlers, and the fill is queued first so that the field is
  // filled before the display is created.
  PostMessage(&fill, fGenerationHandler.get());
  PostMessage(ep::kCreateScreen, fScreenHandler.get());
  fDaemon->Resume();
}

LifeLooper::~LifeLooper() {
  // Under the daemon lock the thread is between frames; once stopped it
  // never touches the handlers' objects again.
  {
    // This scope must close before the daemon is freed, because leaving it unlocks the daemon's
    // lock. Stop() is called with the lock held and leaves that last unlock valid.
    LifeDaemon::Exclusive exclusive(fDaemon.get());
    fDaemon->Stop();
    RemoveHandler(fScreenHandler.get());
    RemoveHandler(fSelectionHandler.get());
    RemoveHandler(fGenerationHandler.get());
    RemoveHandler(fRenderHandler.get());
    fScreenHandler.reset();
    // Goes before the generation handler, whose editor it points to.
    fSelectionHandler.reset();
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
    case ep::kStep:
      fDaemon->Step();
      break;
    case ep::kGo:
      fDaemon->Go();
      break;
    case ep::kSetPeriod:
      // Without the field the period stays as it is; SetPeriod clamps the rest, so 50 becomes 30.
      if (message->FindInt32(ep::kPeriodField, &value) == B_OK) fDaemon->SetPeriod(value);
      break;
    case ep::kGetPeriod: {
      BMessage reply(ep::kGetPeriod);
      reply.AddInt32(ep::kPeriodField, fDaemon->Period());
      Reply(message, &reply);
      break;
    }
    case ep::kSetSpeed:
      if (message->FindInt32(ep::kSpeedField, &value) == B_OK) fDaemon->SetSpeed(value);
      break;
    case ep::kGetSpeed: {
      BMessage reply(ep::kGetSpeed);
      reply.AddInt32(ep::kSpeedField, fDaemon->Speed());
      Reply(message, &reply);
      break;
    }
    case ep::kGetFrameRates: {
      float minRate = 0;
      float currentRate = 0;
      float maxRate = 0;
      fDaemon->GetFrameRates(&minRate, &currentRate, &maxRate);
      BMessage reply(ep::kGetFrameRates);
      reply.AddFloat(ep::kMaxRateField, maxRate);
      reply.AddFloat(ep::kMinRateField, minRate);
      reply.AddFloat(ep::kCurrentRateField, currentRate);
      Reply(message, &reply);
      break;
    }
    case ep::kSetPriority:
      // Changes the priority of the simulation thread, not of this looper.
      if (message->FindInt32(ep::kPriorityField, &value) == B_OK) fDaemon->SetPriority(value);
      break;
    case ep::kSync: {
      // Messages are handled in the order they came, so everything queued
      // before this request has been handled by now.
      BMessage reply(ep::kSync);
      Reply(message, &reply);
      break;
    }
    case ep::kRecordPopulation:
      fDaemon->AssumeExclusive();
      // Only an explicit 1 records; a missing field or another value turns recording off.
      fDaemon->Population()->SetRecording(message->FindInt32(ep::kValueField, &value) == B_OK &&
                                          value == 1);
      break;
    case ep::kGetPopulation:
      ReplyPopulation(message);
      break;
    case ep::kSetAvoidFlash:
      // A missing field counts as on, unlike for recording above; a value other than 1 turns it
      // off.
      fDaemon->SetAvoidFlash(message->FindInt32(ep::kValueField, &value) != B_OK || value == 1);
      break;
    default:
      BLooper::MessageReceived(message);
      break;
  }
}

// Sends the counts from `first` on, and the marks as int64 pairs of generation and kind. With
// `first` at 7, marks at generations 5 and 9 yield one pair, 16 bytes. A request without a
// generation starts from 0.
void LifeLooper::ReplyPopulation(BMessage* request) {
  fDaemon->AssumeExclusive();
  const PopulationHistory* history = fDaemon->Population();
  int64 after = 0;
  request->FindInt64(ep::kGenerationField, &after);
  int64 first = 0;
  std::vector<int64> counts;
  history->CountsSince(after, &first, &counts);
  std::vector<int64> marks;
  for (const PopulationHistory::Mark& mark : history->Marks()) {
    if (mark.generation < first) continue;
    marks.push_back(mark.generation);
    marks.push_back(mark.kind);
  }
  BMessage reply(ep::kGetPopulation);
  reply.AddInt64(ep::kGenerationField, first);
  reply.AddInt64(ep::kLastField, history->Generation());
  reply.AddData(ep::kCountsField, B_RAW_TYPE, counts.data(),
                static_cast<ssize_t>(counts.size() * sizeof(int64)));
  reply.AddData(ep::kMarksField, B_RAW_TYPE, marks.data(),
                static_cast<ssize_t>(marks.size() * sizeof(int64)));
  Reply(request, &reply);
}
