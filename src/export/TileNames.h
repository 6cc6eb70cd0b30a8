#pragma once
// Names of the tile files: prefix + rows "x" columns "_" + tile row and column, both counted
// from 1, + ".png". Row and column take two digits each while the grid has at most 99 rows and
// 99 columns; a larger grid widens both fields to the digits of its larger count, so that no
// two tiles share a name (row 10, column 101 and row 101, column 1 would both read 10101).

#include <string>

namespace tiles {

inline constexpr int kTileNumberMinDigits = 2;
inline constexpr int kTwoDigitLimit = 99;

// Digits of the row and of the column field: 2 up to 99 rows and columns, else the digits of
// the larger count.
int TileNumberDigits(int rows, int columns);
// prefix + "%dx%d_%0*d%0*d.png" of rows, columns, row + 1, column + 1 (row and column from 0),
// with TileNumberDigits for both fields.
std::string TileFileName(const std::string& prefix, int rows, int columns, int row, int column);
// "%dx%d_" of rows and columns: the common beginning of a grid's tile names after the prefix.
std::string GridSuffix(int rows, int columns);
// The prefix from a chosen file name: a final ".png" (exact case) is removed, anything else
// stays, so "doc.PNG" gives "doc.PNG".
std::string PrefixFromChosenName(const std::string& chosenName);

}  // namespace tiles
