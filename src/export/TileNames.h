#pragma once
// Names of the tile files: prefix + rows "x" columns "_" + two-digit (or longer) tile row and
// column, both counted from 1, + ".png".

#include <string>

namespace tiles {

// prefix + "%dx%d_%02d%02d.png" of rows, columns, row + 1, column + 1 (row and column from 0).
std::string TileFileName(const std::string& prefix, int rows, int columns, int row, int column);
// "%dx%d_" of rows and columns: the common beginning of a grid's tile names after the prefix.
std::string GridSuffix(int rows, int columns);
// The prefix from a chosen file name: a final ".png" (exact case) is removed, anything else
// stays, so "doc.PNG" gives "doc.PNG".
std::string PrefixFromChosenName(const std::string& chosenName);

}  // namespace tiles
