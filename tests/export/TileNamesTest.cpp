#include <gtest/gtest.h>

#include "export/TileNames.h"

namespace {

TEST(TileNamesTest, GridSizeFirstThenRowAndColumnFromOne) {
  struct Case {
    int rows, columns, row, column;
    const char* expected;
  };
  constexpr Case kCases[] = {
      {1, 1, 0, 0, "doc1x1_0101.png"},
      {3, 2, 2, 1, "doc3x2_0302.png"},
      {120, 3, 99, 2, "doc120x3_10003.png"},  // three digits: names no longer of one length
      {12, 105, 11, 104, "doc12x105_12105.png"},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::TileFileName("doc", c.rows, c.columns, c.row, c.column), c.expected);
  EXPECT_EQ(tiles::GridSuffix(3, 2), "3x2_");
}

TEST(TileNamesTest, OnlyAnExactPngExtensionLeavesTheChosenName) {
  struct Case {
    const char* chosen;
    const char* prefix;
  };
  constexpr Case kCases[] = {
      {"C:/out/doc.png", "C:/out/doc"}, {"doc", "doc"}, {"doc.PNG", "doc.PNG"}, {".png", ""}, {"doc.png.png", "doc.png"},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::PrefixFromChosenName(c.chosen), c.prefix) << c.chosen;
}

}  // namespace
