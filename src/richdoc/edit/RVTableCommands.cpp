/*
 * Runs the table commands on a table item of the document and tells which of them its current
 * selection permits. TableCommandStates reads the selection into a few flags, and Allows maps a
 * command to its flag. RunTableCommand checks the item, then changes the table through the
 * editor's ModifyTable; deleting rows or columns takes its own path, since it may remove the table
 * itself.
 */
#include "richdoc/edit/RVTableCommands.h"

namespace richdoc {

bool TRVTableCommandStates::Allows(TRVTableCommand command) const {
  switch (command) {
    case TRVTableCommand::MergeCells: return Merge;
    case TRVTableCommand::UnmergeRows:
    case TRVTableCommand::UnmergeCols:
    case TRVTableCommand::UnmergeRowsAndCols:
    case TRVTableCommand::SplitVertically:
    case TRVTableCommand::SplitHorizontally: return SplitAndUnmerge;
    default: return InsertAndDelete;
  }
}

// Only the yes or no of the two queries counts; the bounds and the cell position they fill in are
// dropped.
TRVTableCommandStates TableCommandStates(const TRVTableItemInfo& table) {
  int top, left, colSpan, rowSpan, row, col;
  const bool selected = table.GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan);
  const bool merge = table.CanMergeSelectedCells(true);
  return {selected, merge, selected && (merge || table.GetEditedCell(row, col) != nullptr)};
}

namespace {

// Deleting rows or columns: the whole table goes when all of them are selected; otherwise
// the rows and columns the deletion leaves without a cell of their own go with them.
bool DeleteRowsOrCols(TRVEditor& editor, int itemNo, bool rows) {
  // The cast is unchecked: RunTableCommand has already made sure that the item is a table.
  const auto& table = static_cast<const TRVTableItemInfo&>(*editor.Data().GetItem(itemNo));
  int top, left, colSpan, rowSpan;
  if (!table.GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan)) return false;
  if (rows ? rowSpan == table.Rows.Count() : colSpan == table.Rows.CellCount(0)) {
    // A table is a single item of length 1, so offsets 0 to 1 select it whole and the ordinary
    // deletion removes it.
    editor.SetSelection({itemNo, 0}, {itemNo, 1});
    editor.DeleteSelection();
    return true;
  }
  return editor.ModifyTable(itemNo, [rows](TRVTableItemInfo& t) {
    rows ? t.DeleteSelectedRows() : t.DeleteSelectedCols();
    t.DeleteEmptyRows();
    t.DeleteEmptyCols();
  });
}

}  // namespace

// The index is tested before the item is fetched, and an item that is no table gives false. parts
// matters to the two split commands only.
bool RunTableCommand(TRVEditor& editor, int itemNo, TRVTableCommand command, int parts) {
  if (itemNo < 0 || itemNo >= editor.Data().Count() || !dynamic_cast<TRVTableItemInfo*>(editor.Data().GetItem(itemNo)))
    return false;
  using C = TRVTableCommand;
  if (command == C::DeleteRows || command == C::DeleteCols) return DeleteRowsOrCols(editor, itemNo, command == C::DeleteRows);
  return editor.ModifyTable(itemNo, [command, parts](TRVTableItemInfo& t) {
    switch (command) {
      case C::InsertRowAbove: t.InsertRowsAbove(1); break;
      case C::InsertRowBelow: t.InsertRowsBelow(1); break;
      case C::InsertColLeft: t.InsertColsLeft(1); break;
      case C::InsertColRight: t.InsertColsRight(1); break;
      case C::MergeCells:
        t.MergeSelectedCells(true);
        // Merging can leave rows or columns with no cell of their own, as when two full rows
        // become one cell.
        t.DeleteEmptyRows();
        t.DeleteEmptyCols();
        break;
      case C::UnmergeRows: t.UnmergeSelectedCells(true, false); break;
      case C::UnmergeCols: t.UnmergeSelectedCells(false, true); break;
      case C::UnmergeRowsAndCols: t.UnmergeSelectedCells(true, true); break;
      case C::SplitVertically: t.SplitSelectedCellsVertically(parts); break;
      case C::SplitHorizontally: t.SplitSelectedCellsHorizontally(parts); break;
      default: break;
    }
  });
}

}  // namespace richdoc
