/*
 * Checks how tile file names are built from a prefix, the grid size and a tile's position, and how
 * the prefix is taken from the name a user chose. Tables of literal names pin the exact format of
 * both naming styles. A second test walks whole grids to show that names never collide and that
 * the sortable style follows reading order. The functions are called directly, and no files are
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "export/TileNames.h"

namespace {

TEST(TileNamesTest, GridSizeFirstThenRowAndColumnFromOne) {
  struct Case {
    int rows, columns, row, column;
    const char* saved;
    const char* sortable;
  };
  // Positions go in from 0 and come out from 1: row 2, column 1 of a 3x2 grid is "0302". In
  // sortable names both fields take the width of the larger dimension, so 169x1 gives "001001".
  constexpr Case kCases[] = {
      {1, 1, 0, 0, "doc1x1_0101.png", "doc1x1_0101.png"},
      {3, 2, 2, 1, "doc3x2_0302.png", "doc3x2_0302.png"},
      {99, 99, 98, 98, "doc99x99_9999.png", "doc99x99_9999.png"},
      // Saved names keep "%02d%02d" while the column has two digits: the row simply grows.
      {169, 1, 0, 0, "doc169x1_0101.png", "doc169x1_001001.png"},
      {169, 1, 168, 0, "doc169x1_16901.png", "doc169x1_169001.png"},
      {120, 3, 99, 2, "doc120x3_10003.png", "doc120x3_100003.png"},
      // Past 99 columns the column widens, in saved names alone of the two fields.
      {120, 120, 9, 100, "doc120x120_10101.png", "doc120x120_010101.png"},
      {120, 120, 100, 0, "doc120x120_101001.png", "doc120x120_101001.png"},
      {12, 105, 11, 104, "doc12x105_12105.png", "doc12x105_012105.png"},
      {1000, 1, 999, 0, "doc1000x1_100001.png", "doc1000x1_10000001.png"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(tiles::TileFileName("doc", c.rows, c.columns, c.row, c.column), c.saved);
    EXPECT_EQ(tiles::TileFileName("doc", c.rows, c.columns, c.row, c.column, tiles::TileNaming::kSortable), c.sortable);
  }
  EXPECT_EQ(tiles::GridSuffix(3, 2), "3x2_");
}

TEST(TileNamesTest, EveryTileOfALargeGridHasItsOwnNameAndSortableNamesSortInReadingOrder) {
  struct Case {
    int rows;
    int columns;
  };
  constexpr Case kCases[] = {{120, 120}, {1000, 3}, {7, 150}, {99, 99}};
  for (const Case& c : kCases) {
    for (const tiles::TileNaming naming : {tiles::TileNaming::kSaved, tiles::TileNaming::kSortable}) {
      std::set<std::string> names;
      std::vector<std::string> inOrder;
      for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
          names.insert(tiles::TileFileName("", c.rows, c.columns, r, col, naming));
          inOrder.push_back(tiles::TileFileName("", c.rows, c.columns, r, col, naming));
        }
      }
      // The set drops repeats, so a smaller count means two tiles share a name. With a two-digit
      // column in a 120x120 grid, row 11 column 111 and row 111 column 11 would both read "11111".
      EXPECT_EQ(names.size(), std::size_t(c.rows) * std::size_t(c.columns)) << c.rows << "x" << c.columns;
      if (naming == tiles::TileNaming::kSortable) {
        // Saved names are left out because they sort as text: row 100 comes before row 99.
        EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end())) << c.rows << "x" << c.columns;
      }
    }
  }
}

TEST(TileNamesTest, OnlyAnExactPngExtensionLeavesTheChosenName) {
  struct Case {
    const char* chosen;
    const char* prefix;
  };
  // The match is case-sensitive and removes one extension only; a bare ".png" leaves an empty
  // prefix.
  constexpr Case kCases[] = {
      {"C:/out/doc.png", "C:/out/doc"}, {"doc", "doc"}, {"doc.PNG", "doc.PNG"}, {".png", ""}, {"doc.png.png", "doc.png"},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::PrefixFromChosenName(c.chosen), c.prefix) << c.chosen;
}

}  // namespace
