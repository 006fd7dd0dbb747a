// What the list, scroll and drag tests share: rows of a known height and
// colour, a window that records what its views send, and a fixture of one
// such window.
#pragma once

#include "RecordingWindow.h"

#include "interface/ListItem.h"
#include "interface/ListView.h"
#include "support/Autolock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace itest {

// A row that keeps the height it was made with and fills itself with one
// colour (black while selected).
class ColorItem : public BListItem {
 public:
  ColorItem(float height, rgb_color color) : fColor(color) { SetHeight(height); }
  void DrawItem(BView* owner, BRect frame, bool) override {
    owner->SetHighColor(IsSelected() ? kBlack : fColor);
    owner->FillRect(frame);
  }
  void Update(BView* owner, const BFont*) override { SetWidth(owner->Bounds().Width()); }
  rgb_color Color() const { return fColor; }

 private:
  rgb_color fColor;
};

// A colour of its own for every row number.
inline rgb_color RowColor(int32 i) {
  return make_color(static_cast<uint8>(20 + (i * 37) % 200),
                    static_cast<uint8>(250 - (i * 11) % 200), static_cast<uint8>((i * 71) % 256));
}

// `count` rows of `height` pixels, owned by the caller.
inline std::vector<ColorItem*> MakeRows(int32 count, float height) {
  std::vector<ColorItem*> rows;
  for (int32 i = 0; i < count; i++)
    rows.push_back(new ColorItem(height, RowColor(i)));
  return rows;
}

inline void DeleteRows(std::vector<ColorItem*>* rows) {
  for (ColorItem* r : *rows)
    delete r;
  rows->clear();
}

// A test of rows in a window: the window closes and the rows go after it.
class ListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureHeadless(); }
  void TearDown() override {
    if (fWindow != nullptr) Close(fWindow);
    DeleteRows(&fRows);
  }
  void Idle() { ASSERT_TRUE(DisplayDriver::WaitForIdle(fWindow)); }

  RecordingWindow* fWindow = nullptr;
  std::vector<ColorItem*> fRows;
};

// The int32 values of every "index" in the message.
inline std::vector<int32> Indexes(const BMessage& m) {
  std::vector<int32> all;
  int32 v = 0;
  for (int32 i = 0; m.FindInt32("index", i, &v) == B_OK; i++)
    all.push_back(v);
  return all;
}

inline std::vector<int32> Selection(BWindow* w, BListView* list) {
  BAutolock lock(w);
  std::vector<int32> selected;
  for (int32 i = 0, at = 0; (at = list->CurrentSelection(i)) >= 0; i++)
    selected.push_back(at);
  return selected;
}

}  // namespace itest
