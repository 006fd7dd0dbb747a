/*
 * One fixed table holds each command's menu, label, message code, key and target; Commands exposes
 * it and AddTo turns its rows into window shortcuts. A window's own menu keys have to be in place
 * before AddTo runs, since it leaves out keys already taken.
 */
#include "display/CommonShortcuts.h"

#include "app/Application.h"
#include "app/Message.h"
#include "app/Messenger.h"
#include "core/ApplicationProtocol.h"
#include "core/EngineProtocol.h"
#include "interface/InterfaceDefs.h"
#include "interface/Window.h"
#include "support/Autolock.h"

#include <array>

namespace {

namespace ep = engine_protocol;

using C = CommonShortcuts;

// In each menu's order.
constexpr std::array kCommands{
    C::Command{C::kPlayMenu, "Go", ep::kGo, 'P', 0, C::kToEngine},
    C::Command{C::kPlayMenu, "Step", ep::kStep, ']', 0, C::kToEngine},
    C::Command{C::kPlayMenu, "Randomize", ep::kRandomize, 'R', 0, C::kToEngine},
    C::Command{C::kPlayMenu, "Set Rule...", application_protocol::kOpenSetRule, 'T', 0,
               C::kToApplication},
    // An empty Undo or Redo does nothing there.
    C::Command{C::kEditMenu, "Undo", ep::kUndo, 'Z', 0, C::kToEngine},
    C::Command{C::kEditMenu, "Redo", ep::kRedo, 'Z', B_SHIFT_KEY, C::kToEngine},
};

}  // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const CommonShortcuts::Command> CommonShortcuts::Commands() { return kCommands; }

void CommonShortcuts::AddTo(BWindow* window, const BMessenger& engine, bool edits) {
  BAutolock lock(window);
  for (const Command& command : kCommands) {
    if (command.menu == kEditMenu && !edits) continue;
    const uint32 key = static_cast<unsigned char>(command.key);
    // The modifiers are part of the comparison, so Undo on Z and Redo on shift-Z do not shut each
    // other out.
    if (!window->HasShortcut(key, command.modifiers))
      window->AddShortcut(key, command.modifiers, new BMessage(command.what),
                          command.route == kToEngine ? engine : be_app_messenger);
  }
}
