/*
 * Builds the main control window and directs its menu items to whoever carries them out: the
 * application, the engine, the window itself, or handlers that the window owns and that run in its
 * thread. The constructor does the wiring, and the destructor takes the handlers out again.
 * MessageReceived handles the commands that open a further window; ShowOne makes that window or
 * brings it forward, using a messenger kept for each kind. SetRuleTarget passes on where rules go
 * and should be called before a window that sends rules is opened.
 */
#include "ui/LifeControlWindow.h"

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "core/ApplicationProtocol.h"
#include "display/CommonShortcuts.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "ui/ActivitySwitch.h"
#include "ui/AnimationWindow.h"
#include "ui/ControlProtocol.h"
#include "ui/FieldEditing.h"
#include "ui/NeighboursWindow.h"
#include "ui/PatternFiles.h"
#include "ui/PopulationWindow.h"
#include "ui/RenderPanel.h"

namespace {

using namespace application_protocol;
using namespace control_protocol;

// The bottom edge, 20, is also the height at which the constructor places the render panel, so a
// taller bar needs both numbers changed.
const BRect FRAME_MBAR(0, 0, 330, 20);
const char* const kMenuBarName = "life control mbar";
// The constructor hands RenderPanel no name, so this must equal the name the panel gives itself;
// otherwise Panel() returns null.
const char* const kPanelName = "Rendering";

const BRect kPopulationFrame(560, 420, 959, 659);
const BPoint kAnimationAt(560, 300);
const BPoint kNeighboursAt(40, 160);

BMenuItem* Item(const char* label, uint32 command, char shortcut) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

}  // namespace

LifeControlWindow::LifeControlWindow(BPoint where, const BMessenger& engine)
    : ControlWindow(BRect(where.x, where.y, where.x, where.y), "Controler", 0),
      fEngine(engine),
      fFiles(std::make_unique<PatternFiles>(engine)),
      fActivity(std::make_unique<ActivitySwitch>()) {
  AddHandler(fFiles.get());
  AddHandler(fActivity.get());
  // Made only after fFiles has joined the window: a messenger to a handler finds its looper
  // through the handler, and before AddHandler() there is none.
  fEditing = std::make_unique<FieldEditing>(engine, BMessenger(fFiles.get()));
  AddHandler(fEditing.get());
  BMenuBar* bar = new BMenuBar(FRAME_MBAR, kMenuBarName, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                               B_ITEMS_IN_ROW, true);

  BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
  file->AddItem(Item("New", kNewRuleList, 'N'));
  file->AddItem(Item("Open", kOpenRuleList, 'O'));
  file->AddItem(Item("Quit", B_QUIT_REQUESTED, 'Q'));
  file->AddItem(Item("About Combrix...", B_ABOUT_REQUESTED, 0));
  // This reaches only the items already in the menu, so the four above go to the application and
  // each item added below sets its own target.
  file->SetTargetForItems(be_app);
  file->AddSeparatorItem();
  for (BMenuItem* item :
       {Item("Export Pattern...", kExportItem, 0), Item("Import Pattern...", kImportItem, 0),
        Item("Save Picture...", kPictureItem, 0)}) {
    file->AddItem(item);
    item->SetTarget(fFiles.get());
  }
  BMenuItem* animation = Item("Save Animation...", kAnimationItem, 0);
  file->AddItem(animation);
  animation->SetTarget(this);
  bar->AddItem(file);
  bar->AddItem(fEditing->MakeMenu());

  BMenu* play = new BMenu("Play", B_ITEMS_IN_COLUMN);
  for (const CommonShortcuts::Command& command : CommonShortcuts::Commands()) {
    if (command.menu != CommonShortcuts::kPlayMenu) continue;
    BMenuItem* item = Item(command.label, command.what, command.key);
    play->AddItem(item);
    // The command's route picks the receiver: the engine directly for kToEngine, the application
    // for anything else.
    item->SetTarget(command.route == CommonShortcuts::kToEngine ? engine : be_app_messenger);
  }
  BMenuItem* population = Item("Population", kPopulationItem, 0);
  play->AddItem(population);
  population->SetTarget(this);
  BMenuItem* neighbours = Item("Explore Neighbours", kNeighboursItem, 0);
  play->AddItem(neighbours);
  neighbours->SetTarget(this);
  play->AddItem(fActivity->MakeItem());
  bar->AddItem(play);

  AddChild(bar);

  RenderPanel* panel = new RenderPanel(BPoint(0, 20), engine);
  AddChild(panel);
  FitTo(panel);
}

// The handlers leave the window before it goes.
LifeControlWindow::~LifeControlWindow() {
  // The members delete the handlers after this body but before the base class destructor runs, so
  // they are taken out here, while both they and the window are still whole.
  RemoveHandler(fEditing.get());
  RemoveHandler(fFiles.get());
  RemoveHandler(fActivity.get());
}

void LifeControlWindow::MenusBeginning() { fEditing->UpdateHistoryItems(); }

// A neighbours window copies the target when it is made, so one already open keeps the old target
// after a later call.
void LifeControlWindow::SetRuleTarget(const BMessenger& target) {
  fRuleTarget = target;
  fFiles->SetRuleTarget(target);
  fActivity->SetRuleTarget(target);
}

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

void LifeControlWindow::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kPopulationItem:
      ShowOne(&fPopulation, [this] { return new PopulationWindow(kPopulationFrame, fEngine); });
      break;
    case kNeighboursItem:
      ShowOne(&fNeighbours,
              [this] { return new NeighboursWindow(kNeighboursAt, fEngine, fRuleTarget); });
      break;
    case kAnimationItem:
      ShowOne(&fAnimation, [this] {
        // A dialog of this window's, opened on it.
        BWindow* dialog = new AnimationWindow(kAnimationAt, fEngine);
        dialog->SetTransientFor(this);
        // This moves the dialog over the control window, so kAnimationAt is only the place where
        // it is built.
        dialog->CenterIn(Frame());
        return dialog;
      });
      break;
    default:
      ControlWindow::MessageReceived(message);
      break;
  }
}

// One such window at a time: a second choice brings it forward.
void LifeControlWindow::ShowOne(BMessenger* window, const std::function<BWindow*()>& make) {
  BLooper* looper = nullptr;
  BWindow* shown = window->IsValid() && window->Target(&looper) != nullptr
                       ? dynamic_cast<BWindow*>(looper)
                       : nullptr;
  // If the window went away in the meantime, Lock() fails and a new one is made below.
  if (shown != nullptr && shown->Lock()) {
    shown->Activate();
    shown->Unlock();
    return;
  }
  BWindow* made = make();
  CommonShortcuts::AddTo(made, fEngine);
  *window = BMessenger(made);
  // Comes last: once shown, the window runs in its own thread and may close and delete itself, so
  // `made` is not used afterwards.
  made->Show();
}
