// Tables in the editor widget: choosing cells with the mouse and with Tab, showing the cell
// selection, and running the cell commands on the table at the caret.

#include <QPainter>

#include "richdoc/RVTableLayout.h"
#include "richdoc/RichDocEdit.h"

namespace richdoc {

namespace {

// Gives null both for an item number outside the document and for an item of another kind, so
// callers can pass a caret's or a hit's number unchecked and test only the result.
TRVTableItemInfo* TableAt(const TRVDocument& doc, int itemNo) {
  if (itemNo < 0 || itemNo >= doc.Count()) return nullptr;
  return dynamic_cast<TRVTableItemInfo*>(doc.GetItem(itemNo));
}

}  // namespace

// Works from the main editor's caret, whatever cell is being edited. itemNo is written only when a
// table is found, so callers preset it to -1.
TRVTableItemInfo* TRichDocEdit::GetCurrentTable(int* itemNo) const {
  const TRVPosition caret = editor_.Caret();
  TRVTableItemInfo* table = TableAt(doc_, caret.ItemNo);
  if (table && itemNo) *itemNo = caret.ItemNo;
  return table;
}

// The caret standing at a table is not enough: the table must also have selected cells or an
// edited cell. row and col only receive output that is not needed here.
bool TRichDocEdit::InTableCell() const {
  const TRVTableItemInfo* table = GetCurrentTable();
  int row, col;
  return table && (table->HasSelectedCells() || table->GetEditedCell(row, col));
}

// Compares the table at the caret with the one remembered from the last call, so it has to run
// after the caret has moved. At most one table in the document then shows a cell state.
void TRichDocEdit::TrackActiveTable() {
  TRVTableItemInfo* current = GetCurrentTable();
  // A table that left the document (replaced by a changed copy, or deleted) belongs to the
  // undo history and keeps its state.
  if (activeTable_ && activeTable_ != current && doc_.GetItemNo(activeTable_) >= 0) {
    activeTable_->DeselectCells();
    // -1, -1 stands for no edited cell.
    activeTable_->SetEditedCell(-1, -1);
    viewport()->update();
  }
  activeTable_ = current;
}

// The order matters: the caret goes to the table first because TrackActiveTable reads it to clear
// the table just left. Only then does this table get its state, with the cell selection dropped
// before the edited cell is set, and AfterCaretMove comes last to act on the finished state.
void TRichDocEdit::EditCell(int itemNo, int row, int col) {
  TRVTableItemInfo* table = TableAt(doc_, itemNo);
  if (!table) return;
  editor_.SetCaret({itemNo, 0}, false);
  TrackActiveTable();
  table->DeselectCells();
  table->SetEditedCell(row, col);
  AfterCaretMove();
}

void TRichDocEdit::SelectCells(int itemNo, int anchorRow, int anchorCol, int row, int col) {
  TRVTableItemInfo* table = TableAt(doc_, itemNo);
  if (!table) return;
  editor_.SetCaret({itemNo, 0}, false);
  TrackActiveTable();
  // The anchor is where the selection started and row, col the end that moves; MoveToNextCell
  // later continues from the moving end.
  table->SelectCells(anchorRow, anchorCol, row, col);
  AfterCaretMove();
}

// Returns whether the command changed anything; a read-only widget or a caret outside a table
// gives false without starting an edit.
bool TRichDocEdit::RunTableCommand(TRVTableCommand command, int parts) {
  int itemNo = -1;
  if (readOnly_ || !GetCurrentTable(&itemNo)) return false;
  bool changed = false;
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function. The lambda fills changed by reference, so Edit has to run it before returning.
  Edit([&] { changed = richdoc::RunTableCommand(editor_, itemNo, command, parts); });
  // The command may have put a changed copy in the table's place or removed it, so the remembered
  // pointer is renewed.
  TrackActiveTable();
  viewport()->update();
  return changed;
}

// The result is in viewport coordinates. Row and column must match a laid-out cell exactly, so a
// position covered by a merged neighbour gives nullopt, as does an item that is no table or has no
// rectangle.
std::optional<QRect> TRichDocEdit::CellRect(int itemNo, int row, int col) const {
  const TRVTableItemInfo* table = TableAt(doc_, itemNo);
  const auto tableRect = table ? doc_.GetItemRect(itemNo) : std::nullopt;
  if (!tableRect) return std::nullopt;
  for (const TRVCellLayout& cell : table->LayoutCache().Cells())
    if (cell.Row == row && cell.Col == col)
      return cell.Box.translated(tableRect->topLeft() - QPoint(HPos(), VScrollPos()));
  return std::nullopt;
}

// There are three outcomes: an empty hit off any table, a hit with only the item number on a table
// but in none of its cells, and a full hit. Callers tell a real cell by Row not being negative.
TRichDocEdit::CellHit TRichDocEdit::CellAt(QPoint viewportPoint) const {
  if (doc_.Count() == 0) return {};
  const QPoint point = viewportPoint + QPoint(HPos(), VScrollPos());
  const TRVPosition pos = doc_.HitTest(point);
  const TRVTableItemInfo* table = TableAt(doc_, pos.ItemNo);
  const auto rect = table ? doc_.GetItemRect(pos.ItemNo) : std::nullopt;
  // HitTest yields a text position, which alone does not prove that the point lies inside the
  // table's box, so the box is checked too.
  if (!rect || !rect->contains(point)) return {};
  const int index = table->LayoutCache().CellAt(point - rect->topLeft());
  if (index < 0) return {pos.ItemNo};
  const TRVCellLayout& cell = table->LayoutCache().Cells()[static_cast<size_t>(index)];
  return {pos.ItemNo, cell.Row, cell.Col};
}

// Returns true when the press belonged to a cell and is dealt with. It also records in cellPress_
// where a drag starts, which DragOverCells relies on.
bool TRichDocEdit::PressOnCell(QPoint viewportPoint, bool extend) {
  cellPress_.reset();
  const CellHit hit = CellAt(viewportPoint);
  if (hit.Row < 0) return false;
  TRVTableItemInfo* table = TableAt(doc_, hit.ItemNo);
  int row, col, mr, mc;
  // A merged cell is edited under its main cell's address, so the clicked position is converted
  // before it is compared with the current editor's cell.
  table->GetMainCell(hit.Row, hit.Col, mr, mc);
  const bool sameCell = CurrentCellEditor() && cellEditor_->Cell() == TRVCellAddress{hit.ItemNo, mr, mc};
  if (extend && !sameCell && table == GetCurrentTable() && table->GetEditedCell(row, col)) {
    // Shift+click: from the cell being edited to the clicked one.
    SelectCells(hit.ItemNo, row, col, hit.Row, hit.Col);
    // The drag anchor is the cell that was being edited, not the clicked one, so dragging on after
    // a Shift+click keeps growing the same selection.
    cellPress_ = CellHit{hit.ItemNo, row, col};
    return true;
  }
  if (!sameCell) EditCell(hit.ItemNo, hit.Row, hit.Col);
  cellPress_ = hit;
  // The caret goes where the cell's text was clicked (Shift: the selection grows to there).
  const auto view = ActiveView();
  if (!CurrentCellEditor() || !view || view->Data->Count() == 0) return true;
  const QPoint point = viewportPoint + QPoint(HPos(), VScrollPos());
  // A click on a control in the cell selects the control, as in the main text.
  if (const auto item = doc_.ItemAtDeep(point);
      !extend && item && item->Data == view->Data && item->Data->GetItemStyle(item->ItemNo) == rvsComponent) {
    desiredX_ = -1;
    cellEditor_->SetSelection({item->ItemNo, 0}, {item->ItemNo, 1});
    // Without a recorded press, moving the mouse now does not turn the selected control into a
    // text or cell selection.
    cellPress_.reset();
    AfterCaretMove();
    return true;
  }
  // Shift extends only within the cell already being edited. In a cell just entered there is no
  // earlier caret to extend from, so the caret is simply placed.
  MoveCaret(view->HitTest(point), extend && sameCell);
  return true;
}

// False means the drag did not begin in a cell and is the caller's to handle; true means it is
// used up, even if nothing changed.
bool TRichDocEdit::DragOverCells(QPoint viewportPoint) {
  if (!cellPress_) return false;
  const CellHit hit = CellAt(viewportPoint);
  TRVTableItemInfo* table = TableAt(doc_, cellPress_->ItemNo);
  if (!table || hit.ItemNo != cellPress_->ItemNo || hit.Row < 0) return true;  // outside: the selection stays
  int mr, mc, hr, hc;
  const TRVTableCellData* anchor = table->GetMainCell(cellPress_->Row, cellPress_->Col, mr, mc);
  const TRVTableCellData* over = table->GetMainCell(hit.Row, hit.Col, hr, hc);
  // Both positions are reduced to their main cells, so moving about inside one merged cell counts
  // as staying in it.
  if (anchor == over) {
    if (table->HasSelectedCells()) {
      // Back into the cell the drag began in: its text, from where it was pressed.
      EditCell(cellPress_->ItemNo, mr, mc);
    }
    // Within one cell the drag selects its text.
    const auto view = ActiveView();
    if (CurrentCellEditor() && view && view->Data->Count() > 0) {
      MoveCaret(view->HitTest(viewportPoint + QPoint(HPos(), VScrollPos())), true);
      return true;
    }
  } else {
    table->SelectCells(cellPress_->Row, cellPress_->Col, hit.Row, hit.Col);
    AfterCaretMove();
    return true;
  }
  viewport()->update();
  if (OnSelect) OnSelect();
  return true;
}

// True means the key is used up, even when there is nowhere to go, as when moving back from the
// first cell. False is for a caret outside any cell.
bool TRichDocEdit::MoveToNextCell(bool back) {
  int itemNo = -1;
  TRVTableItemInfo* table = GetCurrentTable(&itemNo);
  if (!table || !InTableCell()) return false;
  int row, col, anchorRow, anchorCol;
  // With several cells selected there is no edited cell, so the step starts from the moving end of
  // the selection.
  if (!table->GetEditedCell(row, col)) table->GetSelectionEnds(anchorRow, anchorCol, row, col);
  std::vector<std::pair<int, int>> cells;
  table->ForEachCell([&](int r, int c, const TRVTableCellData&) { cells.emplace_back(r, c); });
  int mr, mc;
  table->GetMainCell(row, col, mr, mc);
  const auto here = std::find(cells.begin(), cells.end(), std::make_pair(mr, mc));
  if (here == cells.end()) return false;
  const long index = (here - cells.begin()) + (back ? -1 : 1);
  if (index < 0) return true;
  if (index >= static_cast<long>(cells.size())) {
    // Past the last cell: a new row, as in word processors, and on into its first cell.
    if (readOnly_) return true;
    // The command works on the table's current cell, so a selection is first reduced to the last
    // cell. With four cells, moving on from index 3 gives 4, which equals the count and leads
    // here.
    table->DeselectCells();
    table->SetEditedCell(mr, mc);
    if (!RunTableCommand(TRVTableCommand::InsertRowBelow)) return true;
    // Inserting the row can replace the table by a changed copy, so the old pointer must not be
    // used after the command.
    table = GetCurrentTable(&itemNo);
    if (table) EditCell(itemNo, table->RowCount() - 1, 0);
    return true;
  }
  EditCell(itemNo, cells[static_cast<size_t>(index)].first, cells[static_cast<size_t>(index)].second);
  return true;
}

// cellEditor_ may outlast the cell it was made for. It counts only while the main caret is on its
// table and its address still resolves to the very same data object; otherwise the result is null,
// though the stale editor is kept for SyncCellEditor to replace.
TRVEditor* TRichDocEdit::CurrentCellEditor() const {
  if (!cellEditor_) return nullptr;
  const TRVCellAddress& cell = cellEditor_->Cell();
  if (editor_.Caret().ItemNo != cell.TableItemNo || cell.Resolve(doc_) != &cellEditor_->Data()) return nullptr;
  return cellEditor_.get();
}

// Brings cellEditor_ in line with the table's state: one editor for the edited cell, none while
// cells are selected or the caret is elsewhere.
void TRichDocEdit::SyncCellEditor() {
  int itemNo = -1, row = -1, col = -1;
  TRVTableItemInfo* table = GetCurrentTable(&itemNo);
  if (!table || table->HasSelectedCells() || !table->GetEditedCell(row, col)) {
    cellEditor_.reset();
    return;
  }
  const TRVCellAddress cell{itemNo, row, col};
  const TCustomRVData* data = cell.Resolve(doc_);
  if (!data) {
    cellEditor_.reset();
    return;
  }
  // Leaving a matching editor alone preserves its caret and selection; both address and data must
  // match, since a changed copy has the same address but other data.
  if (cellEditor_ && cellEditor_->Cell() == cell && &cellEditor_->Data() == data) return;
  // The same cell in a changed copy of its table keeps its caret as far as it still fits.
  std::optional<std::pair<TRVPosition, TRVPosition>> keep;
  if (cellEditor_ && cellEditor_->Cell() == cell) keep = std::pair{cellEditor_->Anchor(), cellEditor_->Caret()};
  cellEditor_ = std::make_unique<TRVEditor>(editor_, cell);
  if (keep) cellEditor_->SetSelection(keep->first, keep->second);
}

// The edited cell is set before SyncCellEditor, which reads it to build the editor, and the
// selection is restored last because it needs that editor.
void TRichDocEdit::ShowUndoneCell() {
  const auto place = editor_.TakeCellSelection();
  if (!place) return;
  TRVTableItemInfo* table = TableAt(doc_, place->Cell.TableItemNo);
  if (!table) return;
  TrackActiveTable();
  table->DeselectCells();
  table->SetEditedCell(place->Cell.Row, place->Cell.Col);
  SyncCellEditor();
  if (cellEditor_) cellEditor_->SetSelection(place->Anchor, place->Caret);
}

// Without x the caret goes to the very start or end of the cell's text. With x, a document
// coordinate, it goes to the nearest place on the first line, or on the last one if atEnd.
void TRichDocEdit::EnterCell(int itemNo, int row, int col, bool atEnd, std::optional<int> x) {
  EditCell(itemNo, row, col);
  if (!CurrentCellEditor()) return;
  TRVPosition target = atEnd ? cellEditor_->DocumentEnd() : cellEditor_->DocumentStart();
  const auto view = ActiveView();
  if (x && view && view->Data->Count() > 0)
    target = view->HitTest(QPoint(*x, atEnd ? view->LastLineTop() : view->FirstLineTop()));
  // The wanted x is put back after the move, so repeated vertical moves keep to one column even
  // across shorter lines.
  const int keepX = desiredX_;
  MoveCaret(target, false, x.has_value());
  if (x) desiredX_ = keepX;
}

void TRichDocEdit::LeaveTable(bool below, std::optional<int> x) {
  int itemNo = -1;
  if (!GetCurrentTable(&itemNo)) return;
  // Offset 0 is before the table and 1 after it. This target stands when the table is the first or
  // last item, or when no adjacent line is found.
  TRVPosition target{itemNo, below ? 1 : 0};
  if (x) {
    if (const auto rect = doc_.GetItemRect(itemNo))
      if (const auto next = doc_.HitTestAdjacentLine(*x, rect->top(), below)) target = *next;
  } else if (below && itemNo + 1 < doc_.Count()) {
    target = {itemNo + 1, 0};
  } else if (!below && itemNo > 0) {
    target = {itemNo - 1, editor_.ItemLength(itemNo - 1)};
  }
  const int keepX = desiredX_;
  MoveDocCaret(target, false);
  if (x) desiredX_ = keepX;
}

// Expects desiredX_ to hold the document x to keep. False means no move was made.
bool TRichDocEdit::MoveOutOfCell(bool down) {
  if (!CurrentCellEditor()) return false;
  int itemNo = -1;
  TRVTableItemInfo* table = GetCurrentTable(&itemNo);
  const TRVCellAddress cell = cellEditor_->Cell();
  const TRVTableCellData* data = table ? table->GetCells(cell.Row, cell.Col) : nullptr;
  const auto tableRect = table ? doc_.GetItemRect(itemNo) : std::nullopt;
  if (!data || !tableRect) return false;
  const int x = desiredX_;
  // Going down skips the rows the cell spans: from row 1 with a RowSpan of 2 the target is row 3,
  // which in a table of three rows leaves the table.
  const int row = down ? cell.Row + data->RowSpan : cell.Row - 1;
  if (row < 0 || row >= table->RowCount()) {
    LeaveTable(down, x);
    return true;
  }
  // The cell of that row under x, else the one in the same column.
  int col = cell.Col;
  for (const TRVCellLayout& placed : table->LayoutCache().Cells()) {
    const QRect box = placed.Box.translated(tableRect->topLeft());
    // A cell reaching into the row from above counts too: one at row 1 spanning two rows also
    // covers row 2.
    if (placed.Row <= row && row < placed.Row + placed.Cell->RowSpan && x >= box.left() && x <= box.right()) col = placed.Col;
  }
  int mr, mc;
  if (!table->GetMainCell(row, col, mr, mc)) return false;
  // Moving up enters at the last line, moving down at the first.
  EnterCell(itemNo, mr, mc, !down, x);
  return true;
}

// Moving right enters the next cell at its start, moving left the previous one at its end. Beyond
// the first or last cell the caret leaves the table.
void TRichDocEdit::MoveToAdjacentCell(bool right) {
  int itemNo = -1;
  TRVTableItemInfo* table = GetCurrentTable(&itemNo);
  if (!table || !CurrentCellEditor()) return;
  std::vector<std::pair<int, int>> cells;
  table->ForEachCell([&](int r, int c, const TRVTableCellData&) { cells.emplace_back(r, c); });
  const auto here = std::find(cells.begin(), cells.end(), std::make_pair(cellEditor_->Cell().Row, cellEditor_->Cell().Col));
  if (here == cells.end()) return;
  const long index = (here - cells.begin()) + (right ? 1 : -1);
  if (index < 0 || index >= static_cast<long>(cells.size())) return LeaveTable(right, std::nullopt);
  EnterCell(itemNo, cells[static_cast<size_t>(index)].first, cells[static_cast<size_t>(index)].second, !right);
}

// Draws in document coordinates, without the scroll offset that CellRect subtracts, so the painter
// must already be shifted. Selected cells are tinted; failing those, the edited cell gets a dotted
// frame.
void TRichDocEdit::PaintCellSelection(QPainter& painter) const {
  int itemNo = -1;
  const TRVTableItemInfo* table = GetCurrentTable(&itemNo);
  if (!table) return;
  const auto tableRect = doc_.GetItemRect(itemNo);
  if (!tableRect) return;
  int top, left, colSpan, rowSpan, row, col;
  if (table->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan)) {
    QColor highlight = palette().color(QPalette::Highlight);
    // Partly transparent, at 96 of 255, so the cells' contents stay readable beneath.
    highlight.setAlpha(96);
    for (const TRVCellLayout& cell : table->LayoutCache().Cells())
      if (cell.Row >= top && cell.Row < top + rowSpan && cell.Col >= left && cell.Col < left + colSpan)
        painter.fillRect(cell.Box.translated(tableRect->topLeft()), highlight);
  } else if (table->GetEditedCell(row, col)) {
    for (const TRVCellLayout& cell : table->LayoutCache().Cells()) {
      if (cell.Row != row || cell.Col != col) continue;
      painter.save();
      painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
      // hence 2 off the far sides: in a box covering 0 to 99 the frame runs from 1 to 98.
      painter.drawRect(cell.Box.translated(tableRect->topLeft()).adjusted(1, 1, -2, -2));
      painter.restore();
    }
  }
}

}  // namespace richdoc
