#pragma once
// Names of the tile files: prefix + rows "x" columns "_" + tile row and column, both counted
// from 1, + ".png".
//
// Tiles the user saves are named as the export dialog always named them: "%02d%02d", the row
// with at least two digits and the column with two (doc169x1_0101.png … doc169x1_16901.png).
// These never collide while the grid has at most 99 columns: the last two digits are always
// the column, everything before them the row. A grid of more than 99 columns widens the
// column, and only it, to the digits of the column count, so the column is again a fixed
// number of final digits (row 10, column 101 of 120 columns is 10101; row 101, column 1 is
// 101001).
//
// Inside packages and books (the phone package's pictures, the pages of a comic archive)
// readers order tiles by name, so there both fields take the digits of the larger count
// once it passes 99, and the names sort in reading order (doc169x1_001001.png).

#include <string>

namespace tiles {

enum class TileNaming {
  kSaved,     // "%02d%02d", the column widened past 99 columns
  kSortable,  // both fields of one width, sorting in reading order
};

inline constexpr int kTileNumberMinDigits = 2;
inline constexpr int kTwoDigitLimit = 99;

struct TileNumberWidths {
  int Row = kTileNumberMinDigits;     // the least digits of the row
  int Column = kTileNumberMinDigits;  // the least digits of the column
};

TileNumberWidths TileNameWidths(int rows, int columns, TileNaming naming);
// The sortable width of both fields: 2 up to 99 rows and columns, else the digits of the
// larger count.
int TileNumberDigits(int rows, int columns);
// prefix + "%dx%d_%0*d%0*d.png" of rows, columns, row + 1, column + 1 (row and column from 0),
// with the widths of the naming.
std::string TileFileName(const std::string& prefix, int rows, int columns, int row, int column,
                         TileNaming naming = TileNaming::kSaved);
// "%dx%d_" of rows and columns: the common beginning of a grid's tile names after the prefix.
std::string GridSuffix(int rows, int columns);
// The prefix from a chosen file name: a final ".png" (exact case) is removed, anything else
// stays, so "doc.PNG" gives "doc.PNG".
std::string PrefixFromChosenName(const std::string& chosenName);

}  // namespace tiles
