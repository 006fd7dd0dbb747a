#include "display/PlayShortcuts.h"

#include "app/Message.h"
#include "app/Messenger.h"
#include "core/EngineProtocol.h"
#include "interface/Window.h"
#include "support/Autolock.h"

#include <array>

namespace {

namespace ep = engine_protocol;

constexpr std::array kCommands{
    PlayShortcuts::Command{"Go", ep::kGo, 'P'},
    PlayShortcuts::Command{"Step", ep::kStep, ']'},
    PlayShortcuts::Command{"Randomize", ep::kRandomize, 'R'},
};

}  // namespace

std::span<const PlayShortcuts::Command> PlayShortcuts::Commands() { return kCommands; }

void PlayShortcuts::AddTo(BWindow* window, const BMessenger& engine) {
  BAutolock lock(window);
  for (const Command& command : kCommands) {
    const uint32 key = static_cast<unsigned char>(command.key);
    if (!window->HasShortcut(key, 0))
      window->AddShortcut(key, 0, new BMessage(command.what), engine);
  }
}
