// The editor's table operations: selection bounds, merging, unmerging and splitting keep the
// grid sound, and every command is one undo step that gives back exactly the document before.

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "richdoc/RichDocFixture.h"
#include "richdoc/TableDump.h"
#include "richdoc/edit/RVTableCommands.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/edit/TRVEditor.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::DumpData;
using test::DumpTable;

// A rows x cols table whose cells read "r,c".
std::unique_ptr<TRVTableItemInfo> NumberedTable(TRVStyle* style, int rows, int cols) {
  auto table = std::make_unique<TRVTableItemInfo>(rows, cols, style);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) table->GetCells(r, c)->AddNL(QStringLiteral("%1,%2").arg(r).arg(c), 0, 0);
  return table;
}

// The grid as rows of letters: each cell gets the next letter at all the positions it covers.
QString Shape(const TRVTableItemInfo& table) {
  std::vector<QString> rows(static_cast<size_t>(table.RowCount()), QString(table.ColCount(), QLatin1Char('?')));
  char letter = 'a';
  table.ForEachCell([&](int r, int c, const TRVTableCellData& cell) {
    for (int rr = r; rr < r + cell.RowSpan && rr < table.RowCount(); ++rr)
      for (int cc = c; cc < c + cell.ColSpan && cc < table.ColCount(); ++cc) rows[static_cast<size_t>(rr)][cc] = QLatin1Char(letter);
    ++letter;
  });
  QStringList out(rows.begin(), rows.end());
  return out.join(QLatin1Char('/'));
}

TEST(TableSelection, BoundsGrowOverMergedCellsAndFallBackToTheEditedCell) {
  DocFixture f;
  auto table = NumberedTable(&f.Style, 4, 4);
  table->MergeCells(1, 1, 2, 2, false);  // (1,1) covers rows 1-2, columns 1-2
  int top, left, colSpan, rowSpan;
  EXPECT_FALSE(table->GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan));

  table->SetEditedCell(2, 2);  // a covered position edits the cell covering it
  int row, col;
  ASSERT_EQ(table->GetEditedCell(row, col), table->GetCells(1, 1));
  EXPECT_EQ(std::make_pair(row, col), std::make_pair(1, 1));
  EXPECT_FALSE(table->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan));
  ASSERT_TRUE(table->GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan));
  EXPECT_EQ((std::vector{top, left, colSpan, rowSpan}), (std::vector{1, 1, 2, 2}));
  EXPECT_FALSE(table->CanMergeSelectedCells(true)) << "one cell alone cannot merge";

  // From (3,0) up to (2,1): the rectangle reaches the merged cell and grows to hold it.
  table->SelectCells(3, 0, 2, 1);
  ASSERT_TRUE(table->GetNormalizedSelectionBounds(true, top, left, colSpan, rowSpan));
  EXPECT_EQ((std::vector{top, left, colSpan, rowSpan}), (std::vector{1, 0, 3, 3}));
  EXPECT_TRUE(table->CanMergeSelectedCells(true));
}

TEST(TableSelection, MergeWithoutRowsAndColumnsRefusesToLeaveARowWithoutCells) {
  DocFixture f;
  auto table = NumberedTable(&f.Style, 2, 3);
  table->SelectCells(0, 0, 1, 0);  // column 0, both rows: row 1 keeps cells in columns 1-2
  EXPECT_TRUE(table->CanMergeSelectedCells(false));
  table->SelectCells(0, 0, 1, 2);  // everything: row 1 and columns 1-2 would be left empty
  EXPECT_FALSE(table->CanMergeSelectedCells(false));
  EXPECT_TRUE(table->CanMergeSelectedCells(true));
}

struct GridCase {
  const char* name;
  std::function<void(TRVTableItemInfo&)> run;
  const char* shape;  // after the operation, as Shape writes it
};

TEST(TableOperations, ChangeTheGridAsExpected) {
  const GridCase cases[] = {
      {"merge a 2x2 block", [](TRVTableItemInfo& t) { t.SelectCells(0, 0, 1, 1); t.MergeSelectedCells(true); },
       "aab/aac/def"},
      {"unmerge rows keeps the columns merged",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 2, 2, false);
         t.SetEditedCell(0, 0);
         t.UnmergeSelectedCells(true, false);
       },
       "aab/ccd/efg"},
      {"unmerge columns keeps the rows merged",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 2, 2, false);
         t.SetEditedCell(0, 0);
         t.UnmergeSelectedCells(false, true);
       },
       "abc/abd/efg"},
      {"unmerge both gives single cells",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 2, 2, false);
         t.SetEditedCell(0, 0);
         t.UnmergeSelectedCells(true, true);
       },
       "abc/def/ghi"},
      {"split one cell into 3 columns widens the column's other cells",
       [](TRVTableItemInfo& t) { t.SetEditedCell(1, 1); t.SplitSelectedCellsVertically(3); },
       "abbbc/defgh/ijjjk"},
      {"split two stacked cells adds columns once",
       [](TRVTableItemInfo& t) { t.SelectCells(0, 0, 1, 0); t.SplitSelectedCellsVertically(2); },
       "abcd/efgh/iijk"},
      {"split a merged cell along its own columns",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 3, 1, false);
         t.SetEditedCell(0, 0);
         t.SplitSelectedCellsVertically(2);
       },
       "aab/cde/fgh"},
      {"split horizontally into 2 rows",
       [](TRVTableItemInfo& t) { t.SetEditedCell(0, 2); t.SplitSelectedCellsHorizontally(2); },
       "abc/abd/efg/hij"},
      {"split into 0 or 1 parts changes nothing",
       [](TRVTableItemInfo& t) {
         t.SetEditedCell(0, 0);
         t.SplitSelectedCellsVertically(0);
         t.SplitSelectedCellsHorizontally(1);
         t.SplitSelectedCellsVertically(-3);
       },
       "abc/def/ghi"},
      {"row above a merged cell's lower row runs through it",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 1, 2, false);
         t.SetEditedCell(1, 1);
         t.InsertRowsAbove(1);
       },
       "abc/ade/afg/hij"},
      {"column right of a selection spanning two columns",
       [](TRVTableItemInfo& t) { t.SelectCells(0, 0, 0, 1); t.InsertColsRight(1); },
       "abcd/efgh/ijkl"},
      {"deleting a row cuts a merged cell short",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 1, 3, false);
         t.SetEditedCell(1, 1);
         t.DeleteSelectedRows();
       },
       "abc/ade"},
      {"deleting the merged cell's first column keeps the rest of it",
       [](TRVTableItemInfo& t) {
         t.MergeCells(0, 0, 2, 1, false);
         t.SelectCells(1, 0, 2, 0);
         t.DeleteSelectedCols();
       },
       "ab/cd/ef"},
      {"deleting every row is refused", [](TRVTableItemInfo& t) { t.SelectCells(0, 0, 2, 0); t.DeleteSelectedRows(); },
       "abc/def/ghi"},
  };
  for (const GridCase& c : cases) {
    DocFixture f;
    auto table = NumberedTable(&f.Style, 3, 3);
    c.run(*table);
    EXPECT_EQ(table->CheckGrid(), QString()) << c.name;
    EXPECT_EQ(Shape(*table), QString::fromLatin1(c.shape)) << c.name;
  }
}

TEST(TableOperations, MergeKeepsEveryCellsTextAndUnmergeLeavesItInTheFirstCell) {
  DocFixture f;
  auto table = NumberedTable(&f.Style, 2, 2);
  table->GetCells(1, 1)->Clear();
  table->GetCells(1, 1)->AddNL(QString(), 0, 0);  // an empty cell adds nothing
  table->SelectCells(0, 0, 1, 1);
  table->MergeSelectedCells(true);
  EXPECT_EQ(DumpData(*table->GetCells(0, 0)), QStringLiteral("#0 0,0:0|#0 0,1:0|#0 1,0:0"));
  table->UnmergeSelectedCells(true, true);
  EXPECT_EQ(table->CheckGrid(), QString());
  EXPECT_EQ(DumpData(*table->GetCells(0, 0)), QStringLiteral("#0 0,0:0|#0 0,1:0|#0 1,0:0"));
  EXPECT_TRUE(table->GetCells(1, 1)->IsEmpty());
}

TEST(TableOperations, CheckGridNamesWhatIsWrong) {
  DocFixture f;
  auto table = NumberedTable(&f.Style, 2, 2);
  table->GetCells(0, 0)->ColSpan = 2;  // overlaps (0,1)
  EXPECT_EQ(table->CheckGrid(), QStringLiteral("position (0,1) is covered twice"));
  table->GetCells(0, 0)->ColSpan = 3;
  EXPECT_EQ(table->CheckGrid(), QStringLiteral("cell (0,0) spans 1x3 out of the grid"));
  auto other = NumberedTable(&f.Style, 2, 2);
  other->SelectCells(0, 0, 0, 1);
  other->MergeSelectedCells(true);
  other->GetCells(0, 0)->ColSpan = 1;  // (0,1) now belongs to no cell
  EXPECT_EQ(other->CheckGrid(), QStringLiteral("position (0,1) has no cell"));
}

TEST(TableCommands, StatesFollowTheSelection) {
  DocFixture f;
  auto table = NumberedTable(&f.Style, 3, 3);
  const auto states = [&] {
    const TRVTableCommandStates s = TableCommandStates(*table);
    return std::vector{s.InsertAndDelete, s.Merge, s.SplitAndUnmerge};
  };
  EXPECT_EQ(states(), (std::vector{false, false, false})) << "no cell edited, none selected";
  table->SetEditedCell(1, 1);
  EXPECT_EQ(states(), (std::vector{true, false, true})) << "caret in one cell: split, no merge";
  table->SelectCells(0, 0, 0, 1);
  EXPECT_EQ(states(), (std::vector{true, true, true}));
  table->SetEditedCell(-1, -1);
  table->SelectCells(2, 2, 2, 2);
  EXPECT_EQ(states(), (std::vector{true, false, false})) << "one selected cell, none edited";
}

TEST(TableCommands, DeletingAllRowsOrAllColumnsRemovesTheTable) {
  for (const TRVTableCommand command : {TRVTableCommand::DeleteRows, TRVTableCommand::DeleteCols}) {
    DocFixture f;
    f.Doc.AddNL(QStringLiteral("before"), 0, 0);
    f.Doc.AddItem({}, NumberedTable(&f.Style, 2, 3));
    f.Doc.AddNL(QStringLiteral("after"), 0, 0);
    TRVEditor editor(f.Doc);
    auto& table = static_cast<TRVTableItemInfo&>(*f.Doc.GetItem(1));
    if (command == TRVTableCommand::DeleteRows)
      table.SelectCells(0, 1, 1, 1);
    else
      table.SelectCells(1, 0, 1, 2);
    const QString before = DumpData(f.Doc);
    ASSERT_TRUE(RunTableCommand(editor, 1, command));
    EXPECT_EQ(DumpData(f.Doc).contains(QStringLiteral("table")), false) << DumpData(f.Doc).toStdString();
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(DumpData(f.Doc), before);
  }
}

// Random selections and commands on a table between two paragraphs; after each step the grid
// is sound, undo gives back exactly the document before the step and redo the one after.
TEST(TableCommands, RandomSequencesKeepTheGridSoundAndUndoExact) {
  std::mt19937 random(20);
  int steps = 0, changed = 0;
  for (int run = 0; run < 40; ++run) {
    DocFixture f;
    f.Doc.AddNL(QStringLiteral("before"), 0, 0);
    f.Doc.AddItem({}, NumberedTable(&f.Style, 1 + static_cast<int>(random() % 4), 1 + static_cast<int>(random() % 4)));
    f.Doc.AddNL(QStringLiteral("after"), 0, 0);
    TRVEditor editor(f.Doc);
    std::vector<QString> history{DumpData(f.Doc)};
    for (int step = 0; step < 30; ++step, ++steps) {
      auto* table = dynamic_cast<TRVTableItemInfo*>(f.Doc.GetItem(1));
      if (!table) break;  // the table was deleted whole
      const int rows = table->RowCount(), cols = table->ColCount();
      auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
      table->DeselectCells();
      table->SetEditedCell(-1, -1);
      if (random() % 3 == 0)
        table->SetEditedCell(pick(rows), pick(cols));
      else
        table->SelectCells(pick(rows), pick(cols), pick(rows), pick(cols));
      const auto command = static_cast<TRVTableCommand>(1 + pick(12));
      const QString before = DumpData(f.Doc);
      const bool allowed = TableCommandStates(*table).Allows(command);
      const bool ran = allowed && RunTableCommand(editor, 1, command, 1 + pick(3));
      const QString after = DumpData(f.Doc);
      if (auto* now = dynamic_cast<TRVTableItemInfo*>(f.Doc.GetItem(1))) {
        ASSERT_EQ(now->CheckGrid(), QString()) << "after command " << int(command) << " on " << before.toStdString();
      }
      if (!ran) {
        EXPECT_EQ(after, before);
        continue;
      }
      ++changed;
      ASSERT_NE(after, before) << int(command);
      ASSERT_TRUE(editor.Undo());
      ASSERT_EQ(DumpData(f.Doc), before) << "undo of command " << int(command);
      ASSERT_TRUE(editor.Redo());
      ASSERT_EQ(DumpData(f.Doc), after) << "redo of command " << int(command);
      history.push_back(after);
    }
    // Undoing everything walks back through every state to the first.
    for (size_t k = history.size() - 1; k > 0; --k) {
      ASSERT_TRUE(editor.Undo());
      ASSERT_EQ(DumpData(f.Doc), history[k - 1]);
    }
    EXPECT_FALSE(editor.Undo());
  }
  EXPECT_GT(changed, steps / 3) << "most steps should change the table";
}

// Where the table under test stands: the document's item 1, or a table inside cell (0, 1) of
// the document's table at item 1 (a table of a table), between two paragraphs of that cell.
struct TablePlace {
  TRVCellAddress Holder;  // invalid: the document
  int ItemNo = -1;
};

void AddTableUnderTest(DocFixture& f, std::unique_ptr<TRVTableItemInfo> table, bool nested) {
  f.Doc.AddNL(QStringLiteral("before"), 0, 0);
  if (nested) {
    auto outer = NumberedTable(&f.Style, 2, 2);
    TRVTableCellData* cell = outer->GetCells(0, 1);
    cell->Clear();
    cell->AddNL(QStringLiteral("above"), 0, 0);
    cell->AddItem({}, std::move(table));
    cell->AddNL(QStringLiteral("below"), 0, 0);
    table = std::move(outer);
  }
  f.Doc.AddItem({}, std::move(table));
  f.Doc.AddNL(QStringLiteral("after"), 0, 0);
}

// The table under test, or null when a command deleted it whole.
TRVTableItemInfo* FindTableUnderTest(TRVDocument& doc, bool nested, TablePlace& place) {
  auto* top = dynamic_cast<TRVTableItemInfo*>(doc.GetItem(1));
  if (!nested) {
    place = {{}, 1};
    return top;
  }
  TRVTableCellData* cell = top ? top->GetCells(0, 1) : nullptr;
  for (int i = 0; cell && i < cell->Count(); ++i)
    if (auto* table = dynamic_cast<TRVTableItemInfo*>(cell->GetItem(i))) {
      place = {TRVCellAddress(1, 0, 1), i};
      return table;
    }
  return nullptr;
}

// Random table commands and edits inside the cells of the table under test, each checked as
// below; in a nested table, edits of the text around it in the outer cell too.
void RunRandomCellEdits(bool nested, unsigned seed, int runs, int& cellEdits) {
  std::mt19937 random(seed);
  for (int run = 0; run < runs; ++run) {
    DocFixture f;
    AddTableUnderTest(f, NumberedTable(&f.Style, 1 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 3)),
                      nested);
    TRVEditor editor(f.Doc);
    std::vector<QString> history{DumpData(f.Doc)};
    int lastOp = -1;
    std::vector<int> ops{-1};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 30; ++step) {
      TablePlace place;
      auto* table = FindTableUnderTest(f.Doc, nested, place);
      if (!table) break;
      const QString before = DumpData(f.Doc);
      // Edits go through an editor of the data holding the table (a cell editor when nested).
      std::optional<TRVEditor> holderEditor;
      if (place.Holder.IsValid()) holderEditor.emplace(editor, place.Holder);
      TRVEditor& holder = holderEditor ? *holderEditor : editor;
      const int kind = static_cast<int>(random() % 8);
      if (kind < 2) {
        table->DeselectCells();
        table->SelectCells(pick(table->RowCount()), pick(table->ColCount()), pick(table->RowCount()),
                           pick(table->ColCount()));
        const auto command = static_cast<TRVTableCommand>(1 + pick(12));
        lastOp = 100 + int(command);
        if (!TableCommandStates(*table).Allows(command) || !RunTableCommand(holder, place.ItemNo, command, 2)) continue;
      } else {
        std::vector<std::pair<int, int>> cells;
        table->ForEachCell([&](int r, int c, const TRVTableCellData&) { cells.emplace_back(r, c); });
        const auto [row, col] = cells[static_cast<size_t>(pick(static_cast<int>(cells.size())))];
        // Now and then, in a nested table, the outer cell's own text (not the table in it).
        const bool outerText = nested && kind == 2;
        TRVEditor cell(editor, outerText ? place.Holder : place.Holder.Child(place.ItemNo, row, col));
        const int length = cell.Data().Count();
        if (outerText) {
          cell.SetCaret(random() % 2 ? cell.DocumentStart() : cell.DocumentEnd(), false);
        } else if (length > 0) {
          const TRVPosition a = cell.Normalize({pick(length), pick(6)});
          const TRVPosition b = cell.Normalize({pick(length), pick(6)});
          cell.SetSelection(a, random() % 2 ? a : b);
        }
        lastOp = pick(7) + (outerText ? 10 : 0);
        switch (lastOp % 10) {
          case 0: cell.InsertText(QStringLiteral("xy")); break;
          case 1: cell.InsertParagraph(); break;
          case 2: cell.Backspace(); break;
          case 3: cell.DeleteForward(); break;
          case 4: cell.DeleteSelection(); break;
          case 5: cell.ApplyTextStyle(1); break;
          default: cell.ApplyParaStyle(2); break;
        }
        ++cellEdits;
      }
      const QString after = DumpData(f.Doc);
      // An edit is recorded exactly when it did something (a deletion and a new paragraph
      // in one may give the same text back).
      if (editor.UndoCount() == history.size() - 1) {
        ASSERT_EQ(after, before) << "op " << lastOp;
        continue;
      }
      ASSERT_EQ(editor.UndoCount(), history.size());
      // The table is gone only when a command deleted it whole.
      for (auto* now : {dynamic_cast<TRVTableItemInfo*>(f.Doc.GetItem(1)), FindTableUnderTest(f.Doc, nested, place)}) {
        if (!now) continue;
        ASSERT_EQ(now->CheckGrid(), QString());
        // Every cell keeps at least one paragraph, so a caret always has a place in it.
        now->ForEachCell([&](int r, int c, const TRVTableCellData& data) {
          EXPECT_GT(data.Count(), 0) << r << "," << c << " after " << after.toStdString();
        });
      }
      ASSERT_TRUE(editor.Undo());
      ASSERT_EQ(DumpData(f.Doc), before) << "undo of step " << step;
      ASSERT_TRUE(editor.Redo());
      ASSERT_EQ(DumpData(f.Doc), after) << "redo of step " << step;
      history.push_back(after);
      ops.push_back(lastOp);
      ops.push_back(lastOp);
    }
    for (size_t k = history.size() - 1; k > 0; --k) {
      const std::string was = DumpData(f.Doc).toStdString();
      ASSERT_TRUE(editor.Undo());
      ASSERT_EQ(DumpData(f.Doc), history[k - 1]) << "undo of op " << ops[k] << " from " << was;
    }
    EXPECT_FALSE(editor.Undo());
  }
}

// Editing inside cells: an editor on a cell records its actions in the document's undo list,
// so one Undo walks back through cell edits and table commands alike, each exactly.
TEST(CellEditing, RandomEditsInCellsAndCommandsUndoExactly) {
  int cellEdits = 0;
  RunRandomCellEdits(false, 2020, 25, cellEdits);
  EXPECT_GT(cellEdits, 300);
}

// The same inside a table in a cell of a table: commands act on the nested table, edits on
// its cells and on the outer cell's text, and undo goes through the cell paths exactly.
TEST(CellEditing, RandomEditsInANestedTableUndoExactly) {
  int cellEdits = 0;
  RunRandomCellEdits(true, 4040, 25, cellEdits);
  EXPECT_GT(cellEdits, 300);
}

// Search in the whole document goes through the cells of a table where the table stands, row
// by row, into nested tables, down and up, from the document's text, from a cell, and from a
// caret standing on the table itself.
TEST(CellEditing, FindInDocumentVisitsCellsInReadingOrder) {
  DocFixture f;
  AddTableUnderTest(f, NumberedTable(&f.Style, 2, 2), true);  // before | outer 2x2 | after
  f.Doc.AddNL(QStringLiteral("1,0 at the end"), 0, 0);
  TRVEditor editor(f.Doc);
  const TRVCellAddress outer(1, 0, 1), inNested = outer.Child(1, 1, 0), outerCell(1, 1, 0);
  const std::vector<TRVCellAddress> order{inNested, outerCell, TRVCellAddress()};
  const TRVEditor::SearchOptions down{false, true, false}, up{false, false, false};
  const QString what = QStringLiteral("1,0");
  TRVCellAddress cell;
  TRVPosition from{0, 0};
  for (const TRVCellAddress& expected : order) {
    const auto match = editor.FindInDocument(what, down, cell, from);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->Cell, expected);
    const TCustomRVData* data = match->Cell.ResolveData(f.Doc);
    EXPECT_EQ(data->GetItemText(match->Start.ItemNo).mid(match->Start.Offset, 3), what);
    cell = match->Cell;
    from = match->End;
  }
  EXPECT_FALSE(editor.FindInDocument(what, down, cell, from).has_value()) << "the search stops at the end";
  // Up from the last match: the same cells the other way round.
  from = {f.Doc.Count() - 1, 0};
  cell = {};
  for (const TRVCellAddress& expected : {outerCell, inNested}) {
    const auto match = editor.FindInDocument(what, up, cell, from);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->Cell, expected);
    cell = match->Cell;
    from = match->Start;
  }
  EXPECT_FALSE(editor.FindInDocument(what, up, cell, from).has_value());
  // A caret on the table item: before it the cells come next, after it they are passed.
  EXPECT_EQ(editor.FindInDocument(what, down, {}, {1, 0})->Cell, inNested);
  EXPECT_EQ(editor.FindInDocument(what, down, {}, {1, 1})->Cell, TRVCellAddress());
  EXPECT_EQ(editor.FindInDocument(what, up, {}, {1, 1})->Cell, outerCell);
  EXPECT_FALSE(editor.FindInDocument(what, up, {}, {1, 0}).has_value());
  // The options still hold: whole words only skips "1,0" inside a longer word.
  EXPECT_EQ(editor.FindInDocument(QStringLiteral("BELOW"), {true, true, false}, {}, {0, 0}), std::nullopt);
  EXPECT_EQ(editor.FindInDocument(QStringLiteral("bel"), {false, true, true}, {}, {0, 0}), std::nullopt);
  EXPECT_EQ(editor.FindInDocument(QStringLiteral("below"), {false, true, true}, {}, {0, 0})->Cell, outer);
}

// Typing in a cell joins one action with the typing before it in the same cell only; undo
// hands back the cell and the selection in it.
TEST(CellEditing, TypingJoinsPerCellAndUndoNamesTheCell) {
  DocFixture f;
  f.Doc.AddItem({}, NumberedTable(&f.Style, 2, 2));
  TRVEditor editor(f.Doc);
  const QString start = DumpData(f.Doc);
  {
    TRVEditor cell(editor, {0, 1, 0});
    cell.SetCaret(cell.DocumentEnd(), false);
    cell.InsertText(QStringLiteral("a"));
    cell.InsertText(QStringLiteral("b"));
    EXPECT_EQ(DumpData(cell.Data()), QStringLiteral("#0 1,0ab:0"));
  }
  const QString typedOne = DumpData(f.Doc);
  TRVEditor other(editor, {0, 1, 1});
  other.InsertText(QStringLiteral("c"));
  EXPECT_EQ(DumpData(other.Data()), QStringLiteral("#0 c1,1:0"));
  EXPECT_EQ(editor.UndoAction(), rvutTyping);
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(DumpData(f.Doc), typedOne);
  auto place = editor.TakeCellSelection();
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->Cell, (TRVCellAddress{0, 1, 1}));
  EXPECT_EQ(place->Caret.Offset, 0);
  EXPECT_FALSE(editor.TakeCellSelection().has_value()) << "handed out once";
  ASSERT_TRUE(editor.Undo());
  EXPECT_EQ(DumpData(f.Doc), start) << "both letters of the first cell are one action";
  place = editor.TakeCellSelection();
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->Cell, (TRVCellAddress{0, 1, 0}));
  EXPECT_EQ(place->Caret.Offset, 3);
  EXPECT_EQ(editor.Caret().ItemNo, 0) << "the document's caret is on the table";
  EXPECT_FALSE(editor.Undo());
}

// The tables the editor inserts and changes have a paragraph in every cell.
TEST(CellEditing, InsertedAndChangedTablesHaveAParagraphInEveryCell) {
  DocFixture f;
  f.Doc.AddNL(QStringLiteral("text"), 0, 0);
  TRVEditor editor(f.Doc);
  editor.SetCaret(editor.DocumentEnd(), false);
  editor.InsertItem(std::make_unique<TRVTableItemInfo>(2, 3, &f.Style));
  auto* table = dynamic_cast<TRVTableItemInfo*>(f.Doc.GetItem(1));
  ASSERT_TRUE(table);
  table->ForEachCell([](int, int, const TRVTableCellData& cell) {
    ASSERT_EQ(cell.Count(), 1);
    EXPECT_TRUE(cell.IsEmpty());
  });
  table->SetEditedCell(0, 0);
  ASSERT_TRUE(RunTableCommand(editor, 1, TRVTableCommand::InsertColLeft));
  table = dynamic_cast<TRVTableItemInfo*>(f.Doc.GetItem(1));
  ASSERT_EQ(table->ColCount(), 4);
  table->ForEachCell([](int, int, const TRVTableCellData& cell) { EXPECT_EQ(cell.Count(), 1); });
}

}  // namespace
}  // namespace richdoc
