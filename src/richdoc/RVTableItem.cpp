/*
 * Builds the full grid of cells, which the table owns, and looks them up by position, giving null
 * outside the grid.
 */
#include "richdoc/RVTableItem.h"

namespace richdoc {

TRVTableItemInfo::TRVTableItemInfo(int rows, int cols, TRVStyle* style)
    : TCustomRVItemInfo(rvsTable), style_(style), cols_(std::max(0, cols)) {
  // A negative row count leaves the table without rows.
  for (int r = 0; r < rows; ++r) {
    auto& row = cells_.emplace_back();
    for (int c = 0; c < cols_; ++c) row.push_back(std::make_unique<TRVTableCellData>(style_));
  }
}

TRVTableCellData* TRVTableItemInfo::GetCells(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return nullptr;
  return cells_[row][col].get();
}

}  // namespace richdoc
