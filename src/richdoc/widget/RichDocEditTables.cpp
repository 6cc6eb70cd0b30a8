// Tables in the editor widget: choosing cells with the mouse and with Tab, showing the cell
// selection, and running the cell commands on the table at the caret.
//
// Tables nest: a cell may hold tables of its own. The caret's place is a chain of editors:
// the document's editor with its caret on a table whose edited cell is edited by the first
// cell editor, whose caret may stand on a table of that cell whose edited cell is edited by
// the second, and so on. The chain follows the tables' edited cells (SyncCellEditor).

#include <QPainter>

#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/widget/RichDocEdit.h"

namespace richdoc {

namespace {

TRVTableItemInfo* TableIn(const TCustomRVData& data, int itemNo) {
  if (itemNo < 0 || itemNo >= data.Count()) return nullptr;
  return dynamic_cast<TRVTableItemInfo*>(data.GetItem(itemNo));
}

// Whether table is an item of data or of a cell of any depth inside it. Only compares
// pointers: table may be gone.
bool HoldsTable(const TCustomRVData& data, const TRVTableItemInfo* table) {
  for (int i = 0; i < data.Count(); ++i) {
    const auto* item = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i));
    if (!item) continue;
    if (item == table) return true;
    bool found = false;
    item->ForEachCell([&](int, int, const TRVTableCellData& cell) { found = found || HoldsTable(cell, table); });
    if (found) return true;
  }
  return false;
}

}  // namespace

int TRichDocEdit::CellDepth() const {
  int depth = 0;
  const TRVEditor* parent = &editor_;
  for (const auto& cellEditor : cellEditors_) {
    const TRVCellAddress& cell = cellEditor->Cell();
    if (cell.Depth() != depth + 1 || parent->Caret().ItemNo != cell.Inner().TableItemNo ||
        cell.Resolve(doc_) != &cellEditor->Data())
      break;
    ++depth;
    parent = cellEditor.get();
  }
  return depth;
}

TRVEditor* TRichDocEdit::CurrentCellEditor() const {
  const int depth = CellDepth();
  return depth == 0 ? nullptr : cellEditors_[static_cast<size_t>(depth) - 1].get();
}

std::optional<TRVDataView> TRichDocEdit::ViewOf(const TRVCellAddress& holder) const {
  if (!holder.IsValid()) return doc_.View();
  return doc_.CellView(holder.Path);
}

std::vector<TRVTableItemInfo*> TRichDocEdit::TablesAtCarets() const {
  std::vector<TRVTableItemInfo*> tables;
  const int depth = CellDepth();
  for (int d = 0; d <= depth; ++d) {
    const TRVEditor& editor = EditorAt(d);
    TRVTableItemInfo* table = TableIn(editor.Data(), editor.Caret().ItemNo);
    if (!table) break;
    tables.push_back(table);
  }
  return tables;
}

TRichDocEdit::TableRef TRichDocEdit::CurrentTable() const {
  TableRef ref;
  const std::vector<TRVTableItemInfo*> tables = TablesAtCarets();
  for (int d = 0; d < static_cast<int>(tables.size()); ++d) {
    const TRVEditor& editor = EditorAt(d);
    TRVTableItemInfo* table = tables[static_cast<size_t>(d)];
    int row, col;
    // The document's table at the caret counts even without a cell state; a table of a cell
    // only when its cells are chosen (else the cell holding it is where the caret is).
    if (d > 0 && !table->HasSelectedCells() && !table->GetEditedCell(row, col)) break;
    ref = {d, d == 0 ? TRVCellAddress() : editor.Cell(), editor.Caret().ItemNo, table};
  }
  return ref;
}

TRVTableItemInfo* TRichDocEdit::GetCurrentTable(int* itemNo, TRVCellAddress* holder) const {
  const TableRef ref = CurrentTable();
  if (ref.Table && itemNo) *itemNo = ref.ItemNo;
  if (ref.Table && holder) *holder = ref.Holder;
  return ref.Table;
}

bool TRichDocEdit::InTableCell() const {
  const TRVTableItemInfo* table = GetCurrentTable();
  int row, col;
  return table && (table->HasSelectedCells() || table->GetEditedCell(row, col));
}

void TRichDocEdit::TrackActiveTable() {
  std::vector<TRVTableItemInfo*> chain = TablesAtCarets();
  // A table that left the document (replaced by a changed copy, or deleted) belongs to the
  // undo history and keeps its state.
  for (TRVTableItemInfo* old : activeTables_) {
    if (std::find(chain.begin(), chain.end(), old) != chain.end() || !HoldsTable(doc_, old)) continue;
    old->DeselectCells();
    old->SetEditedCell(-1, -1);
    viewport()->update();
  }
  activeTables_ = std::move(chain);
}

void TRichDocEdit::FocusCell(const TRVCellAddress& cell) {
  for (int d = 0; d < cell.Depth(); ++d) {
    if (CellDepth() < d) return;
    TRVEditor& editor = EditorAt(d);
    const TRVCellStep& step = cell.Path[static_cast<size_t>(d)];
    TRVTableItemInfo* table = TableIn(editor.Data(), step.TableItemNo);
    if (!table) return;
    // A cell the chain is already in keeps its caret; the last one is chosen afresh.
    const bool inside = d + 1 < cell.Depth() && CellDepth() > d && cellEditors_[static_cast<size_t>(d)]->Cell() == cell.Prefix(d + 1);
    if (inside) continue;
    editor.SetCaret({step.TableItemNo, 0}, false);
    TrackActiveTable();
    table->DeselectCells();
    table->SetEditedCell(step.Row, step.Col);
    SyncCellEditor();
  }
  // The caret is in that cell itself, not in a table inside it.
  if (CellDepth() >= cell.Depth()) LeaveCells(cell.Depth());
}

void TRichDocEdit::EditCell(const TRVCellAddress& cell) {
  FocusCell(cell);
  AfterCaretMove();
}

void TRichDocEdit::SelectCells(const TRVCellAddress& holder, int itemNo, int anchorRow, int anchorCol, int row, int col) {
  if (holder.IsValid()) FocusCell(holder);
  const int depth = holder.Depth();
  if (CellDepth() < depth) return;
  TRVEditor& editor = EditorAt(depth);
  TRVTableItemInfo* table = TableIn(editor.Data(), itemNo);
  if (!table) return;
  editor.SetCaret({itemNo, 0}, false);
  TrackActiveTable();
  table->SelectCells(anchorRow, anchorCol, row, col);
  AfterCaretMove();
}

bool TRichDocEdit::RunTableCommand(TRVTableCommand command, int parts) {
  const TableRef ref = CurrentTable();
  if (readOnly_ || !ref.Table) return false;
  bool changed = false;
  TRVEditor& editor = EditorAt(ref.Depth);
  Edit([&] { changed = richdoc::RunTableCommand(editor, ref.ItemNo, command, parts); });
  TrackActiveTable();
  viewport()->update();
  return changed;
}

std::optional<QRect> TRichDocEdit::CellRect(const TRVCellAddress& cell) const {
  if (!cell.IsValid()) return std::nullopt;
  const auto view = ViewOf(cell.Parent());
  const TRVCellStep& step = cell.Inner();
  const TRVTableItemInfo* table = view ? TableIn(*view->Data, step.TableItemNo) : nullptr;
  const auto tableRect = table ? view->GetItemRect(step.TableItemNo) : std::nullopt;
  if (!tableRect) return std::nullopt;
  for (const TRVCellLayout& placed : table->LayoutCache().Cells())
    if (placed.Row == step.Row && placed.Col == step.Col)
      return placed.Box.translated(tableRect->topLeft() - QPoint(HPos(), VScrollPos()));
  return std::nullopt;
}

TRichDocEdit::CellHit TRichDocEdit::CellOfTableAt(const TRVCellAddress& holder, int itemNo, QPoint viewportPoint) const {
  const auto view = ViewOf(holder);
  const TRVTableItemInfo* table = view ? TableIn(*view->Data, itemNo) : nullptr;
  const auto rect = table ? view->GetItemRect(itemNo) : std::nullopt;
  const QPoint point = viewportPoint + QPoint(HPos(), VScrollPos());
  if (!rect || !rect->contains(point)) return {};
  const int index = table->LayoutCache().CellAt(point - rect->topLeft());
  if (index < 0) return {holder, itemNo};
  const TRVCellLayout& cell = table->LayoutCache().Cells()[static_cast<size_t>(index)];
  return {holder, itemNo, cell.Row, cell.Col};
}

TRichDocEdit::CellHit TRichDocEdit::CellAt(QPoint viewportPoint) const {
  if (doc_.Count() == 0) return {};
  const QPoint point = viewportPoint + QPoint(HPos(), VScrollPos());
  CellHit found;
  TRVCellAddress holder;
  for (;;) {
    const auto view = ViewOf(holder);
    if (!view || view->Data->Count() == 0) return found;
    const int itemNo = view->HitTest(point).ItemNo;
    const CellHit hit = CellOfTableAt(holder, itemNo, viewportPoint);
    // Between the cells of a nested table, the cell holding it is the one hit.
    if (hit.ItemNo < 0 || (hit.Row < 0 && holder.IsValid())) return found;
    found = hit;
    if (hit.Row < 0) return found;
    int mr, mc;
    TableIn(*view->Data, itemNo)->GetMainCell(hit.Row, hit.Col, mr, mc);
    holder = holder.Child(itemNo, mr, mc);
  }
}

bool TRichDocEdit::PressOnCell(QPoint viewportPoint, bool extend) {
  cellPress_.reset();
  const CellHit hit = CellAt(viewportPoint);
  if (hit.Row < 0) return false;
  const auto holderView = ViewOf(hit.Holder);
  TRVTableItemInfo* table = holderView ? TableIn(*holderView->Data, hit.ItemNo) : nullptr;
  if (!table) return false;
  int row, col, mr, mc;
  table->GetMainCell(hit.Row, hit.Col, mr, mc);
  const TRVCellAddress cell = hit.Holder.Child(hit.ItemNo, mr, mc);
  const bool sameCell = CurrentCellEditor() && CurrentCellEditor()->Cell() == cell;
  if (extend && !sameCell && table == GetCurrentTable() && table->GetEditedCell(row, col)) {
    // Shift+click: from the cell being edited to the clicked one.
    SelectCells(hit.Holder, hit.ItemNo, row, col, hit.Row, hit.Col);
    cellPress_ = CellHit{hit.Holder, hit.ItemNo, row, col};
    return true;
  }
  if (!sameCell) EditCell(cell);
  cellPress_ = CellHit{hit.Holder, hit.ItemNo, mr, mc};
  // The caret goes where the cell's text was clicked (Shift: the selection grows to there).
  const auto view = ActiveView();
  if (!CurrentCellEditor() || !view || view->Data->Count() == 0) return true;
  const QPoint point = viewportPoint + QPoint(HPos(), VScrollPos());
  // A click on a picture or control in the cell selects it, as in the main text.
  if (!extend && PressOnItem(cell, viewportPoint)) {
    cellPress_.reset();
    return true;
  }
  MoveCaret(view->HitTest(point), extend && sameCell);
  return true;
}

bool TRichDocEdit::DragOverCells(QPoint viewportPoint) {
  if (!cellPress_) return false;
  CellHit press = *cellPress_;
  CellHit hit = CellOfTableAt(press.Holder, press.ItemNo, viewportPoint);
  while (hit.Row < 0 && press.Holder.IsValid()) {
    // Out of a nested table: the drag goes on in the table holding it, from the cell holding it.
    const TRVCellStep step = press.Holder.Inner();
    press = {press.Holder.Parent(), step.TableItemNo, step.Row, step.Col};
    hit = CellOfTableAt(press.Holder, press.ItemNo, viewportPoint);
  }
  const auto holderView = ViewOf(press.Holder);
  TRVTableItemInfo* table = holderView ? TableIn(*holderView->Data, press.ItemNo) : nullptr;
  if (!table || hit.Row < 0) return true;  // outside: the selection stays
  int mr, mc, hr, hc;
  const TRVTableCellData* anchor = table->GetMainCell(press.Row, press.Col, mr, mc);
  const TRVTableCellData* over = table->GetMainCell(hit.Row, hit.Col, hr, hc);
  if (anchor != over) {
    SelectCells(press.Holder, press.ItemNo, press.Row, press.Col, hit.Row, hit.Col);
    return true;
  }
  // Within the cell the drag began in (back into it: its text, from where it was pressed)
  // the drag selects its text.
  const TRVCellAddress cell = press.Holder.Child(press.ItemNo, mr, mc);
  if (!CurrentCellEditor() || !CurrentCellEditor()->Cell().StartsWith(cell)) EditCell(cellPress_->Holder.Child(cellPress_->ItemNo, cellPress_->Row, cellPress_->Col));
  const auto view = ActiveView();
  if (CurrentCellEditor() && view && view->Data->Count() > 0) {
    MoveCaret(view->HitTest(viewportPoint + QPoint(HPos(), VScrollPos())), true);
    return true;
  }
  viewport()->update();
  if (OnSelect) OnSelect();
  return true;
}

bool TRichDocEdit::MoveToNextCell(bool back) {
  const TableRef ref = CurrentTable();
  TRVTableItemInfo* table = ref.Table;
  if (!table || !InTableCell()) return false;
  int row, col, anchorRow, anchorCol;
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
    table->DeselectCells();
    table->SetEditedCell(mr, mc);
    if (!RunTableCommand(TRVTableCommand::InsertRowBelow)) return true;
    const TableRef grown = CurrentTable();
    if (grown.Table) EditCell(grown.Holder.Child(grown.ItemNo, grown.Table->RowCount() - 1, 0));
    return true;
  }
  const auto& [r, c] = cells[static_cast<size_t>(index)];
  EditCell(ref.Holder.Child(ref.ItemNo, r, c));
  return true;
}

void TRichDocEdit::SyncCellEditor() {
  size_t depth = 0;
  TRVEditor* editor = &editor_;
  TRVCellAddress path;
  for (;;) {
    const int itemNo = editor->Caret().ItemNo;
    TRVTableItemInfo* table = TableIn(editor->Data(), itemNo);
    int row = -1, col = -1;
    if (!table || table->HasSelectedCells() || !table->GetEditedCell(row, col)) break;
    const TRVCellAddress cell = path.Child(itemNo, row, col);
    const TCustomRVData* data = cell.Resolve(doc_);
    if (!data) break;
    if (depth < cellEditors_.size()) {
      std::unique_ptr<TRVEditor>& existing = cellEditors_[depth];
      if (existing->Cell() != cell || &existing->Data() != data) {
        // The same cell in a changed copy of its table keeps its caret as far as it still fits.
        std::optional<std::pair<TRVPosition, TRVPosition>> keep;
        if (existing->Cell() == cell) keep = std::pair{existing->Anchor(), existing->Caret()};
        existing = std::make_unique<TRVEditor>(editor_, cell);
        if (keep) existing->SetSelection(keep->first, keep->second);
      }
    } else {
      cellEditors_.push_back(std::make_unique<TRVEditor>(editor_, cell));
    }
    editor = cellEditors_[depth].get();
    path = cell;
    ++depth;
  }
  cellEditors_.resize(depth);
}

void TRichDocEdit::ShowUndoneCell() {
  const auto place = editor_.TakeCellSelection();
  if (!place || !place->Cell.Resolve(doc_)) return;
  // The chain goes down the path again; the tables on it keep no selected cells.
  for (int d = 0; d < place->Cell.Depth(); ++d) {
    const TRVCellStep& step = place->Cell.Path[static_cast<size_t>(d)];
    const TCustomRVData* holder = place->Cell.Prefix(d).ResolveData(doc_);
    if (TRVTableItemInfo* table = holder ? TableIn(*holder, step.TableItemNo) : nullptr) table->DeselectCells();
  }
  TrackActiveTable();
  FocusCell(place->Cell);
  if (TRVEditor* cell = CurrentCellEditor(); cell && cell->Cell() == place->Cell) cell->SetSelection(place->Anchor, place->Caret);
}

void TRichDocEdit::EnterCell(const TRVCellAddress& cell, bool atEnd, std::optional<int> x) {
  EditCell(cell);
  TRVEditor* editor = CurrentCellEditor();
  if (!editor) return;
  TRVPosition target = atEnd ? editor->DocumentEnd() : editor->DocumentStart();
  const auto view = ActiveView();
  if (x && view && view->Data->Count() > 0)
    target = view->HitTest(QPoint(*x, atEnd ? view->LastLineTop() : view->FirstLineTop()));
  const int keepX = desiredX_;
  MoveCaret(target, false, x.has_value());
  if (x) desiredX_ = keepX;
}

void TRichDocEdit::LeaveCells(int depth) {
  depth = std::min(depth, CellDepth());
  // The table at the caret of that depth keeps no cell state.
  TRVEditor& editor = EditorAt(depth);
  if (TRVTableItemInfo* table = TableIn(editor.Data(), editor.Caret().ItemNo);
      table && (depth < CellDepth() || table->HasSelectedCells())) {
    table->DeselectCells();
    table->SetEditedCell(-1, -1);
    viewport()->update();
  }
  if (static_cast<size_t>(depth) < cellEditors_.size()) cellEditors_.resize(static_cast<size_t>(depth));
}

void TRichDocEdit::MoveCaretAt(int depth, TRVPosition position, bool extend) {
  desiredX_ = -1;
  LeaveCells(depth);
  EditorAt(depth).SetCaret(position, extend);
  AfterCaretMove();
}

bool TRichDocEdit::EnterTableAt(const TRVCellAddress& holder, int itemNo, bool down, int x) {
  const auto view = ViewOf(holder);
  TRVTableItemInfo* table = view ? TableIn(*view->Data, itemNo) : nullptr;
  const auto rect = table ? view->GetItemRect(itemNo) : std::nullopt;
  if (!rect || table->RowCount() == 0) return false;
  const int row = down ? 0 : table->RowCount() - 1;
  int col = 0;
  for (const TRVCellLayout& placed : table->LayoutCache().Cells()) {
    const QRect box = placed.Box.translated(rect->topLeft());
    if (placed.Row <= row && row < placed.Row + placed.Cell->RowSpan && x >= box.left()) col = placed.Col;
  }
  int mr, mc;
  if (!table->GetMainCell(row, col, mr, mc)) return false;
  EnterCell(holder.Child(itemNo, mr, mc), !down, x);
  return true;
}

void TRichDocEdit::LeaveTable(bool below, std::optional<int> x) {
  const int depth = CellDepth() - 1;  // of the data holding the table
  if (depth < 0) return;
  const TRVCellAddress holder = CurrentCellEditor()->Cell().Parent();
  const int itemNo = CurrentCellEditor()->Cell().Inner().TableItemNo;
  const TRVEditor& outer = EditorAt(depth);
  const auto view = ViewOf(holder);
  TRVPosition target{itemNo, below ? 1 : 0};
  if (x) {
    std::optional<TRVPosition> next;
    if (const auto rect = view ? view->GetItemRect(itemNo) : std::nullopt) next = view->HitTestAdjacentLine(*x, rect->top(), below);
    if (next) {
      target = *next;
    } else if (depth > 0) {
      // The table is the cell's first or last line: on out of that cell.
      const int keepX = desiredX_;
      MoveCaretAt(depth, target, false);
      desiredX_ = keepX;
      if (MoveOutOfCell(below)) return;
    }
  } else if (below && itemNo + 1 < outer.Data().Count()) {
    target = {itemNo + 1, 0};
  } else if (!below && itemNo > 0) {
    target = {itemNo - 1, outer.ItemLength(itemNo - 1)};
  }
  const int keepX = desiredX_;
  MoveCaretAt(depth, target, false);
  if (x) desiredX_ = keepX;
  // A line move onto another table goes into it.
  if (x && target.ItemNo != itemNo && TableIn(outer.Data(), target.ItemNo)) EnterTableAt(holder, target.ItemNo, below, *x);
}

bool TRichDocEdit::MoveOutOfCell(bool down) {
  TRVEditor* editor = CurrentCellEditor();
  if (!editor) return false;
  const TRVCellAddress cell = editor->Cell();
  const TRVCellStep step = cell.Inner();
  const auto view = ViewOf(cell.Parent());
  TRVTableItemInfo* table = view ? TableIn(*view->Data, step.TableItemNo) : nullptr;
  const TRVTableCellData* data = table ? table->GetCells(step.Row, step.Col) : nullptr;
  const auto tableRect = table ? view->GetItemRect(step.TableItemNo) : std::nullopt;
  if (!data || !tableRect) return false;
  const int x = desiredX_;
  const int row = down ? step.Row + data->RowSpan : step.Row - 1;
  if (row < 0 || row >= table->RowCount()) {
    LeaveTable(down, x);
    return true;
  }
  // The cell of that row under x, else the one in the same column.
  int col = step.Col;
  for (const TRVCellLayout& placed : table->LayoutCache().Cells()) {
    const QRect box = placed.Box.translated(tableRect->topLeft());
    if (placed.Row <= row && row < placed.Row + placed.Cell->RowSpan && x >= box.left() && x <= box.right()) col = placed.Col;
  }
  int mr, mc;
  if (!table->GetMainCell(row, col, mr, mc)) return false;
  EnterCell(cell.Parent().Child(step.TableItemNo, mr, mc), !down, x);
  return true;
}

void TRichDocEdit::MoveToAdjacentCell(bool right) {
  TRVEditor* editor = CurrentCellEditor();
  if (!editor) return;
  const TRVCellAddress cell = editor->Cell();
  const TRVCellStep step = cell.Inner();
  const TCustomRVData* holder = cell.Parent().ResolveData(doc_);
  TRVTableItemInfo* table = holder ? TableIn(*holder, step.TableItemNo) : nullptr;
  if (!table) return;
  std::vector<std::pair<int, int>> cells;
  table->ForEachCell([&](int r, int c, const TRVTableCellData&) { cells.emplace_back(r, c); });
  const auto here = std::find(cells.begin(), cells.end(), std::make_pair(step.Row, step.Col));
  if (here == cells.end()) return;
  const long index = (here - cells.begin()) + (right ? 1 : -1);
  if (index < 0 || index >= static_cast<long>(cells.size())) return LeaveTable(right, std::nullopt);
  const auto& [r, c] = cells[static_cast<size_t>(index)];
  EnterCell(cell.Parent().Child(step.TableItemNo, r, c), !right);
}

void TRichDocEdit::PaintCellSelection(QPainter& painter) const {
  const TableRef ref = CurrentTable();
  if (!ref.Table) return;
  const auto view = ViewOf(ref.Holder);
  const auto tableRect = view ? view->GetItemRect(ref.ItemNo) : std::nullopt;
  if (!tableRect) return;
  const TRVTableItemInfo* table = ref.Table;
  int top, left, colSpan, rowSpan, row, col;
  if (table->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan)) {
    QColor highlight = palette().color(QPalette::Highlight);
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
      painter.drawRect(cell.Box.translated(tableRect->topLeft()).adjusted(1, 1, -2, -2));
      painter.restore();
    }
  }
}

}  // namespace richdoc
