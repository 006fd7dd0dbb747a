// Stories of Play > Population: the engine's count of each generation
// against a count of the field's cells, the plot that shows them, the
// series copied as CSV, the plot saved as PNG, hovering, the marks of the
// user's changes, and the counting stopping with the window.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"
#include "TempFolder.h"

#include "core/PopulationHistory.h"
#include "interface/MenuBar.h"
#include "interface/StringView.h"
#include "interface/TextControl.h"
#include "ui/PopulationView.h"
#include "ui/PopulationWindow.h"

#include <png.h>

#include <sstream>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Counts cell by cell from the stored words, independently of the engine's own count. Row r is
// stored at r + 1, after the ghost row, with 16 words to a row and the leftmost cell in the top
// bit: row 0, column 33 is bit 30 of word 17.
int64 NaiveLive(const std::vector<uint32>& cells) {
  int64 live = 0;
  const int32 words = 512 / 32;
  for (int32 r = 0; r < 512; r++)
    for (int32 c = 0; c < 512; c++)
      live += (cells[static_cast<size_t>((r + 1) * words + c / 32)] >> (31 - c % 32)) & 1;
  return live;
}

// One reply of the engine: counts[0] belongs to generation first and the final count to generation
// last. It stays zero and empty when the request fails.
struct Series {
  int64 first = 0;
  int64 last = 0;
  std::vector<int64> counts;
  std::vector<int64> marks;  // generation, kind, ...
};

class PopulationStory : public ProgramTest {
 protected:
  // The engine is put in step mode before each story, so that generations come from Step and can
  // be counted.
  void SetUp() override {
    ProgramTest::SetUp();
    PauseAndSettle();
  }

  PopulationWindow* Open() {
    uitest::ChooseFrom(control, "Play", "Population");
    PopulationWindow* window = nullptr;
    EXPECT_TRUE(eventually([&] {
      window = dynamic_cast<PopulationWindow*>(dtest::WindowTitled("Population"));
      return window != nullptr;
    }));
    if (window != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
    }
    // What the window sent the engine while opening is handled before the caller's first Step.
    Sync();
    return window;
  }

  // Makes one generation and waits until it is done. Sync comes first because the loop still looks
  // paused until the engine has taken the message; after that, Paused is true again only when the
  // loop is back at its semaphore.
  void Step() {
    ASSERT_EQ(engine.SendMessage(ep::kStep), B_OK);
    Sync();
    ASSERT_TRUE(eventually([&] { return Paused(); }));
  }

  // Asks for the series by a synchronous request, so the answer reflects everything sent to the
  // engine from this thread before it.
  Series Ask() {
    BMessage request(ep::kGetPopulation);
    request.AddInt64(ep::kGenerationField, 0);
    BMessage reply;
    Series series;
    if (engine.SendMessage(&request, &reply) != B_OK) return series;
    reply.FindInt64(ep::kGenerationField, &series.first);
    reply.FindInt64(ep::kLastField, &series.last);
    const void* data = nullptr;
    ssize_t size = 0;
    // The size is in bytes and a count takes eight, so 96 bytes are 12 counts. The data belongs to
    // the reply and is copied out before that goes. A missing field leaves its vector empty.
    if (reply.FindData(ep::kCountsField, B_RAW_TYPE, &data, &size) == B_OK)
      series.counts.assign(static_cast<const int64*>(data),
                           static_cast<const int64*>(data) + size / 8);
    if (reply.FindData(ep::kMarksField, B_RAW_TYPE, &data, &size) == B_OK)
      series.marks.assign(static_cast<const int64*>(data),
                          static_cast<const int64*>(data) + size / 8);
    return series;
  }

  // The plot's series once it has caught up with the engine's.
  std::deque<int64> Plotted(PopulationWindow* window, size_t count) {
    // The plot is filled on the window's side in its own time, so its length is polled and the
    // series copied under the lock.
    std::deque<int64> counts;
    EXPECT_TRUE(eventually([&] {
      if (!window->Lock()) return false;
      counts = window->Plot()->Counts();
      window->Unlock();
      return counts.size() >= count;
    }));
    return counts;
  }

  // Opens the menu called title in the window's menu bar and picks label from it with the mouse.
  void ChooseIn(PopulationWindow* window, const char* title, const char* label) {
    ASSERT_TRUE(window->Lock());
    BMenuBar* bar = dynamic_cast<BMenuBar*>(window->FindView("population mbar"));
    BMenuItem* item = bar != nullptr ? bar->FindItem(title) : nullptr;
    BMenu* menu = item != nullptr ? item->Submenu() : nullptr;
    const BPoint where = menu != nullptr ? uitest::CentreInWindow(bar, item->Frame()) : BPoint();
    // Unlocked before the assertion, which would otherwise return with the window still locked,
    // and before the clicks, which the window's thread has to handle.
    window->Unlock();
    ASSERT_NE(menu, nullptr);
    uitest::ChooseItem(window, where, menu, label);
  }
};

TEST_F(PopulationStory, EachGenerationsCountIsTheFieldsLiveCellsAndThePlotShowsThem) {
  PopulationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  std::vector<int64> want;
  for (int i = 0; i < 12; i++) {
    Step();
    // The field stands still between steps, so these cells are the very generation the engine has
    // just counted.
    want.push_back(NaiveLive(FieldCells()));
    const Series series = Ask();
    ASSERT_FALSE(series.counts.empty());
    EXPECT_EQ(series.counts.back(), want.back()) << "generation " << series.last;
    // The series has no gaps: from generation 3, 12 counts end at 3 + 12 - 1 = 14.
    EXPECT_EQ(series.first + static_cast<int64>(series.counts.size()) - 1, series.last);
  }
  const Series series = Ask();
  ASSERT_GE(series.counts.size(), want.size());
  // The series may begin before the first Step here, so only its tail is compared.
  EXPECT_EQ(std::vector<int64>(series.counts.end() - want.size(), series.counts.end()), want);

  const std::deque<int64> plotted = Plotted(window, series.counts.size());
  EXPECT_EQ(std::vector<int64>(plotted.begin(), plotted.end()), series.counts);

  // Edit > Copy: the series as CSV on the desktop's clipboard.
  DisplayDriver::SetDesktopClipboard("");
  ChooseIn(window, "Edit", "Copy");
  // The clipboard was emptied beforehand, so whatever it holds now came from this copy.
  ASSERT_TRUE(eventually([] { return !DisplayDriver::DesktopClipboard().empty(); }));
  std::istringstream csv(DisplayDriver::DesktopClipboard());
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  EXPECT_EQ(line, "generation,live cells");
  // One line for each count, numbered from the first generation: with first at 3, the third line
  // after the heading begins "5,".
  for (size_t i = 0; i < series.counts.size(); i++) {
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line, std::to_string(series.first + static_cast<int64>(i)) + "," +
                        std::to_string(series.counts[i]));
  }

  // Hovering over the plot's right end names the newest generation.
  ASSERT_TRUE(window->Lock());
  const BRect plot = window->Plot()->Frame();
  window->Unlock();
  // Five pixels in from the right edge, at half height, is still inside the plot.
  DisplayDriver::MouseMoved(window, BPoint(plot.right - 5, plot.top + plot.Height() / 2));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  ASSERT_TRUE(window->Lock());
  const std::string said = window->Status()->Text();
  window->Unlock();
  EXPECT_EQ(said.rfind("Generation ", 0), 0u) << said;
  EXPECT_NE(said.find(std::to_string(series.counts.back()) + " live cells"), std::string::npos)
      << said;
}

TEST_F(PopulationStory, ChangesByHandAreMarkedAndClosingStopsTheCount) {
  PopulationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  Step();
  ASSERT_EQ(engine.SendMessage(ep::kRandomize), B_OK);
  Step();
  const Series series = Ask();
  // One change gives one pair, its generation and its kind, hence two numbers.
  ASSERT_EQ(series.marks.size(), 2u);
  EXPECT_EQ(series.marks[0], series.last) << "the generation after the change";
  EXPECT_EQ(series.marks[1], PopulationHistory::kRandomized);

  DisplayDriver::CloseBox(window);
  ASSERT_TRUE(eventually([] { return dtest::WindowTitled("Population") == nullptr; }));
  // The engine handles what the closing window sent it before the series is asked for.
  Sync();
  const Series before = Ask();
  Step();
  const Series after = Ask();
  EXPECT_EQ(after.counts.size(), before.counts.size()) << "nothing counted without the window";
  // The generation still advances by one, so the unchanged size above is not just a step that
  // never ran.
  EXPECT_EQ(after.last, before.last + 1);
}

TEST_F(PopulationStory, SavePictureWritesThePlotAsPng) {
  PopulationWindow* window = Open();
  ASSERT_NE(window, nullptr);
  for (int i = 0; i < 5; i++)
    Step();
  // Waits until the plot has all five generations to draw.
  Plotted(window, 5);
  TempFolder folder;
  ChooseIn(window, "File", "Save Picture...");
  BFilePanel* panel = nullptr;
  // The panel may still be null just after the choice, which the poll takes as "not yet".
  ASSERT_TRUE(eventually([&] {
    if (!window->Lock()) return false;
    panel = window->PicturePanel();
    window->Unlock();
    return panel != nullptr && panel->IsShowing();
  }));
  panel->SetPanelDirectory(folder.Path().c_str());
  panel->SetSaveText("plot.png");
  FilePanelWindow* panelWindow = fptest::PanelWindow(panel);
  ASSERT_TRUE(panelWindow->Lock());
  // Enter has to reach the name field to save under the name set above.
  panelWindow->NameField()->MakeFocus();
  panelWindow->Unlock();
  ASSERT_TRUE(DisplayDriver::WaitForIdle(panelWindow));
  DisplayDriver::TypeKey(panelWindow, "\n");
  ASSERT_TRUE(eventually([&] { return !panel->IsShowing(); }));
  const std::string path = folder / "plot.png";
  ASSERT_TRUE(eventually([&] { return access(path.c_str(), R_OK) == 0; }));
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  // The file can exist before it is completely written, so reading its header is tried until it
  // succeeds, each time with a freshly cleared image.
  ASSERT_TRUE(eventually([&] {
    image = {};
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_file(&image, path.c_str()) != 0;
  }));
  ASSERT_TRUE(window->Lock());
  const BRect plot = window->Plot()->Frame();
  window->Unlock();
  // A BRect's width is right minus left, one less than the pixels it covers: 0 to 299 is a width
  // of 299 and 300 pixels.
  EXPECT_EQ(image.width, static_cast<uint32>(plot.Width() + 1));
  EXPECT_EQ(image.height, static_cast<uint32>(plot.Height() + 1));
  // Only the header was read, so what libpng holds for the image is released here.
  png_image_free(&image);
}

}  // namespace
