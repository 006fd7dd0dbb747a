/*
 * Answers global questions about system colours, tints, modifiers and workspaces. The colours are
 * constants and need no display server. The modifier and workspace calls look up the running
 * DisplayServer each time and fall back to a neutral value, or do nothing, when there is none.
 */
#include "interface/InterfaceDefs.h"

#include "interface/private/DisplayServer.h"

#include <algorithm>

namespace {

rgb_color Rgb(uint8 r, uint8 g, uint8 b) { return make_color(r, g, b, 255); }

// The clamp comes first because converting an out-of-range float to uint8 is undefined; the cast
// then drops the fraction, so 184.9 becomes 184.
uint8 Channel(float v) { return static_cast<uint8>(std::clamp(v, 0.0F, 255.0F)); }

}  // namespace

rgb_color ui_color(color_which which) {
  // A calm grey desktop: light grey panels, black text, a blue accent.
  switch (which) {
    case B_PANEL_BACKGROUND_COLOR:
    case B_MENU_BACKGROUND_COLOR:
      return Rgb(216, 216, 216);
    case B_WINDOW_TAB_COLOR:
      return Rgb(255, 203, 0);
    case B_KEYBOARD_NAVIGATION_COLOR:
      return Rgb(0, 0, 229);
    case B_DESKTOP_COLOR:
      return Rgb(51, 102, 152);
    case B_MENU_SELECTION_BACKGROUND_COLOR:
      return Rgb(168, 168, 168);
    case B_MENU_SELECTED_BORDER_COLOR:
      return Rgb(96, 96, 96);
    case B_DOCUMENT_BACKGROUND_COLOR:
    case B_SHINE_COLOR:
      return Rgb(255, 255, 255);
    case B_CONTROL_BACKGROUND_COLOR:
      return Rgb(245, 245, 245);
    case B_CONTROL_BORDER_COLOR:
      return Rgb(128, 128, 128);
    case B_CONTROL_HIGHLIGHT_COLOR:
      return Rgb(102, 152, 203);
    case B_TOOLTIP_BACKGROUND_COLOR:
      return Rgb(255, 255, 208);
    case B_WINDOW_INACTIVE_TAB_COLOR:
      return Rgb(232, 232, 232);
    case B_WINDOW_INACTIVE_TEXT_COLOR:
      return Rgb(80, 80, 80);
    case B_SUCCESS_COLOR:
      return Rgb(0, 160, 0);
    case B_FAILURE_COLOR:
      return Rgb(220, 0, 0);
    default:
      return Rgb(0, 0, 0);  // the text colours, shadow and pulse
  }
}

rgb_color tint_color(rgb_color color, float tint) {
  rgb_color result = color;
  if (tint < 1.0F) {
    result.red = Channel(255.0F - (255.0F - color.red) * tint);
    result.green = Channel(255.0F - (255.0F - color.green) * tint);
    result.blue = Channel(255.0F - (255.0F - color.blue) * tint);
  } else {
    result.red = Channel(color.red * (2.0F - tint));
    result.green = Channel(color.green * (2.0F - tint));
    result.blue = Channel(color.blue * (2.0F - tint));
  }
  return result;
}

uint32 modifiers() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->Modifiers() : 0;
}

// The fallback of one workspace fits the fallback index 0 of current_workspace(), so the two agree
// without a server.
int32 count_workspaces() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->CountWorkspaces() : 1;
}

int32 current_workspace() {
  DisplayServer* server = DisplayServer::Running();
  return server != nullptr ? server->CurrentWorkspace() : 0;
}

void activate_workspace(int32 workspace) {
  if (DisplayServer* server = DisplayServer::Running())
    server->Backend().SwitchWorkspace(workspace);
}
