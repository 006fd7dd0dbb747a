#include "core/Combrix.h"

#include "core/NaiveHexModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const uint32 kDefaultRule = 0x001C1920;

int32 BufferWords(const Combrix& field) {
  int32 width, height;
  field.GetSize(&width, &height);
  return (height + 2) * width / 32;
}

std::vector<uint32> Snapshot(const Combrix& field) {
  const uint32* p = field.GetBuffer();
  return std::vector<uint32>(p, p + BufferWords(field));
}

void Fill(Combrix* field, uint32 value) {
  uint32* p = field->GetBuffer();
  for (int32 i = 0; i < BufferWords(*field); i++)
    p[i] = value;
}

void ExpectNotReady(const Combrix& field) {
  EXPECT_FALSE(field.InitCheck());
  int32 width = -1, height = -1;
  field.GetSize(&width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(field.GetBuffer(), nullptr);
  const PixelMap d = field.GetBufferInfo();
  EXPECT_EQ(d.bits, nullptr);
  EXPECT_EQ(d.offset, 0);
  EXPECT_EQ(d.bitsPerRow, 0);
  EXPECT_EQ(d.width, 0);
  EXPECT_EQ(d.height, 0);
  EXPECT_EQ(d.pixelSize, 0);
}

TEST(Combrix, StartsWithoutAreaAndWithTheDefaultRule) {
  Combrix field;
  ExpectNotReady(field);
  EXPECT_EQ(field.Rule(), kDefaultRule);
}

TEST(Combrix, SizesAreRoundedDownToWholeWords) {
  const struct {
    int32 width, height, expectedWidth, expectedHeight;
  } cases[] = {
      {512, 512, 512, 512}, {100, 70, 96, 64}, {31, 0, 32, 32},       {-40, 5, 32, 32},
      {32, 33, 32, 32},     {63, 64, 32, 64},  {INT_MIN, -1, 32, 32}, {2048, 32, 2048, 32},
  };
  Combrix field;
  for (const auto& c : cases) {
    field.SetSize(c.width, c.height);
    ASSERT_TRUE(field.InitCheck()) << c.width << " x " << c.height;
    int32 width, height;
    field.GetSize(&width, &height);
    EXPECT_EQ(width, c.expectedWidth) << c.width << " x " << c.height;
    EXPECT_EQ(height, c.expectedHeight) << c.width << " x " << c.height;
    const PixelMap d = field.GetBufferInfo();
    EXPECT_EQ(d.bits, field.GetBuffer());
    EXPECT_EQ(d.offset, 0);
    EXPECT_EQ(d.bitsPerRow, c.expectedWidth);
    EXPECT_EQ(d.width, c.expectedWidth);
    EXPECT_EQ(d.height, c.expectedHeight);
    EXPECT_EQ(d.pixelSize, 1);
  }
}

TEST(Combrix, NewFieldIsEmptyInBothHalves) {
  Combrix field;
  field.SetSize(512, 512);
  ASSERT_TRUE(field.InitCheck());
  // One buffer is (512 + 2) rows of 64 bytes; both lie in the area.
  const int32 words = 2 * 32896 / 4;
  const uint32* p = field.GetBuffer();
  for (int32 i = 0; i < words; i++)
    ASSERT_EQ(p[i], 0u) << i;
}

// The area that holds a field's buffers, found among the areas made after
// `before` by its address; -1 when there is none.
area_id AreaOf(const Combrix& field, area_id before) {
  for (area_id id = before + 1; id <= before + 16; id++) {
    area_info info;
    if (get_area_info(id, &info) == B_OK && info.address == field.GetBuffer()) return id;
  }
  return -1;
}

area_id LatestArea() {
  void* address = nullptr;
  const area_id probe = create_area("probe", &address, B_ANY_ADDRESS, B_PAGE_SIZE, B_NO_LOCK,
                                    B_READ_AREA | B_WRITE_AREA);
  EXPECT_GE(probe, 0);
  delete_area(probe);
  return probe;
}

TEST(Combrix, BuffersLiveInOneLockedArea) {
  const area_id before = LatestArea();
  area_id first;
  {
    Combrix field;
    field.SetSize(512, 512);
    first = AreaOf(field, before);
    ASSERT_GE(first, 0);
    area_info info;
    ASSERT_EQ(get_area_info(first, &info), B_OK);
    EXPECT_STREQ(info.name, "life_buffer");
    EXPECT_EQ(info.size, 69632u);  // 2 x 32896 bytes in whole pages
    EXPECT_EQ(info.lock, static_cast<uint32>(B_FULL_LOCK));
    EXPECT_EQ(info.protection, static_cast<uint32>(B_READ_AREA | B_WRITE_AREA));

    // Resizing gives the old area back.
    field.SetSize(100, 70);
    const area_id second = AreaOf(field, first);
    ASSERT_GT(second, first);
    EXPECT_NE(get_area_info(first, &info), B_OK);
    ASSERT_EQ(get_area_info(second, &info), B_OK);
    EXPECT_EQ(info.size, 4096u);  // 2 x 66 rows of 12 bytes in one page
    field.Dispose();
    EXPECT_NE(get_area_info(second, &info), B_OK);

    field.SetSize(32, 32);
    first = AreaOf(field, second);
    ASSERT_GT(first, second);
  }
  area_info info;
  EXPECT_NE(get_area_info(first, &info), B_OK);  // the destructor released it
}

TEST(Combrix, GenerateSwapsTheHalvesOfTheArea) {
  Combrix field;
  field.SetSize(512, 512);
  uint32* first = field.GetBuffer();
  field.Generate();
  EXPECT_EQ(field.GetBuffer(), first + 32896 / 4);
  EXPECT_EQ(field.GetBufferInfo().bits, first + 32896 / 4);
  field.Generate();
  EXPECT_EQ(field.GetBuffer(), first);
}

TEST(Combrix, GenerationsMatchThePerCellModel) {
  const struct {
    int32 width, height;
    uint32 rule;
  } cases[] = {{96, 64, kDefaultRule}, {512, 512, 0x001C07E0}, {32, 32, 0x0A5B13C4}};
  for (const auto& c : cases) {
    Combrix field;
    field.SetSize(c.width, c.height);
    field.SetRule(c.rule);
    field.Randomize();
    std::vector<uint32> model = Snapshot(field), next(model.size());
    for (int step = 0; step < 3; step++) {
      field.Generate();
      naive::Generate(model.data(), next.data(), static_cast<int32>(model.size()), c.width / 32,
                      c.rule);
      std::swap(model, next);
      ASSERT_EQ(Snapshot(field), model) << c.width << " x " << c.height << " step " << step;
      // The description's first row is the ghost copy of the last real row.
      const uint32* p = static_cast<const uint32*>(field.GetBufferInfo().bits);
      const int32 w = c.width / 32;
      EXPECT_EQ(0, memcmp(p, p + c.height * w, w * sizeof(uint32)));
    }
  }
}

TEST(Combrix, RuleIsKeptAcrossSizingAndUsedByTheGenerator) {
  Combrix field;
  field.SetRule(0x00010000);  // before any area exists
  EXPECT_EQ(field.Rule(), 0x00010000u);
  field.SetSize(64, 64);
  field.SetSize(128, 32);
  EXPECT_EQ(field.Rule(), 0x00010000u);
  field.Generate();  // an empty field fills completely
  for (uint32 word : Snapshot(field))
    ASSERT_EQ(word, 0xFFFFFFFFu);
  field.Dispose();
  EXPECT_EQ(field.Rule(), 0x00010000u);
  field.SetRule(0xFFFFFFFF);  // spare bits are stored unchanged
  EXPECT_EQ(field.Rule(), 0xFFFFFFFFu);
}

TEST(Combrix, UnsizedFieldIgnoresCellOperations) {
  Combrix field;
  field.Randomize();
  field.RandomizeLocal(31);
  field.Generate();
  ExpectNotReady(field);
}

TEST(Combrix, RefusedAreaLeavesTheFieldNotReady) {
  Combrix field;
  debug_fail_next_areas(1);
  field.SetSize(512, 512);
  ExpectNotReady(field);
  field.Randomize();
  field.RandomizeLocal(7);
  field.Generate();
  ExpectNotReady(field);

  field.SetSize(512, 512);  // the next request is granted
  EXPECT_TRUE(field.InitCheck());

  // A ready field gives up its old area before asking for the new one.
  debug_fail_next_areas(1);
  field.SetSize(64, 64);
  ExpectNotReady(field);
  EXPECT_EQ(field.Rule(), kDefaultRule);
  debug_fail_next_areas(0);
}

TEST(Combrix, FieldsBeyondPixelMapAddressingAreRefused) {
  const struct {
    int32 width, height;
  } cases[] = {{INT_MAX, INT_MAX}, {INT_MAX, 32}, {65536, 65536}};
  for (const auto& c : cases) {
    Combrix field;
    field.SetSize(c.width, c.height);
    ExpectNotReady(field);
  }
}

TEST(Combrix, DisposeReturnsToNotReady) {
  Combrix field;
  field.SetSize(64, 32);
  field.Dispose();
  ExpectNotReady(field);
  field.Dispose();
  ExpectNotReady(field);
  field.SetSize(64, 32);
  EXPECT_TRUE(field.InitCheck());
}

TEST(Combrix, RandomizeFillsEveryStoredRowOfTheCurrentBufferOnly) {
  Combrix field;
  field.SetSize(512, 64);
  uint32* first = field.GetBuffer();
  field.Randomize();
  const int32 w = 512 / 32, rows = 64 + 2;
  for (int32 r = 0; r < rows; r++) {
    int live = 0;
    for (int32 i = 0; i < w; i++)
      live += __builtin_popcount(first[r * w + i]);
    EXPECT_GT(live, 512 / 4) << "stored row " << r;
    EXPECT_LT(live, 512 * 3 / 4) << "stored row " << r;
  }
  // Ghost rows hold their own bits, not copies.
  EXPECT_NE(0, memcmp(first, first + 64 * w, w * sizeof(uint32)));
  EXPECT_NE(0, memcmp(first + 65 * w, first + w, w * sizeof(uint32)));
  for (int32 i = rows * w; i < 2 * rows * w; i++)
    ASSERT_EQ(first[i], 0u) << "next buffer word " << i;
}

typedef std::set<std::pair<int32, int32>> CellSet;  // (row of the description, column)

// The cells RandomizeLocal rewrites: run it with one seed over an empty and
// a full field; the cells it draws agree, the cells it leaves differ.
CellSet RandomizedCells(int32 width, int32 height, int32 size, unsigned seed) {
  Combrix empty, full;
  empty.SetSize(width, height);
  full.SetSize(width, height);
  Fill(&full, 0xFFFFFFFF);
  srandom(seed);
  empty.RandomizeLocal(size);
  srandom(seed);
  full.RandomizeLocal(size);
  const std::vector<uint32> a = Snapshot(empty), b = Snapshot(full);
  const int32 w = width / 32;
  CellSet cells;
  for (int32 row = 0; row < height + 2; row++)
    for (int32 x = 0; x < width; x++) {
      const int32 word = row * w + x / 32;
      const uint32 bit = 1u << (31 - x % 32);
      if ((a[word] & bit) == (b[word] & bit)) cells.insert({row, x});
    }
  return cells;
}

// 2r + 1 rows of the description inside one word column: all 32 cells in
// the middle row, the 32 - k rightmost ones k rows above it, the 32 - k
// leftmost ones k rows below it, rows wrapping from the bottom to the top.
TEST(Combrix, RandomizeLocalSeedsAHexagonalPatch) {
  const struct {
    int32 size, radius;
  } cases[] = {{0, 1},  {1, 1},   {2, 1},   {3, 1},    {4, 2}, {5, 2},
               {10, 5}, {30, 15}, {31, 15}, {100, 15}, {-7, 1}};
  const struct { int32 width, height; } fields[] = {{96, 64}, {64, 32}};
  for (const auto& f : fields) {
    for (const auto& c : cases) {
      for (unsigned seed = 1; seed <= 6; seed++) {
        const CellSet cells = RandomizedCells(f.width, f.height, c.size, seed);
        ASSERT_FALSE(cells.empty());
        // The middle row is the one row randomized across a whole word.
        std::map<int32, int> perRow;
        for (const auto& cell : cells)
          perRow[cell.first]++;
        ASSERT_EQ(static_cast<int32>(perRow.size()), 2 * c.radius + 1)
            << "size " << c.size << " seed " << seed;
        int32 middle = -1;
        for (const auto& [row, count] : perRow)
          if (count == 32) middle = row;
        ASSERT_GE(middle, 0);
        int32 column = -1;
        for (const auto& cell : cells)
          if (cell.first == middle) column = cell.second / 32;

        CellSet expected;
        for (int32 k = -c.radius; k <= c.radius; k++) {
          const int32 row = (middle + k + f.height) % f.height;
          for (int32 bit = 0; bit < 32; bit++) {
            const bool inside = k < 0 ? bit >= -k : bit < 32 - k;
            if (inside) expected.insert({row, column * 32 + bit});
          }
        }
        EXPECT_EQ(cells, expected)
            << f.width << " x " << f.height << " size " << c.size << " seed " << seed;
      }
    }
  }
}

// Where the patch lies and what it holds follow from the random numbers:
// a column and a first row drawn from two 32-bit numbers (four random()
// calls each, low byte first), then one number per row, top row first.
TEST(Combrix, RandomizeLocalDrawsItsPlaceAndCellsInOrder) {
  const struct {
    int32 width, height, size;
    unsigned seed;
  } cases[] = {{96, 64, 31, 3},   {96, 64, 6, 11},  {64, 32, 2, 5},
               {512, 96, 100, 8}, {32, 32, 31, 21}, {160, 64, 9, 1}};
  for (const auto& c : cases) {
    Combrix field;
    field.SetSize(c.width, c.height);
    uint32* p = field.GetBuffer();
    const int32 words = BufferWords(field);
    for (int32 i = 0; i < words; i++)
      p[i] = 0x9E3779B9u * static_cast<uint32>(i + 1);
    std::vector<uint32> expected = Snapshot(field);

    auto draw = [] {
      uint32 value = 0;
      for (int k = 0; k < 4; k++)
        value |= (static_cast<uint32>(random()) & 0xFF) << (8 * k);
      return value;
    };
    srandom(c.seed);
    const int32 r = std::min(std::max(c.size / 2, 1), 15);
    const uint32 cx = draw() % static_cast<uint32>(c.width);
    const uint32 cy = draw() % static_cast<uint32>(c.height);
    const int32 w = c.width / 32;
    for (int32 i = -r; i <= r; i++) {
      const int32 row = static_cast<int32>((cy + static_cast<uint32>(r + i)) % c.height);
      uint32& word = expected[row * w + cx / 32];
      const uint32 mask = i < 0 ? 0xFFFFFFFFu >> -i : 0xFFFFFFFFu << i;
      word = (draw() & mask) | (word & ~mask);
    }

    srandom(c.seed);
    field.RandomizeLocal(c.size);
    EXPECT_EQ(Snapshot(field), expected)
        << c.width << " x " << c.height << " size " << c.size << " seed " << c.seed;
  }
}

}  // namespace
