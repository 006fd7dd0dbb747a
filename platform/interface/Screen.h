// The screen: its frame and the colour map of the 8-bit display.
#pragma once

#include "interface/GraphicsDefs.h"
#include "interface/Rect.h"

class BWindow;

struct screen_id {
  int32 id;
};

class BScreen {
 public:
  explicit BScreen(screen_id id = screen_id{B_MAIN_SCREEN_ID});
  explicit BScreen(BWindow* window);
  ~BScreen();

  bool IsValid() const;
  status_t SetToNext();

  BRect Frame() const;  // the desktop in screen coordinates
  color_space ColorSpace() const;

  // The 8-bit palette. Entry 0 is black; a colour maps to its nearest entry.
  const color_map* ColorMap() const;
  uint8 IndexForColor(rgb_color color) const;
  uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) const;
  rgb_color ColorForIndex(uint8 index) const;
  uint8 InvertIndex(uint8 index) const;

 private:
  int32 fID;
};
