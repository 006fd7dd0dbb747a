// The four colour-state row functions over many frames, against the
// per-cell model of RenderModel.h, and the expansion table they share.
#include "RenderModel.h"

#include "render/Data_1_4.h"
#include "render/RenderRow_1_4G.h"
#include "render/RenderRow_1_4GR.h"
#include "render/RenderRow_1_4M.h"
#include "render/RenderRow_1_4R.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace render_model;

namespace {

std::unique_ptr<RenderRowFunction> make_function(Method method) {
  switch (method) {
    case MONOCHROME:
      return std::make_unique<RenderRow_1_4M>();
    case GENERATION:
      return std::make_unique<RenderRow_1_4G>();
    case GRADATION:
      return std::make_unique<RenderRow_1_4GR>();
    case ROTATION:
      return std::make_unique<RenderRow_1_4R>();
  }
  return nullptr;
}

const char* name(Method method) {
  static const char* const names[] = {"Monochrome", "Generation", "Gradation", "Rotation"};
  return names[method];
}

// Sets bit `position` of a word buffer.
void set_cell(std::vector<uint32>& words, int64 position, bool alive) {
  const uint32 bit = 1u << (31 - position % 32);
  words[position / 32] = alive ? (words[position / 32] | bit) : (words[position / 32] & ~bit);
}

// Runs one row function over a sequence of frames of one row of cells, read
// from bit `position` on, and checks every frame's states against the model.
// The source ends with the word that holds the last cell read, the
// destination with the last word written.
void check_frames(Method method, int32 position, int32 count,
                  const std::vector<std::vector<bool>>& frames) {
  SCOPED_TRACE(std::string(name(method)) + ", position " + std::to_string(position) + ", count " +
               std::to_string(count));
  auto function = make_function(method);
  const int32 groups = count / 8;
  const int32 used = groups * 8;
  const int64 lastBit = used > 0 ? position + used - 1 : position;
  std::vector<uint32> source(size_t(lastBit / 32 + 1), 0);
  std::vector<uint32> destination(size_t(std::max(groups, 1)), 0);
  std::vector<uint8> model(size_t(count), 0);
  for (size_t f = 0; f < frames.size(); f++) {
    // Cells outside the row are set too, so reading them would show.
    std::fill(source.begin(), source.end(), 0xFFFFFFFF);
    for (int32 x = 0; x < used; x++)
      set_cell(source, position + x, frames[f][x]);
    (*function)(source.data(), position, destination.data(), count, 0);
    for (int32 x = 0; x < used; x++)
      model[x] = next_state(method, model[x], frames[f][x]);
    const uint8* row = reinterpret_cast<const uint8*>(destination.data());
    for (int32 x = 0; x < used; x++)
      ASSERT_EQ(nibble_at(row, x), model[x]) << "frame " << f << ", cell " << x;
  }
}

TEST(RowFunctionTest, StateSequencesMatchTheModel) {
  // Cells that are always, often, sometimes or never alive, so that counts
  // saturate, wrap and restart and histories fill and drain.
  std::mt19937 random(7);
  std::vector<std::vector<bool>> frames(40, std::vector<bool>(64));
  for (auto& frame : frames)
    for (int32 x = 0; x < 64; x++) {
      const uint32 chance[4] = {100, 90, 50, 0};
      frame[x] = random() % 100 < chance[x % 4];
    }
  for (Method method : {MONOCHROME, GENERATION, GRADATION, ROTATION})
    for (int32 position : {0, 1, 7, 8, 31, 32, 33, 63, 100})
      for (int32 count : {0, 7, 8, 13, 16, 24, 25, 32, 40, 56, 64})
        check_frames(method, position, count, frames);
}

TEST(RowFunctionTest, KnownHistories) {
  struct Case {
    Method method;
    std::vector<bool> life;  // one cell, frame by frame
    uint8 state;
  };
  const std::vector<Case> cases = {
      {GRADATION, std::vector<bool>(5, true), 5},
      {ROTATION, std::vector<bool>(5, true), 5},
      {GRADATION, std::vector<bool>(20, true), 15},
      {ROTATION, std::vector<bool>(20, true), 4},
      {ROTATION, std::vector<bool>(16, true), 0},
      {GENERATION, {true, false, true, true}, 11},
      {GENERATION, {true, true, true, false}, 14},
      {GENERATION, {true, true, true, true, false, false, false, false}, 0},
      {GRADATION, {true, true, true, false}, 0},
      {GRADATION, {true, true, false, true}, 1},
      {ROTATION, {true, true, false}, 0},
      {MONOCHROME, {true}, 15},
      {MONOCHROME, {true, false}, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(std::string(name(t.method)) + " after " + std::to_string(t.life.size()));
    auto function = make_function(t.method);
    uint32 destination = 0;
    for (bool alive : t.life) {
      // The cell is the first of the group; its neighbours live.
      const uint32 source = alive ? 0xFFFFFFFF : 0x7FFFFFFF;
      (*function)(&source, 0, &destination, 8, 0);
    }
    EXPECT_EQ(reinterpret_cast<const uint8*>(&destination)[0] >> 4, t.state);
  }
}

TEST(RowFunctionTest, MonochromeByteInMemoryOrder) {
  RenderRow_1_4M function;
  const uint32 source = 0x81000000;
  uint32 destination = 0x12345678;
  function(&source, 0, &destination, 8, 0);
  const uint8* bytes = reinterpret_cast<const uint8*>(&destination);
  EXPECT_EQ(bytes[0], 0xF0);
  EXPECT_EQ(bytes[1], 0x00);
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0x0F);
}

TEST(RowFunctionTest, OnlyWholeGroupsAreWritten) {
  RenderRow_1_4M function;
  const uint32 source[2] = {0xFFFFFFFF, 0xFFFFFFFF};
  uint32 destination[3] = {0, 0x13579BDF, 0x2468ACE0};
  function(source, 0, destination, 13, 0);
  EXPECT_EQ(destination[0], 0xFFFFFFFF);
  EXPECT_EQ(destination[1], 0x13579BDFu);
  EXPECT_EQ(destination[2], 0x2468ACE0u);
}

TEST(RowFunctionTest, FieldsAndTable) {
  for (Method method : {MONOCHROME, GENERATION, GRADATION, ROTATION}) {
    auto function = make_function(method);
    EXPECT_EQ(function->srcPixelSize, 1);
    EXPECT_EQ(function->dstPixelSize, 4);
    EXPECT_EQ(function->scaleX, 1);
    EXPECT_EQ(function->scaleY, 1);
  }
  EXPECT_EQ(Data_1_4::data_val(0x00), 0u);
  EXPECT_EQ(Data_1_4::data_val(0x01), 0x0000000Fu);
  EXPECT_EQ(Data_1_4::data_val(0x80), 0xF0000000u);
  EXPECT_EQ(Data_1_4::data_val(0xA5), 0xF0F00F0Fu);
  // Stored, entry b shows the byte's cells left to right as pixels.
  Data_1_4 data;
  for (int b = 0; b < 256; b++) {
    const uint8* pixels = reinterpret_cast<const uint8*>(&data.Table()[b]);
    for (int x = 0; x < 8; x++)
      ASSERT_EQ(nibble_at(pixels, x), ((b << x) & 0x80) ? 15 : 0) << b << ", " << x;
  }
}

}  // namespace
