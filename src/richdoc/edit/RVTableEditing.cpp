// The editor's side of a table: the cell selection and the operations that change the grid
// around it. Every operation keeps the grid sound (see CheckGrid): each position covered by
// exactly one cell.

#include <algorithm>

#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVTableItem.h"

namespace richdoc {

// ---- selection ----

void TRVTableItemInfo::SelectCells(int anchorRow, int anchorCol, int row, int col) {
  // std::clamp needs a low bound that is not above the high one, and a grid without rows or
  // columns would give it 0 and -1. The selection then stays as it was.
  if (RowCount() == 0 || cols_ == 0) return;
  selAnchorRow_ = std::clamp(anchorRow, 0, RowCount() - 1);
  selAnchorCol_ = std::clamp(anchorCol, 0, cols_ - 1);
  selRow_ = std::clamp(row, 0, RowCount() - 1);
  selCol_ = std::clamp(col, 0, cols_ - 1);
}

// -1 in all four ends stands for no selection. The edited cell is kept apart from these fields and
// is not touched here.
void TRVTableItemInfo::DeselectCells() { selAnchorRow_ = selAnchorCol_ = selRow_ = selCol_ = -1; }

// Keeps the place where the cell starts, not the position asked for, so that GetEditedCell can
// look it up directly. With a cell at (1,1) spanning 2 rows and 2 columns, asking for (2,2) stores
// (1,1). A negative index or a position without a cell ends the editing.
void TRVTableItemInfo::SetEditedCell(int row, int col) {
  int mr = -1, mc = -1;
  if (row >= 0 && col >= 0 && GetMainCell(row, col, mr, mc)) {
    editedRow_ = mr;
    editedCol_ = mc;
  } else {
    editedRow_ = editedCol_ = -1;
  }
}

// Gives -1 for both indexes and a null pointer when no cell is edited. The grid keeps ownership of
// the cell returned.
TRVTableCellData* TRVTableItemInfo::GetEditedCell(int& row, int& col) const {
  row = editedRow_;
  col = editedCol_;
  return editedRow_ >= 0 ? GetCells(editedRow_, editedCol_) : nullptr;
}

// Hands out the ends as they were set: the anchor may lie below or right of the other end, and
// merged cells are not taken into account. GetNormalizedSelectionBounds does both.
bool TRVTableItemInfo::GetSelectionEnds(int& anchorRow, int& anchorCol, int& row, int& col) const {
  anchorRow = selAnchorRow_;
  anchorCol = selAnchorCol_;
  row = selRow_;
  col = selCol_;
  return HasSelectedCells();
}

// The positions of the cell that starts at the rectangle's top left corner are that cell's
// own and are not looked up: extending a merged cell by a row then costs that row only, so
// a column merged over n rows one row at a time (RTF's \clvmrg) takes linear time.
void TRVTableItemInfo::GrowToMergedCells(int& top, int& left, int& bottom, int& right) const {
  // Widens the rectangle until no merged cell crosses its edge; bottom and right are exclusive.
  // Take a grid whose cell (0,1) spans two rows and the rectangle of row 0, columns 0 and 1: the
  // first pass meets that cell and moves bottom from 1 to 2, and the second pass finds nothing
  // more to add and ends the loop.
  for (bool grown = true; grown;) {
    grown = false;
    const TRVTableCellData* corner = GetCells(top, left);
    const int cornerBottom = corner ? top + corner->RowSpan : top;
    const int cornerRight = corner ? left + corner->ColSpan : left;
    bottom = std::max(bottom, cornerBottom);
    right = std::max(right, cornerRight);
    for (int r = top; r < bottom && !grown; ++r) {
      const int first = r < cornerBottom ? cornerRight : left;
      // The corner cell fills the whole width of this row, so the scan goes on below it. The
      // loop's own ++r takes r from the corner's last row to the row after.
      if (first >= right) {
        r = std::max(r, cornerBottom - 1);
        continue;
      }
      for (int c = first; c < right && !grown; ++c) {
        int mr, mc;
        const TRVTableCellData* cell = GetMainCell(r, c, mr, mc);
        if (!cell) continue;
        // The smallest rectangle that holds both the present one and this whole cell. Any growth
        // restarts the scan, because top and left may have moved and the corner cell with them.
        const int nt = std::min(top, mr), nl = std::min(left, mc);
        const int nb = std::max(bottom, mr + cell->RowSpan), nr = std::max(right, mc + cell->ColSpan);
        if (nt != top || nl != left || nb != bottom || nr != right) {
          top = nt, left = nl, bottom = nb, right = nr;
          grown = true;
        }
      }
    }
  }
}

// A cell selection wins over the edited cell, which counts only when the caller asks for it. The
// ends are inclusive and may come in any order: anchor (2,3) with end (1,1) gives top 1, left 1, a
// rowSpan of 2 and a colSpan of 3 before merged cells widen it. On false the four results are left
// unset, so a caller must not read them.
bool TRVTableItemInfo::GetNormalizedSelectionBounds(bool includeEditedCell, int& topRow, int& leftCol, int& colSpan,
                                                    int& rowSpan) const {
  int top, left, bottom, right;
  if (HasSelectedCells()) {
    top = std::min(selAnchorRow_, selRow_);
    left = std::min(selAnchorCol_, selCol_);
    bottom = std::max(selAnchorRow_, selRow_) + 1;
    right = std::max(selAnchorCol_, selCol_) + 1;
  } else if (includeEditedCell && editedRow_ >= 0 && GetCells(editedRow_, editedCol_)) {
    top = editedRow_;
    left = editedCol_;
    const TRVTableCellData* cell = GetCells(top, left);
    bottom = top + cell->RowSpan;
    right = left + cell->ColSpan;
  } else {
    return false;
  }
  GrowToMergedCells(top, left, bottom, right);
  topRow = top;
  leftCol = left;
  colSpan = right - left;
  rowSpan = bottom - top;
  return true;
}

// Lists the cells of the rectangle row by row, or the edited cell when nothing is selected.
// Positions covered by a merged cell hold null and are skipped, and as the bounds were grown to
// whole cells, a merged cell appears once.
std::vector<TRVTableCellData*> TRVTableItemInfo::SelectedCells() const {
  std::vector<TRVTableCellData*> cells;
  int top, left, colSpan, rowSpan;
  if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return cells;
  for (int r = top; r < top + rowSpan; ++r)
    for (int c = left; c < left + colSpan; ++c)
      if (TRVTableCellData* cell = GetCells(r, c)) cells.push_back(cell);
  return cells;
}

// An edited cell alone is not enough: there must be a cell selection with two cells or more.
// Without allowMergeRC the merge is also refused when a row or column would be left with no cell
// starting in it.
bool TRVTableItemInfo::CanMergeSelectedCells(bool allowMergeRC) const {
  if (!HasSelectedCells() || SelectedCells().size() < 2) return false;
  if (allowMergeRC) return true;
  int top, left, colSpan, rowSpan;
  // The result needs no check, since HasSelectedCells held above.
  GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan);
  // Rows and columns inside the rectangle keep a cell of their own only outside it.
  auto startsOutside = [&](int r, int c) {
    return GetCells(r, c) != nullptr && (r < top || r >= top + rowSpan || c < left || c >= left + colSpan);
  };
  // The first row is left out because the merged cell itself will start there. In a 3x3 table of
  // single cells, merging rows 0 and 1 over all columns fails, as nothing else starts in row 1.
  // Merging only columns 0 and 1 of those rows passes: row 1 keeps (1,2) and column 1 keeps (2,1).
  for (int r = top + 1; r < top + rowSpan; ++r) {
    bool kept = false;
    for (int c = 0; c < cols_ && !kept; ++c) kept = startsOutside(r, c);
    if (!kept) return false;
  }
  for (int c = left + 1; c < left + colSpan; ++c) {
    bool kept = false;
    for (int r = 0; r < RowCount() && !kept; ++r) kept = startsOutside(r, c);
    if (!kept) return false;
  }
  return true;
}

// Searches by address. The cell must not be null, because covered positions hold null and would
// match. row and col are left alone when the result is false.
bool TRVTableItemInfo::FindCell(const TRVTableCellData* cell, int& row, int& col) const {
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < cols_; ++c)
      if (GetCells(r, c) == cell) {
        row = r;
        col = c;
        return true;
      }
  return false;
}

// Brings the selection and the edited cell back inside the grid after it has shrunk. Passing the
// edited position through SetEditedCell also moves it from a covered position to the cell covering
// it.
void TRVTableItemInfo::KeepSelectionValid() {
  if (RowCount() == 0 || cols_ == 0) {
    DeselectCells();
    editedRow_ = editedCol_ = -1;
    return;
  }
  if (HasSelectedCells()) SelectCells(selAnchorRow_, selAnchorCol_, selRow_, selCol_);
  if (editedRow_ >= 0) SetEditedCell(std::min(editedRow_, RowCount() - 1), std::min(editedCol_, cols_ - 1));
}

// ---- inserting ----

namespace {

// Moves the indexes at or after from, so that they follow their rows or columns past an insertion.
// With from 2 and by 1, index 3 becomes 4 and index 1 stays. An unset index of -1 stays too, since
// from is not negative.
void ShiftFrom(int from, int by, std::initializer_list<int*> indexes) {
  for (int* index : indexes)
    if (*index >= from) *index += by;
}

}  // namespace

// The rectangle's top is at or above both selection ends, so the shift moves both of them and the
// selection stays on the cells it was on.
void TRVTableItemInfo::InsertRowsAbove(int count) {
  int top, left, colSpan, rowSpan;
  if (count <= 0 || !GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return;
  InsertRows(top, count, top);
  ShiftFrom(top, count, {&selAnchorRow_, &selRow_, &editedRow_});
}

// The new rows come after the rectangle, so the selection ends keep their indexes and need no
// shift.
void TRVTableItemInfo::InsertRowsBelow(int count) {
  int top, left, colSpan, rowSpan;
  if (count <= 0 || !GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return;
  InsertRows(top + rowSpan, count, top + rowSpan - 1);
}

// Works as InsertRowsAbove does, with columns: both selection ends lie at or right of left and
// move along with their cells.
void TRVTableItemInfo::InsertColsLeft(int count) {
  int top, left, colSpan, rowSpan;
  if (count <= 0 || !GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return;
  InsertCols(left, count, left);
  ShiftFrom(left, count, {&selAnchorCol_, &selCol_, &editedCol_});
}

void TRVTableItemInfo::InsertColsRight(int count) {
  int top, left, colSpan, rowSpan;
  if (count <= 0 || !GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return;
  InsertCols(left + colSpan, count, left + colSpan - 1);
}

// ---- deleting ----

void TRVTableItemInfo::DeleteSelectedRows() {
  // Does nothing when the selection takes in every row, so the grid is never left without rows.
  // Otherwise editing goes on in the row that moved up into the gap, or in the last row: deleting
  // rows 2 and 3 of four leaves two rows and picks row min(2, 1) = 1.
  int top, left, colSpan, rowSpan;
  if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan) || rowSpan >= RowCount()) return;
  DeleteRows(top, rowSpan);
  DeselectCells();
  editedRow_ = std::min(top, RowCount() - 1);
  editedCol_ = left;
  // The position chosen may be covered by a merged cell; this call replaces it by the place where
  // that cell starts.
  KeepSelectionValid();
}

// The counterpart of DeleteSelectedRows: a selection over all columns is refused, and the edited
// cell moves to the column that closed the gap, or to the last one.
void TRVTableItemInfo::DeleteSelectedCols() {
  int top, left, colSpan, rowSpan;
  if (!GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan) || colSpan >= cols_) return;
  DeleteCols(left, colSpan);
  DeselectCells();
  editedRow_ = top;
  editedCol_ = std::min(left, cols_ - 1);
  KeepSelectionValid();
}

// ---- merging ----

void TRVTableItemInfo::MergeSelectedCells(bool allowMergeRC) {
  // Asks CanMergeSelectedCells again, so a call that is not allowed changes nothing. The bounds
  // must be read before DeselectCells wipes the ends they come from. The merged cell then becomes
  // the edited one.
  if (!CanMergeSelectedCells(allowMergeRC)) return;
  int top, left, colSpan, rowSpan;
  GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan);
  MergeRect(top, left, colSpan, rowSpan);
  DeselectCells();
  editedRow_ = top;
  editedCol_ = left;
}

void TRVTableItemInfo::UnmergeSelectedCells(bool unmergeRows, bool unmergeCols) {
  bool changed = false;
  // The list is taken before the loop, so the cells created below are not visited themselves.
  for (TRVTableCellData* cell : SelectedCells()) {
    int row, col;
    FindCell(cell, row, col);
    const int rowSpan = cell->RowSpan, colSpan = cell->ColSpan;
    const bool cutRows = unmergeRows && rowSpan > 1, cutCols = unmergeCols && colSpan > 1;
    // A cell that does not span in a direction asked for stays as it is.
    if (!cutRows && !cutCols) continue;
    // The pieces: one per row and/or column of the cell, each keeping the other span.
    const int pieceRows = cutRows ? 1 : rowSpan, pieceCols = cutCols ? 1 : colSpan;
    // A cell of 2 rows and 4 columns cut by columns only has pieceRows 2 and pieceCols 1: four
    // pieces of two rows each, three of them new cells.
    for (int r = row; r < row + rowSpan; r += pieceRows) {
      for (int c = col; c < col + colSpan; c += pieceCols) {
        // The first piece is the old cell, which keeps its content. Filling its slot with a new
        // cell would destroy the object this loop still reads from.
        if (r == row && c == col) continue;
        std::unique_ptr<TRVTableCellData>& slot = Slot(r, c);
        slot = NewCell();
        // The attributes are copied while cell still has its undivided best sizes; those are
        // divided after the loop, by the same two quotients.
        slot->AssignAttributesFrom(*cell, true, colSpan / pieceCols, rowSpan / pieceRows);
        slot->RowSpan = pieceRows;
        slot->ColSpan = pieceCols;
      }
    }
    cell->BestWidth /= colSpan / pieceCols;
    cell->BestHeight /= rowSpan / pieceRows;
    cell->RowSpan = pieceRows;
    cell->ColSpan = pieceCols;
    changed = true;
  }
  if (changed) Changed();
}

// ---- splitting ----

void TRVTableItemInfo::WidenAcrossCols(int index, int count) {
  // Makes room for count columns before index. A cell that reaches index from the left, even one
  // that just ends there, grows over them: with index 2 and count 1, a cell at column 1 of span 1
  // gets span 2, while one at column 0 of span 1 stays. In a sound grid every row has such a cell,
  // so every new position is covered.
  ForEachCell([&](int, int c, TRVTableCellData& cell) {
    if (c < index && c + cell.ColSpan >= index) cell.ColSpan += count;
  });
  // The inserted positions stay null, because the widened cells cover them.
  for (auto& row : cells_)
    for (int k = 0; k < count; ++k) row.insert(row.begin() + index, nullptr);
  cols_ += count;
  ShiftFrom(index, count, {&selAnchorCol_, &selCol_, &editedCol_});
}

void TRVTableItemInfo::WidenAcrossRows(int index, int count) {
  // The same for rows: cells that reach index from above grow over the new rows, whose positions
  // all stay null.
  ForEachCell([&](int r, int, TRVTableCellData& cell) {
    if (r < index && r + cell.RowSpan >= index) cell.RowSpan += count;
  });
  for (int k = 0; k < count; ++k) {
    std::vector<std::unique_ptr<TRVTableCellData>> row(static_cast<size_t>(cols_));
    cells_.insert(cells_.begin() + index, std::move(row));
  }
  ShiftFrom(index, count, {&selAnchorRow_, &selRow_, &editedRow_});
}

void TRVTableItemInfo::SplitCell(TRVTableCellData* cell, int count, bool vertically) {
  int row, col;
  // The place is looked up for each cell, since an earlier split in the same run may have moved
  // it.
  if (!FindCell(cell, row, col)) return;
  // A reference into the cell, so the widening below, which also widens this cell, shows up in
  // span at once. Split into three, a cell of span 1 gets two more columns and goes on with span
  // 3.
  int& span = vertically ? cell->ColSpan : cell->RowSpan;
  if (span < count) {
    if (vertically)
      WidenAcrossCols(col + span, count - span);
    else
      WidenAcrossRows(row + span, count - span);
  }
  // The cell's columns (rows) shared out among count pieces, the first ones one wider.
  const int total = span, base = total / count, extra = total % count;
  span = base + (extra > 0 ? 1 : 0);
  int at = (vertically ? col : row) + span;
  for (int k = 1; k < count; ++k) {
    const int size = base + (k < extra ? 1 : 0);
    std::unique_ptr<TRVTableCellData>& slot = vertically ? Slot(row, at) : Slot(at, col);
    slot = NewCell();
    slot->AssignAttributesFrom(*cell, true, vertically ? count : 1, vertically ? 1 : count);
    slot->ColSpan = vertically ? size : cell->ColSpan;
    slot->RowSpan = vertically ? cell->RowSpan : size;
    at += size;
  }
  // Divided only now, so that the new pieces above were given the attributes with the full size.
  if (vertically)
    cell->BestWidth /= count;
  else
    cell->BestHeight /= count;
}

void TRVTableItemInfo::SplitSelectedCellsVertically(int count) {
  if (count < 2) return;
  // The pointers outlast the widening, which moves the owning pointers within the grid but not the
  // cells. Of two single cells in one column split in two, the first split widens both to span 2,
  // and the second then needs no further column.
  const std::vector<TRVTableCellData*> cells = SelectedCells();
  for (TRVTableCellData* cell : cells) SplitCell(cell, count, true);
  if (!cells.empty()) Changed();
}

void TRVTableItemInfo::SplitSelectedCellsHorizontally(int count) {
  if (count < 2) return;
  // Here cells side by side share the rows added by the first split, as cells in one column do in
  // the vertical case.
  const std::vector<TRVTableCellData*> cells = SelectedCells();
  for (TRVTableCellData* cell : cells) SplitCell(cell, count, false);
  if (!cells.empty()) Changed();
}

// ---- soundness and copies ----

QString TRVTableItemInfo::CheckGrid() const {
  // Returns the first problem found as text, or an empty string for a sound grid.
  if (RowCount() == 0 || cols_ == 0) return QStringLiteral("the grid has no rows or no columns");
  std::vector<int> cover(static_cast<size_t>(RowCount() * cols_), 0);
  QString problem;
  // Row lengths are checked before the cells are visited, since the rest of the check relies on
  // every row having cols_ positions.
  for (int r = 0; r < RowCount(); ++r) {
    if (static_cast<int>(cells_[static_cast<size_t>(r)].size()) != cols_)
      return QStringLiteral("row %1 has %2 positions, not %3").arg(r).arg(cells_[static_cast<size_t>(r)].size()).arg(cols_);
  }
  ForEachCell([&](int r, int c, const TRVTableCellData& cell) {
    if (!problem.isEmpty()) return;
    // Spans reaching out of the grid must be caught before the counting, which would otherwise
    // write outside cover.
    if (cell.RowSpan < 1 || cell.ColSpan < 1 || r + cell.RowSpan > RowCount() || c + cell.ColSpan > cols_) {
      problem = QStringLiteral("cell (%1,%2) spans %3x%4 out of the grid").arg(r).arg(c).arg(cell.RowSpan).arg(cell.ColSpan);
      return;
    }
    for (int rr = r; rr < r + cell.RowSpan; ++rr)
      for (int cc = c; cc < c + cell.ColSpan; ++cc)
        if (++cover[static_cast<size_t>(rr * cols_ + cc)] > 1 && problem.isEmpty())
          problem = QStringLiteral("position (%1,%2) is covered twice").arg(rr).arg(cc);
  });
  if (!problem.isEmpty()) return problem;
  // Overlaps are ruled out by now, so a count of 0 marks a position that no cell covers.
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < cols_; ++c)
      if (cover[static_cast<size_t>(r * cols_ + c)] == 0) return QStringLiteral("position (%1,%2) has no cell").arg(r).arg(c);
  return {};
}

std::unique_ptr<TRVTableItemInfo> TRVTableItemInfo::Clone() const {
  // The new table has a cell at every position, so the loop fills those cells and empties the
  // slots that are covered in this table.
  auto copy = std::make_unique<TRVTableItemInfo>(RowCount(), cols_, style_);
  copy->Color = Color;
  copy->BorderStyle = BorderStyle;
  copy->CellBorderStyle = CellBorderStyle;
  copy->BorderColor = BorderColor;
  copy->BorderLightColor = BorderLightColor;
  copy->CellBorderColor = CellBorderColor;
  copy->CellBorderLightColor = CellBorderLightColor;
  copy->BorderWidth = BorderWidth;
  copy->CellBorderWidth = CellBorderWidth;
  copy->CellPadding = CellPadding;
  copy->CellVPadding = CellVPadding;
  copy->CellHSpacing = CellHSpacing;
  copy->CellVSpacing = CellVSpacing;
  copy->BorderHSpacing = BorderHSpacing;
  copy->BorderVSpacing = BorderVSpacing;
  copy->VRuleWidth = VRuleWidth;
  copy->HRuleWidth = HRuleWidth;
  copy->VRuleColor = VRuleColor;
  copy->HRuleColor = HRuleColor;
  copy->BestWidth = BestWidth;
  copy->HeadingRowCount = HeadingRowCount;
  copy->Options = Options;
  for (int r = 0; r < RowCount(); ++r) {
    for (int c = 0; c < cols_; ++c) {
      const TRVTableCellData* from = GetCells(r, c);
      std::unique_ptr<TRVTableCellData>& slot = copy->Slot(r, c);
      if (!from) {
        slot.reset();
        continue;
      }
      // Quotients of 1 because nothing is split here. The spans are set separately afterwards.
      slot->AssignAttributesFrom(*from, true, 1, 1);
      slot->RowSpan = from->RowSpan;
      slot->ColSpan = from->ColSpan;
      for (int i = 0; i < from->Count(); ++i) {
        // Appends at the copy's own count, so an item that CloneItem gives no copy of is skipped
        // without leaving a gap.
        if (auto item = CloneItem(*from->GetItem(i))) slot->InsertItem(slot->Count(), from->GetItemText(i), std::move(item));
      }
    }
  }
  // Both grids have the same shape, so the selection and the edited cell carry over as plain
  // indexes.
  copy->selAnchorRow_ = selAnchorRow_;
  copy->selAnchorCol_ = selAnchorCol_;
  copy->selRow_ = selRow_;
  copy->selCol_ = selCol_;
  copy->editedRow_ = editedRow_;
  copy->editedCol_ = editedCol_;
  return copy;
}

// Gives every cell without items one empty text. TRVEditor::InsertItem calls it before a table is
// recorded, so the filling needs no undo step. Returns whether any cell was filled.
bool TRVTableItemInfo::FillEmptyCells() {
  bool changed = false;
  ForEachCell([&](int, int, TRVTableCellData& cell) {
    if (cell.Count() > 0) return;
    cell.AddNL(QString(), 0, 0);
    changed = true;
  });
  return changed;
}

}  // namespace richdoc
