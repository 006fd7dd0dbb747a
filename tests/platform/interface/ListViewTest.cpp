// The list view: its layout, selection by mouse and keyboard, and the
// messages it sends.
#include "ListTestSupport.h"

#include "interface/ControlLook.h"
#include "interface/StringItem.h"
#include "support/List.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace itest;

namespace {

// The two codes differ so that one ordered list from Sent() shows both what was sent and in which
// order, selection or invocation.
constexpr uint32 kSelect = 'SELE';
constexpr uint32 kInvoke = 'INVK';

// Open() fills the list before the window exists, input then goes in as window points, Idle()
// waits for the window thread, and Sent() drains what arrived. A test has to call Idle() before
// Sent(), or messages may still be on their way. The list does not own its rows: they stay in
// fRows, and the inherited TearDown() closes the window before deleting them, so the window thread
// cannot draw a deleted row.
class ListViewTest : public ListWindowTest {
 protected:
  // A list at (10, 10) in a window, of `count` rows `height` tall; the list
  // is 100 wide and `listHeight` tall.
  BListView* Open(list_view_type type, int32 count, float height = 20, float listHeight = 99) {
    // BRect edges are inclusive: 10 to 109 is 100 pixels, and the default listHeight of 99
    // likewise gives 100 pixels, room for five rows of 20.
    fList = new BListView(Rect(10, 10, 109, 10 + listHeight), "list", type);
    fRows = MakeRows(count, height);
    for (ColorItem* r : fRows)
      fList->AddItem(r);
    fList->SetSelectionMessage(new BMessage(kSelect));
    fList->SetInvocationMessage(new BMessage(kInvoke));
    fWindow = OpenWith(Rect(100, 100, 299, 299), {fList});
    return fList;
  }
  // A window point in the middle of row `i` (unscrolled).
  BPoint Row(int32 i, float height = 20) { return BPoint(40, 10 + i * height + height / 2); }
  // The messages since the last call, as (code, indexes).
  std::vector<std::pair<uint32, std::vector<int32>>> Sent() {
    // Indexes() stops at the first missing "index", so a message without one gives an empty
    // vector, while a cleared selection gives {-1}.
    std::vector<std::pair<uint32, std::vector<int32>>> out;
    for (const BMessage& m : fWindow->Take())
      out.push_back({m.what, Indexes(m)});
    return out;
  }
  using Sends = std::vector<std::pair<uint32, std::vector<int32>>>;

  // Set by Open(). Tests that build their own list leave it null and must use their local pointer.
  BListView* fList = nullptr;
};

TEST_F(ListViewTest, RowsStackWithoutGapsAndIndexOfLooksOnlyAtY) {
  BListView list(Rect(0, 0, 79, 49), "list");
  // The 15.5 row shows the rounding: it takes 16 pixel lines from 10, so its bottom is 25 and the
  // next top is 26. The row of height 1 has its top and bottom on the same line, 26.
  std::vector<ColorItem*> rows = {new ColorItem(10, kRed), new ColorItem(15.5F, kRed),
                                  new ColorItem(1, kRed), new ColorItem(20, kRed)};
  for (ColorItem* r : rows)
    list.AddItem(r);
  // Tops 0, 10, 26, 27; each bottom is top + ceil(height) - 1.
  struct Frame {
    int32 index;
    BRect frame;
  } frames[] = {{0, BRect(0, 0, 79, 9)},
                {1, BRect(0, 10, 79, 25)},
                {2, BRect(0, 26, 79, 26)},
                {3, BRect(0, 27, 79, 46)}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.index);
    EXPECT_EQ(list.ItemFrame(f.index), f.frame);
  }
  EXPECT_FALSE(list.ItemFrame(-1).IsValid());
  EXPECT_FALSE(list.ItemFrame(4).IsValid());
  struct Hit {
    BPoint where;
    int32 index;
  } hits[] = {{BPoint(5, -1), -1},   {BPoint(5, 0), 0},     {BPoint(5, 9.5F), 0},
              {BPoint(5, 10), 1},    {BPoint(5, 25.9F), 1}, {BPoint(5, 26), 2},
              {BPoint(5, 27), 3},    {BPoint(5, 46), 3},    {BPoint(5, 47), -1},
              {BPoint(-500, 30), 3}, {BPoint(900, 0), 0}};
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.where.y);
    EXPECT_EQ(list.IndexOf(h.where), h.index);
  }
  // Moving rows moves their frames.
  ASSERT_TRUE(list.SwapItems(0, 3));
  EXPECT_EQ(list.ItemFrame(0), BRect(0, 0, 79, 19));
  EXPECT_EQ(list.IndexOf(BPoint(0, 19)), 0);
  // By creation number the order is now 3, 1, 2, 0. Moving index 0 to 2 makes it 1, 2, 3, 0, so
  // the target is the index the row has after the move, counted with the row already taken out.
  ASSERT_TRUE(list.MoveItem(0, 2));
  EXPECT_EQ(list.ItemAt(2), rows[3]);
  EXPECT_EQ(list.IndexOf(rows[3]), 2);
  // With four rows the highest final index is 3, so 4 is refused.
  EXPECT_FALSE(list.MoveItem(0, 4));
  EXPECT_FALSE(list.AddItem(rows[0])) << "an item is in a list once";
  ColorItem outside(1, kRed);
  EXPECT_FALSE(list.AddItem(&outside, 9)) << "no index beyond the end";
  EXPECT_FALSE(list.AddItem(nullptr));
  // Emptying comes before the deletes because the list outlives the rows in this scope and must
  // not keep pointers to them.
  list.MakeEmpty();
  EXPECT_EQ(list.IndexOf(BPoint(0, 0)), -1);
  // The list never owned them.
  for (ColorItem* r : rows)
    delete r;
}

TEST_F(ListViewTest, AClickSelectsAndSendsOnlyWhenTheSelectionChanges) {
  Open(B_SINGLE_SELECTION_LIST, 4);
  DisplayDriver::Click(fWindow, Row(1));
  Idle();
  // Take() is used instead of Sent() because the "when" and "source" fields are checked too, and
  // Sent() keeps just the code and the indexes.
  std::vector<BMessage> got = fWindow->Take();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].what, kSelect);
  EXPECT_EQ(Indexes(got[0]), (std::vector<int32>{1}));
  int64 when = 0;
  EXPECT_EQ(got[0].FindInt64("when", &when), B_OK);
  EXPECT_GT(when, 0);
  void* source = nullptr;
  EXPECT_EQ(got[0].FindPointer("source", &source), B_OK);
  EXPECT_EQ(source, fList);
  DisplayDriver::Click(fWindow, Row(1));
  DisplayDriver::Click(fWindow, Row(3));
  // Four rows of 20 from y 10 end at 89 and the list at 109, so y 100 is inside the list but on no
  // row.
  DisplayDriver::Click(fWindow, BPoint(40, 100));  // below the rows: clears
  Idle();
  // Three clicks give two messages: the repeated click on row 1 changes nothing. Clearing does
  // send one, with index -1.
  EXPECT_EQ(Sent(), (Sends{{kSelect, {3}}, {kSelect, {-1}}}));
  EXPECT_TRUE(Selection(fWindow, fList).empty());
}

TEST_F(ListViewTest, ADoubleClickOnTheSelectedRowInvokes) {
  Open(B_SINGLE_SELECTION_LIST, 4);
  DisplayDriver::Click(fWindow, Row(2));
  // The last argument is the click count. The row is already selected by the click before, so this
  // press sends the invocation and no second selection message.
  DisplayDriver::MouseDown(fWindow, Row(2), B_PRIMARY_MOUSE_BUTTON, 2);
  DisplayDriver::MouseUp(fWindow, Row(2));
  Idle();
  EXPECT_EQ(Sent(), (Sends{{kSelect, {2}}, {kInvoke, {2}}}));
  // A second click on another row only selects it.
  DisplayDriver::MouseDown(fWindow, Row(0), B_PRIMARY_MOUSE_BUTTON, 2);
  DisplayDriver::MouseUp(fWindow, Row(0));
  Idle();
  // The press had a count of 2, yet row 0 was not selected before it, so there is a selection
  // message and no invocation.
  EXPECT_EQ(Sent(), (Sends{{kSelect, {0}}}));
}

// The steps build on one another, each starting from the selection the last one left. Command and
// Control both toggle a single row. Toggling row 0 on also makes it the start of the next Shift
// range, which is why Shift on row 5 then gives 0 to 5.
TEST_F(ListViewTest, ShiftExtendsAndControlTogglesInAMultipleList) {
  Open(B_MULTIPLE_SELECTION_LIST, 6, 20, 139);
  struct Step {
    BPoint where;
    uint32 modifiers;
    std::vector<int32> selection;
  } steps[] = {
      {Row(1), 0, {1}},
      {Row(4), B_SHIFT_KEY, {1, 2, 3, 4}},
      {Row(2), B_COMMAND_KEY, {1, 3, 4}},
      {Row(0), B_CONTROL_KEY, {0, 1, 3, 4}},
      {Row(5), B_SHIFT_KEY, {0, 1, 2, 3, 4, 5}},  // from the last toggled row
      {Row(3), 0, {3}},  // a plain click on the selection narrows it on release
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.where.y);
    DisplayDriver::Click(fWindow, s.where, s.modifiers);
    Idle();
    EXPECT_EQ(Selection(fWindow, fList), s.selection);
  }
  // Drops the messages of the steps above, so that the comparison below sees just the last click
  // and the Enter key.
  fWindow->Take();
  DisplayDriver::Click(fWindow, Row(5), B_SHIFT_KEY);
  // The Shift click ran from row 3, the last plain click, to row 5. Enter then invokes with the
  // whole selection in one message.
  DisplayDriver::TypeKey(fWindow, "\n");
  Idle();
  EXPECT_EQ(Sent(), (Sends{{kSelect, {3, 4, 5}}, {kInvoke, {3, 4, 5}}}));
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndKeepItInView) {
  // Ten rows of 20 in a list 100 tall: five rows show at a time.
  Open(B_SINGLE_SELECTION_LIST, 10);
  {
    BAutolock lock(fWindow);
    fList->MakeFocus(true);
    // The disabled row must be stepped over by the Down key: from 6 the selection goes to 8.
    fRows[7]->SetEnabled(false);
  }
  // The steps run in order on one list. It scrolls no further than needed to show the selected
  // row: row 5 covers 100 to 119, so the top becomes 119 - 99 = 20. Page Down from 5 would reach
  // 10 and stops at 9, where the top is 200 - 100 = 100. Page Up from 9 gives row 4, whose top is
  // 80. Row 8 ends at 179, the last line in view from 80, so nothing scrolls.
  struct Step {
    const char* key;
    int32 selected;  // -1: the key changes nothing
    float top;       // the list's scroll position afterwards
  } steps[] = {
      {"\x1f", 0, 0},  // Down with nothing selected: the first row
      {"\x1f", 1, 0},   {"\x1e", 0, 0},  {"\x1e", -1, 0},  // Up at the top stays
      {"\x04", 9, 100},                                    // End
      {"\x01", 0, 0},                                      // Home
      {"\x0c", 5, 20},                                     // Page Down: one page away
      {"\x0c", 9, 100},                                    // then the last row
      {"\x0b", 4, 80},                                     // Page Up
      {"\x1f", 5, 80},  {"\x1f", 6, 80}, {"\x1f", 8, 80},  // over the disabled row 7
      {"\x0b", 3, 60},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message()
                 << "key " << static_cast<int>(s.key[0]) << " to " << s.selected);
    DisplayDriver::TypeKey(fWindow, s.key);
    Idle();
    Sends sent = Sent();
    if (s.selected < 0) {
      EXPECT_TRUE(sent.empty());
    } else {
      EXPECT_EQ(sent, (Sends{{kSelect, {s.selected}}}));
    }
    // The window thread does the scrolling, so the position is read under the window's lock.
    BAutolock lock(fWindow);
    EXPECT_EQ(fList->Bounds().top, s.top);
  }
  DisplayDriver::TypeKey(fWindow, " ");
  Idle();
  EXPECT_EQ(Sent(), (Sends{{kInvoke, {3}}}));
}

TEST_F(ListViewTest, ProgrammaticChangesCallTheHookAndSendOnlyRealChanges) {
  class HookList : public BListView {
   public:
    using BListView::BListView;
    // A plain int is enough for the count because the steps reset, change and read it while
    // holding the window's lock.
    void SelectionChanged() override { fCalls++; }
    int fCalls = 0;
  };
  auto* list = new HookList(Rect(0, 0, 99, 99), "hooks", B_SINGLE_SELECTION_LIST);
  fRows = MakeRows(4, 10);
  for (ColorItem* r : fRows)
    list->AddItem(r);
  list->SetSelectionMessage(new BMessage(kSelect));
  fWindow = OpenWith(Rect(100, 100, 199, 199), {list});
  // Each step relies on the ones before it. Selecting the disabled row 3 is refused and leaves row
  // 2 selected, which is why removing row 2 next counts as a change. Removing row 1 while row 0 is
  // selected does not.
  struct Step {
    const char* what;
    std::function<void()> act;
    int calls;
  } steps[] = {
      {"select 2", [&] { list->Select(2); }, 1},
      {"select 2 again", [&] { list->Select(2); }, 0},
      {"deselect 1", [&] { list->Deselect(1); }, 0},
      {"select disabled 3",
       [&] {
         fRows[3]->SetEnabled(false);
         list->Select(3);
       },
       0},
      {"remove the selected 2", [&] { list->RemoveItem(2); }, 1},
      {"select 0", [&] { list->Select(0); }, 1},
      {"remove 1", [&] { list->RemoveItem(1); }, 0},
      {"deselect all", [&] { list->DeselectAll(); }, 1},
      {"deselect all again", [&] { list->DeselectAll(); }, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    {
      // The lock ends with this block. Idle() below waits for the window thread, which needs the
      // lock to handle its messages.
      BAutolock lock(fWindow);
      list->fCalls = 0;
      s.act();
      EXPECT_EQ(list->fCalls, s.calls);
    }
    Idle();
    // One message goes with each hook call, so the same number serves for both.
    EXPECT_EQ(fWindow->Take().size(), static_cast<size_t>(s.calls));
  }
  BAutolock lock(fWindow);
  EXPECT_EQ(list->CountItems(), 2);
  // RemoveItem() does not delete: the removed rows 1 and 2 are still in fRows, and TearDown()
  // frees them.
  EXPECT_EQ(list->ItemAt(0), fRows[0]);
  EXPECT_EQ(list->ItemAt(1), fRows[3]);
}

TEST_F(ListViewTest, SortingComparesThroughPointersToItemPointersAndClearsTheSelection) {
  BListView list(Rect(0, 0, 99, 99), "sorted");
  const char* names[] = {"pear", "apple", "fig", "banana"};
  std::vector<BStringItem*> items;
  for (const char* n : names) {
    items.push_back(new BStringItem(n));
    list.AddItem(items.back());
  }
  list.Select(1);
  // As with qsort, the comparison gets the addresses of array slots, and each slot holds an item
  // pointer. One extra dereference is needed; casting straight to BStringItem* would read the slot
  // itself as an item.
  list.SortItems([](const void* a, const void* b) {
    auto* x = *static_cast<BStringItem* const*>(a);
    auto* y = *static_cast<BStringItem* const*>(b);
    return std::strcmp(x->Text(), y->Text());
  });
  std::string order;
  for (int32 i = 0; i < list.CountItems(); i++) {
    order += static_cast<BStringItem*>(list.ItemAt(i))->Text();
    order += " ";
  }
  EXPECT_EQ(order, "apple banana fig pear ");
  EXPECT_EQ(list.CurrentSelection(), -1);
  BList more;
  BStringItem extra("kiwi");
  more.AddItem(&extra);
  EXPECT_TRUE(list.AddList(&more, 1));
  EXPECT_EQ(list.ItemAt(1), &extra);
  // Takes out the four named rows and the kiwi. This must come before the deletes below, and
  // before extra goes: it was declared after the list, so it is destroyed first.
  EXPECT_TRUE(list.RemoveItems(0, 5));
  EXPECT_TRUE(list.IsEmpty());
  for (BStringItem* i : items)
    delete i;
}

// Many rows in one step: in order at the index, each row once, the rows
// after it (and the selection on them) moved down, and drawn where they land.
TEST_F(ListViewTest, AddListInsertsInOrderSkippingRowsAlreadyThere) {
  BListView* list = Open(B_MULTIPLE_SELECTION_LIST, 3);
  std::vector<ColorItem*> more = {new ColorItem(20, RowColor(7)), new ColorItem(20, RowColor(8))};
  BList batch;
  batch.AddItem(more[0]);
  batch.AddItem(fRows[2]);  // already in the list
  batch.AddItem(nullptr);
  batch.AddItem(more[1]);
  batch.AddItem(more[1]);  // twice in the batch
  fWindow->Lock();
  // Of the five batch entries two are new rows, so this selection moves from index 1 to 3, not to
  // 6. The two refused calls below must leave the list as it was, or the exact order checked later
  // would differ.
  list->Select(1);
  EXPECT_FALSE(list->AddList(&batch, 4));
  EXPECT_FALSE(list->AddList(nullptr, 0));
  EXPECT_TRUE(list->AddList(&batch, 1));
  std::vector<BListItem*> order;
  for (int32 i = 0; i < list->CountItems(); i++)
    order.push_back(list->ItemAt(i));
  EXPECT_EQ(order, (std::vector<BListItem*>{fRows[0], more[0], more[1], fRows[1], fRows[2]}));
  EXPECT_EQ(list->CurrentSelection(), 3);
  EXPECT_EQ(list->ItemFrame(4).top, 80);
  fWindow->Unlock();
  Idle();
  // Each row shows where it landed; row 3, selected, in black.
  const rgb_color expected[] = {RowColor(0), RowColor(7), RowColor(8), kBlack};
  for (int32 i = 0; i < 4; i++) {
    EXPECT_TRUE(Same(DisplayDriver::PixelAt(fWindow, Row(i)), expected[i])) << i;
  }
  fWindow->Lock();
  // The rows in more are not in fRows, so TearDown() will not free them. They have to leave the
  // list, under the lock, before they are deleted, because the window is still open and could draw
  // them.
  list->MakeEmpty();
  fWindow->Unlock();
  DeleteRows(&more);
}

TEST_F(ListViewTest, StringRowsShowTheirTextAndTheSelection) {
  auto* list = new BListView(Rect(0, 0, 149, 99), "names");
  BStringItem first("first");
  BStringItem second("second");
  list->AddItem(&first);
  list->AddItem(&second);
  fWindow = OpenWith(Rect(100, 100, 249, 199), {list});
  BRect row;
  {
    BAutolock lock(fWindow);
    row = list->ItemFrame(1);
    EXPECT_GT(row.Height(), 8);
  }
  rgb_color plain = ControlLook::ListRowColor(0);
  rgb_color selected = ControlLook::ListRowColor(ControlLook::kPressed);
  // If the two colours were equal, the checks before and after the click could not tell a selected
  // row from a plain one.
  ASSERT_FALSE(Same(plain, selected));
  // A point near the right end, clear of the short text, shows the row's background. The list sits
  // at the window's origin, so its coordinates serve as window points.
  BPoint empty(row.right - 2, row.top + 1);
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(fWindow, empty), plain));
  EXPECT_FALSE(InkColumns(fWindow, row).empty()) << "the text is drawn";
  DisplayDriver::Click(fWindow, BPoint(100, row.top + 2));
  Idle();
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(fWindow, empty), selected))
      << Describe(DisplayDriver::PixelAt(fWindow, empty));
  {
    BAutolock lock(fWindow);
    // The items live on this function's stack and go before TearDown() closes the window, so they
    // must leave the list first.
    list->RemoveItem(&second);
    list->RemoveItem(&first);
  }
}

// ---- drags ---------------------------------------------------------------------------

class DragProbe : public BListView {
 public:
  using BListView::BListView;
  // Runs on the window thread. It returns fStart, which stays false here, so the list is told that
  // no drag was begun.
  bool InitiateDrag(BPoint where, int32 index, bool wasSelected) override {
    fCalls.push_back({where, index, wasSelected});
    return fStart;
  }
  struct Call {
    BPoint where;
    int32 index;
    bool wasSelected;
  };
  std::vector<Call> fCalls;
  bool fStart = false;
};

TEST_F(ListViewTest, InitiateDragComesAfterFivePixelsWithThePressAndTheEarlierSelection) {
  auto* list = new DragProbe(Rect(10, 10, 109, 109), "drag");
  fRows = MakeRows(4, 20);
  for (ColorItem* r : fRows)
    list->AddItem(r);
  fWindow = OpenWith(Rect(100, 100, 299, 299), {list});
  // Copies and clears under one lock, so each check sees just the calls made since the last one.
  auto calls = [&] {
    BAutolock lock(fWindow);
    auto c = list->fCalls;
    list->fCalls.clear();
    return c;
  };
  // Row 1 was not selected before the press.
  DisplayDriver::MouseDown(fWindow, BPoint(30, 35));
  DisplayDriver::MouseMoved(fWindow, BPoint(33, 38), B_PRIMARY_MOUSE_BUTTON);  // 4.2 px
  Idle();
  EXPECT_TRUE(calls().empty());
  // 4 across and 3 down is exactly 5 in a straight line, so the limit itself counts. The move
  // before was 3 and 3, about 4.2.
  DisplayDriver::MouseMoved(fWindow, BPoint(34, 38), B_PRIMARY_MOUSE_BUTTON);  // 5 px
  DisplayDriver::MouseMoved(fWindow, BPoint(60, 90), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseUp(fWindow, BPoint(60, 90));
  Idle();
  auto got = calls();
  ASSERT_EQ(got.size(), 1U) << "asked once per press";
  EXPECT_EQ(got[0].where, BPoint(20, 25)) << "where the button went down, in the list";
  EXPECT_EQ(got[0].index, 1);
  // The press itself selects the row, so the flag has to tell the state from before it.
  EXPECT_FALSE(got[0].wasSelected);
  // Now it is selected; the next press on it says so.
  DisplayDriver::MouseDown(fWindow, BPoint(30, 35));
  DisplayDriver::MouseMoved(fWindow, BPoint(30, 45), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseUp(fWindow, BPoint(30, 45));
  // Moving without the button never asks.
  DisplayDriver::MouseMoved(fWindow, BPoint(30, 80));
  Idle();
  got = calls();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].index, 1);
  EXPECT_TRUE(got[0].wasSelected);
}

}  // namespace
