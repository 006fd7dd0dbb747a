// Play, "Set Rule..." (Ctrl+T): the rule in force as text, all of it
// selected; a rule typed in any community form or in the program's own
// notation is installed as a click on the diagram installs one, and text
// that is no rule is named, with where it goes wrong, and installs nothing.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"
#include "RuleDiagramPicture.h"

#include "core/CommunityRuleFormats.h"
#include "interface/Bitmap.h"
#include "interface/MenuBar.h"
#include "interface/MenuItem.h"
#include "interface/StringView.h"
#include "interface/TextControl.h"
#include "interface/TextView.h"
#include "translation/TranslationUtils.h"
#include "ui/RulePanel.h"
#include "ui/SetRuleDialog.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Not the program's default, so that the dialog shows the rule in force.
const uint32 kStart = 0x000B0D0Eu;

class SetRuleDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sheet.reset(BTranslationUtils::GetBitmapFile(COMBRIX_RULE_SHEET));
    ASSERT_NE(sheet, nullptr);
    // A rule other than the start's, chosen as in a rule list.
    BMessage choice(ep::kSetRule);
    choice.AddInt32(ep::kRuleField, static_cast<int32>(kStart));
    ASSERT_EQ(BMessenger(nullptr, rule).SendMessage(&choice), B_OK);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
    Sync();
  }

  // The one "Set Rule" window, once it shows and has handled all it got.
  SetRuleDialog* Dialog() {
    SetRuleDialog* found = nullptr;
    EXPECT_TRUE(eventually([&] {
      found = nullptr;
      int count = 0;
      for (BWindow* window : uitest::Windows()) {
        if (!uitest::LockIfLive(window)) continue;
        if (std::strcmp(window->Title(), "Set Rule") == 0 && !window->IsHidden()) {
          found = dynamic_cast<SetRuleDialog*>(window);
          count++;
        }
        window->Unlock();
      }
      return count == 1 && found != nullptr;
    })) << "no single Set Rule window";
    if (found != nullptr) {
      EXPECT_TRUE(DisplayDriver::WaitForIdle(found));
    }
    return found;
  }

  SetRuleDialog* OpenByKey() {
    DisplayDriver::TypeKey(control, "t", B_COMMAND_KEY);
    EXPECT_TRUE(DisplayDriver::WaitForIdle(control));
    EXPECT_TRUE(DisplayDriver::WaitForIdle(rule));
    return Dialog();
  }

  struct Field {
    std::string text;
    int32 from = -1;
    int32 to = -1;
    std::string error;
  };
  Field Read(SetRuleDialog* dialog) {
    Field field;
    EXPECT_TRUE(dialog->Lock());
    field.text = dialog->TextControl()->Text();
    dialog->TextControl()->TextView()->GetSelection(&field.from, &field.to);
    field.error = dialog->Error();
    dialog->Unlock();
    return field;
  }

  // Types over the selection, then Enter.
  void Type(SetRuleDialog* dialog, const std::string& text) {
    for (char c : text)
      DisplayDriver::TypeKey(dialog, std::string(1, c).c_str());
    DisplayDriver::TypeKey(dialog, "\n");
  }

  // Waits until the dialog went and the rule it sent, if any, reached the
  // engine through the rule window.
  void WaitGone(const BMessenger& dialog) {
    ASSERT_TRUE(eventually([&] { return !dialog.IsValid(); })) << "the dialog stayed";
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
    Sync();
    ASSERT_TRUE(DisplayDriver::WaitForIdle(rule));
  }

  // What a rule list's "Add Current Rule" is told.
  uint32 AskedRule() {
    BMessage reply;
    EXPECT_EQ(BMessenger(nullptr, rule).SendMessage(ep::kGetRule, &reply), B_OK);
    return static_cast<uint32>(uitest::Int32Of(reply, ep::kRuleField, -1));
  }

  void ExpectEverywhere(uint32 value) {
    EXPECT_EQ(EngineRule(), value);
    EXPECT_EQ(PanelRule(), value);
    EXPECT_EQ(AskedRule(), value);
    EXPECT_EQ(uitest::DiagramMismatches(rule, sheet.get(), value), 0);
  }

  std::unique_ptr<BBitmap> sheet;
};

TEST_F(SetRuleDialogTest, CtrlTOpensItWithTheRuleInForceAllSelected) {
  ASSERT_EQ(PanelRule(), kStart);
  SetRuleDialog* dialog = OpenByKey();
  ASSERT_NE(dialog, nullptr);
  const Field field = Read(dialog);
  EXPECT_EQ(field.text, RuleToSlashText(kStart).String());
  EXPECT_EQ(field.from, 0);
  EXPECT_EQ(field.to, static_cast<int32>(field.text.size()));
  EXPECT_EQ(field.error, "");
  // The window's state is read under its lock, as it changes on its thread.
  const auto active = [dialog] {
    if (!dialog->Lock()) return false;
    const bool is = dialog->IsActive();
    dialog->Unlock();
    return is;
  };
  EXPECT_TRUE(active());
  // A second Ctrl+T opens no second one.
  DisplayDriver::Activate(control);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  EXPECT_EQ(OpenByKey(), dialog);
  EXPECT_TRUE(eventually(active)) << "it did not come forward";
  // Escape closes it and changes nothing.
  const BMessenger messenger(dialog);
  const int sends = tap.Count(ep::kSetRule);
  DisplayDriver::TypeKey(dialog, "\x1b");
  WaitGone(messenger);
  EXPECT_EQ(tap.Count(ep::kSetRule), sends);
  ExpectEverywhere(kStart);
}

TEST_F(SetRuleDialogTest, TheMenuItemOpensItToo) {
  ASSERT_TRUE(control->Lock());
  BMenuBar* bar = control->MenuBar();
  BMenuItem* item = bar != nullptr ? bar->FindItem("Play") : nullptr;
  BMenu* play = item != nullptr ? item->Submenu() : nullptr;
  const BPoint title = play != nullptr ? uitest::CentreInWindow(bar, item->Frame()) : BPoint();
  control->Unlock();
  ASSERT_NE(play, nullptr);
  uitest::ChooseItem(control, title, play, "Set Rule...");
  SetRuleDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Read(dialog).text, RuleToSlashText(kStart).String());
  // "Cancel" closes it and changes nothing.
  ASSERT_TRUE(dialog->Lock());
  BView* cancel = dialog->FindView("cancel");
  const BPoint at = cancel != nullptr ? uitest::CentreInWindow(cancel, cancel->Bounds()) : BPoint();
  dialog->Unlock();
  ASSERT_NE(cancel, nullptr);
  const BMessenger messenger(dialog);
  DisplayDriver::Click(dialog, at);
  WaitGone(messenger);
  ExpectEverywhere(kStart);
}

TEST_F(SetRuleDialogTest, ARuleInAnyFormIsInstalledAsTheDiagramInstallsOne) {
  const struct {
    std::string text;
    uint32 rule;
  } cases[] = {
      // birth 2o: class 2; survival 2m: class 3, and all of 3 and 4
      {"B2o/S2m34H", 0x000407E8u},
      {"b2s34h", 0x001C07E0u},
      {"  B3-p/S2-mH ", 0x00600014u},  // 3o 3m; 2o 2p
      {RuleToMapText(0x00101842u).String(), 0x00101842u},
      {"a2 B3", 0x00400004u},  // the program's own: survival 2o, birth 3m
      {"a3456 A2B2C2", 0x001C1920u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(EngineRule(), c.rule);
    SetRuleDialog* dialog = OpenByKey();
    ASSERT_NE(dialog, nullptr);
    const BMessenger messenger(dialog);
    const int sends = tap.Count(ep::kSetRule);
    Type(dialog, c.text);
    WaitGone(messenger);
    // Once, and on the diagram's road: the rule window sent it.
    EXPECT_EQ(tap.Count(ep::kSetRule), sends + 1);
    ExpectEverywhere(c.rule);
  }
}

TEST_F(SetRuleDialogTest, TextThatIsNoRuleIsNamedWithItsPlaceAndInstallsNothing) {
  const struct {
    std::string text;
    int32 position;  // where the reader finds the fault
    const char* start;
  } cases[] = {
      {"B2/S3", 5, "At the end: "},     {"B27/S3H", 2, "At character 3: "},
      {"hello", 0, "At character 1: "}, {"B2/S3Hx", 6, "At character 7: "},
      {"MAPabc", 6, "At the end: "},
  };
  SetRuleDialog* dialog = OpenByKey();
  ASSERT_NE(dialog, nullptr);
  const int sends = tap.Count(ep::kSetRule);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const RuleParseResult reader = ParseRuleText(c.text.c_str(), static_cast<int32>(c.text.size()));
    ASSERT_FALSE(reader.ok);
    ASSERT_EQ(reader.position, c.position);
    // All of the field is selected again, so that typing replaces it.
    ASSERT_TRUE(dialog->Lock());
    dialog->TextControl()->TextView()->SelectAll();
    dialog->Unlock();
    Type(dialog, c.text);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(dialog));
    const Field field = Read(dialog);
    EXPECT_EQ(field.text, c.text);
    EXPECT_EQ(field.error, std::string(c.start) + reader.error.String());
    // The fault is selected.
    EXPECT_EQ(field.from, c.position);
    EXPECT_EQ(field.to, std::min<int32>(c.position + 1, static_cast<int32>(c.text.size())));
    // The message shows under the field.
    ASSERT_TRUE(dialog->Lock());
    BView* line = dialog->FindView("error");
    const BRect area = line != nullptr ? line->ConvertToScreen(line->Bounds()) : BRect();
    dialog->Unlock();
    ASSERT_NE(line, nullptr);
    const BRect inWindow = dialog->ConvertFromScreen(area);
    const dtest::Picture picture = dtest::ReadPicture(dialog);
    int ink = 0;
    for (int32 y = static_cast<int32>(inWindow.top); y <= inWindow.bottom; y++) {
      for (int32 x = static_cast<int32>(inWindow.left); x <= inWindow.right; x++)
        ink += picture.At(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 20) << "no message under the field";
  }
  Sync();
  EXPECT_EQ(tap.Count(ep::kSetRule), sends);
  ExpectEverywhere(kStart);
  // A good rule after all that still goes.
  ASSERT_TRUE(dialog->Lock());
  dialog->TextControl()->TextView()->SelectAll();
  dialog->Unlock();
  const BMessenger messenger(dialog);
  Type(dialog, "B2/S34H");
  WaitGone(messenger);
  ExpectEverywhere(0x001C07E0u);
}

}  // namespace
