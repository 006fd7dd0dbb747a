/*
 * Draws the rule word as a grid of 32 px cells and turns clicks into new rules. Id2Pt and Pt2Id
 * tie bit numbers to cell positions, so drawing, clicks and tool tips agree on the layout. A click
 * runs through MouseDown, SetValue and Invoke, which sends the whole word to the target; SetValue
 * alone shows a rule without sending it.
 */
#include "ui/RuleStateView.h"

#include "app/Message.h"
#include "core/CommunityRuleFormats.h"
#include "core/EngineProtocol.h"
#include "interface/Bitmap.h"
#include "translation/TranslationUtils.h"

namespace {

const BRect FRAME(0, 0, 415, 63);
const BRect cell_frame(0, 0, 31, 31);
const float kSetOffset = 64;  // the set pictures lie this far below the clear ones

// Sixteen bits to a row: bit 18 gives q = 1 and so (64, 32). Bits 13-15 and 29-31 land at x = 416
// or beyond, outside FRAME.
BPoint Id2Pt(int i) {
  const int q = i / 16;
  return BPoint(static_cast<float>((i - 16 * q) * 32), static_cast<float>(q * 32));
}

// The inverse of Id2Pt inside FRAME, -1 elsewhere. 0.03125 is 1/32, so (70, 40) gives 2 + 16 * 1 =
// 18.
int Pt2Id(BPoint point) {
  if (!FRAME.Contains(point)) return -1;
  return static_cast<int>(point.x * 0.03125f) + 16 * static_cast<int>(point.y * 0.03125f);
}

}  // namespace

RuleStateView::RuleStateView(BPoint where, BMessage* message)
    : BControl(FRAME.OffsetByCopy(where.x, where.y), "rule state view", "Rule", message,
               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fBitmap(BTranslationUtils::GetBitmapFile("rule_control.tga")),
      fChangedMask(~0u) {
  // Every pixel is drawn from the sheet, so nothing needs erasing first.
  SetViewColor(B_TRANSPARENT_COLOR);
}

RuleStateView::~RuleStateView() = default;

void RuleStateView::Draw(BRect updateRect) {
  if (fBitmap == nullptr) return;
  SetDrawingMode(B_OP_COPY);
  const uint32 value = static_cast<uint32>(Value());
  // A sheet smaller than the diagram would be read outside its pixels.
  const BRect sheet = fBitmap->Bounds();
  for (int i = 0; i < 32; i++) {
    const uint32 bit = 1u << i;
    const BRect cell = cell_frame.OffsetByCopy(Id2Pt(i).x, Id2Pt(i).y);
    const BRect r = cell & updateRect;
    // An empty intersection comes out with its edges crossed: this cell needs no drawing.
    if (r.right < r.left || r.bottom < r.top) continue;
    const BRect source = (value & bit) != 0 ? r.OffsetByCopy(0, kSetOffset) : r;
    if (!sheet.Contains(source)) continue;
    DrawBitmap(fBitmap.get(), source, r);
    fActivity.Draw(this, i, cell, r);
  }
  fChangedMask = ~0u;
}

void RuleStateView::SetActivity(const uint64* counts, uint32 quiet) {
  fActivity.Set(counts, quiet);
  Invalidate();
}

void RuleStateView::ClearActivity() {
  if (!fActivity.IsShown()) return;
  fActivity.Clear();
  Invalidate();
}

void RuleStateView::MouseDown(BPoint where) {
  const int i = Pt2Id(where);
  if (i < 0) return;
  SetValue(static_cast<int32>(static_cast<uint32>(Value()) ^ (1u << i)));
  Invoke();
}

void RuleStateView::GetPreferredSize(float* width, float* height) {
  if (width != nullptr) *width = FRAME.Width() + 1;
  if (height != nullptr) *height = FRAME.Height() + 1;
}

void RuleStateView::SetValue(int32 value) {
  if (value == Value()) return;
  fChangedMask = static_cast<uint32>(value ^ Value());
  BControl::SetValue(value);
}

status_t RuleStateView::Invoke(BMessage* message) {
  using namespace engine_protocol;
  // Counted before the send and whatever its result. RulePanel compares this count with the one it
  // noted when it asked for the rule, to tell whether the answer is out of date.
  fSends++;
  if (message != nullptr) {
    message->AddInt32(kRuleField, Value());
    return BControl::Invoke(message);
  }
  if (Message() != nullptr) {
    // The model keeps no "rule" of its own: each send carries the word now.
    BMessage copy(*Message());
    copy.AddInt32(kRuleField, Value());
    return BControl::Invoke(&copy);
  }
  return BControl::Invoke();
}

bool RuleStateView::GetToolTipAt(BPoint where, BString* text) {
  const int i = Pt2Id(where);
  if (i < 0) return false;
  *text = RuleBitText(i);
  return text->Length() > 0;
}
