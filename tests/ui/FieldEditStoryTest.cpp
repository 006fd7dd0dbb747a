// Stories of "Controler"'s Edit menu on the cells: a selected block copied
// to the desktop's clipboard as RLE (and read back by bgolly as the same
// cells), cut, cleared, cleared outside, filled and pasted at the selection,
// at the pointer or in the middle; and imports that land in the middle of
// what the display shows, at every dot size.
#include "Bgolly.h"
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"

#include "core/CommunityRuleFormats.h"
#include "core/RlePattern.h"
#include "display/LifeWindow.h"
#include "interface/Alert.h"
#include "interface/Screen.h"
#include "render/PictureGeometry.h"
#include "render/SelectionOutline.h"
#include "ui/RulePanel.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

constexpr int32 kSide = 512;
constexpr int32 kWords = kSide / 32;

bool CellAt(const std::vector<uint32>& cells, int32 row, int32 column) {
  return (cells[static_cast<size_t>((row + 1) * kWords + column / 32)] >> (31 - column % 32)) & 1;
}

class FieldEditStoryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    PauseAndSettle();
  }

  void Select(int32 row, int32 column, int32 rows, int32 columns) {
    BMessage select(ep::kSelectCells);
    select.AddInt32(ep::kRowField, row);
    select.AddInt32(ep::kColumnField, column);
    select.AddInt32(ep::kRowsField, rows);
    select.AddInt32(ep::kColumnsField, columns);
    ASSERT_EQ(engine.SendMessage(&select), B_OK);
  }

  // The cell the display shows at bitmap pixel (x, y), at dot size 1: the
  // geometry that the hit-test stories check against the renderers.
  static void CellUnder(int32 x, int32 y, int32* row, int32* column) {
    const PictureGeometry geometry(512, 512, 1, 1, kSide, kSide, LifeWindow::kHiddenColumns);
    ASSERT_TRUE(geometry.CellAt(x, y, row, column));
  }

  // The pointer comes to rest over bitmap pixel (x, y) of the display.
  void HoverAt(int32 x, int32 y) {
    BWindow* display = dtest::DisplayWindow();
    ASSERT_NE(display, nullptr);
    DisplayDriver::MouseMoved(display, BPoint(x - LifeWindow::kHiddenColumns, y));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
    Sync();
  }

  // Chooses an Edit item and waits until the window and the engine, and the
  // window again with the engine's answer, are done with it.
  void Edit(const char* label) {
    uitest::ChooseFrom(control, "Edit", label);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  }

  uint32 PanelRule() {
    uint32 shown = 0;
    if (rule->Lock()) {
      if (RulePanel* panel = dynamic_cast<RulePanel*>(rule->FindView("Rule")))
        shown = panel->Rule();
      rule->Unlock();
    }
    return shown;
  }
};

TEST_F(FieldEditStoryTest, ACopiedBlockIsTheSameCellsToBgolly) {
  if (bgolly::Find().empty()) GTEST_SKIP() << "bgolly is not installed";
  const std::vector<uint32> cells = FieldCells();
  Select(100, 150, 40, 60);
  DisplayDriver::SetDesktopClipboard("");
  Edit("Copy");
  ASSERT_TRUE(eventually([] { return !DisplayDriver::DesktopClipboard().empty(); }));
  const std::string copied = DisplayDriver::DesktopClipboard();
  EXPECT_EQ(copied.rfind("x = 60, y = 40, rule = ", 0), 0u) << copied.substr(0, 80);

  std::string written;
  ASSERT_TRUE(bgolly::Run(copied, 0, &written)) << copied.substr(0, 200);
  RlePattern theirs;
  ASSERT_TRUE(theirs.Read(BString(written.c_str()))) << theirs.Error().String();
  // bgolly writes the box of the live cells, mirrored as every file is:
  // their column 0 is our rightmost.
  int32 top = 40, bottom = -1, left = 60, right = -1;
  for (int32 r = 0; r < 40; r++)
    for (int32 c = 0; c < 60; c++)
      if (CellAt(cells, 100 + r, 150 + 59 - c)) {
        top = std::min(top, r), bottom = std::max(bottom, r);
        left = std::min(left, c), right = std::max(right, c);
      }
  ASSERT_EQ(theirs.Width(), right - left + 1);
  ASSERT_EQ(theirs.Height(), bottom - top + 1);
  std::vector<char> box(static_cast<size_t>(theirs.Width()) * theirs.Height(), 0);
  for (const RleRun& run : theirs.Runs())
    for (int32 k = 0; k < run.length; k++)
      box[static_cast<size_t>(run.row) * theirs.Width() + run.column + k] = 1;
  for (int32 r = top; r <= bottom; r++)
    for (int32 c = left; c <= right; c++)
      ASSERT_EQ(CellAt(cells, 100 + r, 150 + 59 - c),
                box[static_cast<size_t>(r - top) * theirs.Width() + c - left] != 0)
          << r << "," << c;
}

TEST_F(FieldEditStoryTest, EachItemChangesTheCellsOnItsSideOfTheBlock) {
  const struct {
    const char* label;
    // The cell after the item, from whether it is in the block and before.
    bool (*after)(bool inside, bool before);
    bool random;  // the cells inside are filled at random
  } cases[] = {
      {"Cut", [](bool in, bool was) { return !in && was; }, false},
      {"Clear", [](bool in, bool was) { return !in && was; }, false},
      {"Clear Outside", [](bool in, bool was) { return in && was; }, false},
      {"Fill Randomly", [](bool in, bool was) { return in || was; }, true},
  };
  const int32 row = 200, column = 40, rows = 64, columns = 96;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(engine.SendMessage(ep::kRandomize), B_OK);
    Select(row, column, rows, columns);
    Sync();
    const std::vector<uint32> before = FieldCells();
    Edit(c.label);
    const std::vector<uint32> after = FieldCells();
    int64 inside = 0, alive = 0;
    for (int32 r = 0; r < kSide; r++)
      for (int32 x = 0; x < kSide; x++) {
        const bool in = r >= row && r < row + rows && x >= column && x < column + columns;
        if (c.random && in) {
          inside++;
          alive += CellAt(after, r, x);
          continue;
        }
        ASSERT_EQ(CellAt(after, r, x), c.after(in, CellAt(before, r, x))) << r << "," << x;
      }
    if (c.random) {
      EXPECT_GT(alive, inside * 4 / 10);
      EXPECT_LT(alive, inside * 6 / 10);
    }
  }
  // Select All, then Clear: nothing is left.
  Edit("Select All");
  Edit("Clear");
  const std::vector<uint32> empty = FieldCells();
  for (int32 r = 0; r < kSide; r++)
    for (int32 x = 0; x < kSide; x++)
      ASSERT_FALSE(CellAt(empty, r, x));
}

TEST_F(FieldEditStoryTest, APasteLandsAtTheSelectionElseAtThePointerAndTakesItsRule) {
  // Two rows, "3o" over "obo", mirrored into the field: their column c is
  // our column left + 2 - c.
  const RuleParseResult pasted = ParseRuleText("B2o/S2m34H");
  ASSERT_TRUE(pasted.ok);
  ASSERT_NE(EngineRule(), pasted.rule);
  DisplayDriver::SetDesktopClipboard("x = 3, y = 2, rule = B2o/S2m34H\n3o$obo!\n");
  const auto expectShape = [&](int32 top, int32 left) {
    const std::vector<uint32> cells = FieldCells();
    const bool live[2][3] = {{true, true, true}, {true, false, true}};
    for (int32 r = 0; r < 2; r++)
      for (int32 c = 0; c < 3; c++)
        EXPECT_EQ(CellAt(cells, top + r, left + 2 - c), live[r][c]) << top << "," << left;
  };
  Edit("Select All");
  Edit("Clear");
  Select(0, 0, 0, 0);
  int32 row = 0;
  int32 column = 0;
  CellUnder(230, 301, &row, &column);
  HoverAt(230, 301);
  Edit("Paste");
  expectShape(row, column);
  EXPECT_EQ(EngineRule(), pasted.rule);
  EXPECT_TRUE(eventually([&] { return PanelRule() == pasted.rule; })) << "the diagram follows";

  // Any format an import reads pastes too: the same shape as plaintext.
  DisplayDriver::SetDesktopClipboard("!Name: the same shape\nOOO\nO.O\n");
  Select(20, 400, 5, 5);
  Edit("Paste");
  expectShape(20, 400);
  EXPECT_EQ(EngineRule(), pasted.rule) << "a pattern without a rule keeps the rule";
}

TEST_F(FieldEditStoryTest, ACtrlDragSelectsTheBlockBetweenItsEndsAndOutlinesItAtOnce) {
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  const rgb_color ring = BScreen().ColorForIndex(SelectionOutline::Color());
  const uint32 ringPixel =
      0xFF000000u | (uint32(ring.red) << 16) | (uint32(ring.green) << 8) | ring.blue;
  std::vector<uint32> pixels;
  int32 width = 0, height = 0;
  ASSERT_TRUE(DisplayDriver::CopyPixels(display, &pixels, &width, &height));
  const auto ringed = std::count(pixels.begin(), pixels.end(), ringPixel);
  const BPoint from(100 - LifeWindow::kHiddenColumns, 120);
  const BPoint to(180 - LifeWindow::kHiddenColumns, 90);  // up and to the right
  DisplayDriver::MouseDown(display, from, B_PRIMARY_MOUSE_BUTTON, 1, B_COMMAND_KEY);
  DisplayDriver::MouseMoved(display, BPoint(140, 200), B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY);
  DisplayDriver::MouseMoved(display, to, B_PRIMARY_MOUSE_BUTTON, B_COMMAND_KEY);
  DisplayDriver::MouseUp(display, to, 0, B_COMMAND_KEY);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
  Sync();
  const std::vector<uint32> before = FieldCells();
  int32 r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  CellUnder(100, 120, &r1, &c1);
  CellUnder(180, 90, &r2, &c2);
  BMessage reply;
  ASSERT_EQ(engine.SendMessage(ep::kGetSelection, &reply), B_OK);
  const CellBlock want = CellBlock::Between(r1, c1, r2, c2);
  EXPECT_EQ(uitest::Int32Of(reply, ep::kRowField, -1), want.Row());
  EXPECT_EQ(uitest::Int32Of(reply, ep::kColumnField, -1), want.Column());
  EXPECT_EQ(uitest::Int32Of(reply, ep::kRowsField, -1), want.Rows());
  EXPECT_EQ(uitest::Int32Of(reply, ep::kColumnsField, -1), want.Columns());
  EXPECT_EQ(FieldCells(), before) << "selecting draws nothing";
  // Paused, the outline shows all the same: the window's own pixels. Its
  // four sides are about 2 x (80 + 30) pixels long.
  ASSERT_TRUE(eventually([&] {
    return DisplayDriver::CopyPixels(display, &pixels, &width, &height) &&
           std::count(pixels.begin(), pixels.end(), ringPixel) > ringed + 150;
  }));
}

// The display's pixels once the frame loop has drawn one more frame.
std::vector<uint32> ProgramPicture(BMessenger engine, int32* width, int32* height) {
  BMessage picture;
  if (engine.SendMessage(ep::kCopyPicture, &picture) != B_OK) return {};
  const void* data = nullptr;
  ssize_t bytes = 0;
  if (picture.FindData(ep::kPixelsField, B_RAW_TYPE, &data, &bytes) != B_OK ||
      picture.FindInt32(ep::kWidthField, width) != B_OK ||
      picture.FindInt32(ep::kHeightField, height) != B_OK)
    return {};
  const uint32* pixels = static_cast<const uint32*>(data);
  return std::vector<uint32>(pixels, pixels + bytes / 4);
}

TEST_F(FieldEditStoryTest, AnImportLandsInTheMiddleOfThePictureAtEveryDotSize) {
  const TempFolder folder("combrix-centre");
  const std::string dir = folder.Path();
  ASSERT_FALSE(dir.empty());
  // A still life under a rule without births that keeps every cell.
  std::ofstream(dir + "/block.rle") << "x = 6, y = 6, rule = B/S0123456H\n6o$6o$6o$6o$6o$6o!\n";
  const auto frame = [&] {
    ASSERT_EQ(engine.SendMessage(ep::kStep), B_OK);
    Sync();
    ASSERT_TRUE(eventually([&] { return Paused(); }));
  };
  for (int32 scale : {1, 2, 4, 8}) {
    SCOPED_TRACE(testing::Message() << "dot size " << scale);
    BMessage size(ep::kSetScale);
    size.AddInt32(ep::kScaleField, scale);
    ASSERT_EQ(engine.SendMessage(&size), B_OK);
    Edit("Select All");
    Edit("Clear");
    Select(0, 0, 0, 0);
    frame();
    int32 width = 0, height = 0;
    const std::vector<uint32> empty = ProgramPicture(engine, &width, &height);
    ASSERT_FALSE(empty.empty());
    const std::set<uint32> background(empty.begin(), empty.end());

    uitest::Import(control, dir, "block.rle");
    // The rule stays from the last round: the cells tell that it is in.
    ASSERT_TRUE(eventually([&] {
      const std::vector<uint32> cells = FieldCells();
      return std::any_of(cells.begin(), cells.end(), [](uint32 w) { return w != 0; });
    }));
    EXPECT_EQ(EngineRule(), ParseRuleText("B/S0123456H").rule);
    frame();
    const std::vector<uint32> pixels = ProgramPicture(engine, &width, &height);
    ASSERT_EQ(pixels.size(), empty.size());
    int32 left = width, top = height, right = -1, bottom = -1;
    for (int32 y = 0; y < height; y++)
      for (int32 x = 0; x < width; x++) {
        if (background.count(pixels[static_cast<size_t>(y) * width + x]) > 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    ASSERT_GE(right, 0) << "the pattern is not in the picture";
    // Six rows of dots, each half a dot further left than the one below:
    // the block's middle is within a dot or so of the picture's.
    const int32 dotX = scale, dotY = scale == 8 ? 7 : scale;
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 1.5 * dotX + 1);
    EXPECT_NEAR((top + bottom) / 2.0, height / 2.0, 1.5 * dotY + 1);
    EXPECT_LE(bottom - top + 1, 6 * dotY);
  }
}

}  // namespace
