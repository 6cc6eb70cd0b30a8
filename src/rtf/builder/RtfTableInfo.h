#pragma once
// What the builder keeps for one open table while RTF describes it row by row (one per
// open table, innermost last). Lengths in twips unless a field says otherwise.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "richdoc/model/RVTableItem.h"
#include "rtf/reader/RtfTableProps.h"

namespace rtf {

struct TTableInfo {
  // Sorted distinct x positions of the cell edges seen so far; column j of the grid lies
  // between boundaries j and j + 1.
  std::vector<int> Bounds;
  // The builder's current column when this table started (-1 in main text).
  int SavedCol = -1;
  // The table is the first thing of a section that starts a page.
  bool StartsPage = false;
  std::unique_ptr<richdoc::TRVTableItemInfo> Table;
  // One row; cell c collects the content of RTF cell c of the current row.
  std::unique_ptr<richdoc::TRVTableItemInfo> Scratch;
  // Sums over every row of a table: 64 bits, so that no number of rows overflows them.
  long long VSpacingSum = 0;
  int TopSpacing = 0;
  int BottomSpacing = 0;
  long long HSpacingSum = 0;
  // Cell padding of the rows, left and right apart from top and bottom: a writer that gives
  // only the units of a side pads it with nothing.
  long long PaddingSum = 0;
  long long PaddingSamples = 0;
  long long VPaddingSum = 0;
  long long VPaddingSamples = 0;
  // Twips when positive; fiftieths of a percent, negated, when negative; pixels with PixelSizes.
  int TableWidth = 0;
  long long RowBorderWidthSum = 0;
  long long RowBorderSides = 0;
  long long CellBorderWidthSum = 0;
  long long CellBorderSides = 0;
  // How many cell edges have each width in pixels (as drawn, all lines of the edge).
  std::map<int, long long> CellEdgeWidths;
  bool HasHSpacing = false;
  bool HasVSpacing = false;
  bool HasCellWidths = false;
  bool UniformCellBorderColors = true;
  bool PixelSizes = false;
  // Our own words for the table's look, the last row's that gave each.
  TRVRTFTableLook Look;
  // Where the cell placed at each column of the last row starts (row, column), or -1: a cell
  // merged down from a row above is found here instead of searched for row by row.
  std::vector<std::pair<int, int>> LastRowMains;
  // True right after a row end, false as soon as an item is placed into a cell.
  bool RowEnded = false;
};

// Two cell edges this close (twips) are the same boundary.
inline int RV_TableGridEps = 1;

}  // namespace rtf
