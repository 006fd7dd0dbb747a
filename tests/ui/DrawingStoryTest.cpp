// Drawing on the display as a user does, on the screenless desktop: strokes
// of the left button make cells live and of the right button dead, a fast
// stroke fills the cells between the few points the mouse reported, the
// picture shows a stroke at once even while paused, and Undo and Redo in
// "Controler"'s Edit menu step across a stroke, an import and Randomize.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"

#include "core/PopulationHistory.h"

#include "interface/MenuBar.h"
#include "interface/MenuItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

constexpr int32 kSide = 512;
constexpr int32 kWords = kSide / 32;
constexpr float kHidden = 4;  // bitmap columns left of the window's content

typedef std::pair<int32, int32> Cell;

// The cell that dot (column, row) shows at dot size 1: row i of dots
// starts floor(i / 2) cells early in the field, reaching into the row above.
Cell CellOfDot(int32 column, int32 row) {
  const int32 at = row * kSide + column - row / 2;
  return {at % kSide, at / kSide};
}

// The live cells of the stored field, in the coordinates of the field's map
// (row 0 the last real row, seen through its ghost).
std::set<Cell> LiveCells(const std::vector<uint32>& cells) {
  std::set<Cell> live;
  for (int32 y = 0; y < kSide; y++) {
    const int32 stored = y == 0 ? kSide : y;
    for (int32 x = 0; x < kSide; x++)
      if ((cells[size_t(stored) * kWords + x / 32] >> (31 - x % 32)) & 1) live.insert({x, y});
  }
  return live;
}

// The real rows only: Randomize leaves random ghost rows that a step put
// back has made true again.
std::vector<uint32> RealRows(const std::vector<uint32>& cells) {
  return std::vector<uint32>(cells.begin() + kWords, cells.end() - kWords);
}

class DrawingStoryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    display = dtest::DisplayWindow();
    ASSERT_NE(display, nullptr);
    PauseAndSettle();
    stepsAtStart = AskInt32(ep::kGetHistory, ep::kUndoField);
    Clear();
    dead = Pixel(kSide - 1, kSide - 1);
  }

  // An empty field, and with it an empty history: a resize.
  void Clear() {
    BMessage resize(ep::kResizeField);
    resize.AddInt16(ep::kWidthField, kSide);
    resize.AddInt16(ep::kHeightField, kSide);
    ASSERT_EQ(engine.SendMessage(&resize), B_OK);
    Sync();
    Redraw();
  }
  // One frame more while paused, so that the picture shows the field.
  void Redraw() {
    ASSERT_EQ(engine.SendMessage(ep::kStep), B_OK);
    Sync();
    ASSERT_TRUE(eventually([&] { return Paused(); }));
  }

  // A stroke through bitmap pixels, as the mouse reports it: press at the
  // first, moves to the others, release at the last.
  void Stroke(const std::vector<BPoint>& points, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
    auto inWindow = [](BPoint p) { return BPoint(p.x - kHidden, p.y); };
    // Each report is handled before the next, so that none is merged away.
    DisplayDriver::MouseDown(display, inWindow(points.front()), button);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
    for (size_t i = 1; i < points.size(); i++) {
      DisplayDriver::MouseMoved(display, inWindow(points[i]), button);
      ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
    }
    DisplayDriver::MouseUp(display, inWindow(points.back()), 0);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
    Sync();
  }

  // The display window's pixel that shows bitmap pixel (x, y).
  uint32 Pixel(int32 x, int32 y) {
    return Rgb(DisplayDriver::PixelAt(display, BPoint(x - kHidden, y)));
  }
  bool Lit(int32 x, int32 y) { return Pixel(x, y) != dead; }

  void TypeInControl(const char* key, uint32 modifiers) {
    DisplayDriver::TypeKey(control, key, modifiers);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();
  }
  void Undo() { TypeInControl("z", B_COMMAND_KEY); }
  void Redo() { TypeInControl("Z", B_COMMAND_KEY | B_SHIFT_KEY); }
  bool Enabled(const char* label) {
    if (!control->Lock()) return false;
    BMenuItem* item = control->MenuBar()->FindItem(label);
    const bool enabled = item != nullptr && item->IsEnabled();
    control->Unlock();
    return enabled;
  }

  static uint32 Rgb(rgb_color c) { return dtest::Rgb(c); }

  BWindow* display = nullptr;
  uint32 dead = 0;
  int32 stepsAtStart = -1;
};

// The engine fills the field itself as it starts: no step the user made.
TEST_F(DrawingStoryTest, TheFirstFillIsNoStepToUndo) { EXPECT_EQ(stepsAtStart, 0); }

TEST_F(DrawingStoryTest, AStrokeMakesTheCellsUnderItLiveAndShowsThemWhilePaused) {
  Stroke({BPoint(24, 10), BPoint(30, 10), BPoint(44, 10)});
  std::set<Cell> expected;
  for (int32 x = 24; x <= 44; x++)
    expected.insert(CellOfDot(x, 10));
  EXPECT_EQ(LiveCells(FieldCells()), expected);
  // Paused: only the engine's painting after the stroke can show it.
  for (int32 x = 24; x <= 44; x++)
    EXPECT_TRUE(Lit(x, 10)) << x;
  EXPECT_FALSE(Lit(23, 10));
  EXPECT_FALSE(Lit(45, 10));
  EXPECT_FALSE(Lit(30, 11));
}

// The pointer crosses many cells between two reports: the line between them
// is filled, a neighbour after a neighbour.
TEST_F(DrawingStoryTest, AFastStrokeFillsTheCellsBetweenItsPoints) {
  Stroke({BPoint(40, 100), BPoint(300, 160), BPoint(200, 400)});
  const std::set<Cell> live = LiveCells(FieldCells());
  // Along the grid, (40, 100) to (300, 160) is 60 + 230 steps, and
  // (300, 160) to (200, 400) 240: one live cell per step, and the corners.
  EXPECT_EQ(live.size(), 291u + 240u);
  for (Cell end : {CellOfDot(40, 100), CellOfDot(300, 160), CellOfDot(200, 400)})
    EXPECT_EQ(live.count(end), 1u) << end.first << "," << end.second;
  // No row of dots between the ends is skipped.
  for (int32 y = 100; y <= 400; y++) {
    bool any = false;
    for (int32 x = 0; x < kSide && !any; x++)
      any = Lit(x, y);
    EXPECT_TRUE(any) << "row " << y;
  }
}

TEST_F(DrawingStoryTest, TheRightButtonMakesCellsDead) {
  Stroke({BPoint(10, 50), BPoint(60, 50)});
  Stroke({BPoint(20, 50), BPoint(30, 50)}, B_SECONDARY_MOUSE_BUTTON);
  std::set<Cell> expected;
  for (int32 x = 10; x <= 60; x++)
    if (x < 20 || x > 30) expected.insert(CellOfDot(x, 50));
  EXPECT_EQ(LiveCells(FieldCells()), expected);
  EXPECT_TRUE(Lit(19, 50));
  EXPECT_FALSE(Lit(20, 50));
  EXPECT_FALSE(Lit(30, 50));
  EXPECT_TRUE(Lit(31, 50));
}

// A rule under which every cell survives and none is born keeps what was
// drawn while the engine runs.
TEST_F(DrawingStoryTest, DrawingWorksWhileRunning) {
  BMessage rule(ep::kSetRule);
  rule.AddInt32(ep::kRuleField, 0x1FFF);
  ASSERT_EQ(engine.SendMessage(&rule), B_OK);
  Clear();
  ASSERT_EQ(engine.SendMessage(ep::kGo), B_OK);
  Sync();
  Stroke({BPoint(100, 200), BPoint(120, 200)});
  std::set<Cell> expected;
  for (int32 x = 100; x <= 120; x++)
    expected.insert(CellOfDot(x, 200));
  EXPECT_EQ(LiveCells(FieldCells()), expected);
  EXPECT_TRUE(eventually([&] { return Lit(110, 200); }));
}

TEST_F(DrawingStoryTest, UndoAndRedoStepAcrossAStrokeAnImportAndRandomize) {
  // Nothing to undo yet: the items are off and the shortcut changes nothing.
  const std::vector<uint32> empty = FieldCells();
  Undo();
  EXPECT_FALSE(Enabled("Undo"));
  EXPECT_FALSE(Enabled("Redo"));
  EXPECT_EQ(FieldCells(), empty);

  Stroke({BPoint(24, 10), BPoint(44, 10)});
  const std::vector<uint32> stroked = FieldCells();
  ASSERT_NE(stroked, empty);

  char folder[] = "/tmp/combrix-draw-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/line.rle";
  std::ofstream(file) << "x = 5, y = 1\n5o!\n";
  uitest::Import(control, folder, "line.rle");
  ASSERT_TRUE(eventually([&] { return FieldCells() != stroked; }));
  Sync();
  const std::vector<uint32> imported = FieldCells();
  std::remove(file.c_str());
  rmdir(folder);

  TypeInControl("r", B_COMMAND_KEY);  // Play, Randomize
  const std::vector<uint32> randomized = FieldCells();
  ASSERT_NE(RealRows(randomized), RealRows(imported));

  Undo();
  EXPECT_EQ(FieldCells(), imported);
  Undo();
  EXPECT_EQ(FieldCells(), stroked);
  EXPECT_TRUE(Lit(30, 10));
  Undo();
  EXPECT_EQ(FieldCells(), empty);
  EXPECT_FALSE(Lit(30, 10));  // shown at once, while paused
  Undo();
  EXPECT_EQ(FieldCells(), empty);
  EXPECT_FALSE(Enabled("Undo"));
  EXPECT_TRUE(Enabled("Redo"));

  Redo();
  EXPECT_EQ(FieldCells(), stroked);
  Redo();
  EXPECT_EQ(FieldCells(), imported);
  Redo();
  EXPECT_EQ(RealRows(FieldCells()), RealRows(randomized));
  Redo();
  EXPECT_EQ(RealRows(FieldCells()), RealRows(randomized));
  EXPECT_TRUE(Enabled("Undo"));
  EXPECT_FALSE(Enabled("Redo"));

  // A new stroke after an undo forgets what was undone.
  Undo();
  Stroke({BPoint(300, 300)});
  Redo();
  EXPECT_EQ(LiveCells(FieldCells()).count(CellOfDot(300, 300)), 1u);
  EXPECT_FALSE(Enabled("Redo"));
}

}  // namespace

namespace {

// Points from elsewhere than the display's view: off the picture, not
// numbers, or far beyond any picture; none is drawn, and the good one is.
TEST_F(DrawingStoryTest, PointsOffThePictureDrawNothing) {
  BMessage stroke(ep::kDrawCells);
  for (BPoint p : {BPoint(NAN, 5), BPoint(5, INFINITY), BPoint(-3, 5), BPoint(1e30f, 5),
                   BPoint(5, -1e30f), BPoint(600, 5), BPoint(5, 512), BPoint(7, 9)})
    stroke.AddPoint(ep::kPointField, p);
  stroke.AddInt32(ep::kValueField, 1);
  stroke.AddBool(ep::kStartField, true);
  ASSERT_EQ(engine.SendMessage(&stroke), B_OK);
  ASSERT_EQ(engine.SendMessage(ep::kEndStroke), B_OK);
  Sync();
  EXPECT_EQ(LiveCells(FieldCells()), std::set<Cell>{CellOfDot(7, 9)});
}

}  // namespace

namespace {

// The Edit menu's changes to a block are steps too: Fill Randomly and Clear
// on a stroke, each undone in turn.
TEST_F(DrawingStoryTest, TheEditMenusChangesAreStepsToo) {
  Stroke({BPoint(24, 10), BPoint(44, 10)});
  const std::vector<uint32> stroked = FieldCells();
  BMessage select(ep::kSelectCells);
  select.AddInt32(ep::kRowField, 0);
  select.AddInt32(ep::kColumnField, 0);
  select.AddInt32(ep::kRowsField, 40);
  select.AddInt32(ep::kColumnsField, 100);
  ASSERT_EQ(engine.SendMessage(&select), B_OK);
  Sync();
  uitest::ChooseFrom(control, "Edit", "Fill Randomly");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  const std::vector<uint32> filled = FieldCells();
  ASSERT_NE(filled, stroked);
  uitest::ChooseFrom(control, "Edit", "Clear");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  const std::vector<uint32> cleared = FieldCells();
  ASSERT_NE(cleared, filled);
  DisplayDriver::SetDesktopClipboard("x = 3, y = 2\n3o$obo!\n");
  uitest::ChooseFrom(control, "Edit", "Paste");
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  const std::vector<uint32> pasted = FieldCells();
  ASSERT_NE(pasted, cleared);
  Undo();
  EXPECT_EQ(FieldCells(), cleared);
  Undo();
  EXPECT_EQ(FieldCells(), filled);
  Undo();
  EXPECT_EQ(FieldCells(), stroked);
  // And forth again, up to the paste.
  for (const std::vector<uint32>* want : {&filled, &cleared, &pasted}) {
    ASSERT_EQ(engine.SendMessage(ep::kRedo), B_OK);
    Sync();
    EXPECT_EQ(FieldCells(), *want);
  }
}

}  // namespace

namespace {

// At dot size 8 the boxes are 8 x 7 and odd rows of boxes lie half a box to
// the right: a stroke along box row 3 makes the cells of its boxes live.
TEST_F(DrawingStoryTest, AStrokeAtDotSizeEightHitsTheBoxesUnderIt) {
  BMessage scale(ep::kSetScale);
  scale.AddInt32(ep::kScaleField, 8);
  ASSERT_EQ(engine.SendMessage(&scale), B_OK);
  Sync();
  Redraw();
  const int32 y = 3 * 7 + 3;  // the middle of box row 3
  Stroke({BPoint(4 + 2 * 8 + 3, y), BPoint(4 + 24 * 8 + 3, y)});
  std::set<Cell> expected;
  for (int32 box = 2; box <= 24; box++) {
    // Box row 3 reads the field from cell 3 * 512 - 1 on.
    const int32 at = 3 * kSide + box - 1;
    expected.insert({at % kSide, at / kSide});
    EXPECT_TRUE(Lit(4 + box * 8 + 3, y)) << box;
  }
  EXPECT_EQ(LiveCells(FieldCells()), expected);
  EXPECT_FALSE(Lit(4 + 25 * 8 + 3, y));
}

}  // namespace

namespace {

// The population plot marks a stroke as the user's edit, once.
TEST_F(DrawingStoryTest, AStrokeIsMarkedOnceAsAnEdit) {
  auto edits = [&] {
    BMessage request(ep::kGetPopulation);
    request.AddInt64(ep::kGenerationField, 0);
    BMessage reply;
    EXPECT_EQ(engine.SendMessage(&request, &reply), B_OK);
    const void* data = nullptr;
    ssize_t size = 0;
    int count = 0;
    if (reply.FindData(ep::kMarksField, B_RAW_TYPE, &data, &size) != B_OK) return count;
    const int64* marks = static_cast<const int64*>(data);
    for (ssize_t i = 0; i + 1 < size / ssize_t(sizeof(int64)); i += 2)
      count += marks[i + 1] == PopulationHistory::kEdited ? 1 : 0;
    return count;
  };
  const int before = edits();
  Stroke({BPoint(24, 10), BPoint(44, 10), BPoint(60, 30)});
  EXPECT_EQ(edits(), before + 1);
}

}  // namespace
