/*
 * Builds the rule window: the panel becomes a child before it takes the focus, which needs a
 * window, and the window is then fitted to it.
 */
#include "ui/RuleControlWindow.h"

#include "display/CommonShortcuts.h"
#include "ui/RulePanel.h"

RuleControlWindow::RuleControlWindow(BPoint where, const BMessenger& engine)
    : ControlWindow(BRect(where.x, where.y, 435, 129), "Rule", B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fMessenger(engine),
      fRulePanel(nullptr) {
  fRulePanel = new RulePanel(BPoint(0, 0), fMessenger);
  AddChild(fRulePanel);
  fRulePanel->MakeFocus(true);
  FitTo(fRulePanel);
  CommonShortcuts::AddTo(this, fMessenger);
}

RuleControlWindow::~RuleControlWindow() = default;
