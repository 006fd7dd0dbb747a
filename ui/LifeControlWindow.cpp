#include "ui/LifeControlWindow.h"

#include "app/AppDefs.h"
#include "app/Application.h"
#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/Alert.h"
#include "interface/Menu.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "storage/EntryRef.h"
#include "storage/FilePanel.h"
#include "storage/Path.h"
#include "support/String.h"
#include "support/TypeConstants.h"
#include "ui/DocumentFile.h"
#include "ui/EditMenu.h"
#include "ui/PngEncoder.h"
#include "ui/RenderPanel.h"
#include "ui/RulePanel.h"

#include <string>

namespace {

using namespace engine_protocol;

const BRect FRAME_MBAR(0, 0, 330, 20);
const char* const kMenuBarName = "life control mbar";
const char* const kPanelName = "Rendering";

// Handled by the application.
const uint32 kNewRuleList = 'LaNw';
const uint32 kOpenRuleList = 'LaOp';

// The File menu's pattern and picture items, and what their panels send.
const uint32 kExportItem = 'LcEx';
const uint32 kImportItem = 'LcIm';
const uint32 kPictureItem = 'LcPi';
const uint32 kExportChosen = 'LcEc';
const uint32 kImportChosen = 'LcIc';
const uint32 kPictureChosen = 'LcPc';

BMenuItem* Item(const char* label, uint32 command, char shortcut) {
  return new BMenuItem(label, new BMessage(command), shortcut, 0);
}

// Alerts go without waiting, so that the window keeps taking the engine's
// answers while one is up.
void Tell(const char* title, const char* text) {
  BAlert* alert = new BAlert(title, text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
  alert->Go(nullptr);
}

void Error(const char* text) { Tell("Error", text); }

}  // namespace

LifeControlWindow::LifeControlWindow(BPoint where, const BMessenger& engine)
    : BWindow(BRect(where.x, where.y, where.x, where.y), "Controler", B_TITLED_WINDOW_LOOK,
              B_NORMAL_WINDOW_FEEL, B_WILL_ACCEPT_FIRST_CLICK | B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      fEngine(engine),
      fEditMenu(new EditMenu(engine)) {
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
    item->SetTarget(this);
  }
  bar->AddItem(file);
  bar->AddItem(fEditMenu);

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

void LifeControlWindow::MenusBeginning() { fEditMenu->UpdateItems(); }

void LifeControlWindow::SetRuleTarget(const BMessenger& target) { fRuleTarget = target; }

BMenuBar* LifeControlWindow::MenuBar() const {
  return dynamic_cast<BMenuBar*>(FindView(kMenuBarName));
}

RenderPanel* LifeControlWindow::Panel() const {
  return dynamic_cast<RenderPanel*>(FindView(kPanelName));
}

void LifeControlWindow::MessageReceived(BMessage* message) {
  std::string path;
  switch (message->what) {
    case kExportItem:
      ShowPanel(&fExportPanel, B_SAVE_PANEL, kExportChosen);
      break;
    case kImportItem:
      ShowPanel(&fImportPanel, B_OPEN_PANEL, kImportChosen);
      break;
    case kPictureItem:
      ShowPanel(&fPicturePanel, B_SAVE_PANEL, kPictureChosen);
      break;
    case kExportChosen:
    case kPictureChosen:
      // The engine answers with the field or the picture, and the path with
      // it; the file is written here, off the engine's thread.
      if (SavePath(message, &path)) {
        BMessage request(message->what == kExportChosen ? kExportPattern : kCopyPicture);
        request.AddString(kPathField, path.c_str());
        fEngine.SendMessage(&request, this);
      }
      break;
    case kImportChosen:
      ImportChosen(message);
      break;
    case kExportPattern:
      ExportDone(message);
      break;
    case kImportPattern:
      ImportDone(message);
      break;
    case kCopyPicture:
      PictureDone(message);
      break;
    case B_CANCEL:
      // A panel went away; it keeps its folder for the next time.
      break;
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

// Each panel is made on first use and then kept, hidden between uses.
void LifeControlWindow::ShowPanel(std::unique_ptr<BFilePanel>* panel, int32 mode, uint32 what) {
  if (*panel == nullptr) {
    BMessenger self(this);
    BMessage chosen(what);
    *panel = std::make_unique<BFilePanel>(static_cast<file_panel_mode>(mode), &self, nullptr, 0,
                                          false, &chosen, nullptr, false, true);
  }
  if (!fFolder.empty()) (*panel)->SetPanelDirectory(fFolder.c_str());
  (*panel)->Show();
}

bool LifeControlWindow::SavePath(BMessage* message, std::string* path) {
  entry_ref directory;
  const char* name = nullptr;
  if (message->FindRef("directory", &directory) != B_OK ||
      message->FindString("name", &name) != B_OK)
    return false;
  BPath folder(&directory);
  if (folder.InitCheck() != B_OK) return false;
  fFolder = folder.Path();
  if (folder.Append(name) != B_OK) return false;
  *path = folder.Path();
  return true;
}

// The file is read here; the engine reads the pattern, so that a bad one
// never reaches the field.
void LifeControlWindow::ImportChosen(BMessage* message) {
  entry_ref ref;
  if (message->FindRef("refs", &ref) != B_OK) return;
  BPath path(&ref);
  if (path.InitCheck() != B_OK) {
    Error("Failed to load");
    return;
  }
  BPath parent;
  if (path.GetParent(&parent) == B_OK) fFolder = parent.Path();
  std::string text;
  const status_t status = DocumentFile::Load(path.Path(), &text);
  if (status == DocumentFile::kTooLarge) {
    Error("The file is too large for a pattern.");
    return;
  }
  if (status != B_OK) {
    Error("Failed to load");
    return;
  }
  BMessage request(kImportPattern);
  request.AddData(kTextField, B_RAW_TYPE, text.data(), static_cast<ssize_t>(text.size()), false);
  fEngine.SendMessage(&request, this);
}

void LifeControlWindow::ExportDone(BMessage* reply) {
  BString path;
  if (reply->FindString(kPathField, &path) != B_OK) return;
  const void* text = nullptr;
  ssize_t size = 0;
  if (reply->FindData(kTextField, B_RAW_TYPE, &text, &size) != B_OK ||
      DocumentFile::Save(path.String(), text, static_cast<size_t>(size), "text/plain") != B_OK)
    Error("Failed to save");
}

void LifeControlWindow::ImportDone(BMessage* reply) {
  BString error;
  if (reply->FindString(kErrorField, &error) == B_OK) {
    Error(error.String());
    return;
  }
  int32 rule = 0;
  if (reply->FindInt32(kRuleField, &rule) == B_OK && fRuleTarget.IsValid()) {
    BMessage news(RulePanel::SHOW_RULE);
    news.AddInt32(kRuleField, rule);
    fRuleTarget.SendMessage(&news);
  }
  int64 lost = 0;
  if (reply->FindInt64(kLostField, &lost) == B_OK && lost > 0) {
    const char* const rest = lost == 1 ? " live cell did not fit in the field and was left out."
                                       : " live cells did not fit in the field and were left out.";
    const std::string text = std::to_string(lost) + rest;
    Tell("Import Pattern", text.c_str());
  }
}

void LifeControlWindow::PictureDone(BMessage* reply) {
  BString path;
  if (reply->FindString(kPathField, &path) != B_OK) return;
  const void* pixels = nullptr;
  ssize_t size = 0;
  int32 width = 0;
  int32 height = 0;
  std::string png;
  if (reply->FindData(kPixelsField, B_RAW_TYPE, &pixels, &size) != B_OK ||
      reply->FindInt32(kWidthField, &width) != B_OK ||
      reply->FindInt32(kHeightField, &height) != B_OK || width <= 0 || height <= 0 ||
      static_cast<int64>(size) != static_cast<int64>(width) * height * 4 ||
      !PngEncoder::Encode(static_cast<const uint32*>(pixels), width, height, &png) ||
      DocumentFile::Save(path.String(), png.data(), png.size(), "image/png") != B_OK)
    Error("Failed to save");
}
