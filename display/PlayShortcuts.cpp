/*
 * Keeps the play commands in a constant table that callers can read through Commands, while AddTo
 * registers those whose key is free on a window, aimed at the engine or the application.
 */
#include "display/PlayShortcuts.h"

#include "app/Application.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "core/EngineProtocol.h"
#include "interface/Window.h"
#include "support/Autolock.h"

#include <array>

namespace {

namespace ep = engine_protocol;

using Command = PlayShortcuts::Command;

constexpr std::array kCommands{
    Command{"Go", ep::kGo, 'P', PlayShortcuts::kToEngine},
    Command{"Step", ep::kStep, ']', PlayShortcuts::kToEngine},
    Command{"Randomize", ep::kRandomize, 'R', PlayShortcuts::kToEngine},
    Command{"Set Rule...", application_protocol::kOpenSetRule, 'T', PlayShortcuts::kToApplication},
};

}  // namespace

std::span<const PlayShortcuts::Command> PlayShortcuts::Commands() { return kCommands; }

void PlayShortcuts::AddTo(BWindow* window, const BMessenger& engine) {
  BAutolock lock(window);
  for (const Command& command : kCommands) {
    // Goes through unsigned char so that a key above 127 could not become a huge uint32.
    const uint32 key = static_cast<unsigned char>(command.key);
    // This also makes a second call on the same window harmless: it finds the keys taken.
    if (!window->HasShortcut(key, 0))
      window->AddShortcut(key, 0, new BMessage(command.what),
                          command.route == kToEngine ? engine : be_app_messenger);
  }
}
