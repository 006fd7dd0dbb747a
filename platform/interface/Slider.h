// A horizontal slider: a bar with a block thumb between two limits. The
// label sits above the bar on the left, UpdateText() on the right, the
// limit labels under the bar's ends, and hash marks above and/or below it.
// A press jumps the thumb to the pointer and dragging follows; while the
// thumb moves the modification message goes out on every change, and the
// ordinary message once, when the button is released. Arrow keys step by
// the key increment, Home and End jump to the limits; each such key
// invokes once.
#pragma once

#include "interface/Control.h"

#include <memory>
#include <string>

enum hash_mark_location {
  B_HASH_MARKS_NONE = 0,
  B_HASH_MARKS_TOP = 1,
  B_HASH_MARKS_BOTTOM = 2,
  B_HASH_MARKS_BOTH = 3
};

enum thumb_style { B_BLOCK_THUMB = 0, B_TRIANGLE_THUMB = 1 };

class BSlider : public BControl {
 public:
  BSlider(BRect frame, const char* name, const char* label, BMessage* message, int32 minValue,
          int32 maxValue, thumb_style thumbType = B_BLOCK_THUMB,
          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
          uint32 flags = B_NAVIGABLE | B_WILL_DRAW | B_FRAME_EVENTS);
  ~BSlider() override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void MessageReceived(BMessage* message) override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void FrameResized(float width, float height) override;
  void GetPreferredSize(float* width, float* height) override;

  // Clamps to the limits; sends nothing.
  void SetValue(int32 value) override;
  void SetLabel(const char* label) override;
  // The text at the right of the label row; none by default.
  virtual const char* UpdateText() const;

  virtual void SetLimitLabels(const char* minLabel, const char* maxLabel);
  const char* MinLimitLabel() const;
  const char* MaxLimitLabel() const;
  virtual void SetHashMarks(hash_mark_location where);
  hash_mark_location HashMarks() const { return fHashMarks; }
  virtual void SetHashMarkCount(int32 count);
  int32 HashMarkCount() const { return fHashMarkCount; }
  // Takes ownership; null removes it.
  virtual void SetModificationMessage(BMessage* message);
  BMessage* ModificationMessage() const { return fModificationMessage.get(); }
  void SetKeyIncrementValue(int32 value);
  int32 KeyIncrementValue() const { return fKeyIncrement; }
  void GetLimits(int32* minimum, int32* maximum) const;
  // 0 at the minimum, 1 at the maximum.
  virtual void SetPosition(float position);
  float Position() const;
  thumb_style Style() const { return fStyle; }
  virtual void SetBarColor(rgb_color color);
  rgb_color BarColor() const { return fBarColor; }
  // The bar left of the thumb takes `color` (if given) while `useFill` holds.
  virtual void UseFillColor(bool useFill, const rgb_color* color = nullptr);
  bool FillColor(rgb_color* color) const;

  // Layout, in the view's coordinates.
  BRect BarFrame() const;
  BRect ThumbFrame() const;
  // The value a pointer at `x` picks.
  int32 ValueForPoint(BPoint where) const;

 private:
  struct Layout {
    float textHeight;  // one line of the font
    float ascent;
    float thumbTop;
    float thumbBottom;
    float limitBaseline;
  };
  Layout ComputeLayout() const;
  float ThumbCenter(int32 value) const;
  // Moves the thumb to the pointer and announces a change while dragging.
  void TrackTo(BPoint where);
  // Sets a value from the user and announces it as the keys do.
  void KeyTo(int32 value);
  void SendModification();

  int32 fMin;
  int32 fMax;
  thumb_style fStyle;
  std::string fMinLabel;
  std::string fMaxLabel;
  bool fHasMinLabel;
  bool fHasMaxLabel;
  hash_mark_location fHashMarks;
  int32 fHashMarkCount;
  std::unique_ptr<BMessage> fModificationMessage;
  int32 fKeyIncrement;
  rgb_color fBarColor;
  rgb_color fFillColor;
  bool fUseFill;
};
