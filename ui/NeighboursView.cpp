#include "ui/NeighboursView.h"

#include "app/Message.h"
#include "core/Combrix.h"
#include "core/EngineProtocol.h"
#include "interface/Bitmap.h"
#include "kernel/OS.h"
#include "ui/ThumbnailRunner.h"

#include <cstring>

namespace ep = engine_protocol;

namespace {

constexpr uint32 kLive = 0xFF1E1E1E;
constexpr uint32 kDead = 0xFFFAFAFA;
constexpr int32 kHalf = ThumbnailRunner::kSide / 2;

// 32 cells from bit position `at` of the buffer on, the first in the most
// significant bit.
uint32 Cells32(const uint32* buffer, int64 at) {
  const uint32 word = buffer[at / 32];
  const int32 shift = static_cast<int32>(at % 32);
  return shift == 0 ? word : (word << shift) | (buffer[at / 32 + 1] >> (32 - shift));
}

// The field at half size: a pixel is live when any of its four cells is.
// Picture row b shows the buffer (from its top ghost row) from bit b * side
// - b / 2 on, as the renderers read it.
void PaintHalf(const Combrix& field, BBitmap* picture) {
  const uint32* buffer = field.GetBuffer();
  const int32 side = ThumbnailRunner::kSide;
  uint8* bits = static_cast<uint8*>(picture->Bits());
  const int32 stride = picture->BytesPerRow();
  for (int32 y = 0; y < kHalf; y++) {
    const int64 upper = static_cast<int64>(2 * y) * side - y;
    const int64 lower = static_cast<int64>(2 * y + 1) * side - (2 * y + 1) / 2;
    uint32* out = reinterpret_cast<uint32*>(bits + static_cast<size_t>(y) * stride);
    for (int32 k = 0; k < side / 32; k++) {
      uint32 both = Cells32(buffer, upper + 32 * k) | Cells32(buffer, lower + 32 * k);
      both |= both << 1;  // each even bit: its pair
      for (int32 j = 0; j < 16; j++)
        out[16 * k + j] = (both >> (31 - 2 * j)) & 1 ? kLive : kDead;
    }
  }
}

}  // namespace

NeighboursView::NeighboursView(BPoint where, const BMessenger& ruleTarget)
    : BView(BRect(where.x, where.y, where.x, where.y), "neighbours", B_FOLLOW_LEFT | B_FOLLOW_TOP,
            B_WILL_DRAW),
      fRuleTarget(ruleTarget),
      fSeed(static_cast<uint32>(system_time())) {
  float width = 0;
  float height = 0;
  GetPreferredSize(&width, &height);
  ResizeTo(width, height);
  SetViewColor(216, 216, 216);
  for (int32 i = 0; i < 26; i++)
    fPictures.push_back(std::make_unique<BBitmap>(BRect(0, 0, kHalf - 1, kHalf - 1), B_RGB32));
}

NeighboursView::~NeighboursView() = default;

void NeighboursView::GetPreferredSize(float* width, float* height) {
  *width = kColumns * (kThumb + kGap) + kGap - 1;
  *height = 4 * (kThumb + kLabel + kGap) + kGap - 1;
}

BRect NeighboursView::ThumbnailFrame(int32 index) const {
  const float left = kGap + static_cast<float>(index % kColumns) * (kThumb + kGap);
  const float top = kGap + static_cast<float>(index / kColumns) * (kThumb + kLabel + kGap);
  return BRect(left, top, left + kThumb - 1, top + kThumb - 1);
}

void NeighboursView::ShowNeighboursOf(uint32 rule) {
  fRule = rule;
  fRunner.reset();  // its workers end before the new ones start
  fNeighbours = NeighbourRules(rule);
  std::vector<uint32> rules;
  for (const NeighbourRule& n : fNeighbours)
    rules.push_back(n.rule);
  fRunner = std::make_unique<ThumbnailRunner>(rules, fSeed);
  fShown.assign(fNeighbours.size(), -1);
  Invalidate();
}

void NeighboursView::Refresh() {
  if (fRunner == nullptr) return;
  for (int32 i = 0; i < fRunner->Count(); i++) {
    bool changed = false;
    fRunner->With(i, [&](const Combrix& field, int64 generation) {
      if (generation == fShown[static_cast<size_t>(i)]) return;
      PaintHalf(field, fPictures[static_cast<size_t>(i)].get());
      fShown[static_cast<size_t>(i)] = generation;
      changed = true;
    });
    if (changed) Invalidate(ThumbnailFrame(i));
  }
}

void NeighboursView::Draw(BRect) {
  SetHighColor(216, 216, 216);
  FillRect(Bounds());
  for (size_t i = 0; i < fNeighbours.size() && i < fPictures.size(); i++) {
    const BRect frame = ThumbnailFrame(static_cast<int32>(i));
    DrawBitmap(fPictures[i].get(), frame);
    SetHighColor(0, 0, 0);
    DrawString(fNeighbours[i].label.c_str(), BPoint(frame.left + 2, frame.bottom + kLabel - 3));
  }
}

// The rule goes the way a click on the diagram sends it.
void NeighboursView::MouseDown(BPoint where) {
  for (size_t i = 0; i < fNeighbours.size(); i++) {
    if (!ThumbnailFrame(static_cast<int32>(i)).Contains(where)) continue;
    BMessage set(ep::kSetRule);
    set.AddInt32(ep::kRuleField, static_cast<int32>(fNeighbours[i].rule));
    fRuleTarget.SendMessage(&set);
    ShowNeighboursOf(fNeighbours[i].rule);
    return;
  }
}
