#include "ui/RuleControlWindow.h"

#include "ui/RulePanel.h"

RuleControlWindow::RuleControlWindow(BPoint where, BMessenger& engine)
    : BWindow(
          BRect(where.x, where.y, 435, 129), "Rule", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
          B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_WILL_ACCEPT_FIRST_CLICK | B_ASYNCHRONOUS_CONTROLS,
          B_CURRENT_WORKSPACE),
      fMessenger(engine),
      fRulePanel(nullptr) {
  fRulePanel = new RulePanel(BPoint(0, 0), fMessenger);
  AddChild(fRulePanel);
  fRulePanel->MakeFocus(true);
  const BRect frame = fRulePanel->Frame();
  ResizeTo(frame.Width(), frame.Height());
  float width = 0;
  float height = 0;
  fRulePanel->GetPreferredSize(&width, &height);
  SetSizeLimits(20, width, 20, height);
  SetZoomLimits(width, height);
}

RuleControlWindow::~RuleControlWindow() = default;

bool RuleControlWindow::QuitRequested() {
  Minimize(true);
  return false;
}
