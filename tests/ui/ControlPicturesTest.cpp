// What "Controler" shows, read from its pixels: the speed slider's eleven
// hash marks above the bar and its two end labels, and the inverted frame
// of the selected colour swatch.
#include "MenuDriving.h"
#include "ProgramTestSupport.h"

#include "ui/ColorPanel.h"
#include "ui/ColorStateView.h"
#include "ui/RenderPanel.h"
#include "ui/SpeedSlider.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using uitest::ProgramTest;
namespace ep = engine_protocol;

// The pixels of a rectangle (window coordinates, inclusive) that are not
// the background, moved to the top-left corner of their bounding box.
struct Ink {
  int32 width = 0;
  int32 height = 0;
  int32 left = 0;  // where the box lies in the window
  int32 right = 0;
  std::vector<bool> set;
  bool operator==(const Ink& other) const {
    return width == other.width && height == other.height && set == other.set;
  }
};

Ink InkOf(const dtest::Picture& p, BRect r, uint32 background) {
  int32 x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
  for (int32 y = static_cast<int32>(r.top); y <= r.bottom; y++) {
    for (int32 x = static_cast<int32>(r.left); x <= r.right; x++) {
      if (p.At(x, y) == background) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  Ink ink;
  if (x1 < 0) return ink;
  ink.width = x1 - x0 + 1;
  ink.height = y1 - y0 + 1;
  ink.left = x0;
  ink.right = x1;
  for (int32 y = y0; y <= y1; y++) {
    for (int32 x = x0; x <= x1; x++)
      ink.set.push_back(p.At(x, y) != background);
  }
  return ink;
}

// A string drawn plainly, in the font every view starts with, `offset`
// (under a pixel) right of a pixel's edge, and cut after column `clip`:
// what a label of that text must look like.
class Sample : public BView {
 public:
  Sample(BRect frame, const char* text, float offset, rgb_color background)
      : BView(frame, "sample", B_FOLLOW_NONE, B_WILL_DRAW), fText(text), fOffset(offset) {
    SetViewColor(background);
    SetLowColor(background);
  }
  void Draw(BRect) override {
    SetHighColor(0, 0, 0);
    SetDrawingMode(B_OP_OVER);
    DrawString(fText.c_str(), BPoint(4 + fOffset, 20));
  }

 private:
  std::string fText;
  float fOffset;
};

Ink SampleInk(const char* text, float offset, rgb_color background, float clip = 199) {
  auto* window = new BWindow(BRect(600, 600, 799, 629), "sample", B_TITLED_WINDOW, 0);
  window->AddChild(new Sample(BRect(0, 0, 199, 29), text, offset, background));
  window->Show();
  EXPECT_TRUE(DisplayDriver::WaitForIdle(window));
  const Ink ink = InkOf(dtest::ReadPicture(window), BRect(0, 0, clip, 29), dtest::Rgb(background));
  itest::Close(window);
  return ink;
}

class ControlPicturesTest : public ProgramTest {
 protected:
  // The readout would change the slider's labels while they are looked at:
  // it never starts, and the stories put in their own replies.
  void BeforeRun(LifeApplication* application) override {
    LifeControlWindow* window = application->ControlWindow();
    ASSERT_TRUE(window->Lock());
    window->Panel()->Speed()->StopMonitor();
    window->Unlock();
  }

  void SetUp() override {
    ProgramTest::SetUp();
    EnlargeControl();
  }

  // Reads the slider's marks and labels from the window's pixels.
  void Look(SpeedSlider* slider, const char* minimum, const char* maximum);

  // A rectangle of `view` in its window's coordinates; the window locked.
  static BRect InWindow(BView* view, BRect r) {
    return view->Window()->ConvertFromScreen(view->ConvertToScreen(r));
  }
};

TEST_F(ControlPicturesTest, TheSliderHasElevenMarksAboveTheBarAndItsLabelsAtTheEnds) {
  SpeedSlider* slider = control->Panel()->Speed();
  struct Labels {
    const char* minimum;
    const char* maximum;
  };
  // As the slider starts, then after a reply of the engine's kind.
  for (const Labels& expected : {Labels{"Slow", "Fast"}, Labels{"1.00", "123.45"}}) {
    SCOPED_TRACE(expected.minimum);
    if (std::string(expected.minimum) != "Slow") {
      BMessage rates(ep::kGetFrameRates);
      rates.AddFloat(ep::kMinRateField, 1.0f);
      rates.AddFloat(ep::kMaxRateField, 123.45f);
      rates.AddFloat(ep::kCurrentRateField, 10.0f);
      ASSERT_EQ(BMessenger(slider, control).SendMessage(&rates), B_OK);
      ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    }
    Look(slider, expected.minimum, expected.maximum);
  }
}

void ControlPicturesTest::Look(SpeedSlider* slider, const char* minimumText,
                               const char* maximumText) {
  ASSERT_TRUE(control->Lock());
  const std::string minimum = slider->MinLimitLabel() != nullptr ? slider->MinLimitLabel() : "";
  const std::string maximum = slider->MaxLimitLabel() != nullptr ? slider->MaxLimitLabel() : "";
  const rgb_color low = slider->LowColor();
  const BRect bounds = InWindow(slider, slider->Bounds());
  const BRect thumb = InWindow(slider, slider->ThumbFrame());
  const BRect bar = InWindow(slider, slider->BarFrame());
  // The right label ends at the slider's right edge, so it starts where
  // its width puts it, maybe inside a pixel.
  const float start = slider->Bounds().right + 1 - slider->StringWidth(maximumText);
  // Whatever of its last letter reaches past the edge is cut off there.
  const float clip = 4 + slider->Bounds().right - std::floor(start);
  control->Unlock();
  ASSERT_EQ(minimum, minimumText);
  ASSERT_EQ(maximum, maximumText);
  const uint32 background = dtest::Rgb(low);
  const dtest::Picture picture = dtest::ReadPicture(control);

  // Marks: the columns dark all down the four rows above the thumb's top.
  auto marks = [&](float top) {
    std::vector<int32> columns;
    for (int32 x = static_cast<int32>(bounds.left); x <= bounds.right; x++) {
      bool dark = true;
      for (int32 y = static_cast<int32>(top); y < top + 4 && dark; y++) {
        const uint32 c = picture.At(x, y);
        const int sum = (c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff);
        dark = sum + 90 < (low.red + low.green + low.blue);
      }
      if (dark) columns.push_back(x);
    }
    return columns;
  };
  const std::vector<int32> top = marks(thumb.top - 4);
  ASSERT_EQ(top.size(), 11u);
  EXPECT_GE(top.front(), bar.left);
  EXPECT_LE(top.front(), bar.left + 2);
  EXPECT_LE(top.back(), bar.right);
  EXPECT_GE(top.back(), bar.right - 2);
  const float step = static_cast<float>(top.back() - top.front()) / 10;
  for (size_t i = 0; i < top.size(); i++)
    EXPECT_NEAR(top[i], top.front() + step * static_cast<float>(i), 1.0f) << "mark " << i;
  EXPECT_TRUE(marks(thumb.bottom + 1).empty()) << "marks below the bar";

  // Labels: under the bar, the minimum's at the left end and the maximum's
  // at the right, each as the text looks drawn on its own.
  const float mid = std::floor((bounds.left + bounds.right) / 2);
  const BRect row(bounds.left, thumb.bottom + 5, mid, bounds.bottom);
  const Ink left = InkOf(picture, row, background);
  const Ink right = InkOf(picture, BRect(mid + 1, row.top, bounds.right, row.bottom), background);
  EXPECT_TRUE(left == SampleInk(minimumText, 0, low)) << "the left label is not " << minimumText;
  EXPECT_TRUE(right == SampleInk(maximumText, start - std::floor(start), low, clip))
      << "the right label is not " << maximumText;
  EXPECT_LE(left.left, bounds.left + 2);
  EXPECT_GE(right.right, bounds.right - 2);
}

TEST_F(ControlPicturesTest, TheSelectedSwatchAloneHasAnInvertedFrame) {
  ColorStateView* swatches = control->Panel()->Colors()->Swatches();
  auto invert = [](rgb_color c) {
    return static_cast<uint32>(255 - c.red) << 16 | static_cast<uint32>(255 - c.green) << 8 |
           static_cast<uint32>(255 - c.blue);
  };
  for (int32 selected : {0, 5, 15}) {
    SCOPED_TRACE("swatch " + std::to_string(selected));
    ASSERT_TRUE(control->Lock());
    const BPoint at =
        uitest::CentreInWindow(swatches, BRect(16 * selected + 1, 1, 16 * selected + 15, 15));
    const BPoint origin = InWindow(swatches, swatches->Bounds()).LeftTop();
    control->Unlock();
    DisplayDriver::Click(control, at);
    ASSERT_TRUE(DisplayDriver::WaitForIdle(control));
    const dtest::Picture p = dtest::ReadPicture(control);
    auto pixel = [&](int32 x, int32 y) {
      return p.At(static_cast<int32>(origin.x) + x, static_cast<int32>(origin.y) + y);
    };
    for (int32 s = 0; s < 16; s++) {
      const rgb_color colour = ColorStateView::DEFAULT_COLORS[s];
      const uint32 plain = dtest::Rgb(colour);
      // The ring one pixel inside the swatch's edge, then the edge and the
      // middle, which keep the swatch's colour.
      const int32 l = 16 * s + 2, r = 16 * s + 14;
      int inverted = 0;
      int ring = 0;
      for (int32 k = 0; k <= 12; k++) {
        for (uint32 c : {pixel(l + k, 2), pixel(l + k, 14), pixel(l, 2 + k), pixel(r, 2 + k)}) {
          ring++;
          inverted += c == invert(colour) ? 1 : 0;
        }
      }
      EXPECT_EQ(inverted, s == selected ? ring : 0) << "swatch " << s;
      EXPECT_EQ(pixel(16 * s + 1, 1), plain) << "swatch " << s;
      EXPECT_EQ(pixel(16 * s + 15, 15), plain) << "swatch " << s;
      EXPECT_EQ(pixel(16 * s + 8, 8), plain) << "swatch " << s;
    }
  }
}

}  // namespace
