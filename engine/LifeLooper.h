// The engine's message loop. It owns the simulation daemon and the three
// engine handlers, chained screen -> generation -> render -> looper, and
// answers the daemon's control codes kStep to kSetAvoidFlash. Every message is
// dispatched with the daemon lock held, so no handler races the frame loop.
#pragma once

#include "app/Looper.h"

#include <memory>

class GenerationHandler;
class LifeDaemon;
class RenderHandler;
class ScreenHandler;
class SelectionHandler;

class LifeLooper : public BLooper {
 public:
  // Starts the daemon on an empty field and queues kRandomize (fill the field)
  // and kCreateScreen (open the display); both are handled once Run() is called.
  LifeLooper();
  // Stops the daemon, then destroys the handlers and with them the display,
  // the renderer and the cell field, and last the daemon.
  ~LifeLooper() override;

  void MessageReceived(BMessage* message) override;
  void DispatchMessage(BMessage* message, BHandler* handler) override;

  // The simulation daemon, for inspection; what it has attached is read
  // under its lock.
  LifeDaemon* Daemon() const { return fDaemon.get(); }

 private:
  void ReplyPopulation(BMessage* request);

  std::unique_ptr<LifeDaemon> fDaemon;
  std::unique_ptr<RenderHandler> fRenderHandler;
  std::unique_ptr<GenerationHandler> fGenerationHandler;
  std::unique_ptr<ScreenHandler> fScreenHandler;
  std::unique_ptr<SelectionHandler> fSelectionHandler;
};
