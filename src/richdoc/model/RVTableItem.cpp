/*
 * Edits the grid of a table while keeping its merged cells whole. A merged cell lives in its
 * top-left slot and the slots it covers are null, so an edit has to adjust spans as well as slots,
 * once per merged cell. GetMainCell finds the owner of a covered slot, and inserting and deleting
 * rely on it. The helpers that remove one row or column leave the notification to their callers,
 * which call Changed when the grid has its final shape. Two functions at the end measure how deep
 * tables nest.
 */
#include "richdoc/model/RVTableItem.h"

#include <algorithm>
#include <vector>

#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/RVTextItems.h"

namespace richdoc {

// ---- cells ----

void TRVTableCellData::AssignAttributesFrom(const TRVTableCellData& source, bool includeWidth, int divColSpan,
                                            int divRowSpan) {
  Color = source.Color;
  BorderColor = source.BorderColor;
  BorderLightColor = source.BorderLightColor;
  VisibleBorders = source.VisibleBorders;
  SideWidths = source.SideWidths;
  SideColors = source.SideColors;
  SideStyles = source.SideStyles;
  Padding = source.Padding;
  VAlign = source.VAlign;
  // Integer division drops the remainder: 25 pixels over 2 rows give 12. A divisor of 0 or less
  // leaves the size undivided. Spans and items are not copied.
  BestHeight = divRowSpan > 0 ? source.BestHeight / divRowSpan : source.BestHeight;
  if (includeWidth) BestWidth = divColSpan > 0 ? source.BestWidth / divColSpan : source.BestWidth;
  if (OwnerItem()) OwnerItem()->Touch();
}

bool TRVTableCellData::IsEmpty() const {
  if (Count() == 0) return true;
  if (Count() > 1) return false;
  const TCustomRVItemInfo* item = GetItem(0);
  // One item that is not text, such as a picture or a list marker, counts as content.
  return item->IsText() && GetItemText(0).isEmpty();
}

// ---- row list ----

int TRVTableRows::Count() const { return table_.RowCount(); }

int TRVTableRows::CellCount(int row) const { return row >= 0 && row < Count() ? table_.ColCount() : 0; }

void TRVTableRows::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool, bool) {
  table_.MergeRect(topRow, leftCol, colSpan, rowSpan);
}

// Sets mainRow and mainCol to the position asked for when no owner is found, so callers can
// compare them even after a null result.
TRVTableCellData* TRVTableRows::GetMainCell(int row, int col, int& mainRow, int& mainCol) const {
  mainRow = row;
  mainCol = col;
  if (row < 0 || row >= Count() || col < 0 || col >= table_.ColCount()) return nullptr;
  if (TRVTableCellData* cell = table_.GetCells(row, col)) return cell;
  // The owner of a covered position lies above it, to its left or both. For a 2 x 2 cell at (0,
  // 1), a query for (1, 2) finds nothing that reaches it in row 1, then stops at (0, 1), since 0 +
  // 2 > 1 and 1 + 2 > 2.
  for (int r = row; r >= 0; --r) {
    for (int c = col; c >= 0; --c) {
      TRVTableCellData* cell = table_.GetCells(r, c);
      if (cell && r + cell->RowSpan > row && c + cell->ColSpan > col) {
        mainRow = r;
        mainCol = c;
        return cell;
      }
    }
  }
  return nullptr;
}

// Destroys the old cells with their content, so pointers to them end here. Negative counts give an
// empty grid.
void TRVTableRows::Reset(int rows, int cols) {
  table_.cells_.clear();
  table_.cols_ = std::max(0, cols);
  for (int r = 0; r < rows; ++r) {
    auto& row = table_.cells_.emplace_back();
    for (int c = 0; c < table_.cols_; ++c) row.push_back(table_.NewCell());
  }
  table_.Changed();
}

// ---- table ----

TRVTableItemInfo::TRVTableItemInfo(int rows, int cols, TRVStyle* style) : TCustomRVItemInfo(rvsTable), style_(style), cols_(0) {
  Rows.Reset(rows, cols);
}

// Defined here because the header only declares TRVTableLayoutCache, and the unique_ptr needs the
// complete type to delete it.
TRVTableItemInfo::~TRVTableItemInfo() = default;

std::unique_ptr<TRVTableCellData> TRVTableItemInfo::NewCell() {
  auto cell = std::make_unique<TRVTableCellData>(style_);
  // A table not yet in a document passes a null container here; AttachTo hands the real one to the
  // cells later.
  cell->SetOwner(this, container_);
  return cell;
}

TRVTableCellData* TRVTableItemInfo::GetCells(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return nullptr;
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
}

void TRVTableItemInfo::Changed() {
  Touch();
  // A table without a container, as during construction, has nobody to notify.
  if (container_) container_->ItemChanged(container_->GetItemNo(this));
}

void TRVTableItemInfo::AttachTo(TCustomRVData* data) {
  container_ = data;
  ForEachCell([&](int, int, TRVTableCellData& cell) { cell.SetOwner(this, data); });
}

TRVTableLayoutCache& TRVTableItemInfo::LayoutCache() const {
  if (!layoutCache_) layoutCache_ = std::make_unique<TRVTableLayoutCache>();
  return *layoutCache_;
}

void TRVTableItemInfo::InsertRows(int index, int count, int copyIndex, bool) {
  // An index equal to RowCount() appends: no cell can span that boundary, so the whole row gets
  // new cells.
  index = std::clamp(index, 0, RowCount());
  if (count <= 0) return;
  const TRVTableCellData* copyFrom = nullptr;
  for (int k = 0; k < count; ++k) {
    std::vector<std::unique_ptr<TRVTableCellData>> row(static_cast<size_t>(cols_));
    for (int c = 0; c < cols_; ++c) {
      int mr = index, mc = c;
      TRVTableCellData* main = index < RowCount() ? GetMainCell(index, c, mr, mc) : nullptr;
      // A main cell above the boundary reaches across it. It grows by one for each inserted row,
      // and its slots in the new row stay null. The test on mc makes a cell several columns wide
      // grow once per row, not once per column.
      if (main && mr < index) {
        // The new row runs through a cell that spans it: the cell grows instead.
        if (mc == c) main->RowSpan += 1;
        continue;
      }
      row[static_cast<size_t>(c)] = NewCell();
      copyFrom = copyIndex >= 0 ? GetCells(copyIndex, c) : nullptr;
      if (copyFrom) row[static_cast<size_t>(c)]->AssignAttributesFrom(*copyFrom, true, 1, 1);
    }
    cells_.insert(cells_.begin() + index, std::move(row));
  }
  Changed();
}

void TRVTableItemInfo::InsertCols(int index, int count, int copyIndex, bool) {
  index = std::clamp(index, 0, cols_);
  if (count <= 0) return;
  for (int r = 0; r < RowCount(); ++r) {
    auto& row = cells_[static_cast<size_t>(r)];
    int mr = r, mc = index;
    TRVTableCellData* main = index < cols_ ? GetMainCell(r, index, mr, mc) : nullptr;
    std::vector<std::unique_ptr<TRVTableCellData>> fresh(static_cast<size_t>(count));
    // A cell that starts left of the boundary and reaches across it takes in the new columns. Its
    // ColSpan grows in its top row alone, while its other rows just receive null slots.
    if (main && mc < index) {
      if (mr == r) main->ColSpan += count;
    } else {
      for (auto& cell : fresh) {
        cell = NewCell();
        if (const TRVTableCellData* from = copyIndex >= 0 ? GetCells(r, copyIndex) : nullptr)
          cell->AssignAttributesFrom(*from, true, 1, 1);
      }
    }
    // Row r is widened after its lookups, so copyIndex still counts the old columns. For the same
    // reason cols_ changes after the loop.
    row.insert(row.begin() + index, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  }
  cols_ += count;
  Changed();
}

void TRVTableItemInfo::DeleteOneCol(int col) {
  // Where each position of the column belongs, before anything moves.
  std::vector<std::pair<int, int>> mains(static_cast<size_t>(RowCount()));
  for (int r = 0; r < RowCount(); ++r) GetMainCell(r, col, mains[static_cast<size_t>(r)].first, mains[static_cast<size_t>(r)].second);
  for (int r = 0; r < RowCount(); ++r) {
    const auto [mr, mc] = mains[static_cast<size_t>(r)];
    // A merged cell is handled in its top row, so its ColSpan shrinks once however many rows it
    // covers.
    if (mr != r) continue;
    std::unique_ptr<TRVTableCellData>& slot = Slot(r, col);
    if (mc < col) {
      GetCells(mr, mc)->ColSpan -= 1;
    } else if (slot && slot->ColSpan > 1) {
      // The cell starts here and goes on: it moves one column right, one column narrower.
      slot->ColSpan -= 1;
      // The slot to the right is free because this cell covers it. A cell 3 wide at column 1
      // becomes 2 wide at column 2, and the erase below brings it back to column 1. A cell 1 wide
      // stays in its slot and is destroyed with the column.
      Slot(r, col + 1) = std::move(slot);
    }
  }
  for (auto& row : cells_) row.erase(row.begin() + col);
  cols_ -= 1;
}

void TRVTableItemInfo::DeleteOneRow(int row) {
  // The owners are looked up before spans change and cells move, since both would alter what
  // GetMainCell finds.
  std::vector<std::pair<int, int>> mains(static_cast<size_t>(cols_));
  for (int c = 0; c < cols_; ++c) GetMainCell(row, c, mains[static_cast<size_t>(c)].first, mains[static_cast<size_t>(c)].second);
  for (int c = 0; c < cols_; ++c) {
    const auto [mr, mc] = mains[static_cast<size_t>(c)];
    if (mc != c) continue;
    std::unique_ptr<TRVTableCellData>& slot = Slot(row, c);
    if (mr < row) {
      GetCells(mr, mc)->RowSpan -= 1;
    } else if (slot && slot->RowSpan > 1) {
      slot->RowSpan -= 1;
      // The cell moves down with its content before its row is erased, keeping its ColSpan; its
      // spare slot there is null.
      Slot(row + 1, c) = std::move(slot);
    }
  }
  cells_.erase(cells_.begin() + row);
}

void TRVTableItemInfo::DeleteCols(int index, int count, bool) {
  // The index stays put because the later columns move left after each removal. A count that runs
  // past the last column stops there.
  for (int k = 0; k < count && index >= 0 && index < cols_; ++k) DeleteOneCol(index);
  Changed();
}

void TRVTableItemInfo::DeleteRows(int index, int count, bool) {
  for (int k = 0; k < count && index >= 0 && index < RowCount(); ++k) DeleteOneRow(index);
  Changed();
}

void TRVTableItemInfo::DeleteEmptyRows() {
  bool changed = false;
  // Walking upwards keeps the numbers of the rows still to be tested valid. DeleteOneRow also
  // shortens the cells that covered the row.
  for (int r = RowCount() - 1; r >= 0; --r) {
    const auto& row = cells_[static_cast<size_t>(r)];
    if (std::all_of(row.begin(), row.end(), [](const auto& cell) { return cell == nullptr; })) {
      DeleteOneRow(r);
      changed = true;
    }
  }
  if (changed) Changed();
}

void TRVTableItemInfo::DeleteEmptyCols() {
  bool changed = false;
  for (int c = cols_ - 1; c >= 0; --c) {
    bool empty = true;
    for (int r = 0; r < RowCount() && empty; ++r) empty = GetCells(r, c) == nullptr;
    // Without rows each column would pass as empty, hence the second test.
    if (empty && RowCount() > 0) {
      DeleteOneCol(c);
      changed = true;
    }
  }
  if (changed) Changed();
}

void TRVTableItemInfo::MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool) {
  MergeRect(topRow, leftCol, colSpan, rowSpan);
}

void TRVTableItemInfo::MergeRect(int top, int left, int colSpan, int rowSpan) {
  if (RowCount() == 0 || cols_ == 0 || colSpan <= 0 || rowSpan <= 0) return;
  // The far edges are taken before top and left are clamped, so a start outside the grid cuts the
  // rectangle rather than shifting it: top -1 with rowSpan 3 covers rows 0 and 1.
  int bottom = std::min(top + rowSpan, RowCount());
  int right = std::min(left + colSpan, cols_);
  top = std::clamp(top, 0, RowCount() - 1);
  left = std::clamp(left, 0, cols_ - 1);
  if (bottom <= top || right <= left) return;
  // Grow the rectangle until every merged cell it touches lies inside it.
  GrowToMergedCells(top, left, bottom, right);
  TRVTableCellData* main = GetCells(top, left);
  if (!main) return;
  // The main cell's own positions are covered already.
  const int ownBottom = top + main->RowSpan, ownRight = left + main->ColSpan;
  for (int r = top; r < bottom; ++r) {
    // With a 2 x 2 main cell growing to 3 x 3, rows 0 and 1 start at column 2 and row 2 starts at
    // the left edge.
    const int first = r < ownBottom ? ownRight : left;
    if (first >= right) {
      // The main cell is already as wide as the rectangle, so the walk jumps to its last row and
      // goes on below it.
      r = std::max(r, ownBottom - 1);
      continue;
    }
    for (int c = first; c < right; ++c) {
      std::unique_ptr<TRVTableCellData>& slot = Slot(r, c);
      if (!slot) continue;
      if (!slot->IsEmpty()) {
        // The blank paragraph of an empty main cell is dropped first, or it would stand above the
        // content moved in.
        if (main->IsEmpty()) main->Clear();
        main->DrainFrom(*slot);
      }
      slot.reset();
    }
  }
  main->ColSpan = right - left;
  main->RowSpan = bottom - top;
  Changed();
}

// Walked with a stack of its own: the depth is what is being found out, so it cannot bound
// the walk.
int TableNestingDepth(const TCustomRVData& data) {
  struct Level {
    const TCustomRVData* data;
    int depth;  // tables around data
  };
  std::vector<Level> pending{{&data, 0}};
  int deepest = 0;
  while (!pending.empty()) {
    // Copied before the pop, as the entry ends there and the pushes below may move the vector's
    // storage.
    const Level level = pending.back();
    pending.pop_back();
    for (int i = 0; i < level.data->Count(); ++i) {
      const auto* table = dynamic_cast<const TRVTableItemInfo*>(level.data->GetItem(i));
      if (!table) continue;
      deepest = std::max(deepest, level.depth + 1);
      table->ForEachCell([&](int, int, TRVTableCellData& cell) { pending.push_back({&cell, level.depth + 1}); });
    }
  }
  return deepest;
}

int TableNestingDepth(const TCustomRVItemInfo& item) {
  const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item);
  if (!table) return 0;
  int deepest = 0;
  // Each cell goes to the overload for data, which keeps its own stack, so this call does not
  // recurse with the nesting. A table whose cells hold no table gives 0 + 1 = 1.
  table->ForEachCell([&](int, int, TRVTableCellData& cell) { deepest = std::max(deepest, TableNestingDepth(cell)); });
  return deepest + 1;
}

}  // namespace richdoc
