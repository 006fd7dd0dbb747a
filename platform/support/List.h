// An ordered list of untyped pointers; it never owns what they point to.
#pragma once

#include "support/SupportDefs.h"

#include <vector>

class BList {
 public:
  explicit BList(int32 blockSize = 20);
  BList(const BList& other);
  ~BList();
  BList& operator=(const BList& other);
  bool operator==(const BList& other) const;
  bool operator!=(const BList& other) const { return !(*this == other); }

  bool AddItem(void* item);
  bool AddItem(void* item, int32 index);  // false when index is outside 0..count
  bool AddList(const BList* list);
  bool AddList(const BList* list, int32 index);
  bool RemoveItem(void* item);
  void* RemoveItem(int32 index);  // null when index is out of range
  bool RemoveItems(int32 index, int32 count);
  bool ReplaceItem(int32 index, void* item);
  void MakeEmpty();

  void SortItems(int (*compare)(const void*, const void*));
  bool SwapItems(int32 indexA, int32 indexB);
  bool MoveItem(int32 fromIndex, int32 toIndex);

  void* ItemAt(int32 index) const;  // null when out of range
  void* ItemAtFast(int32 index) const;
  void* FirstItem() const;
  void* LastItem() const;
  void* Items() const;

  bool HasItem(void* item) const;
  int32 IndexOf(void* item) const;
  int32 CountItems() const;
  bool IsEmpty() const;

  void DoForEach(bool (*func)(void* item));
  void DoForEach(bool (*func)(void* item, void* arg), void* arg);

 private:
  std::vector<void*> fItems;
};
