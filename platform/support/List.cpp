/*
 * Implements an ordered list of untyped pointers over one std::vector. Items are stored, moved and
 * dropped as bare pointers and never freed here, so whoever adds them must see to their lifetime.
 * Positions are checked before the vector is touched; a bad one makes the call return false or
 * null and leaves the list as it was.
 */
#include "support/List.h"

#include <algorithm>

namespace {

// An index equal to the count is out of range; the inserting calls accept it as "at the end" and
// so do their own test.
bool in_range(int32 index, size_t count) {
  return index >= 0 && static_cast<size_t>(index) < count;
}

}  // namespace

BList::BList(int32 blockSize) {
  // Only sets room aside; the list still starts with no items.
  if (blockSize > 0) fItems.reserve(static_cast<size_t>(blockSize));
}

BList::BList(const BList& other) = default;

BList::~BList() = default;

BList& BList::operator=(const BList& other) = default;

bool BList::operator==(const BList& other) const { return fItems == other.fItems; }

bool BList::AddItem(void* item) {
  fItems.push_back(item);
  return true;
}

bool BList::AddItem(void* item, int32 index) {
  if (index < 0 || static_cast<size_t>(index) > fItems.size()) return false;
  fItems.insert(fItems.begin() + index, item);
  return true;
}

bool BList::AddList(const BList* list) { return list != nullptr && AddList(list, CountItems()); }

bool BList::AddList(const BList* list, int32 index) {
  if (list == nullptr || index < 0 || static_cast<size_t>(index) > fItems.size()) return false;
  const std::vector<void*> items = list->fItems;  // the list may be this one
  fItems.insert(fItems.begin() + index, items.begin(), items.end());
  return true;
}

bool BList::RemoveItem(void* item) {
  // Only the first match goes; further copies of the same pointer stay.
  auto it = std::find(fItems.begin(), fItems.end(), item);
  if (it == fItems.end()) return false;
  fItems.erase(it);
  return true;
}

void* BList::RemoveItem(int32 index) {
  if (!in_range(index, fItems.size())) return nullptr;
  void* item = fItems[static_cast<size_t>(index)];
  fItems.erase(fItems.begin() + index);
  return item;
}

// Removes up to `count` items from `index` on; false when `index` is outside the list.
bool BList::RemoveItems(int32 index, int32 count) {
  if (!in_range(index, fItems.size()) || count < 0) return false;
  // Added as size_t, so a huge count cannot overflow int32. With 5 items, index 3 and count 10,
  // last is min(5, 13) = 5 and items 3 and 4 go.
  const size_t last =
      std::min(fItems.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
  fItems.erase(fItems.begin() + index, fItems.begin() + static_cast<std::ptrdiff_t>(last));
  return true;
}

bool BList::ReplaceItem(int32 index, void* item) {
  if (!in_range(index, fItems.size())) return false;
  fItems[static_cast<size_t>(index)] = item;
  return true;
}

void BList::MakeEmpty() { fItems.clear(); }

// The comparison receives pointers to two entries, as qsort() passes them.
void BList::SortItems(int (*compare)(const void*, const void*)) {
  if (compare == nullptr) return;
  // Stable, so entries that compare equal keep their order.
  std::stable_sort(fItems.begin(), fItems.end(),
                   [compare](void* const& a, void* const& b) { return compare(&a, &b) < 0; });
}

bool BList::SwapItems(int32 indexA, int32 indexB) {
  if (!in_range(indexA, fItems.size()) || !in_range(indexB, fItems.size())) return false;
  std::swap(fItems[static_cast<size_t>(indexA)], fItems[static_cast<size_t>(indexB)]);
  return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex) {
  if (!in_range(fromIndex, fItems.size()) || !in_range(toIndex, fItems.size())) return false;
  void* item = fItems[static_cast<size_t>(fromIndex)];
  fItems.erase(fItems.begin() + fromIndex);
  // toIndex counts in the list after the removal: moving 0 to 2 in A B C D gives B C A D.
  fItems.insert(fItems.begin() + toIndex, item);
  return true;
}

void* BList::ItemAt(int32 index) const {
  return in_range(index, fItems.size()) ? fItems[static_cast<size_t>(index)] : nullptr;
}

// Checked all the same: the check costs next to nothing and bad indexes
// must not read stray memory.
void* BList::ItemAtFast(int32 index) const { return ItemAt(index); }

void* BList::FirstItem() const { return fItems.empty() ? nullptr : fItems.front(); }

void* BList::LastItem() const { return fItems.empty() ? nullptr : fItems.back(); }

// Points into the vector's own storage, so adding items can leave it dangling.
void* BList::Items() const { return const_cast<void**>(fItems.data()); }

bool BList::HasItem(void* item) const { return IndexOf(item) >= 0; }

int32 BList::IndexOf(void* item) const {
  auto it = std::find(fItems.begin(), fItems.end(), item);
  return it == fItems.end() ? -1 : static_cast<int32>(it - fItems.begin());
}

int32 BList::CountItems() const { return static_cast<int32>(fItems.size()); }

bool BList::IsEmpty() const { return fItems.empty(); }

// Stops at the first item for which the function returns true.
void BList::DoForEach(bool (*func)(void* item)) {
  if (func == nullptr) return;
  // The size is read afresh each round, so func may change the list; if it removes the current
  // item, the next one slides into its place and is skipped.
  for (size_t i = 0; i < fItems.size(); i++) {
    if (func(fItems[i])) return;
  }
}

void BList::DoForEach(bool (*func)(void* item, void* arg), void* arg) {
  if (func == nullptr) return;
  for (size_t i = 0; i < fItems.size(); i++) {
    if (func(fItems[i], arg)) return;
  }
}
