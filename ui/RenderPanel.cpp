/*
 * Builds a set of controls that send their messages straight to the engine. Each of the three
 * menus is filled, marked at its first item and aimed at the engine before a shared loop wraps it
 * in a labelled field; the check box, slider and colour panel follow. Last, the dot size is sent
 * once, which needs the mark and target set earlier. The check box and colour panel are later
 * looked up by name.
 */
#include "ui/RenderPanel.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/MenuField.h"
#include "interface/MenuItem.h"
#include "interface/PopUpMenu.h"
#include "support/String.h"
#include "ui/ColorPanel.h"
#include "ui/SimpleCheckBox.h"
#include "ui/SpeedSlider.h"

namespace {

using namespace engine_protocol;

const BRect RECT_VIEW(0, 0, 262, 140);
const BPoint WHOLE_SIZE(262, 262);
const BRect FRAME_SCALE(10, 10, 110, 29);
const BRect FRAME_METHOD(120, 10, 260, 29);
const BRect FRAME_PERIOD(10, 40, 110, 59);
const BRect FRAME_FLASH(115, 40, 260, 59);
const BRect FRAME_SPEED(10, 70, 260, 129);
const BPoint kColorPanelAt(0, 140);

const uint8 scales[4] = {1, 2, 4, 8};
const int32 kPeriods = 20;  // the engine takes up to 30; the menu offers 20
const char* const kMethods[4] = {"Gradation", "Generation", "Rotation", "Monochrome"};

const char* const kFlashName = "Avoid screen flashing";
const uint32 kControlMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
const uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;

// The value is both the label and the field `name` of the message. Taking it as int32 makes a
// uint8 scale print as digits, not as a character.
BMenuItem* create_num_item(uint32 command, const char* name, int32 value) {
  BString label;
  label << value;
  BMessage* message = new BMessage(command);
  message->AddInt32(name, value);
  return new BMenuItem(label.String(), message, 0, 0);
}

// Sends the marked item's own message, without the fields an invocation
// adds, so that the engine starts at what the menu shows.
void invoke_menu(BMenu* menu) {
  BMenuItem* item = menu->FindMarked();
  if (item == nullptr) return;
  // Taken from the item, so nothing is sent until SetTargetForItems has given it a valid target.
  const BMessenger target = item->Messenger();
  if (!target.IsValid() || item->Message() == nullptr) return;
  BMessage copy(*item->Message());
  // No reply is wanted, and the cast picks the handler overload; the infinite timeout waits for
  // room in the engine's queue rather than dropping the message.
  target.SendMessage(&copy, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

BPopUpMenu* MakeMenu(const char* name) {
  // Radio mode keeps one item marked, and the text shown in the field follows the marked item.
  return new BPopUpMenu(name, true, true, B_ITEMS_IN_COLUMN);
}

}  // namespace

RenderPanel::RenderPanel(BPoint where, const BMessenger& engine)
    : BView(RECT_VIEW.OffsetByCopy(where.x, where.y), "Rendering", B_FOLLOW_ALL_SIDES, 0),
      fSpeedSlider(nullptr) {
  SetViewColor(192, 192, 192, 255);

  BPopUpMenu* scaleMenu = MakeMenu("Scale");
  for (uint8 scale : scales)
    scaleMenu->AddItem(create_num_item(kSetScale, kScaleField, scale));
  scaleMenu->ItemAt(0)->SetMarked(true);
  scaleMenu->SetTargetForItems(engine);

  BPopUpMenu* periodMenu = MakeMenu("Period");
  for (int32 period = 1; period <= kPeriods; period++)
    periodMenu->AddItem(create_num_item(kSetPeriod, kPeriodField, period));
  periodMenu->ItemAt(0)->SetMarked(true);
  periodMenu->SetTargetForItems(engine);

  // The engine reads the method from the item's position ("index").
  BPopUpMenu* methodMenu = MakeMenu("Method");
  for (const char* method : kMethods)
    methodMenu->AddItem(new BMenuItem(method, new BMessage(kSetMethod), 0, 0));
  methodMenu->ItemAt(0)->SetMarked(true);
  methodMenu->SetTargetForItems(engine);

  struct Field {
    const char* name;
    const char* label;
    BRect frame;
    BPopUpMenu* menu;
    float divider;
  };
  const Field fields[3] = {
      {"scale mf", "Dot Size:", FRAME_SCALE, scaleMenu, 60},
      {"period mf", "Period:", FRAME_PERIOD, periodMenu, 60},
      {"method mf", "Method:", FRAME_METHOD, methodMenu, 50},
  };
  for (const Field& f : fields) {
    BMenuField* field =
        new BMenuField(f.frame, f.name, f.label, f.menu, kControlMode, kControlFlags);
    AddChild(field);
    field->SetDivider(f.divider);
  }

  SimpleCheckBox* flash =
      new SimpleCheckBox(FRAME_FLASH, kFlashName, kFlashName, new BMessage(kSetAvoidFlash),
                         kControlMode, kControlFlags);
  flash->SetValue(B_CONTROL_ON);
  flash->SetTarget(engine);
  AddChild(flash);

  fSpeedSlider = new SpeedSlider(FRAME_SPEED);
  fSpeedSlider->SetTarget(engine);
  AddChild(fSpeedSlider);

  AddChild(new ColorPanel(kColorPanelAt, engine));

  // Only the dot size is sent at the start; period and method are marked without a message.
  invoke_menu(scaleMenu);
}

RenderPanel::~RenderPanel() = default;

// Reports the size with the colour panel, which lies below the 140 rows the view itself starts
// with; either pointer may be null.
void RenderPanel::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = WHOLE_SIZE.x;
  if (height != nullptr) *height = WHOLE_SIZE.y;
}

// kFlashName is the box's name as well as its label, so a new label changes this lookup too. Null
// if not found.
SimpleCheckBox* RenderPanel::FlashBox() const {
  return dynamic_cast<SimpleCheckBox*>(FindView(kFlashName));
}

ColorPanel* RenderPanel::Colors() const { return dynamic_cast<ColorPanel*>(FindView("Color")); }
