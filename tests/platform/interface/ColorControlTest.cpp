// The colour control: its size, the ramps, picking and the value.
#include "RecordingWindow.h"

#include "interface/ColorControl.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace itest;

namespace {

// Tests a colour control both alone and in a headless window: its size for each layout, the
// packing of a colour into its integer value, the reaction to presses and drags, and the pixels it
// draws. The tests that need input or drawing put the control at this point and turn a ramp number
// and a level into a window position with OnRamp, so the expected colours can be read off the
// coordinates. They let the window go idle before they look at messages or pixels.
constexpr BPoint kAt(0, 16);  // where the program puts it in its panel

class ColorControlTest : public HeadlessTest {
 protected:
  BColorControl* Make() {
    return new BColorControl(kAt, B_CELLS_32x8, 8, "color control", new BMessage('Colr'));
  }
};

// Inside the 2 px bevel: 256 × 64, four ramps of 16 rows.
BPoint OnRamp(int ramp, float x) { return BPoint(kAt.x + 2 + x, kAt.y + 2 + ramp * 16 + 8); }

// The width is columns times cell plus 4, for a bevel of 2 on both sides. With 32 columns of 8
// that is 256 + 4 = 260, and 8 rows give 64 + 4 = 68. A cell of -3 counts as 1, hence 32 + 4 = 36
// by 8 + 4 = 12.
TEST_F(ColorControlTest, TheSizeIsTheCellsPlusTheBevel) {
  struct Case {
    color_control_layout layout;
    float cell;
    float width;
    float height;
  } cases[] = {
      {B_CELLS_32x8, 8, 260, 68},
      {B_CELLS_32x8, 6, 196, 52},
      {B_CELLS_16x16, 8, 132, 132},
      {B_CELLS_4x64, 2, 12, 132},
      {B_CELLS_64x4, 1, 68, 8},
      {static_cast<color_control_layout>(5), 8, 260, 68},  // unknown layout: the usual one
      {B_CELLS_32x8, -3, 36, 12},                          // the smallest cell instead
  };
  for (const auto& c : cases) {
    BColorControl control(BPoint(3, 4), c.layout, c.cell, "c");
    EXPECT_FLOAT_EQ(control.Frame().left, 3);
    EXPECT_FLOAT_EQ(control.Frame().top, 4);
    // A BRect's width is right minus left, one less than the pixels it covers, so 1 is added here
    // and for the height.
    EXPECT_FLOAT_EQ(control.Bounds().Width() + 1, c.width) << c.layout << " " << c.cell;
    EXPECT_FLOAT_EQ(control.Bounds().Height() + 1, c.height) << c.layout << " " << c.cell;
  }
  BColorControl control(BPoint(0, 0), B_CELLS_32x8, 8, "c");
  control.SetLayout(B_CELLS_16x16);
  EXPECT_EQ(control.Layout(), B_CELLS_16x16);
  EXPECT_FLOAT_EQ(control.Bounds().Width() + 1, 132);
  // The layout set before must be kept: 16 rows of 4 plus the bevel make 68.
  control.SetCellSize(4);
  EXPECT_FLOAT_EQ(control.CellSize(), 4);
  EXPECT_FLOAT_EQ(control.Bounds().Height() + 1, 68);
}

TEST_F(ColorControlTest, ValuesPackRedHighAndComeBackAsOpaqueColours) {
  BColorControl control(BPoint(0, 0), B_CELLS_32x8, 8, "c");
  // Red takes the top byte, then green, then blue, and the lowest byte stays 0. The alpha of the
  // input is dropped, so 7 and 0 both come back as 255.
  struct Case {
    rgb_color color;
    uint32 packed;
  } cases[] = {
      {{255, 0, 0, 7}, 0xFF000000U},
      {{0x12, 0x34, 0x56, 0}, 0x12345600U},
      {{0, 0, 0, 255}, 0},
      {{255, 255, 255, 255}, 0xFFFFFF00U},
  };
  for (const auto& c : cases) {
    control.SetValue(c.color);
    EXPECT_EQ(static_cast<uint32>(control.Value()), c.packed);
    rgb_color back = control.ValueAsColor();
    EXPECT_TRUE(Same(back, c.color)) << Describe(back);
    EXPECT_EQ(back.alpha, 255);
    // The same number set as a plain integer must give the same colour. With red at 128 or more it
    // is negative as an int32, which is why the tests compare it unsigned.
    control.SetValue(static_cast<int32>(c.packed));
    EXPECT_TRUE(Same(control.ValueAsColor(), c.color));
  }
  // Split into bytes this is 00, 33, 66 and 98, so red is 0 and the 98 is ignored.
  control.SetValue(0x336698);  // the low byte is not a colour
  rgb_color odd = control.ValueAsColor();
  EXPECT_TRUE(Same(odd, make_color(0x00, 0x33, 0x66))) << Describe(odd);
}

TEST_F(ColorControlTest, PressingARampSetsItsComponentAndInvokesOnPressAndEveryMove) {
  BColorControl* control = Make();
  RecordingWindow* w = OpenWith(Rect(100, 100, 379, 219), {control});
  // The steps build on each other, as each colour starts from the one before. One pixel is one
  // level, so x 51 gives 51. Level 400 lies to the right of the window, and the drag must still
  // arrive and be clamped to 255.
  struct Step {
    enum { kDown, kMove, kUp } kind;
    BPoint where;
    rgb_color after;
    bool invokes;
  } steps[] = {
      {Step::kDown, OnRamp(1, 255), {255, 0, 0, 255}, true},  // the red ramp's right end
      {Step::kUp, OnRamp(1, 255), {255, 0, 0, 255}, false},   // nothing on release
      {Step::kDown, OnRamp(2, 0), {255, 0, 0, 255}, true},    // green stays 0 at the left end
      {Step::kMove, OnRamp(2, 0), {255, 0, 0, 255}, true},    // a move without change still sends
      {Step::kMove,
       OnRamp(3, 51),
       {255, 51, 0, 255},
       true},  // the pressed ramp follows, not the one under
      {Step::kMove, OnRamp(2, 400), {255, 255, 0, 255}, true},  // beyond the end: full
      {Step::kUp, OnRamp(2, 400), {255, 255, 0, 255}, false},
      {Step::kMove, OnRamp(3, 100), {255, 255, 0, 255}, false},   // no button: nothing
      {Step::kDown, OnRamp(0, 128), {128, 128, 128, 255}, true},  // grey sets all three
      {Step::kUp, OnRamp(0, 128), {128, 128, 128, 255}, false},
      {Step::kDown, OnRamp(3, 255), {128, 128, 255, 255}, true},
      {Step::kUp, OnRamp(3, 255), {128, 128, 255, 255}, false},
  };
  int i = 0;
  // Tracks the button across steps, so a move after a release is sent without one and must change
  // nothing.
  bool held = false;
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++);
    if (s.kind == Step::kDown) DisplayDriver::MouseDown(w, s.where);
    if (s.kind == Step::kMove) {
      DisplayDriver::MouseMoved(w, s.where, held ? B_PRIMARY_MOUSE_BUTTON : 0);
    }
    if (s.kind == Step::kUp) DisplayDriver::MouseUp(w, s.where);
    held = s.kind == Step::kDown || (s.kind == Step::kMove && held);
    Idle(w);
    std::vector<BMessage> got = w->Take();
    // The components are widened to unsigned before shifting, since 255 << 24 does not fit a
    // signed int. The colour (255, 51, 0) becomes 0xFF330000.
    uint32 packed =
        (uint32{s.after.red} << 24) | (uint32{s.after.green} << 16) | (uint32{s.after.blue} << 8);
    if (s.invokes) {
      ASSERT_EQ(got.size(), 1U);
      EXPECT_EQ(got[0].what, static_cast<uint32>('Colr'));
      EXPECT_EQ(static_cast<uint32>(Int32Field(got[0], "be:value")), packed);
    } else {
      EXPECT_TRUE(got.empty());
    }
    BAutolock lock(w);
    EXPECT_TRUE(Same(control->ValueAsColor(), s.after)) << Describe(control->ValueAsColor());
  }
  {
    BAutolock lock(w);
    control->SetValue(make_color(1, 2, 3));
  }
  Idle(w);
  EXPECT_TRUE(w->Take().empty()) << "setting the value sends nothing";
  Close(w);
}

TEST_F(ColorControlTest, TheRampsRunFromBlackToFullAndRingsMarkTheValue) {
  BColorControl* control = Make();
  RecordingWindow* w = OpenWith(Rect(100, 100, 379, 219), {control});
  auto at = [&](int ramp, float x) {
    // OnRamp points at row 8 of the ramp's 16, and 6 more gives row 14, clear of the ring.
    return DisplayDriver::PixelAt(w, OnRamp(ramp, x) + BPoint(0, 6));
  };
  // The rings sit in the middle row of each ramp; the rows below show the ramp.
  {
    BAutolock lock(w);
    control->SetValue(make_color(200, 0, 0));
  }
  Idle(w);
  EXPECT_TRUE(Same(at(0, 0), kBlack)) << Describe(at(0, 0));
  EXPECT_TRUE(Same(at(0, 255), kWhite)) << Describe(at(0, 255));
  EXPECT_TRUE(Same(at(1, 255), kRed)) << Describe(at(1, 255));
  EXPECT_TRUE(Same(at(2, 255), kGreen)) << Describe(at(2, 255));
  EXPECT_TRUE(Same(at(3, 255), kBlue)) << Describe(at(3, 255));
  rgb_color mid = at(1, 128);
  // Halfway along the ramp a small rounding difference is allowed, but the other components must
  // stay at 0.
  EXPECT_NEAR(mid.red, 128, 2);
  EXPECT_EQ(mid.green, 0);
  // The ring: white pixels on the red ramp only around level 200.
  auto whiteOnRed = [&](float x0, float x1) {
    int n = 0;
    for (float x = x0; x <= x1; x++)
      for (float y = 0; y < 16; y++) {
        // Covers all 16 rows of the red ramp and no other. The grey ramp above ends in white and
        // would be counted by mistake.
        rgb_color c = DisplayDriver::PixelAt(w, BPoint(kAt.x + 2 + x, kAt.y + 2 + 16 + y));
        n += Same(c, kWhite) ? 1 : 0;
      }
    return n;
  };
  // The ring must be near column 200. The columns from 171 to 189 and from 211 to 229 are left
  // unchecked, so its exact width does not matter.
  EXPECT_GT(whiteOnRed(190, 210), 0);
  EXPECT_EQ(whiteOnRed(0, 170), 0);
  EXPECT_EQ(whiteOnRed(230, 255), 0);
  Close(w);
}

}  // namespace
