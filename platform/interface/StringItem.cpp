/*
 * Keeps a copy of one line of text and draws it indented by outline level. Update() reserves the
 * extra height that DrawItem() relies on when it places the baseline.
 */
#include "interface/StringItem.h"

#include "interface/ControlLook.h"
#include "interface/Font.h"
#include "interface/View.h"

#include <cmath>

namespace {

constexpr float kAir = 4;      // added to the font's line height
constexpr float kIndent = 10;  // per outline level beyond the first

}  // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded),
      fText(text != nullptr ? text : ""),
      fHasText(text != nullptr) {}

BStringItem::~BStringItem() = default;

void BStringItem::SetText(const char* text) {
  fText = text != nullptr ? text : "";
  fHasText = text != nullptr;
}

const char* BStringItem::Text() const { return fHasText ? fText.c_str() : nullptr; }

void BStringItem::Update(BView* owner, const BFont* font) {
  BListItem::Update(owner, font);
  // Counts on the base class having set the height afresh from the font; otherwise the air would
  // add up with each call.
  if (font != nullptr) SetHeight(Height() + kAir);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete) {
  if (owner == nullptr) return;
  uint32 state = 0;
  if (IsSelected()) state |= ControlLook::kPressed;
  if (!IsEnabled()) state |= ControlLook::kDisabled;
  // Levels 0 and 1 both get no indent, and testing for 0 avoids unsigned wraparound. Level 3
  // starts at left + 4 + 20; the indent stops growing after 100 steps.
  float level = OutlineLevel() > 0 ? static_cast<float>(OutlineLevel() - 1) : 0;
  float x = frame.left + 4 + std::fmin(level, 100.0F) * kIndent;
  font_height fh;
  owner->GetFontHeight(&fh);
  float baseline = frame.top + std::ceil(kAir / 2 + fh.ascent);
  ControlLook::DrawListItem(owner, frame, Text(), BPoint(x, baseline), state, complete);
}
