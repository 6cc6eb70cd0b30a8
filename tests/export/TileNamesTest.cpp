/*
 * Fixes how tile files are named: a prefix, the grid size, then row and column padded to a common
 * width. Names must stay distinct at any size tested, and the prefix must come back from the name
 * the user chose.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "export/TileNames.h"

namespace {

TEST(TileNamesTest, GridSizeFirstThenRowAndColumnFromOne) {
  struct Case {
    int rows, columns, row, column;
    const char* expected;
  };
  // Row and column are passed from zero but written from one: row 2, column 1 of a 3 x 2 grid
  // reads 0302.
  constexpr Case kCases[] = {
      {1, 1, 0, 0, "doc1x1_0101.png"},
      {3, 2, 2, 1, "doc3x2_0302.png"},
      {99, 99, 98, 98, "doc99x99_9999.png"},
      // Past 99 both fields widen to the larger count's digits, so no two names meet: row 10,
      // column 101 and row 101, column 1 of a 120 x 120 grid would both read 10101 otherwise.
      {120, 120, 9, 100, "doc120x120_010101.png"},
      {120, 120, 100, 0, "doc120x120_101001.png"},
      {120, 3, 99, 2, "doc120x3_100003.png"},
      {12, 105, 11, 104, "doc12x105_012105.png"},
      {1000, 1, 999, 0, "doc1000x1_10000001.png"},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::TileFileName("doc", c.rows, c.columns, c.row, c.column), c.expected);
  EXPECT_EQ(tiles::GridSuffix(3, 2), "3x2_");
}

TEST(TileNamesTest, EveryTileOfALargeGridHasItsOwnName) {
  constexpr int kRows = 120;
  constexpr int kColumns = 120;
  std::set<std::string> names;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) names.insert(tiles::TileFileName("", kRows, kColumns, r, c));
  }
  // The set drops duplicates, so a single clash would leave fewer than 120 * 120 = 14400 names.
  EXPECT_EQ(names.size(), std::size_t{kRows} * kColumns);
}

TEST(TileNamesTest, OnlyAnExactPngExtensionLeavesTheChosenName) {
  struct Case {
    const char* chosen;
    const char* prefix;
  };
  // The match is case-sensitive and removes one extension at most; ".png" alone leaves an empty
  // prefix.
  constexpr Case kCases[] = {
      {"C:/out/doc.png", "C:/out/doc"}, {"doc", "doc"}, {"doc.PNG", "doc.PNG"}, {".png", ""}, {"doc.png.png", "doc.png"},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::PrefixFromChosenName(c.chosen), c.prefix) << c.chosen;
}

}  // namespace
