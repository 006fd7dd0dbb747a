// A view's tooltip: its text, and what the window's tooltip tracker asks.
#include "interface/View.h"

#include "support/String.h"

void BView::SetToolTip(const char* text) { fToolTip = text != nullptr ? text : ""; }

bool BView::GetToolTipAt(BPoint, BString* text) {
  if (fToolTip.empty()) return false;
  if (text != nullptr) text->SetTo(fToolTip.c_str());
  return true;
}
