// Painting a frame again between two frames, as an edit does: the picture
// shows the field as it is, and the colour states the renderer keeps still
// step once per frame, however often the picture was refreshed.
#include "core/CellRows.h"
#include "core/Combrix.h"
#include "render/BufferedRenderer.h"
#include "render/ColorDataF8.h"
#include "render/LifeRenderer.h"
#include "render/MakeRenderers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RendererRefresh, ShowsTheFieldWithoutAgeingItsCells) {
  for (int s = 0; s < 16; s++)
    color_dataF8[s] = uint8(s);
  Combrix field;
  field.SetSize(64, 32);
  // Gradation: a cell's state counts the frames it has been alive.
  BufferedRenderer renderer(new LifeRenderer(make_row_function(0), nullptr), make_dots(1), 4);
  std::vector<uint8> picture(64 * 32);
  PixelMap destination(picture.data(), 0, 64 * 8, 64, 32, 8);
  // Map rows: row 4 of the buffer's view is real row 3.
  auto live = [&](int32 column) {
    cell_rows::SetRange(cell_rows::Row(field.GetBuffer(), 64, 3), column, column + 1, true);
    cell_rows::RefreshGhostRows(field.GetBuffer(), 64, 32);
  };
  auto paint = [&](bool again) {
    const PixelMap source = field.GetBufferInfo();
    if (again)
      renderer.Refresh(&source, &destination);
    else
      renderer.Render(&source, &destination);
  };
  live(3);
  paint(false);
  EXPECT_EQ(picture[4 * 64 + 5], 1);  // row 4 of dots starts two cells early
  live(10);
  for (int i = 0; i < 5; i++)
    paint(true);
  EXPECT_EQ(picture[4 * 64 + 12], 1);  // the new cell shows at once
  EXPECT_EQ(picture[4 * 64 + 5], 2);   // as the next frame will show it
  paint(false);
  EXPECT_EQ(picture[4 * 64 + 5], 2);
  EXPECT_EQ(picture[4 * 64 + 12], 1);
}

}  // namespace
