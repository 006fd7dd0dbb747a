// Stories of "Controler": play, step and randomize from the menu bar and by
// shortcut; the render panel's menus, flash check box and speed slider; the
// colour panel. Each checks what the engine or the picture does.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"
#include "core/NaiveHexModel.h"

#include "core/HexRule.h"
#include "interface/ColorControl.h"
#include "interface/MenuBar.h"
#include "interface/MenuField.h"
#include "interface/PopUpMenu.h"
#include "interface/Screen.h"
#include "render/RenderHandler.h"
#include "ui/ColorPanel.h"
#include "ui/ColorStateView.h"
#include "ui/RenderPanel.h"
#include "ui/SimpleCheckBox.h"
#include "ui/SpeedSlider.h"

#include <cstring>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// Each input helper works on the control window as a user would and ends with Sync(), so a story
// can read the tap and the engine straight after it. Stories that click or drag through
// DisplayDriver themselves have to call WaitForIdle() and Sync() before they look. An ASSERT that
// fails inside a void helper leaves only that helper; the story carries on with its next line.
class ControlWindowTest : public ProgramTest {
 protected:
  void Key(const char* key) {
    DisplayDriver::TypeKey(control, key, B_COMMAND_KEY);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();
  }

  void ChooseFromBar(const char* title, const char* label) {
    ASSERT_TRUE(control->Lock());
    BMenuBar* bar = control->MenuBar();
    BMenuItem* item = bar != nullptr ? bar->FindItem(title) : nullptr;
    BMenu* menu = item != nullptr ? item->Submenu() : nullptr;
    const BPoint where = menu != nullptr ? uitest::CentreInWindow(bar, item->Frame()) : BPoint();
    // Unlocked before the check below, because a failing ASSERT returns at once and would leave
    // the window locked.
    control->Unlock();
    ASSERT_NE(menu, nullptr) << title;
    uitest::ChooseItem(control, where, menu, label);
    Sync();
  }

  // Does for a pop-up menu what ChooseFromBar does for the bar: finds the BMenuField by its view
  // name, works out under the lock where to click, and chooses the item after unlocking. A name
  // that is missing, or that belongs to another kind of view, leaves `menu` null and fails below.
  void ChooseFromField(const char* field, const char* label) {
    ASSERT_TRUE(control->Lock());
    BMenuField* view = dynamic_cast<BMenuField*>(control->FindView(field));
    BMenu* menu = view != nullptr ? view->Menu() : nullptr;
    BPoint where;
    if (view != nullptr) {
      BRect box = view->Bounds();
      // The divider parts the field's label from its menu, so the click is aimed at the middle of
      // what lies right of it.
      box.left = view->Divider() + 1;
      where = uitest::CentreInWindow(view, box);
    }
    control->Unlock();
    ASSERT_NE(menu, nullptr) << field;
    uitest::ChooseItem(control, where, menu, label);
    Sync();
  }

  BPoint InControl(BView* view, BRect rect) {
    // EXPECT, since ASSERT's bare return does not compile in a function that returns a value.
    EXPECT_TRUE(control->Lock());
    const BPoint at = uitest::CentreInWindow(view, rect);
    control->Unlock();
    return at;
  }

  RenderPanel* Panel() { return control->Panel(); }

  // The engine's field one generation from now, by the reference model.
  std::vector<uint32> NextField(const std::vector<uint32>& cells) {
    int32 width = 0;
    int32 height = 0;
    Daemon()->Lock();
    Daemon()->Field()->GetSize(&width, &height);
    Daemon()->Unlock();
    std::vector<uint32> next(cells.size(), 0);
    // The model is given the row length in 32-bit words, so a width of 512 is passed as 16. Size,
    // rule and cells are read at separate moments, so the result is only comparable while the
    // engine is paused.
    naive::Generate(cells.data(), next.data(), static_cast<int32>(cells.size()), width / 32,
                    EngineRule());
    return next;
  }

  // Waits for the frame a Step starts, and for the loop to wait again.
  void AwaitStepFrame() {
    ASSERT_TRUE(eventually([&] { return Paused(); }));
  }
};

// The first Step pauses the running engine; the three that follow are each compared with the
// reference model, whose answer is worked out before the key is pressed.
TEST_F(ControlWindowTest, StepModeAdvancesExactlyOneFramePerStep) {
  ASSERT_FALSE(Paused());
  Key("]");
  AwaitStepFrame();
  // One generation per frame at period 1 under a rule that cannot flash.
  ASSERT_EQ(EnginePeriod(), 1);
  ASSERT_FALSE(CanFlash(EngineRule()));
  std::vector<uint32> cells = FieldCells();
  for (int step = 0; step < 3; step++) {
    SCOPED_TRACE("step " + std::to_string(step));
    const std::vector<uint32> expected = NextField(cells);
    // A field that the rule leaves unchanged would match the expectation even if no step were
    // made.
    ASSERT_NE(expected, cells);
    Key("]");
    AwaitStepFrame();
    cells = FieldCells();
    EXPECT_EQ(cells, expected);
  }
  // Nothing moves without a Step.
  Sync();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(FieldCells(), cells);
}

// Takes the engine through pause, run, pause and run again, using the menu and the shortcuts in
// turn, and counts the messages at the end.
TEST_F(ControlWindowTest, PlayByMouseAndCtrlPRandomizeByCtrlR) {
  Key("]");
  AwaitStepFrame();

  // Randomize while paused: a new field, and still paused.
  const std::vector<uint32> paused = FieldCells();
  Key("r");
  EXPECT_NE(FieldCells(), paused);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(tap.Count(ep::kRandomize), 1);

  // "Go" from the Play menu by mouse: the field runs on by itself.
  ChooseFromBar("Play", "Go");
  EXPECT_FALSE(Paused());
  std::vector<uint32> seen = FieldCells();
  // Each round waits for a change from the field last seen. A single change could come from one
  // step; a second one shows that the engine keeps going.
  for (int frame = 0; frame < 2; frame++) {
    ASSERT_TRUE(eventually([&] { return FieldCells() != seen; }));
    seen = FieldCells();
  }

  // Paused again by the Play menu's Step, resumed by Ctrl+P.
  ChooseFromBar("Play", "Step");
  AwaitStepFrame();
  Key("p");
  EXPECT_FALSE(Paused());
  seen = FieldCells();
  EXPECT_TRUE(eventually([&] { return FieldCells() != seen; }));
  // Go came once from the menu and once from Ctrl+P, Step once from the key at the top and once
  // from the menu.
  EXPECT_EQ(tap.Count(ep::kGo), 2);
  EXPECT_EQ(tap.Count(ep::kStep), 2);
}

TEST_F(ControlWindowTest, DotSizeFourMakesTheDotsFourPixelsWide) {
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  ChooseFromField("scale mf", "4");
  const std::vector<BMessage> sent = tap.Messages(ep::kSetScale);
  ASSERT_EQ(sent.size(), 2u);  // the start-up one, then ours
  EXPECT_EQ(uitest::Int32Of(sent[1], ep::kScaleField, 0), 4);

  // Four pixel rows make a row of dots in 4 x 4 boxes: the middle two rows
  // all four pixels wide, the outer two the middle pixels only. Each row of
  // dots is shifted against the one above by half a dot.
  auto fourWide = [](const dtest::Picture& p, int* shift) {
    // Without a minimum size, an empty picture would run through no rows and count as a match.
    if (p.width < 64 || p.height < 64) return false;
    int previous = -1;
    for (int32 row = 0; row + 4 <= p.height; row += 4) {
      int offset = -1;
      // Looks for the column, 0 to 3, at which this row's boxes begin; the first that fits is
      // taken. Boxes cut off at either edge of the picture are not examined, nor are the four
      // corner pixels of a box.
      for (int o = 0; o < 4 && offset < 0; o++) {
        bool grouped = true;
        for (int32 x = o; x + 4 <= p.width && grouped; x += 4) {
          const uint32 dot = p.At(x, row + 1);
          for (int32 k = 0; k < 4 && grouped; k++)
            grouped = p.At(x + k, row + 1) == dot && p.At(x + k, row + 2) == dot;
          grouped = grouped && p.At(x + 1, row) == dot && p.At(x + 2, row) == dot &&
                    p.At(x + 1, row + 3) == dot && p.At(x + 2, row + 3) == dot;
        }
        if (grouped) offset = o;
      }
      if (offset < 0) return false;
      // Adding 4 keeps the difference from going negative: offset 0 after offset 2 gives (0 - 2 +
      // 4) % 4 = 2, and offset 3 after offset 1 gives 2 as well.
      if (previous >= 0) *shift = (offset - previous + 4) % 4;
      if (previous >= 0 && *shift != 2) return false;
      previous = offset;
    }
    return true;
  };
  int shift = -1;
  dtest::Picture picture;
  // The picture is read anew on each try, since an early one may still show the old dot size. The
  // operands streamed after the assertion are evaluated only if it fails, so the PNG is written
  // only then.
  ASSERT_TRUE(eventually([&] {
    picture = dtest::ReadPicture(display);
    return fourWide(picture, &shift);
  })) << "the picture never showed dots four pixels wide"
      << (DisplayDriver::WritePNG(display, "/tmp/combrix-dots4.png") == B_OK
              ? " (see /tmp/combrix-dots4.png)"
              : "");
  // Not one plain colour, which would pass for any dot size.
  int changes = 0;
  // Pixel row 9 is the second of the dot row that starts at 8, where dots have their full width.
  for (int32 x = 1; x < picture.width; x++)
    changes += picture.At(x, 9) != picture.At(x - 1, 9) ? 1 : 0;
  EXPECT_GT(changes, 4);
}

TEST_F(ControlWindowTest, RotationReachesTheRenderHandlerAsIndexTwo) {
  ChooseFromField("method mf", "Rotation");
  const std::vector<BMessage> sent = tap.Messages(ep::kSetMethod);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(uitest::Int32Of(sent[0], ep::kIndexField, -1), 2);

  LifeLooper* looper = app->Engine();
  RenderHandler* render = nullptr;
  ASSERT_TRUE(looper->Lock() && Daemon()->Lock());  // the handler list, then the render handler
  // The handler is found by its type, so its place in the looper's list does not matter.
  for (int32 i = 0; i < looper->CountHandlers() && render == nullptr; i++)
    render = dynamic_cast<RenderHandler*>(looper->HandlerAt(i));
  // GRADATION is only a filler for a handler that was not found; the null check after both unlocks
  // reports that case.
  const RenderHandler::MethodOption method =
      render != nullptr ? render->GetColorOption() : RenderHandler::GRADATION;
  Daemon()->Unlock();
  looper->Unlock();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(method, RenderHandler::ROTATION);
}

TEST_F(ControlWindowTest, PeriodTwentySendsPeriodTwenty) {
  EXPECT_EQ(tap.Count(ep::kSetPeriod), 0);  // nothing sent at start
  ChooseFromField("period mf", "20");
  EXPECT_EQ(EnginePeriod(), 20);
}

// Avoidance is on at the start, so the first click must send 0 and the second 1.
TEST_F(ControlWindowTest, FlashAvoidanceFollowsTheCheckBox) {
  ASSERT_TRUE(Daemon()->AvoidFlash());
  ASSERT_TRUE(control->Lock());
  SimpleCheckBox* box = Panel()->FlashBox();
  control->Unlock();
  ASSERT_NE(box, nullptr);
  BRect boxArea(0, 0, 12, 12);
  const BPoint at = InControl(box, boxArea);
  for (int32 expected : {0, 1}) {
    DisplayDriver::Click(control, at);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();
    const std::vector<BMessage> sent = tap.Messages(ep::kSetAvoidFlash);
    ASSERT_FALSE(sent.empty());
    // The default of -1 keeps a message without the field from passing as 0.
    EXPECT_EQ(uitest::Int32Of(sent.back(), ep::kValueField, -1), expected);
    EXPECT_EQ(Daemon()->AvoidFlash(), expected == 1);
  }
  EXPECT_EQ(tap.Count(ep::kSetAvoidFlash), 2);
}

TEST_F(ControlWindowTest, TheSliderStartsAtTheEnginesSpeedAndADragSendsOneSpeed) {
  EnlargeControl();
  SpeedSlider* slider = Panel()->Speed();
  ASSERT_TRUE(eventually([&] {
    // Stays -1 when the lock fails, so that try cannot pass.
    int32 value = -1;
    if (control->Lock()) {
      value = slider->Value();
      control->Unlock();
    }
    return value == 50;
  }));
  EXPECT_EQ(EngineSpeed(), 50);
  // Taking over the engine's speed must not send it back as if the user had set it.
  EXPECT_EQ(tap.Count(ep::kSetSpeed), 0);

  ASSERT_TRUE(control->Lock());
  const BRect bar = slider->BarFrame();
  const BPoint thumb = uitest::CentreInWindow(slider, slider->ThumbFrame());
  // A rectangle of no width, four fifths along the bar: with the bar's left at 10 and a width of
  // 200, its x is 170.
  const BPoint target = uitest::CentreInWindow(
      slider,
      BRect(bar.left + bar.Width() * 0.8f, bar.top, bar.left + bar.Width() * 0.8f, bar.bottom));
  control->Unlock();
  DisplayDriver::MouseDown(control, thumb);
  // Moves in quarters of the way at the thumb's own height: from 100 to 180 the stops are 120,
  // 140, 160 and 180.
  for (int k = 1; k <= 4; k++) {
    DisplayDriver::MouseMoved(control, BPoint(thumb.x + (target.x - thumb.x) * k / 4, thumb.y),
                              B_PRIMARY_MOUSE_BUTTON);
  }
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  EXPECT_EQ(tap.Count(ep::kSetSpeed), 0);  // nothing while the thumb is held
  DisplayDriver::MouseUp(control, target);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();

  ASSERT_TRUE(control->Lock());
  const int32 released = slider->Value();
  control->Unlock();
  // Let go at 80% of the bar, the value should be near 80; the margin allows for pixel rounding.
  EXPECT_GT(released, 70);
  EXPECT_LT(released, 90);
  const std::vector<BMessage> sent = tap.Messages(ep::kSetSpeed);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(uitest::Int32Of(sent[0], ep::kSpeedField, -1), released);
  EXPECT_EQ(EngineSpeed(), released);
}

TEST_F(ControlWindowTest, TheSliderShowsTheFrameRatesAfterTheFirstReply) {
  SpeedSlider* slider = Panel()->Speed();
  std::string label;
  std::string minimum;
  std::string maximum;
  // Copies the three texts under one lock, so they belong to the same moment and outlive it. It
  // reports success once the label is no longer the initial "Speed".
  auto read = [&] {
    if (!control->Lock()) return false;
    label = slider->Label() != nullptr ? slider->Label() : "";
    minimum = slider->MinLimitLabel() != nullptr ? slider->MinLimitLabel() : "";
    maximum = slider->MaxLimitLabel() != nullptr ? slider->MaxLimitLabel() : "";
    control->Unlock();
    return label != "Speed";
  };
  ASSERT_TRUE(eventually(read)) << "no readout";
  EXPECT_GE(tap.Count(ep::kGetFrameRates), 1);
  ASSERT_EQ(label.rfind("Frame rates: ", 0), 0u) << label;
  // The prefix has 13 characters and the suffix 4. A longer label guarantees a rate between them
  // and keeps the subtraction of 17 below from wrapping round.
  ASSERT_GT(label.size(), std::strlen("Frame rates:  fps"));
  EXPECT_EQ(label.substr(label.size() - 4), " fps");
  // "Frame rates: 12.34 fps" has 22 characters, so 5 are taken from position 13: "12.34". Its
  // point is at 2, and 5 - 2 = 3 counts the point and two decimals.
  const std::string rate = label.substr(13, label.size() - 17);
  EXPECT_EQ(rate.size() - rate.find('.'), 3u) << rate;  // two decimals
  EXPECT_GT(std::stof(rate), 0.0f);
  EXPECT_EQ(minimum, "1.00");
  EXPECT_EQ(maximum.size() - maximum.find('.'), 3u) << maximum;
  EXPECT_GT(std::stof(maximum), 0.0f);
}

TEST_F(ControlWindowTest, PureRedWithSwatchThreeTurnsTheStateThreeDotsRed) {
  EnlargeControl();
  ASSERT_TRUE(control->Lock());
  ColorPanel* colors = Panel()->Colors();
  ColorStateView* swatches = colors->Swatches();
  BColorControl* picker = colors->Picker();
  // Swatches are 16 pixels apart, so number 3 spans 16 * 3 + 1 = 49 to 16 * 3 + 15 = 63.
  const BPoint swatch3 = uitest::CentreInWindow(swatches, BRect(49, 1, 63, 15));
  const BRect red = picker->RampFrame(1);
  // The right end of the red ramp, where its value is highest.
  const BPoint fullRed =
      uitest::CentreInWindow(picker, BRect(red.right, red.top, red.right, red.bottom));
  control->Unlock();

  // The swatch has to be clicked first, as the picker's colour goes to the selected one.
  DisplayDriver::Click(control, swatch3);
  DisplayDriver::Click(control, fullRed);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();

  ASSERT_TRUE(control->Lock());
  const int32 selection = swatches->Selection();
  const rgb_color shown = swatches->Color(3);
  control->Unlock();
  EXPECT_EQ(selection, 3);
  EXPECT_TRUE(itest::Same(shown, itest::kRed)) << itest::Describe(shown);
  const std::vector<BMessage> sent = tap.Messages(ep::kSetColor);
  ASSERT_FALSE(sent.empty());
  // The red value 0xFF is in the top byte and the swatch's index, 3, in the lowest.
  EXPECT_EQ(static_cast<uint32>(uitest::Int32Of(sent.back(), ep::kColorField, 0)), 0xFF000003u);

  // Asks the engine for its own table, since the swatch and the message show only what the window
  // did.
  BMessage request(ep::kGetColors);
  request.AddInt32(ep::kLengthField, 16);
  BMessage reply;
  ASSERT_EQ(engine.SendMessage(&request, &reply), B_OK);
  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(reply.FindData(ep::kColorsField, B_RGB_COLOR_TYPE, &data, &size), B_OK);
  ASSERT_GE(size, static_cast<ssize_t>(16 * sizeof(rgb_color)));
  // Points into `reply`'s data, so it must not be used after the message is gone.
  const rgb_color* table = static_cast<const rgb_color*>(data);
  EXPECT_TRUE(itest::Same(table[3], itest::kRed)) << itest::Describe(table[3]);
  // The neighbouring entry must keep its default colour.
  EXPECT_TRUE(itest::Same(table[4], ColorStateView::DEFAULT_COLORS[4]));

  // The picture now has dots in the screen's red, which no default colour is.
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  // Red is looked up as the screen's palette gives it, because the dots are compared as palette
  // colours.
  const uint32 screenRed = dtest::PaletteRgb(BScreen().IndexForColor(itest::kRed));
  EXPECT_TRUE(eventually([&] {
    const dtest::Picture p = dtest::ReadPicture(display);
    for (uint32 px : p.pixels) {
      if ((px & 0xffffff) == screenRed) return true;
    }
    return false;
  })) << "no red dots";
}

TEST_F(ControlWindowTest, SynchronizeLoadsASwatchIntoThePickerAndSendsNothing) {
  EnlargeControl();
  ASSERT_TRUE(control->Lock());
  ColorPanel* colors = Panel()->Colors();
  const BPoint box = uitest::CentreInWindow(colors->SyncBox(), BRect(0, 0, 12, 12));
  const BPoint swatch5 = uitest::CentreInWindow(colors->Swatches(), BRect(81, 1, 95, 15));
  control->Unlock();

  DisplayDriver::Click(control, box);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();
  // Forgets what was sent up to and including the check box's click, so that only the swatch's
  // click is judged.
  tap.Clear();
  DisplayDriver::Click(control, swatch5);
  ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
  Sync();

  ASSERT_TRUE(control->Lock());
  const bool synchronized = colors->SyncBox()->Value() == B_CONTROL_ON;
  const rgb_color picked = colors->Picker()->ValueAsColor();
  const int32 selection = colors->Swatches()->Selection();
  control->Unlock();
  EXPECT_TRUE(synchronized);
  EXPECT_EQ(selection, 5);
  EXPECT_TRUE(itest::Same(picked, ColorStateView::DEFAULT_COLORS[5])) << itest::Describe(picked);
  // Goes through all the codes instead of looking for kSetColor alone, so an unexpected message of
  // another kind fails too.
  for (uint32 code : tap.Codes())
    EXPECT_TRUE(code == ep::kSync || code == ep::kGetFrameRates) << std::hex << code;
}

}  // namespace
