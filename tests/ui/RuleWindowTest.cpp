// Stories of the rule window: clicks on the diagram change the rule in the
// engine's field and the cell's picture; "Alternate" complements the rule;
// a missing or broken picture sheet leaves the diagram empty but working.
#include "ProgramTestSupport.h"
#include "RuleDiagramPicture.h"

#include "app/Looper.h"

#include "core/HexRule.h"
#include "interface/Bitmap.h"
#include "translation/TranslationUtils.h"
#include "ui/RulePanel.h"
#include "ui/RuleStateView.h"

#include <memory>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

const uint32 kStartRule = 0x001C1920;
// What the engine of these stories starts on instead: not the diagram's
// own default, so that only the engine's answer can show it.
const uint32 kEngineStart = 0x000B0D0Eu;

using uitest::SheetPixel;

// How many pixels of the cell of `bit` differ from the sheet's picture of
// that cell in the given state.
int CellMismatches(BWindow* window, const BBitmap* sheet, int bit, bool set) {
  const int32 left = (bit % 16) * 32;
  const int32 top = (bit / 16) * 32;
  const dtest::Picture picture = dtest::ReadPicture(window);
  int mismatches = 0;
  for (int32 y = top; y < top + 32; y++) {
    for (int32 x = left; x < left + 32; x++)
      mismatches += picture.At(x, y) != SheetPixel(sheet, x, set ? y + 64 : y) ? 1 : 0;
  }
  return mismatches;
}

class RuleWindowTest : public ProgramTest {
 protected:
  void BeforeRun(LifeApplication* application) override {
    LifeDaemon* daemon = application->Engine()->Daemon();
    ASSERT_TRUE(daemon->Lock());
    daemon->Field()->SetRule(kEngineStart);
    daemon->Unlock();
  }
  void Click(BWindow* window, BPoint where) {
    DisplayDriver::Click(window, where);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    Sync();
  }
  uint32 PanelRule() {
    EXPECT_TRUE(rule->Lock());
    const uint32 value = rule->Panel()->Rule();
    rule->Unlock();
    return value;
  }
  // Sends a rule to the rule window as a rule list does.
  void ChooseRule(uint32 value) {
    BMessage choice(ep::kSetRule);
    choice.AddInt32(ep::kRuleField, static_cast<int32>(value));
    ASSERT_EQ(BMessenger(nullptr, rule).SendMessage(&choice), B_OK);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
    Sync();
  }
};

TEST_F(RuleWindowTest, TheDiagramStartsAtTheEnginesRule) {
  ASSERT_NE(kEngineStart, kStartRule);
  EXPECT_EQ(EngineRule(), kEngineStart);
  EXPECT_EQ(PanelRule(), kEngineStart);
  std::unique_ptr<BBitmap> sheet(BTranslationUtils::GetBitmapFile(COMBRIX_RULE_SHEET));
  ASSERT_NE(sheet, nullptr);
  for (int bit = 0; bit < 29; bit++) {
    if (bit % 16 > 12) continue;
    SCOPED_TRACE("bit " + std::to_string(bit));
    EXPECT_EQ(CellMismatches(rule, sheet.get(), bit, (kEngineStart >> bit & 1) != 0), 0);
  }
}

TEST_F(RuleWindowTest, AClickTogglesTheBitUnderItInTheFieldsRuleAndItsPicture) {
  std::unique_ptr<BBitmap> sheet(BTranslationUtils::GetBitmapFile(COMBRIX_RULE_SHEET));
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->Bounds().Contains(BRect(0, 0, 415, 127)));
  ASSERT_TRUE(rule->Lock());
  const bool pictures = rule->Panel()->Diagram()->HasPictures();
  rule->Unlock();
  ASSERT_TRUE(pictures);

  struct Case {
    BPoint where;
    int bit;
  };
  const Case cases[] = {
      {BPoint(3 * 32 + 16, 16), 3},   // survival on class 3
      {BPoint(3 * 32 + 16, 48), 19},  // birth on class 3
      {BPoint(415, 10), 12},          // the last pixel column is still column 12
      {BPoint(415, 63), 28},         {BPoint(0, 0), 0}, {BPoint(3 * 32 + 16, 16), 3},  // and back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bit " + std::to_string(c.bit));
    const uint32 before = EngineRule();
    Click(rule, c.where);
    const uint32 after = EngineRule();
    EXPECT_EQ(after, before ^ (1u << c.bit));
    EXPECT_EQ(PanelRule(), after);
    const bool set = (after >> c.bit & 1) != 0;
    EXPECT_EQ(CellMismatches(rule, sheet.get(), c.bit, set), 0);
    // The picture of the other state would not have matched.
    EXPECT_GT(CellMismatches(rule, sheet.get(), c.bit, !set), 0);
  }
}

TEST_F(RuleWindowTest, SpareBitsSurviveClicks) {
  const uint32 spare = 0xE000E000u;
  ChooseRule(kStartRule | spare);
  EXPECT_EQ(EngineRule(), kStartRule | spare);
  Click(rule, BPoint(5 * 32 + 3, 40));  // bit 21
  EXPECT_EQ(EngineRule(), (kStartRule | spare) ^ (1u << 21));
  Click(rule, BPoint(1 * 32 + 3, 3));  // bit 1
  EXPECT_EQ(EngineRule(), (kStartRule | spare) ^ (1u << 21) ^ (1u << 1));
}

TEST_F(RuleWindowTest, AlternateTwiceRestoresTheRule) {
  ChooseRule(0x00041234u);
  const uint32 start = EngineRule();
  ASSERT_EQ(start, 0x00041234u);
  ASSERT_NE(AlternateRule(start), start);
  const BPoint alternate(416 + 47, 16);
  Click(rule, alternate);
  EXPECT_EQ(EngineRule(), AlternateRule(start));
  EXPECT_EQ(PanelRule(), AlternateRule(start));
  Click(rule, alternate);
  EXPECT_EQ(EngineRule(), start);
  EXPECT_EQ(PanelRule(), start);
}

TEST_F(RuleWindowTest, RandomizeRefillsTheField) {
  // Paused, the field changes only when it is refilled.
  PauseAndSettle();
  const std::vector<uint32> before = FieldCells();
  Click(rule, BPoint(416 + 47, 48));
  ASSERT_TRUE(Paused());
  EXPECT_NE(FieldCells(), before);
}

// An engine that keeps the diagram's question for the rule until the test
// lets it answer, and records the rules it is sent.
class SlowEngine : public BLooper {
 public:
  SlowEngine() : BLooper("slow engine") {}
  ~SlowEngine() override { delete fQuestion; }

  void MessageReceived(BMessage* message) override {
    std::lock_guard<std::mutex> lock(fMutex);
    if (message->what == ep::kGetRule) {
      delete fQuestion;
      fQuestion = DetachCurrentMessage();
    } else if (message->what == ep::kSetRule) {
      int32 value = 0;
      if (message->FindInt32(ep::kRuleField, &value) == B_OK)
        fRules.push_back(static_cast<uint32>(value));
    }
  }
  bool Asked() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fQuestion != nullptr;
  }
  void Answer(uint32 value) {
    std::lock_guard<std::mutex> lock(fMutex);
    BMessage reply(ep::kGetRule);
    reply.AddInt32(ep::kRuleField, static_cast<int32>(value));
    ASSERT_NE(fQuestion, nullptr);
    EXPECT_EQ(fQuestion->SendReply(&reply), B_OK);
  }
  std::vector<uint32> Rules() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fRules;
  }

 private:
  std::mutex fMutex;
  BMessage* fQuestion = nullptr;
  std::vector<uint32> fRules;
};

// The engine's answer to the diagram's question may come after the user
// clicked: it was made before the click reached the engine, so the click
// stands. An answer with no change in between is shown.
TEST(RulePanelAnswer, AnAnswerOlderThanAClickLeavesTheClickedRule) {
  itest::EnsureHeadless();
  struct Case {
    bool clickFirst;
    uint32 answer;
    uint32 shown;
    std::vector<uint32> sent;
  };
  const uint32 bit19 = 1u << 19;
  const Case cases[] = {
      {true, kStartRule, kStartRule ^ bit19, {kStartRule ^ bit19}},
      {false, 0x00041234u, 0x00041234u, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clickFirst ? "click, then the answer" : "the answer alone");
    auto* engine = new SlowEngine();
    engine->Run();
    auto* window = new BWindow(BRect(40, 40, 551, 103), "rule answer", B_TITLED_WINDOW, 0);
    auto* panel = new RulePanel(BPoint(0, 0), BMessenger(engine));
    window->AddChild(panel);
    window->Show();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    ASSERT_TRUE(eventually([&] { return engine->Asked(); }));
    if (c.clickFirst) {
      DisplayDriver::Click(window, BPoint(3 * 32 + 16, 48));
      ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    }
    engine->Answer(c.answer);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(window));
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(panel->Rule(), c.shown);
    window->Unlock();
    EXPECT_TRUE(eventually([&] { return engine->Rules() == c.sent; }));
    itest::Close(window);
    ASSERT_TRUE(engine->Lock());
    engine->Quit();
  }
}

// The sheet as a file the program cannot use: absent, not an image, or an
// image header that ends early.
class BrokenSheetTest : public uitest::ProgramTest,
                        public ::testing::WithParamInterface<std::string> {
 protected:
  void PlaceSheet(const std::string& directory) override {
    const std::string content = GetParam();
    if (content == "absent") return;
    std::ofstream(directory + "/rule_control.tga", std::ios::binary) << content;
  }
};

TEST_P(BrokenSheetTest, TheDiagramDrawsNothingAndClicksStillChangeTheRule) {
  ASSERT_TRUE(rule->Lock());
  EXPECT_FALSE(rule->Panel()->Diagram()->HasPictures());
  rule->Unlock();

  const uint32 before = EngineRule();
  DisplayDriver::Click(rule, BPoint(3 * 32 + 16, 16));
  ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  EXPECT_EQ(EngineRule(), before ^ (1u << 3));

  // Nothing drawn over the diagram: one plain colour all over it.
  const dtest::Picture picture = dtest::ReadPicture(rule);
  const uint32 plain = picture.At(0, 0);
  int other = 0;
  for (int32 y = 0; y < 64; y++) {
    for (int32 x = 0; x < 416; x++)
      other += picture.At(x, y) != plain ? 1 : 0;
  }
  EXPECT_EQ(other, 0);
  // The program keeps running: the other window still answers.
  EXPECT_TRUE(DisplayDriver::WaitForIdle(control));
}

INSTANTIATE_TEST_SUITE_P(Sheets, BrokenSheetTest,
                         ::testing::Values(std::string("absent"), std::string("not an image"),
                                           std::string("\0\0\2\0\0\0\0\0", 8)));

}  // namespace
