#include "ui/LifeControlWindow.h"

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "ui/RenderPanel.h"

namespace {

using namespace engine_protocol;

const BRect FRAME_MBAR(0, 0, 330, 20);
const char* const kMenuBarName = "life control mbar";
const char* const kPanelName = "Rendering";

// Handled by the application.
const uint32 kNewRuleList = 'LaNw';
const uint32 kOpenRuleList = 'LaOp';

BMenuItem* Item(const char* label, uint32 command, char shortcut) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

}  // namespace

LifeControlWindow::LifeControlWindow(BPoint where, const BMessenger& engine)
    : BWindow(BRect(where.x, where.y, where.x, where.y), "Controler", B_TITLED_WINDOW_LOOK,
              B_NORMAL_WINDOW_FEEL, B_WILL_ACCEPT_FIRST_CLICK | B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE) {
  BMenuBar* bar = new BMenuBar(FRAME_MBAR, kMenuBarName, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                               B_ITEMS_IN_ROW, true);

  BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
  file->AddItem(Item("New", kNewRuleList, 'N'));
  file->AddItem(Item("Open", kOpenRuleList, 'O'));
  file->AddItem(Item("Quit", B_QUIT_REQUESTED, 'Q'));
  file->AddItem(Item("About Combrix...", B_ABOUT_REQUESTED, 0));
  file->SetTargetForItems(be_app);
  bar->AddItem(file);

  BMenu* play = new BMenu("Play", B_ITEMS_IN_COLUMN);
  play->AddItem(Item("Go", kGo, 'P'));
  play->AddItem(Item("Step", kStep, ']'));
  play->AddItem(Item("Randomize", kRandomize, 'R'));
  play->SetTargetForItems(BMessenger(engine));
  bar->AddItem(play);

  AddChild(bar);

  RenderPanel* panel = new RenderPanel(BPoint(0, 20), engine);
  AddChild(panel);
  const BRect frame = panel->Frame();
  ResizeTo(frame.Width(), frame.Height());
  float width = 0;
  float height = 0;
  panel->GetPreferredSize(&width, &height);
  SetSizeLimits(20, width, 20, height);
  SetZoomLimits(width, height);
}

LifeControlWindow::~LifeControlWindow() = default;

bool LifeControlWindow::QuitRequested() {
  Minimize(true);
  return false;
}

BMenuBar* LifeControlWindow::MenuBar() const {
  return dynamic_cast<BMenuBar*>(FindView(kMenuBarName));
}

RenderPanel* LifeControlWindow::Panel() const {
  return dynamic_cast<RenderPanel*>(FindView(kPanelName));
}
