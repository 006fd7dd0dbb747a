// Stories of the control window's File menu for patterns and pictures:
// "Export Pattern...", "Import Pattern..." and "Save Picture...", each
// through its file panel, with the files written and read back.
#include "ControlFileMenu.h"
#include "ProgramTestSupport.h"
#include "TempFolder.h"

#include "core/CommunityRuleFormats.h"
#include "core/PatternReader.h"
#include "core/RlePattern.h"
#include "interface/Alert.h"
#include "interface/MenuBar.h"
#include "interface/TextControl.h"
#include "ui/RulePanel.h"

#include <png.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

constexpr int32 kSide = 512;
constexpr int32 kWords = kSide / 32;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool CellAt(const std::vector<uint32>& cells, int32 x, int32 y) {
  const uint32 word = cells[static_cast<size_t>((y + 1) * kWords + x / 32)];
  return (word >> (31 - x % 32)) & 1;
}

int64 LiveCells(const std::vector<uint32>& cells) {
  int64 live = 0;
  for (int32 y = 0; y < kSide; y++) {
    for (int32 x = 0; x < kSide; x++)
      live += CellAt(cells, x, y);
  }
  return live;
}

// The windows of the program titled so, found as the user would.
std::vector<BAlert*> AlertsTitled(const char* title) {
  std::vector<BAlert*> alerts;
  for (BWindow* window : uitest::Windows()) {
    BAlert* alert = dynamic_cast<BAlert*>(window);
    if (alert != nullptr && std::string(alert->Title()) == title) alerts.push_back(alert);
  }
  return alerts;
}

class PatternMenuTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    dir = made.Path();
    ASSERT_FALSE(dir.empty());
    // A still field and a still picture: nothing moves between the looks.
    PauseAndSettle();
  }

  void TearDown() override {
    for (BAlert* alert : AlertsTitled("Error"))
      Dismiss(alert);
    for (BAlert* alert : AlertsTitled("Import Pattern"))
      Dismiss(alert);
    ProgramTest::TearDown();
  }

  void ChooseFile(const char* label) { uitest::ChooseFile(control, label); }

  BFilePanel* ShownPanel(BFilePanel* (LifeControlWindow::*which)() const) {
    return uitest::ShownPanel(control, which);
  }

  // Chooses `label`, then saves as `name` in `folder`, as the user types it.
  void SaveThrough(const char* label, BFilePanel* (LifeControlWindow::*which)() const,
                   const std::string& folder, const char* name) {
    ChooseFile(label);
    BFilePanel* panel = ShownPanel(which);
    ASSERT_NE(panel, nullptr);
    panel->SetPanelDirectory(folder.c_str());
    panel->SetSaveText(name);
    FilePanelWindow* window = fptest::PanelWindow(panel);
    ASSERT_TRUE(window->Lock());
    window->NameField()->MakeFocus();
    window->Unlock();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    DisplayDriver::TypeKey(window, "\n");
    ASSERT_TRUE(eventually([&] { return !panel->IsShowing(); }));
  }

  // Chooses "Import Pattern..." and opens `name` in the test's folder.
  void Import(const char* name) { uitest::Import(control, dir, name); }

  BAlert* WaitForAlert(const char* title) {
    BAlert* alert = nullptr;
    EXPECT_TRUE(eventually([&] {
      std::vector<BAlert*> alerts = AlertsTitled(title);
      alert = alerts.size() == 1 ? alerts[0] : nullptr;
      return alert != nullptr;
    })) << "no alert "
        << title;
    if (alert != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(alert));
    }
    return alert;
  }

  void Dismiss(BAlert* alert) {
    const BMessenger gone(alert);
    DisplayDriver::TypeKey(alert, "\n");
    EXPECT_TRUE(eventually([&] { return !gone.IsValid(); }));
  }

  // Everything the window set off has reached the engine and come back.
  void Settle() {
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  }

  TempFolder made{"combrix-patterns"};
  std::string dir;
};

TEST_F(PatternMenuTest, ExportWritesTheEnginesFieldAsRle) {
  const std::vector<uint32> cells = FieldCells();
  const uint32 rule = EngineRule();
  ASSERT_EQ(cells.size(), static_cast<size_t>(kWords * (kSide + 2)));
  SaveThrough("Export Pattern...", &LifeControlWindow::ExportPanel, dir, "field.rle");
  const std::string path = dir + "/field.rle";
  ASSERT_TRUE(eventually([&] { return Exists(path); }));
  const std::string text = ReadFile(path);
  EXPECT_EQ(text, std::string(RlePattern::Write(kSide, kSide, cells.data(), rule).String()));
  // And read back it is the same field under the same rule.
  RlePattern pattern;
  ASSERT_TRUE(pattern.Read(text.data(), static_cast<int64>(text.size())))
      << pattern.Error().String();
  std::vector<uint32> back(cells.size());
  EXPECT_EQ(pattern.PlaceInto(kSide, kSide, back.data()), 0);
  EXPECT_EQ(back, cells);
  EXPECT_EQ(pattern.Rule(), rule & 0x1FFF1FFFu);
  // The next panel opens where this one was left.
  ChooseFile("Save Picture...");
  BFilePanel* picture = ShownPanel(&LifeControlWindow::PicturePanel);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(fptest::Directory(picture), dir);
  picture->Hide();
}

TEST_F(PatternMenuTest, AFailedExportSaysSoAndLeavesNoFile) {
  // The folder goes while the panel shows it: nothing can be written there.
  const std::string gone = dir + "/gone";
  ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
  ChooseFile("Export Pattern...");
  BFilePanel* panel = ShownPanel(&LifeControlWindow::ExportPanel);
  ASSERT_NE(panel, nullptr);
  panel->SetPanelDirectory(gone.c_str());
  panel->SetSaveText("field.rle");
  FilePanelWindow* window = fptest::PanelWindow(panel);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
  ASSERT_EQ(rmdir(gone.c_str()), 0);
  ASSERT_TRUE(window->Lock());
  window->NameField()->MakeFocus();
  window->Unlock();
  DisplayDriver::TypeKey(window, "\n");
  BAlert* alert = WaitForAlert("Error");
  ASSERT_NE(alert, nullptr);
  // The file's name and the system's words for why.
  EXPECT_EQ(std::string(alert->Text()).rfind("Failed to save\n", 0), 0u) << alert->Text();
  EXPECT_NE(std::string(alert->Text()).find(": No such file or directory."), std::string::npos)
      << alert->Text();
  EXPECT_FALSE(Exists(gone));
  Dismiss(alert);
}

TEST_F(PatternMenuTest, ImportPutsThePatternInTheMiddleMirroredWithItsRule) {
  // A glider-sized shape with no symmetry, so that a missing mirror shows.
  const std::vector<std::string> rows = {"bo", "3o", "o"};
  WriteFile(dir + "/small.rle", "#C a test shape\nx = 3, y = 3, rule = B2o/S2m34H\nbo$3o$o!\n");
  Import("small.rle");
  const RuleParseResult expected = ParseRuleText("B2o/S2m34H");
  ASSERT_TRUE(expected.ok);
  ASSERT_TRUE(eventually([&] { return EngineRule() == expected.rule; }));
  std::vector<uint32> cells = FieldCells();
  // Their column c of row r is our column right - c, in the box of the live
  // cells (where the box lands is the centring story's).
  int32 right = -1;
  int32 top = kSide;
  for (int32 y = 0; y < kSide; y++)
    for (int32 x = 0; x < kSide; x++)
      if (CellAt(cells, x, y)) {
        right = std::max(right, x);
        top = std::min(top, y);
      }
  ASSERT_GE(right, 2);
  const bool live[3][3] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (int32 r = 0; r < 3; r++) {
    for (int32 c = 0; c < 3; c++)
      EXPECT_EQ(CellAt(cells, right - c, top + r), live[r][c]) << r << "," << c;
  }
  EXPECT_EQ(LiveCells(cells), 5);
  // The rule window shows the imported rule, and no patch was seeded.
  ASSERT_TRUE(eventually([&] {
    if (!rule->Lock()) return false;
    RulePanel* panel = dynamic_cast<RulePanel*>(rule->FindView("Rule"));
    const bool shown = panel != nullptr && panel->Rule() == expected.rule;
    rule->Unlock();
    return shown;
  }));
  Settle();
  EXPECT_EQ(FieldCells(), cells);
  EXPECT_TRUE(AlertsTitled("Import Pattern").empty());  // all of it fitted
}

TEST_F(PatternMenuTest, ImportSaysHowManyCellsDidNotFit) {
  // 600 in a row on a field 512 wide: 44 fall off each side.
  WriteFile(dir + "/wide.rle", "x = 600, y = 1, rule = B2/S34H\n600o!\n");
  Import("wide.rle");
  BAlert* alert = WaitForAlert("Import Pattern");
  ASSERT_NE(alert, nullptr);
  EXPECT_STREQ(alert->Text(), "88 live cells did not fit in the field and were left out.");
  EXPECT_EQ(LiveCells(FieldCells()), kSide);
  Dismiss(alert);
}

TEST_F(PatternMenuTest, BadFilesAreRefusedWithTheReadersMessage) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"truncated.rle", "x = 3, y = 3, rule = B2/S34H\nbo$3o$2"},
      {"huge.rle", "x = 2000000000, y = 3, rule = B2/S34H\nbo$3o$o!\n"},
      {"unknown-rule.rle", "x = 3, y = 3, rule = B3/S23\nbo$3o$o!\n"},
      {"too-many-rows.rle", "x = 3, y = 1, rule = B2/S34H\nbo$3o$o!\n"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.name);
    WriteFile(dir + "/" + bad.name, bad.text);
    const std::vector<uint32> before = FieldCells();
    const uint32 ruleBefore = EngineRule();
    PatternReader reader;
    ASSERT_FALSE(reader.Read(bad.text.data(), static_cast<int64>(bad.text.size())));
    Import(bad.name);
    BAlert* alert = WaitForAlert("Error");
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->Text(), reader.Error().String());
    Dismiss(alert);
    Settle();
    EXPECT_EQ(FieldCells(), before);
    EXPECT_EQ(EngineRule(), ruleBefore);
  }
}

// Reads an RGB or RGBA PNG back as 0xRRGGBB words.
bool ReadPng(const std::string& path, std::vector<uint32>* pixels, int32* width, int32* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  *width = static_cast<int32>(image.width);
  *height = static_cast<int32>(image.height);
  pixels->resize(static_cast<size_t>(*width) * *height);
  for (size_t i = 0; i < pixels->size(); i++)
    (*pixels)[i] = (uint32{rgb[3 * i]} << 16) | (uint32{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return true;
}

TEST_F(PatternMenuTest, SavePictureWritesTheDisplaysPixels) {
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  // The frame loop waits for a step: the last frame is wholly on show.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
  std::vector<uint32> shown;
  int32 width = 0;
  int32 height = 0;
  ASSERT_TRUE(DisplayDriver::CopyPixels(display, &shown, &width, &height));
  SaveThrough("Save Picture...", &LifeControlWindow::PicturePanel, dir, "frame.png");
  const std::string path = dir + "/frame.png";
  ASSERT_TRUE(eventually([&] { return Exists(path); }));
  std::vector<uint32> saved;
  int32 savedWidth = 0;
  int32 savedHeight = 0;
  ASSERT_TRUE(ReadPng(path, &saved, &savedWidth, &savedHeight));
  ASSERT_EQ(savedWidth, width);
  ASSERT_EQ(savedHeight, height);
  std::set<uint32> colours;
  for (size_t i = 0; i < shown.size(); i++) {
    ASSERT_EQ(saved[i], shown[i] & 0xFFFFFFu) << "pixel " << i % width << "," << i / width;
    colours.insert(saved[i]);
  }
  EXPECT_GT(colours.size(), 1u);  // a picture of the field, not a blank
}

}  // namespace
