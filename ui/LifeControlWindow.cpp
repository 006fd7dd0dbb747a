#include "ui/LifeControlWindow.h"

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "core/ApplicationProtocol.h"
#include "core/EngineProtocol.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "ui/ControlProtocol.h"
#include "ui/FieldEditing.h"
#include "ui/PatternFiles.h"
#include "ui/RenderPanel.h"

namespace {

using namespace application_protocol;
using namespace control_protocol;
using namespace engine_protocol;

const BRect FRAME_MBAR(0, 0, 330, 20);
const char* const kMenuBarName = "life control mbar";
const char* const kPanelName = "Rendering";

BMenuItem* Item(const char* label, uint32 command, char shortcut) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

}  // namespace

LifeControlWindow::LifeControlWindow(BPoint where, const BMessenger& engine)
    : ControlWindow(BRect(where.x, where.y, where.x, where.y), "Controler", 0),
      fFiles(std::make_unique<PatternFiles>(engine)) {
  AddHandler(fFiles.get());
  fEditing = std::make_unique<FieldEditing>(engine, BMessenger(fFiles.get()));
  AddHandler(fEditing.get());
  BMenuBar* bar = new BMenuBar(FRAME_MBAR, kMenuBarName, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                               B_ITEMS_IN_ROW, true);

  BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
  file->AddItem(Item("New", kNewRuleList, 'N'));
  file->AddItem(Item("Open", kOpenRuleList, 'O'));
  file->AddItem(Item("Quit", B_QUIT_REQUESTED, 'Q'));
  file->AddItem(Item("About Combrix...", B_ABOUT_REQUESTED, 0));
  file->SetTargetForItems(be_app);
  file->AddSeparatorItem();
  for (BMenuItem* item :
       {Item("Export Pattern...", kExportItem, 0), Item("Import Pattern...", kImportItem, 0),
        Item("Save Picture...", kPictureItem, 0)}) {
    file->AddItem(item);
    item->SetTarget(fFiles.get());
  }
  bar->AddItem(file);
  bar->AddItem(fEditing->MakeMenu());

  BMenu* play = new BMenu("Play", B_ITEMS_IN_COLUMN);
  play->AddItem(Item("Go", kGo, 'P'));
  play->AddItem(Item("Step", kStep, ']'));
  play->AddItem(Item("Randomize", kRandomize, 'R'));
  play->SetTargetForItems(BMessenger(engine));
  bar->AddItem(play);

  AddChild(bar);

  RenderPanel* panel = new RenderPanel(BPoint(0, 20), engine);
  AddChild(panel);
  FitTo(panel);
}

// The handlers leave the window before it goes.
LifeControlWindow::~LifeControlWindow() {
  RemoveHandler(fEditing.get());
  RemoveHandler(fFiles.get());
}

void LifeControlWindow::SetRuleTarget(const BMessenger& target) { fFiles->SetRuleTarget(target); }

BMenuBar* LifeControlWindow::MenuBar() const {
  return dynamic_cast<BMenuBar*>(FindView(kMenuBarName));
}

RenderPanel* LifeControlWindow::Panel() const {
  return dynamic_cast<RenderPanel*>(FindView(kPanelName));
}

BMessenger LifeControlWindow::PatternFilesMessenger() const {
  return BMessenger(fFiles.get(), this);
}

BFilePanel* LifeControlWindow::ExportPanel() const { return fFiles->ExportPanel(); }
BFilePanel* LifeControlWindow::ImportPanel() const { return fFiles->ImportPanel(); }
BFilePanel* LifeControlWindow::PicturePanel() const { return fFiles->PicturePanel(); }
