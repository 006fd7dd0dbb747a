// The rule diagram shows the rule the engine runs, whatever installed it
// and whatever came before: a click on a cell, "Alternate", "Randomize", a
// pick in a rule list, a rule list's Paste, or an imported pattern.
#include "ControlFileMenu.h"
#include "RuleDiagramPicture.h"
#include "RuleListStories.h"

#include "core/CommunityRuleFormats.h"
#include "core/HexRule.h"
#include "interface/Bitmap.h"
#include "translation/TranslationUtils.h"
#include "ui/RulePanel.h"

#include <memory>

namespace {

namespace ep = engine_protocol;

const BPoint kCell3(3 * 32 + 16, 16);  // survival on class 3
const BPoint kAlternate(416 + 47, 16);
const BPoint kRandomize(416 + 47, 48);

class RuleShownTest : public rltest::RuleListStoryTest {
 protected:
  enum class Act { kNothing, kClick, kAlternate, kRandomize, kPick, kPaste, kImport };

  static const char* Name(Act act) {
    switch (act) {
      case Act::kNothing:
        return "nothing";
      case Act::kClick:
        return "a click";
      case Act::kAlternate:
        return "Alternate";
      case Act::kRandomize:
        return "Randomize";
      case Act::kPick:
        return "a pick";
      case Act::kPaste:
        return "Paste";
      case Act::kImport:
        return "an import";
    }
    return "";
  }

  uint32 PanelRule() {
    EXPECT_TRUE(rule->Lock());
    const uint32 value = rule->Panel()->Rule();
    rule->Unlock();
    return value;
  }

  int DiagramMismatches(uint32 value) {
    return uitest::DiagramMismatches(rule, sheet.get(), value);
  }

  // Does `act` as the user would and returns the rule the engine should
  // run afterwards.
  uint32 Do(Act act, uint32 before) {
    uint32 expected = before;
    switch (act) {
      case Act::kNothing:
        break;
      case Act::kClick:
        DisplayDriver::Click(rule, kCell3);
        expected = before ^ (1u << 3);
        break;
      case Act::kAlternate:
        DisplayDriver::Click(rule, kAlternate);
        expected = AlternateRule(before);
        break;
      case Act::kRandomize:
        DisplayDriver::Click(rule, kRandomize);
        break;
      case Act::kPick: {
        // A row other than the selected one, so that the selection changes.
        const int32 row = Selected(list) == 0 ? 1 : 0;
        expected = Contents(list)[static_cast<size_t>(row)].second;
        ClickRow(list, row);
        break;
      }
      case Act::kPaste:
        Choose(list, "Edit", "Paste");
        expected = copied;
        break;
      case Act::kImport: {
        const char* const files[] = {"a.rle", "b.rle"};
        const int file = imports++ % 2;
        expected = importedRules[file];
        uitest::Import(control, workDirectory, files[file]);
        EXPECT_TRUE(eventually([&] { return EngineRule() == expected; }));
        break;
      }
    }
    EXPECT_TRUE(DisplayDriver::WaitForIdle(list));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(control));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(rule));
    Sync();
    EXPECT_TRUE(DisplayDriver::WaitForIdle(rule));
    return expected;
  }

  std::unique_ptr<BBitmap> sheet;
  RuleListWindow* list = nullptr;
  uint32 copied = 0;
  uint32 importedRules[2] = {};
  int imports = 0;
};

TEST_F(RuleShownTest, TheDiagramShowsTheEnginesRuleWhateverInstalledIt) {
  sheet.reset(BTranslationUtils::GetBitmapFile(COMBRIX_RULE_SHEET));
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 2; i++) {
    const char* const texts[] = {"B2o/S2m34H", "B2/S34H"};
    const RuleParseResult parsed = ParseRuleText(texts[i]);
    ASSERT_TRUE(parsed.ok);
    importedRules[i] = parsed.rule;
    Place(i == 0 ? "a.rle" : "b.rle",
          std::string("x = 3, y = 3, rule = ") + texts[i] + "\nbo$3o$o!\n");
  }
  ASSERT_NE(importedRules[0], importedRules[1]);
  list = OpenNew();
  ASSERT_NE(list, nullptr);
  Fill(list, {{"one", 0x00041234u}, {"two", 0x000A0C03u}});
  // What Paste will bring back: "two", copied.
  copied = 0x000A0C03u;
  ClickRow(list, 1);
  Choose(list, "Edit", "Copy");
  // The pick reaches the engine through the rule window.
  ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  Sync();
  ASSERT_EQ(EngineRule(), copied);

  using A = Act;
  const struct {
    Act before;
    Act installs;
  } cases[] = {
      {A::kNothing, A::kImport},   {A::kClick, A::kImport},     {A::kImport, A::kClick},
      {A::kAlternate, A::kImport}, {A::kPick, A::kImport},      {A::kImport, A::kAlternate},
      {A::kClick, A::kPick},       {A::kImport, A::kPaste},     {A::kPaste, A::kImport},
      {A::kRandomize, A::kImport}, {A::kImport, A::kRandomize}, {A::kClick, A::kAlternate},
      {A::kPaste, A::kClick},      {A::kImport, A::kPick},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Name(c.before)) + ", then " + Name(c.installs));
    const uint32 between = Do(c.before, EngineRule());
    ASSERT_EQ(EngineRule(), between);
    const uint32 expected = Do(c.installs, between);
    // Each installs a rule other than the one before, but Randomize.
    if (c.installs != A::kRandomize) {
      EXPECT_NE(expected, between);
    }
    EXPECT_EQ(EngineRule(), expected);
    EXPECT_EQ(PanelRule(), expected);
    EXPECT_EQ(DiagramMismatches(expected), 0);
  }
}

}  // namespace
