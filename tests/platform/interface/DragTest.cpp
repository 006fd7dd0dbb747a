// Drag and drop: a row dragged out of a list shows an outline that follows
// the mouse, views under the mouse hear of the drag, and the release
// delivers the message to the view under it, in this window or another.
#include "ListTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace itest;

namespace {

constexpr uint32 kRow = 'RlR6';

// Drags the pressed row, with its frame as the outline.
class DragList : public BListView {
 public:
  using BListView::BListView;
  bool InitiateDrag(BPoint, int32 index, bool) override {
    BMessage drag(kRow);
    drag.AddInt32("index", index);
    DragMessage(&drag, ItemFrame(index), fReplyTo);
    return true;
  }
  BHandler* fReplyTo = nullptr;
};

// A green field that keeps what was dropped on it and how the drag passed.
class DropView : public BView {
 public:
  DropView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {
    SetViewColor(kGreen);
  }
  void MouseMoved(BPoint, uint32 transit, const BMessage* drag) override {
    if (drag == nullptr) return;
    std::lock_guard<std::mutex> lock(fMutex);
    fTransits.push_back(static_cast<int>(transit));
    fDragWhat = drag->what;
  }
  void MessageReceived(BMessage* message) override {
    if (!message->WasDropped()) {
      BView::MessageReceived(message);
      return;
    }
    std::lock_guard<std::mutex> lock(fMutex);
    fDrops.push_back(*message);  // a copy is a message of its own, not a drop
    fWasDropped.push_back(message->WasDropped());
    fDropPoints.push_back(message->DropPoint(&fOffset));
    fLocal = ConvertFromScreen(message->DropPoint());
    fReturn = message->ReturnAddress();
  }

  std::mutex fMutex;
  std::vector<int> fTransits;
  uint32 fDragWhat = 0;
  std::vector<BMessage> fDrops;
  std::vector<bool> fWasDropped;
  std::vector<BPoint> fDropPoints;
  BPoint fOffset;
  BPoint fLocal;
  BMessenger fReturn;
};

// Counts the drops that reach the window itself.
class DropWindow : public RecordingWindow {
 public:
  using RecordingWindow::RecordingWindow;
  void MessageReceived(BMessage* message) override {
    if (message->WasDropped()) fDrops++;
    RecordingWindow::MessageReceived(message);
  }
  std::atomic<int> fDrops{0};
};

class DragTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureHeadless(); }
  void TearDown() override {
    for (BWindow* w : fWindows)
      Close(w);
    DeleteRows(&fRows);
  }
  void Idle() {
    for (BWindow* w : fWindows)
      ASSERT_TRUE(DisplayDriver::WaitForIdle(w));
  }
  // A list of four 20-pixel rows at (10, 10) in a window at (100, 100).
  DropWindow* OpenSource(std::initializer_list<BView*> more = {}) {
    fList = new DragList(Rect(10, 10, 109, 89), "rows");
    fRows = MakeRows(4, 20);
    for (ColorItem* r : fRows)
      fList->AddItem(r);
    auto* w = new DropWindow(Rect(100, 100, 399, 299));
    w->AddChild(fList);
    for (BView* v : more)
      w->AddChild(v);
    w->Show();
    EXPECT_TRUE(DisplayDriver::WaitForIdle(w));
    fWindows.push_back(w);
    return w;
  }
  // Presses row 1 of the source at (30, 35) and moves far enough for the
  // drag to start, to 20 right of the row's corner and 11 below it.
  void StartDrag(BWindow* w) {
    DisplayDriver::MouseDown(w, BPoint(30, 35));
    DisplayDriver::MouseMoved(w, BPoint(30, 41), B_PRIMARY_MOUSE_BUTTON);
    Idle();
  }
  // True when the pixel and its neighbour along the line are one black and
  // one white: the dotted outline.
  static bool Dotted(BWindow* w, BPoint p, BPoint along = BPoint(1, 0)) {
    rgb_color a = DisplayDriver::PixelAt(w, p);
    rgb_color b = DisplayDriver::PixelAt(w, p + along);
    return (Same(a, kBlack) && Same(b, kWhite)) || (Same(a, kWhite) && Same(b, kBlack));
  }

  std::vector<BWindow*> fWindows;
  DragList* fList = nullptr;
  std::vector<ColorItem*> fRows;
};

TEST_F(DragTest, ADropInTheSameWindowReachesTheViewUnderTheMouse) {
  auto* drop = new DropView(Rect(150, 10, 289, 189), "drop");
  auto* plain = new BView(Rect(150, 190, 289, 199), "plain", B_FOLLOW_NONE, 0);
  DropWindow* w = OpenSource({drop, plain});
  StartDrag(w);
  // The outline keeps that grab point under the pointer.
  DisplayDriver::MouseMoved(w, BPoint(200, 100), B_PRIMARY_MOUSE_BUTTON);
  Idle();
  BRect outline(180, 89, 279, 108);
  EXPECT_TRUE(Dotted(w, outline.LeftTop()))
      << Describe(DisplayDriver::PixelAt(w, outline.LeftTop()));
  EXPECT_TRUE(Dotted(w, BPoint(outline.left + 40, outline.bottom)));
  EXPECT_TRUE(Dotted(w, BPoint(outline.right, outline.top + 10), BPoint(0, 1)));
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, BPoint(220, 98)), kGreen)) << "only an outline";
  DisplayDriver::MouseUp(w, BPoint(200, 100));
  Idle();
  {
    std::lock_guard<std::mutex> lock(drop->fMutex);
    ASSERT_EQ(drop->fDrops.size(), 1U);
    EXPECT_EQ(drop->fDrops[0].what, kRow);
    EXPECT_EQ(Int32Field(drop->fDrops[0], "index"), 1);
    EXPECT_EQ(Int32Field(drop->fDrops[0], "buttons"), static_cast<int32>(B_PRIMARY_MOUSE_BUTTON));
    EXPECT_EQ(drop->fDropPoints[0], BPoint(300, 200)) << "on the screen";
    EXPECT_EQ(drop->fLocal, BPoint(50, 90));
    EXPECT_EQ(drop->fOffset, BPoint(20, 11)) << "the grab point inside the row";
    EXPECT_EQ(drop->fReturn, BMessenger(fList));
    ASSERT_FALSE(drop->fTransits.empty());
    EXPECT_EQ(drop->fTransits.front(), B_ENTERED_VIEW);
    EXPECT_EQ(drop->fDragWhat, kRow);
  }
  for (BPoint p : {outline.LeftTop(), BPoint(outline.left + 40, outline.bottom)}) {
    EXPECT_TRUE(Same(DisplayDriver::PixelAt(w, p), kGreen)) << "the outline goes with the drop";
  }
  // A view that does not take drops passes them up to its window.
  w->Take();
  StartDrag(w);
  DisplayDriver::MouseMoved(w, BPoint(200, 195), B_PRIMARY_MOUSE_BUTTON);
  DisplayDriver::MouseUp(w, BPoint(200, 195));
  Idle();
  std::vector<BMessage> got = w->Take();
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].what, kRow);
  EXPECT_EQ(w->fDrops.load(), 1);
}

TEST_F(DragTest, ADropInAnotherWindowNamesTheReturnAddress) {
  DropWindow* from = OpenSource();
  auto* drop = new DropView(Rect(0, 0, 199, 199), "drop");
  RecordingWindow* to = OpenWith(Rect(500, 100, 699, 299), {drop});
  fWindows.push_back(to);
  {
    BAutolock lock(from);
    fList->fReplyTo = from;  // replies go to the window rather than the list
  }
  StartDrag(from);
  // (450, 50) of the source window is (50, 50) of the other.
  DisplayDriver::MouseMoved(from, BPoint(450, 50), B_PRIMARY_MOUSE_BUTTON);
  Idle();
  EXPECT_TRUE(Dotted(to, BPoint(30, 39))) << Describe(DisplayDriver::PixelAt(to, BPoint(30, 39)));
  EXPECT_TRUE(Dotted(to, BPoint(60, 58)));
  EXPECT_TRUE(Dotted(to, BPoint(30, 45), BPoint(0, 1)));
  DisplayDriver::MouseUp(from, BPoint(450, 50));
  Idle();
  {
    std::lock_guard<std::mutex> lock(drop->fMutex);
    ASSERT_EQ(drop->fDrops.size(), 1U);
    EXPECT_TRUE(drop->fWasDropped[0]);
    EXPECT_EQ(drop->fDropPoints[0], BPoint(550, 150));
    EXPECT_EQ(drop->fLocal, BPoint(50, 50));
    EXPECT_EQ(drop->fOffset, BPoint(20, 11));
    EXPECT_EQ(drop->fReturn, BMessenger(from));
    EXPECT_EQ(drop->fTransits.front(), B_ENTERED_VIEW);
  }
  EXPECT_TRUE(Same(DisplayDriver::PixelAt(to, BPoint(30, 39)), kGreen));
  EXPECT_TRUE(from->Take().empty()) << "nothing lands in the source";
}

// A view that counts the keys it is given.
class KeyView : public BView {
 public:
  explicit KeyView(BRect frame) : BView(frame, "keys", B_FOLLOW_NONE, B_NAVIGABLE) {}
  void KeyDown(const char*, int32) override { fKeys++; }
  std::atomic<int> fKeys{0};
};

TEST_F(DragTest, ADragWhoseWindowGoesEndsAndKeysReachWindowsAgain) {
  DropWindow* from = OpenSource();
  auto* keys = new KeyView(Rect(0, 0, 99, 99));
  RecordingWindow* to = OpenWith(Rect(500, 100, 699, 299), {keys});
  fWindows.push_back(to);
  {
    BAutolock lock(to);
    keys->MakeFocus(true);
  }
  StartDrag(from);
  DisplayDriver::TypeKey(to, "x");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  EXPECT_EQ(keys->fKeys.load(), 0) << "keys belong to the drag";
  // The source goes with the button still held: its release never comes.
  fWindows.erase(fWindows.begin());
  Close(from);
  DisplayDriver::TypeKey(to, "x");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(to));
  EXPECT_EQ(keys->fKeys.load(), 1);
}

}  // namespace
