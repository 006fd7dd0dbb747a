/*
 * Checks BList by building lists from small numbers with make, changing them, and turning them
 * back into vectors with read, so that the whole order is compared at once. The list stores only
 * addresses, and the array behind them outlives the lists, so no test has to free an item. The
 * tables for adding and removing also check that a refused call leaves the order as it was.
 */
#include "support/List.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Items are addresses of the elements of a fixed array, so a list can be
// read back as the indexes they stand for.
int gValues[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

void* item(int i) { return &gValues[i]; }

std::vector<int> read(const BList& list) {
  std::vector<int> out;
  for (int32 i = 0; i < list.CountItems(); i++)
    out.push_back(*static_cast<int*>(list.ItemAt(i)));
  return out;
}

BList make(std::initializer_list<int> values) {
  BList list;
  for (int v : values)
    list.AddItem(item(v));
  return list;
}

TEST(List, AddAtEveryPosition) {
  // Index 3 equals the count and appends; 4 would leave a hole and is refused.
  const struct {
    int32 index;
    bool accepted;
    std::vector<int> expected;
  } cases[] = {
      {0, true, {9, 1, 2, 3}}, {1, true, {1, 9, 2, 3}}, {3, true, {1, 2, 3, 9}},
      {4, false, {1, 2, 3}},   {-1, false, {1, 2, 3}},  {INT32_MAX, false, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    BList list = make({1, 2, 3});
    EXPECT_EQ(list.AddItem(item(9), c.index), c.accepted);
    EXPECT_EQ(read(list), c.expected);
  }
}

TEST(List, AddLists) {
  BList list = make({1, 2});
  BList other = make({7, 8});
  EXPECT_TRUE(list.AddList(&other));
  EXPECT_EQ(read(list), (std::vector<int>{1, 2, 7, 8}));
  EXPECT_TRUE(list.AddList(&other, 1));
  EXPECT_EQ(read(list), (std::vector<int>{1, 7, 8, 2, 7, 8}));
  EXPECT_FALSE(list.AddList(&other, 99));
  EXPECT_FALSE(list.AddList(nullptr));
  BList self = make({1, 2});
  // The source is the list being changed, so its items must be taken as they were before the
  // insertion: 1, then the copied 1 and 2, then the old 2.
  EXPECT_TRUE(self.AddList(&self, 1));
  EXPECT_EQ(read(self), (std::vector<int>{1, 1, 2, 2}));
}

TEST(List, RemoveAndReplace) {
  BList list = make({1, 2, 3, 2});
  EXPECT_TRUE(list.RemoveItem(item(2)));  // the first of equal items
  EXPECT_EQ(read(list), (std::vector<int>{1, 3, 2}));
  EXPECT_FALSE(list.RemoveItem(item(9)));
  // The cast picks the overload that takes an index and returns the removed item; the one that
  // takes a pointer returns a bool.
  EXPECT_EQ(list.RemoveItem(int32(0)), item(1));
  EXPECT_EQ(list.RemoveItem(int32(5)), nullptr);
  EXPECT_EQ(list.RemoveItem(int32(-1)), nullptr);
  EXPECT_TRUE(list.ReplaceItem(1, item(5)));
  EXPECT_FALSE(list.ReplaceItem(2, item(5)));
  EXPECT_EQ(read(list), (std::vector<int>{3, 5}));

  // A count that runs past the end is cut down, so 10 from index 3 removes the last two. A count
  // of 0 is accepted and does nothing, but a start at the end, index 5, is refused.
  const struct {
    int32 index, count;
    bool accepted;
    std::vector<int> expected;
  } ranges[] = {
      {1, 2, true, {0, 3, 4}},         {3, 10, true, {0, 1, 2}},
      {0, 0, true, {0, 1, 2, 3, 4}},   {5, 1, false, {0, 1, 2, 3, 4}},
      {-1, 2, false, {0, 1, 2, 3, 4}}, {1, -1, false, {0, 1, 2, 3, 4}},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.index << ", " << r.count);
    BList five = make({0, 1, 2, 3, 4});
    EXPECT_EQ(five.RemoveItems(r.index, r.count), r.accepted);
    EXPECT_EQ(read(five), r.expected);
  }
  list.MakeEmpty();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.FirstItem(), nullptr);
  EXPECT_EQ(list.LastItem(), nullptr);
}

TEST(List, MoveSwapAndSort) {
  BList list = make({0, 1, 2, 3});
  // The second index is where the item ends up once the others have closed the gap, so 3 makes it
  // the last of four.
  EXPECT_TRUE(list.MoveItem(0, 3));
  EXPECT_EQ(read(list), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_TRUE(list.MoveItem(3, 1));
  EXPECT_EQ(read(list), (std::vector<int>{1, 0, 2, 3}));
  EXPECT_FALSE(list.MoveItem(0, 4));
  EXPECT_TRUE(list.SwapItems(0, 3));
  EXPECT_EQ(read(list), (std::vector<int>{3, 0, 2, 1}));
  EXPECT_FALSE(list.SwapItems(-1, 0));

  // qsort-style: the comparison gets pointers to the entries.
  list.SortItems([](const void* a, const void* b) {
    int x = **static_cast<int* const*>(a);
    int y = **static_cast<int* const*>(b);
    // The values lie between 0 and 9, so the difference cannot overflow.
    return x - y;
  });
  EXPECT_EQ(read(list), (std::vector<int>{0, 1, 2, 3}));
  // Without a comparison function the order stays as it is.
  list.SortItems(nullptr);
  EXPECT_EQ(read(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST(List, Lookup) {
  BList list = make({4, 5, 6});
  EXPECT_EQ(list.CountItems(), 3);
  EXPECT_EQ(list.ItemAt(0), item(4));
  // ItemAtFast is asked only for an index in range; the out-of-range lookups go through ItemAt,
  // which answers with null.
  EXPECT_EQ(list.ItemAtFast(2), item(6));
  EXPECT_EQ(list.ItemAt(3), nullptr);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
  EXPECT_EQ(list.FirstItem(), item(4));
  EXPECT_EQ(list.LastItem(), item(6));
  EXPECT_EQ(list.IndexOf(item(5)), 1);
  EXPECT_EQ(list.IndexOf(item(9)), -1);
  EXPECT_TRUE(list.HasItem(item(6)));
  EXPECT_FALSE(list.HasItem(nullptr));
  EXPECT_EQ(static_cast<void**>(list.Items())[1], item(5));
}

TEST(List, CopyAndEquality) {
  BList list = make({1, 2});
  BList copy(list);
  EXPECT_TRUE(copy == list);
  // The copy has its own array of entries, so adding to it leaves the first list at two items,
  // though both point to the same elements.
  copy.AddItem(item(3));
  EXPECT_TRUE(copy != list);
  EXPECT_EQ(read(list), (std::vector<int>{1, 2}));
  list = copy;
  EXPECT_EQ(read(list), (std::vector<int>{1, 2, 3}));
}

TEST(List, DoForEachStopsWhenAsked) {
  BList list = make({1, 2, 3, 4});
  // Static so that the lambda can use it without a capture, which lets it convert to a plain
  // function pointer.
  static std::vector<int> seen;
  seen.clear();
  list.DoForEach([](void* p) {
    seen.push_back(*static_cast<int*>(p));
    // Returning true ends the walk, so 3 and 4 are not visited.
    return *static_cast<int*>(p) == 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  int sum = 0;
  list.DoForEach(
      [](void* p, void* arg) {
        *static_cast<int*>(arg) += *static_cast<int*>(p);
        return false;
      },
      &sum);
  // The callback returned false throughout, so all four items were added: 1 + 2 + 3 + 4.
  EXPECT_EQ(sum, 10);
}

}  // namespace
