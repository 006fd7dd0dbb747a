// BListView's items, layout, drawing and scrolling.
#include "interface/ListView.h"

#include "app/Message.h"
#include "interface/ControlLook.h"
#include "interface/ListItem.h"
#include "interface/ScrollBar.h"
#include "interface/ScrollView.h"
#include "interface/Window.h"
#include "support/List.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

constexpr float kDefaultStep = 20;  // a scroll step when the list has no rows

}  // namespace

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags),
      BInvoker(nullptr, nullptr),
      fType(type == B_MULTIPLE_SELECTION_LIST ? B_MULTIPLE_SELECTION_LIST
                                              : B_SINGLE_SELECTION_LIST),
      fLayoutValid(false),
      fScrollView(nullptr),
      fAnchor(-1),
      fCursor(-1),
      fLastClickIndex(-1) {
  SetViewColor(ControlLook::ListBackgroundColor());
  SetLowColor(ControlLook::ListBackgroundColor());
}

// The items belong to whoever made them.
BListView::~BListView() = default;

// The window becomes the target only if none was set earlier. Every item is measured again with
// the view's current font, which can change heights, so the row tops are stale afterwards.
void BListView::AttachedToWindow() {
  if (!Messenger().IsValid()) SetTarget(Window());
  for (BListItem* item : fItems)
    UpdateItem(item);
  fLayoutValid = false;
  FixupScrollBar();
}

void BListView::TargetedByScrollView(BScrollView* scrollView) { fScrollView = scrollView; }

void BListView::MakeFocus(bool focus) {
  bool was = IsFocus();
  BView::MakeFocus(focus);
  // The window takes the focus away before it says so: losing it always
  // repaints the border.
  if ((was != IsFocus() || !focus) && fScrollView != nullptr) fScrollView->Invalidate();
}

// Only widths follow the frame; heights stay, so the layout is still valid. The visible part has
// changed, which the scroll bars must learn.
void BListView::FrameResized(float, float) {
  for (BListItem* item : fItems)
    item->SetWidth(Bounds().Width());
  FixupScrollBar();
}

void BListView::MessageReceived(BMessage* message) {
  if (message->what == B_SELECT_ALL && fType == B_MULTIPLE_SELECTION_LIST) {
    Select(0, CountItems() - 1, false);
    return;
  }
  BView::MessageReceived(message);
}

// ---- items ------------------------------------------------------------------------

void BListView::UpdateItem(BListItem* item) {
  BFont font;
  GetFont(&font);
  item->Update(this, &font);
}

bool BListView::AddItem(BListItem* item) { return AddItem(item, CountItems()); }

bool BListView::AddItem(BListItem* item, int32 index) {
  if (item == nullptr || index < 0 || index > CountItems() || HasItem(item)) return false;
  InsertItems(index, {item});
  return true;
}

bool BListView::AddList(BList* list) { return AddList(list, CountItems()); }

// The set starts with the items already held, so those are skipped, as are nulls and repeats
// within the list. The result is true even if nothing was left to add.
bool BListView::AddList(BList* list, int32 index) {
  if (list == nullptr || index < 0 || index > CountItems()) return false;
  std::vector<BListItem*> added;
  added.reserve(list->CountItems());
  std::unordered_set<BListItem*> seen(fItems.begin(), fItems.end());
  for (int32 i = 0; i < list->CountItems(); i++) {
    BListItem* item = static_cast<BListItem*>(list->ItemAt(i));
    if (item != nullptr && seen.insert(item).second) added.push_back(item);
  }
  if (!added.empty()) InsertItems(index, added);
  return true;
}

// In one step, so that a list of thousands is laid out and redrawn once.
void BListView::InsertItems(int32 index, const std::vector<BListItem*>& added) {
  fItems.insert(fItems.begin() + index, added.begin(), added.end());
  BFont font;
  GetFont(&font);
  for (BListItem* item : added)
    item->Update(this, &font);
  const int32 count = static_cast<int32>(added.size());
  fLayoutValid = false;
  // Both indices keep naming the same item: inserting 2 rows at 1 moves an anchor of 3 to 5 and
  // leaves 0 alone. A remembered click or track at or past the index is dropped instead.
  if (fAnchor >= index) fAnchor += count;
  if (fCursor >= index) fCursor += count;
  if (fLastClickIndex >= index) fLastClickIndex = -1;
  if (fTrack.index >= index) fTrack.active = false;
  if (Window() != nullptr) {
    // Every row from the index on moves down, so all is repainted to the bottom of the view.
    // ItemFrame() works with the new tops because the layout was marked invalid above.
    BRect below = ItemFrame(index);
    below.bottom = std::max(below.bottom, Bounds().bottom);
    Invalidate(below);
  }
  FixupScrollBar();
}

bool BListView::RemoveItem(BListItem* item) { return RemoveItem(IndexOf(item)) != nullptr; }

// The item is handed back, not deleted; null means the index was out of range.
BListItem* BListView::RemoveItem(int32 index) {
  BListItem* item = ItemAt(index);
  if (item == nullptr) return nullptr;
  // The program hears of the selection that goes with the item.
  if (item->IsSelected()) Deselect(index);
  // Taken before the erase, since removing the last row would leave no frame at this index.
  BRect below = ItemFrame(index);
  below.bottom = std::max(below.bottom, Bounds().bottom);
  fItems.erase(fItems.begin() + index);
  fLayoutValid = false;
  // With row 3 removed, 5 becomes 4, 3 becomes -1 and 1 stays.
  auto follow = [index](int32* at) {
    if (*at > index)
      (*at)--;
    else if (*at == index)
      *at = -1;
  };
  follow(&fAnchor);
  follow(&fCursor);
  if (fLastClickIndex >= index) fLastClickIndex = -1;
  if (fTrack.index >= index) fTrack.active = false;
  Invalidate(below);
  FixupScrollBar();
  return item;
}

bool BListView::RemoveItems(int32 index, int32 count) {
  // Comparing count with the rows left avoids computing index + count, which could overflow.
  if (index < 0 || count < 0 || index > CountItems() || count > CountItems() - index) return false;
  // The index stays put because the next row slides into it after each removal.
  for (int32 i = 0; i < count; i++)
    RemoveItem(index);
  return true;
}

// Drops the items without deleting them. The selection is read before the items are deselected,
// and SelectionDone() runs last, when the list is already empty and its indices are reset.
void BListView::MakeEmpty() {
  if (fItems.empty()) return;
  bool hadSelection = CurrentSelection() >= 0;
  for (BListItem* item : fItems)
    item->Deselect();
  fItems.clear();
  fLayoutValid = false;
  fAnchor = fCursor = fLastClickIndex = -1;
  fTrack.active = false;
  Invalidate();
  FixupScrollBar();
  SelectionDone(hadSelection);
}

BListItem* BListView::ItemAt(int32 index) const {
  if (index < 0 || index >= CountItems()) return nullptr;
  return fItems[static_cast<size_t>(index)];
}

BListItem* BListView::FirstItem() const { return ItemAt(0); }

BListItem* BListView::LastItem() const { return ItemAt(CountItems() - 1); }

int32 BListView::IndexOf(BListItem* item) const {
  if (item == nullptr) return -1;
  auto it = std::find(fItems.begin(), fItems.end(), item);
  return it != fItems.end() ? static_cast<int32>(it - fItems.begin()) : -1;
}

// Finds the first top beyond y and steps back one. With tops 0, 20, 40, a y of 20 gives row 1, and
// 40 or more gives -1. The negated test also turns away NaN.
int32 BListView::IndexOf(BPoint point) const {
  Layout();
  if (fItems.empty() || !(point.y >= 0) || point.y >= fTops.back()) return -1;
  auto it = std::upper_bound(fTops.begin(), fTops.end(), point.y);
  return static_cast<int32>(it - fTops.begin()) - 1;
}

bool BListView::SwapItems(int32 a, int32 b) {
  if (ItemAt(a) == nullptr || ItemAt(b) == nullptr) return false;
  if (a == b) return true;
  // Rows may differ in height, so the frames before and after the swap are joined; the rows
  // between them may shift and are covered too.
  BRect changed = ItemFrame(a) | ItemFrame(b);
  std::swap(fItems[static_cast<size_t>(a)], fItems[static_cast<size_t>(b)]);
  fLayoutValid = false;
  changed = changed | ItemFrame(a) | ItemFrame(b);
  Invalidate(changed);
  return true;
}

// The target index counts after the removal: moving 0 to 2 turns A B C D into B C A D.
bool BListView::MoveItem(int32 from, int32 to) {
  if (ItemAt(from) == nullptr || ItemAt(to) == nullptr) return false;
  if (from == to) return true;
  BListItem* item = fItems[static_cast<size_t>(from)];
  BRect changed = ItemFrame(from) | ItemFrame(to);
  fItems.erase(fItems.begin() + from);
  fItems.insert(fItems.begin() + to, item);
  fLayoutValid = false;
  Invalidate(changed | ItemFrame(from) | ItemFrame(to));
  return true;
}

// The old item is neither deleted nor returned, so the caller must already hold it. It is
// deselected while still in its place, and the selection does not pass to the new item.
bool BListView::ReplaceItem(int32 index, BListItem* item) {
  if (item == nullptr || ItemAt(index) == nullptr || HasItem(item)) return false;
  bool wasSelected = fItems[static_cast<size_t>(index)]->IsSelected();
  if (wasSelected) Deselect(index);
  fItems[static_cast<size_t>(index)] = item;
  UpdateItem(item);
  fLayoutValid = false;
  BRect below = ItemFrame(index);
  below.bottom = std::max(below.bottom, Bounds().bottom);
  Invalidate(below);
  FixupScrollBar();
  return true;
}

// The comparison receives pointers to the array's elements, that is, to BListItem pointers. qsort
// does not promise to keep equal items in order. Selection and remembered indices are cleared
// because positions change.
void BListView::SortItems(int (*compare)(const void*, const void*)) {
  if (compare == nullptr || fItems.size() < 2) return;
  DeselectAll();
  std::qsort(fItems.data(), fItems.size(), sizeof(BListItem*), compare);
  fLayoutValid = false;
  fAnchor = fCursor = fLastClickIndex = -1;
  Invalidate();
}

// Stops when func returns true. Size and index are read anew each round, so func may append items;
// removing the current one makes the walk skip its successor.
void BListView::DoForEach(bool (*func)(BListItem* item)) {
  if (func == nullptr) return;
  for (size_t i = 0; i < fItems.size(); i++) {
    if (func(fItems[i])) return;
  }
}

void BListView::DoForEach(bool (*func)(BListItem* item, void* arg), void* arg) {
  if (func == nullptr) return;
  for (size_t i = 0; i < fItems.size(); i++) {
    if (func(fItems[i], arg)) return;
  }
}

// ---- layout and drawing --------------------------------------------------------------

void BListView::Layout() const {
  // There is one more top than there are rows; the last is the total height. Heights of 10.2 and 0
  // give tops 0, 11, 12, as each row is rounded up to at least one pixel.
  if (fLayoutValid && fTops.size() == fItems.size() + 1) return;
  fTops.resize(fItems.size() + 1);
  fTops[0] = 0;
  for (size_t i = 0; i < fItems.size(); i++) {
    fTops[i + 1] = fTops[i] + std::fmax(1.0F, std::ceil(fItems[i]->Height()));
  }
  fLayoutValid = true;
}

float BListView::DataHeight() const {
  Layout();
  return fTops.back();
}

BRect BListView::ItemFrame(int32 index) {
  if (ItemAt(index) == nullptr) return BRect();
  Layout();
  size_t i = static_cast<size_t>(index);
  // The edges are inclusive, hence the - 1: tops 20 and 40 give a frame from 20 to 39.
  return BRect(Bounds().left, fTops[i], Bounds().right, fTops[i + 1] - 1);
}

void BListView::InvalidateItem(int32 index) {
  BRect frame = ItemFrame(index);
  if (frame.IsValid()) Invalidate(frame);
}

// Starts at the row under the top of the update area and stops at the first row below it, so the
// cost depends on the visible rows. Below the last row, IndexOf() gives -1 and nothing is drawn.
void BListView::Draw(BRect updateRect) {
  int32 first = IndexOf(BPoint(0, std::fmax(0.0F, updateRect.top)));
  if (first < 0) return;
  for (int32 i = first; i < CountItems(); i++) {
    BRect frame = ItemFrame(i);
    if (frame.top > updateRect.bottom) break;
    fItems[static_cast<size_t>(i)]->DrawItem(this, frame, true);
  }
}

// ---- scrolling -------------------------------------------------------------------------

void BListView::FixupScrollBar() {
  if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
    // Height() is bottom minus top, one less than the pixels shown. With 100 visible of 400, the
    // proportion is 0.25 and the range 0 to 300.
    float visible = Bounds().Height() + 1;
    float data = DataHeight();
    float step = fItems.empty() ? kDefaultStep : std::fmax(1.0F, std::ceil(fItems[0]->Height()));
    bar->SetSteps(step, std::fmax(step, visible));
    bar->SetProportion(data > visible ? visible / data : 1.0F);
    bar->SetRange(0, std::fmax(0.0F, data - visible));
  }
  if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
    float visible = Bounds().Width() + 1;
    float widest = 0;
    for (BListItem* item : fItems)
      widest = std::fmax(widest, item->Width() + 1);
    bar->SetSteps(kDefaultStep, std::fmax(kDefaultStep, visible));
    bar->SetProportion(widest > visible ? visible / widest : 1.0F);
    bar->SetRange(0, std::fmax(0.0F, widest - visible));
  }
}

void BListView::ScrollToIndex(int32 index) {
  BRect frame = ItemFrame(index);
  if (!frame.IsValid()) return;
  BRect bounds = Bounds();
  if (frame.top < bounds.top) {
    ScrollTo(bounds.left, frame.top);
  } else if (frame.bottom > bounds.bottom) {
    // Brings the row's bottom to the view's bottom: a row at 120 to 139 in a view of Height() 99
    // scrolls to 40. For a row taller than the view, the smaller value is its top, which is shown
    // instead.
    ScrollTo(bounds.left, std::fmax(0.0F, std::fmin(frame.top, frame.bottom - bounds.Height())));
  }
}

// Without a selection the index is negative, its frame is invalid and nothing scrolls.
void BListView::ScrollToSelection() { ScrollToIndex(CurrentSelection()); }
