/*
 * Links a row of 16 colours, a colour picker and a check box to the engine. A picked colour goes
 * into the selected entry of the state view and on to the engine; in the other direction, a
 * selection moves the picker only while the box is ticked.
 */
#include "ui/ColorPanel.h"

#include "app/Message.h"
#include "core/EngineProtocol.h"
#include "interface/ColorControl.h"
#include "support/TypeConstants.h"
#include "ui/ColorStateView.h"
#include "ui/ControlProtocol.h"
#include "ui/SimpleCheckBox.h"

namespace {

using namespace control_protocol;
using namespace engine_protocol;

const BPoint SIZE(260, 100);
const BRect FRAME_SYNC(10, 82, 110, 99);

// Red takes the top byte and the lowest stays zero, leaving room for the selection that kPicked
// ORs in. Colour {255, 144, 0} packs to 0xFF900000, and selection 5 makes it 0xFF900005.
int32 PackColor(rgb_color c) {
  return static_cast<int32>(static_cast<uint32>(c.red) << 24 | static_cast<uint32>(c.green) << 16 |
                            static_cast<uint32>(c.blue) << 8);
}

}  // namespace

ColorPanel::ColorPanel(BPoint where, BMessenger engine)
    : BView(BRect(where, BPoint(where.x + SIZE.x, where.y + SIZE.y)), "Color",
            B_FOLLOW_LEFT | B_FOLLOW_TOP, 0),
      stateView(nullptr),
      colorControl(nullptr),
      syncBox(nullptr),
      target(engine) {
  SetViewColor(192, 192, 192, 255);
  stateView = new ColorStateView(BPoint(0, 0));
  colorControl = new BColorControl(BPoint(0, 16), B_CELLS_32x8, 8.0f, "color control",
                                   new BMessage(kPicked), false);
  syncBox = new SimpleCheckBox(FRAME_SYNC, "Synchronize", "Synchronize", new BMessage(kSynchronize),
                               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  AddChild(stateView);
  AddChild(colorControl);
  AddChild(syncBox);
}

ColorPanel::~ColorPanel() = default;

void ColorPanel::AttachedToWindow() {
  BView::AttachedToWindow();
  // A view has a looper to receive messages only once it is in a window, so the targets are set
  // here, not in the constructor.
  colorControl->SetTarget(this);
  stateView->SetTarget(this);
  syncBox->SetTarget(this);
  // Sends the whole palette at once, so that the engine starts from the colours the state view
  // holds.
  BMessage colors(kSetColors);
  colors.AddData(kColorsField, B_RGB_COLOR_TYPE, stateView->Colors(), 16 * sizeof(rgb_color));
  target.SendMessage(&colors, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
}

void ColorPanel::MessageReceived(BMessage* message) {
  switch (message->what) {
    case kPicked: {
      const rgb_color c = colorControl->ValueAsColor();
      stateView->SetColor(c);
      BMessage color(kSetColor);
      color.AddInt32(kColorField, PackColor(c) | stateView->Selection());
      target.SendMessage(&color, static_cast<BHandler*>(nullptr), B_INFINITE_TIMEOUT);
      break;
    }
    case kSynchronize:
      stateView->SetMessage(syncBox->Value() != 0 ? new BMessage(kSelected) : nullptr);
      break;
    case kSelected:
      colorControl->SetValue(PackColor(stateView->Color()));
      break;
    default:
      BView::MessageReceived(message);
      break;
  }
}

void ColorPanel::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = SIZE.x;
  if (height != nullptr) *height = SIZE.y;
}
