// The speed slider dragged out of "Controler" and let go there: it keeps
// the value of the last place the pointer was, held to the slider's range,
// wherever the desktop reports the release, and the pointer moving on
// afterwards changes nothing.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"

#include "ui/RenderPanel.h"
#include "ui/SpeedSlider.h"

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

class SpeedSliderReleaseTest : public ProgramTest {
 protected:
  int32 SliderValue() {
    EXPECT_TRUE(control->Lock());
    const int32 value = control->Panel()->Speed()->Value();
    control->Unlock();
    return value;
  }
};

TEST_F(SpeedSliderReleaseTest, AReleaseOutsideTheWindowKeepsTheLastPlaceInRange) {
  BWindow* display = dtest::DisplayWindow();
  ASSERT_NE(display, nullptr);
  // A still picture: the display window is idle between the looks.
  PauseAndSettle();
  enum class Release { kInTheWindow, kOnTheDisplay, kOnTheDesktop };
  struct Case {
    const char* name;
    float dx;  // from the window's edge the drag leaves by: + right, - left
    Release where;
    int32 value;
  };
  const Case cases[] = {
      {"right, reported in the window", 17, Release::kInTheWindow, 100},
      {"right, reported on no window", 17, Release::kOnTheDesktop, 100},
      {"left, reported on the display under it", -17, Release::kOnTheDisplay, 0},
      {"left, reported on no window", -17, Release::kOnTheDesktop, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeedSlider* slider = control->Panel()->Speed();
    // Back to the middle, as the engine's answer to the slider's question
    // puts it, which sends nothing.
    BMessage middle(ep::kGetSpeed);
    middle.AddInt32(ep::kSpeedField, 50);
    ASSERT_EQ(BMessenger(slider, control).SendMessage(&middle), B_OK);
    ASSERT_TRUE(eventually([&] { return SliderValue() == 50; }));
    tap.Clear();

    ASSERT_TRUE(control->Lock());
    const BPoint thumb = uitest::CentreInWindow(slider, slider->ThumbFrame());
    const BRect frame = control->Frame();
    const float edge = c.dx > 0 ? control->Bounds().right : 0;
    control->Unlock();
    const BPoint outside(edge + c.dx, thumb.y);
    const BPoint onScreen = outside + frame.LeftTop();
    // Fast: one step on the way, then out of the window.
    DisplayDriver::MouseDown(control, thumb);
    DisplayDriver::MouseMoved(control, BPoint((thumb.x + outside.x) / 2, thumb.y),
                              B_PRIMARY_MOUSE_BUTTON);
    DisplayDriver::MouseMoved(control, outside, B_PRIMARY_MOUSE_BUTTON);
    switch (c.where) {
      case Release::kInTheWindow:
        DisplayDriver::MouseUp(control, outside);
        break;
      case Release::kOnTheDisplay:
        ASSERT_TRUE(display->Lock());
        DisplayDriver::MouseUp(display, onScreen - display->Frame().LeftTop());
        display->Unlock();
        break;
      case Release::kOnTheDesktop:
        DisplayDriver::MouseUpOnDesktop(onScreen);
        break;
    }
    // The pointer goes on, over the display window, with no button held.
    ASSERT_TRUE(display->Lock());
    const BPoint overDisplay = BPoint(40, 40);
    display->Unlock();
    DisplayDriver::MouseMoved(display, overDisplay);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(display));
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    Sync();

    EXPECT_EQ(SliderValue(), c.value);
    const std::vector<BMessage> sent = tap.Messages(ep::kSetSpeed);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(uitest::Int32Of(sent[0], ep::kSpeedField, -1), c.value);
    EXPECT_EQ(EngineSpeed(), c.value);
  }
}

}  // namespace
