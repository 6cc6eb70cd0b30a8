#pragma once
// The cell commands of the editor's Table menu, on the table at an item of the document:
// which of them apply to the table's selection, and running one as a single undoable action.

#include "richdoc/model/RVTableItem.h"
#include "richdoc/edit/TRVEditor.h"

namespace richdoc {

// In the order of the menu's tags (1 … 12).
enum class TRVTableCommand {
  InsertRowAbove = 1,
  InsertRowBelow,
  InsertColLeft,
  InsertColRight,
  DeleteRows,
  DeleteCols,
  MergeCells,
  UnmergeRows,
  UnmergeCols,
  UnmergeRowsAndCols,
  SplitVertically,
  SplitHorizontally,
};

// Which commands the table's selection (or edited cell) allows.
struct TRVTableCommandStates {
  bool InsertAndDelete = false;  // the four insertions and the two deletions
  bool Merge = false;
  bool SplitAndUnmerge = false;  // the two splits and the three unmerges
  bool Allows(TRVTableCommand command) const;
};
TRVTableCommandStates TableCommandStates(const TRVTableItemInfo& table);

// Runs command on the table at itemNo of what editor edits (the document or a cell) as one
// undoable action; parts is the count of a split.
// Deleting every row (column) of the table removes the table item itself. False when nothing
// changed.
bool RunTableCommand(TRVEditor& editor, int itemNo, TRVTableCommand command, int parts = 0);

}  // namespace richdoc
