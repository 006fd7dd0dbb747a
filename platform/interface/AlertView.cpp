/*
 * Breaks an alert's message into lines and paints them beside an icon stripe. Text passes through
 * two stages: SetText stores the string, and WrapText splits it into fLines, which is what Draw
 * paints. So WrapText has to run after a change of text, width or font, or Draw shows the old
 * lines. An empty alert has neither stripe nor icon, and its text starts further left.
 */
#include "interface/AlertView.h"

#include "interface/Alert.h"

#include <cmath>

AlertView::AlertView(BRect frame, int32 type)
    : BView(frame, "alert view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fType(type) {
  SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
  SetLowColor(ViewColor());
}

// The icon spans x 18 to 49, so 58 leaves a gap before the text.
float AlertView::TextLeft() const { return fType == B_EMPTY_ALERT ? 10 : 58; }

float AlertView::WrapText(float width) {
  fLines.clear();
  size_t start = 0;
  // The test includes start == size, so text ending in a newline gets a final blank line and empty
  // text gives one blank line.
  while (start <= fText.size()) {
    size_t end = fText.find('\n', start);
    if (end == std::string::npos) end = fText.size();
    std::string paragraph = fText.substr(start, end - start);
    // Greedy: as many words as fit; a word wider than the line is cut.
    std::string line;
    size_t i = 0;
    while (i < paragraph.size()) {
      size_t space = paragraph.find(' ', i);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(i, space - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (StringWidth(candidate.c_str()) <= width) {
        line = candidate;
      } else if (!line.empty()) {
        fLines.push_back(line);
        line.clear();
        continue;  // the word starts the next line
      } else {
        size_t cut = word.size();
        // Shortens the word byte by byte until it fits, but keeps at least one byte so that each
        // pass uses up some text.
        while (cut > 1 && StringWidth(word.substr(0, cut).c_str()) > width)
          cut--;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut backs up towards that
        // character's first byte.
        while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xc0) == 0x80)
          cut--;
        fLines.push_back(word.substr(0, cut));
        // Removes the part just stored and leaves i alone, so the rest is measured as a new word:
        // with room for four letters, "abcdefghij" becomes "abcd", "efgh" and "ij".
        paragraph.replace(i, cut, "");
        continue;
      }
      i = space + 1;
    }
    fLines.push_back(line);
    start = end + 1;
  }
  font_height fh;
  GetFontHeight(&fh);
  float lineHeight = std::ceil(fh.ascent + fh.descent + fh.leading);
  return lineHeight * static_cast<float>(fLines.size());
}

void AlertView::Draw(BRect) {
  BRect bounds = Bounds();
  rgb_color panel = ViewColor();
  if (fType != B_EMPTY_ALERT) {
    SetHighColor(tint_color(panel, B_DARKEN_1_TINT));
    // BRect edges are inclusive, so a right edge of 29 paints 30 columns.
    FillRect(BRect(0, 0, kStripeWidth - 1, bounds.bottom));
    DrawIcon(BPoint(18, 8));
  }
  font_height fh;
  GetFontHeight(&fh);
  // Same formula as in WrapText; if the two differ, the height returned there no longer fits the
  // lines drawn here.
  float lineHeight = std::ceil(fh.ascent + fh.descent + fh.leading);
  float y = 10 + std::ceil(fh.ascent);
  SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
  SetLowColor(panel);
  SetDrawingMode(B_OP_OVER);
  for (const std::string& line : fLines) {
    DrawString(line.c_str(), BPoint(TextLeft(), y));
    y += lineHeight;
  }
  SetDrawingMode(B_OP_COPY);
}

void AlertView::DrawIcon(BPoint at) {
  float x = at.x;
  float y = at.y;
  rgb_color white = make_color(255, 255, 255);
  switch (fType) {
    case B_INFO_ALERT:
      SetHighColor(56, 112, 200);
      FillEllipse(BRect(x, y, x + 31, y + 31));
      SetHighColor(24, 64, 140);
      StrokeEllipse(BRect(x, y, x + 31, y + 31));
      SetHighColor(white);
      FillEllipse(BRect(x + 13, y + 5, x + 18, y + 10));
      FillRect(BRect(x + 13, y + 13, x + 18, y + 26));
      break;
    case B_IDEA_ALERT:
      SetHighColor(255, 220, 40);
      FillEllipse(BRect(x + 4, y, x + 27, y + 23));
      SetHighColor(150, 116, 0);
      StrokeEllipse(BRect(x + 4, y, x + 27, y + 23));
      SetHighColor(128, 128, 128);
      FillRect(BRect(x + 11, y + 23, x + 20, y + 30));
      SetHighColor(80, 80, 80);
      StrokeLine(BPoint(x + 11, y + 26), BPoint(x + 20, y + 26));
      break;
    case B_WARNING_ALERT:
      SetHighColor(255, 203, 0);
      FillTriangle(BPoint(x + 16, y + 1), BPoint(x + 1, y + 30), BPoint(x + 31, y + 30));
      SetHighColor(60, 48, 0);
      StrokeTriangle(BPoint(x + 16, y + 1), BPoint(x + 1, y + 30), BPoint(x + 31, y + 30));
      SetHighColor(0, 0, 0);
      FillRect(BRect(x + 15, y + 10, x + 17, y + 21));
      FillRect(BRect(x + 15, y + 24, x + 17, y + 26));
      break;
    case B_STOP_ALERT: {
      BPoint octagon[8] = {BPoint(x + 9, y),       BPoint(x + 22, y),      BPoint(x + 31, y + 9),
                           BPoint(x + 31, y + 22), BPoint(x + 22, y + 31), BPoint(x + 9, y + 31),
                           BPoint(x, y + 22),      BPoint(x, y + 9)};
      SetHighColor(210, 32, 32);
      FillPolygon(octagon, 8);
      SetHighColor(120, 0, 0);
      StrokePolygon(octagon, 8);
      SetHighColor(white);
      FillRect(BRect(x + 7, y + 13, x + 24, y + 18));
      break;
    }
    default:
      break;
  }
}
