// Editing text inside table cells of the main window's editor: typing, Enter, Backspace and
// undo in a cell, the caret moving through cells and out of the table, styles and selection in
// a cell, the table's layout following the edits, empty rows one line high, tables nested in
// cells, and Find through cells.

#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <random>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "AppTestSupport.h"
#include "TableWindowTest.h"
#include "app/AppWindows.h"
#include "app/FindDialog.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/TableDump.h"

using apptest::Key;
using apptest::Type;
using richdoc::TRVTableItemInfo;
using richdoc::test::DumpData;

namespace {

class CellEditingTest : public apptest::TableWindowTest {
 protected:
  void Run(const char* name) {
    main_.mpdTable->aboutToShow();
    auto* entry = main_.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(entry, nullptr) << name;
    entry->trigger();
  }
  void ClickAt(QPoint at) {
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  }
  void ClickCell(int row, int col) { ClickAt(CellRect(row, col).center()); }
  // The cell being edited, (-1, -1) when the caret is in no cell.
  std::pair<int, int> Edited() {
    if (!Edit()->EditingCell()) return {-1, -1};
    const auto& cell = Edit()->ActiveEditor().Cell();
    return {cell.Inner().Row, cell.Inner().Col};
  }
  QString CellDump(int row, int col) { return DumpData(*Table()->GetCells(row, col)); }

  // Example 4 with Example 4 again inserted into its cell (1, 1): a table of the table.
  void InsertNestedTable() {
    Run("mitInsertTable4");
    ClickCell(1, 1);
    Key(Edit(), Qt::Key_End);
    Run("mitInsertTable4");
    ASSERT_NE(Nested(), nullptr);
  }
  // Cell (1, 1) of the first table, null when there is none.
  richdoc::TCustomRVData* OuterCell() { return Table() ? Table()->GetCells(1, 1) : nullptr; }
  int NestedItem() {
    for (int i = 0; OuterCell() && i < OuterCell()->Count(); ++i)
      if (dynamic_cast<TRVTableItemInfo*>(OuterCell()->GetItem(i))) return i;
    return -1;
  }
  TRVTableItemInfo* Nested() {
    const int itemNo = NestedItem();
    return itemNo < 0 ? nullptr : static_cast<TRVTableItemInfo*>(OuterCell()->GetItem(itemNo));
  }
  richdoc::TRVCellAddress NestedCell(int row, int col) {
    return richdoc::TRVCellAddress(TableItem(), 1, 1).Child(NestedItem(), row, col);
  }
  QRect NestedRect(int row, int col) {
    const auto rect = Edit()->CellRect(NestedCell(row, col));
    EXPECT_TRUE(rect.has_value()) << row << "," << col;
    return rect.value_or(QRect());
  }
  // Types first, Enter, second and Backspace at the caret; the document before the keys and
  // after each of the four.
  std::vector<QString> TypeEnterTypeBackspace(const QString& first, const QString& second) {
    std::vector<QString> states{DumpData(Doc())};
    Type(Edit(), first);
    states.push_back(DumpData(Doc()));
    Key(Edit(), Qt::Key_Return);
    states.push_back(DumpData(Doc()));
    Type(Edit(), second);
    states.push_back(DumpData(Doc()));
    Key(Edit(), Qt::Key_Backspace);
    states.push_back(DumpData(Doc()));
    return states;
  }
  // The path of the cell being edited (empty in the main text).
  richdoc::TRVCellAddress EditedPath() {
    return Edit()->EditingCell() ? Edit()->ActiveEditor().Cell() : richdoc::TRVCellAddress();
  }
};

// Typing, Enter and Backspace in a cell; each is one undo step that gives back exactly the
// document before it, and redo the one after, with the caret back in the cell.
TEST_F(CellEditingTest, TypingEnterAndBackspaceInACellUndoExactly) {
  Run("mitInsertTable4");
  ClickCell(1, 1);
  ASSERT_EQ(Edited(), std::make_pair(1, 1));
  Key(Edit(), Qt::Key_End);
  const std::vector<QString> states = TypeEnterTypeBackspace(QStringLiteral("ab"), QStringLiteral("cd"));
  EXPECT_EQ(CellDump(1, 1), QStringLiteral("#0 1,1ab:0|#0 c:0"));
  EXPECT_EQ(CellDump(1, 2), QStringLiteral("#0 1,2:0")) << "the other cells are untouched";
  EXPECT_EQ(Table()->CheckGrid(), QString());
  for (size_t k = states.size() - 1; k > 0; --k) {
    Edit()->Undo();
    ASSERT_EQ(DumpData(Doc()), states[k - 1]) << "undo to state " << k - 1;
    EXPECT_EQ(Edited(), std::make_pair(1, 1)) << "undo shows the cell it changed";
  }
  EXPECT_EQ(Edit()->UndoAction(), richdoc::rvutInsert) << "left: the table's own insertion";
  for (size_t k = 1; k < states.size(); ++k) {
    Edit()->Redo();
    ASSERT_EQ(DumpData(Doc()), states[k]) << "redo to state " << k;
  }
  // The caret stands where the last edit left it: typing goes on there.
  Type(Edit(), QStringLiteral("e"));
  EXPECT_EQ(CellDump(1, 1), QStringLiteral("#0 1,1ab:0|#0 ce:0"));
}

// The caret is drawn in the cell, moves through its lines and on into the neighbouring cells,
// and leaves the table above and below it.
TEST_F(CellEditingTest, TheCaretMovesThroughCellsAndOutOfTheTable) {
  Run("mitInsertTable4");  // "Transparent table with rules", then a 3 x 3 table
  ClickCell(0, 0);
  const auto caret = Edit()->CaretRect();
  ASSERT_TRUE(caret.has_value());
  EXPECT_TRUE(CellRect(0, 0).contains(caret->center())) << "the caret is drawn in the cell";
  Key(Edit(), Qt::Key_End);
  Key(Edit(), Qt::Key_Right);
  EXPECT_EQ(Edited(), std::make_pair(0, 1)) << "Right at a cell's end: the next cell";
  EXPECT_EQ(Edit()->ActiveEditor().Caret().Offset, 0);
  Key(Edit(), Qt::Key_Left);
  EXPECT_EQ(Edited(), std::make_pair(0, 0)) << "Left at a cell's start: the cell before, at its end";
  EXPECT_EQ(Edit()->ActiveEditor().Caret().Offset, 3);
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited(), std::make_pair(1, 0));
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited(), std::make_pair(2, 0));
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1)) << "Down from the last row leaves the table";
  ClickCell(0, 2);
  Key(Edit(), Qt::Key_Up);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1)) << "Up from the first row leaves the table";
  EXPECT_EQ(Edit()->Editor().Caret().ItemNo, TableItem() - 1) << "onto the line above it";
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited().first, 0) << "Down from the line above goes into the first row";
  ClickCell(2, 2);
  Key(Edit(), Qt::Key_End);
  Key(Edit(), Qt::Key_Right);
  EXPECT_EQ(Edited(), std::make_pair(-1, -1)) << "Right at the last cell's end leaves the table";
  // In a cell of two lines, Up and Down move between them first.
  ClickCell(1, 1);
  Key(Edit(), Qt::Key_End);
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("x"));
  Key(Edit(), Qt::Key_Up);
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  EXPECT_EQ(Edit()->ActiveEditor().Caret().ItemNo, 0);
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited(), std::make_pair(1, 1));
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(Edited(), std::make_pair(2, 1));
}

// Selecting in a cell with Shift+arrows and the mouse, a text style on the selection, the
// clipboard and Delete: all within the cell.
TEST_F(CellEditingTest, SelectionStylesAndClipboardActInTheCell) {
  Run("mitInsertTable4");
  ClickCell(2, 1);
  Key(Edit(), Qt::Key_Home);
  Key(Edit(), Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("2,1"));
  const QString before = DumpData(Doc());
  Edit()->ApplyTextStyle(1);
  EXPECT_EQ(CellDump(2, 1), QStringLiteral("#0 2,1:1"));
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
  Edit()->CopyDef();
  Key(Edit(), Qt::Key_Delete);
  EXPECT_EQ(CellDump(2, 1), QStringLiteral("#0 :0")) << "an emptied cell keeps its paragraph";
  ClickCell(0, 0);
  Key(Edit(), Qt::Key_End);
  Edit()->Paste();
  EXPECT_EQ(CellDump(0, 0), QStringLiteral("#0 0,02,1:0"));
  // A drag inside one cell selects its text.
  const QRect box = CellRect(0, 0);
  Mouse(QEvent::MouseButtonPress, QPoint(box.left() + 2, box.center().y()), Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(box.right() - 2, box.center().y()), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(box.right() - 2, box.center().y()), Qt::NoButton);
  EXPECT_EQ(Edited(), std::make_pair(0, 0));
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("0,02,1"));
  EXPECT_EQ(Table()->CheckGrid(), QString());
}

// The table is laid out again after each key press: a cell grows with its text and its row
// with its paragraphs.
TEST_F(CellEditingTest, TheTableFollowsTheEdits) {
  Run("mitInsertTable4");  // cells of 40 pixels: longer text wraps
  ClickCell(1, 0);
  const QRect before = CellRect(1, 0);
  Key(Edit(), Qt::Key_End);
  Type(Edit(), QStringLiteral(" more words"));
  const QRect taller = CellRect(1, 0);
  EXPECT_GT(taller.height(), before.height());
  EXPECT_EQ(CellRect(1, 1).height(), taller.height()) << "the whole row grows";
  Key(Edit(), Qt::Key_Return);
  Type(Edit(), QStringLiteral("line"));
  EXPECT_GT(CellRect(1, 0).height(), taller.height());
  const auto caret = Edit()->CaretRect();
  ASSERT_TRUE(caret.has_value());
  EXPECT_TRUE(CellRect(1, 0).contains(caret->center()));
  EXPECT_GT(caret->top(), taller.bottom() - caret->height() - 4) << "on the cell's last line";
  // Backspace back to the start shrinks the row again.
  for (int i = 0; i < 16; ++i) Key(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(CellRect(1, 0).height(), before.height());
  EXPECT_EQ(CellDump(1, 0), QStringLiteral("#0 1,0:0"));
}

// New and empty cells hold an empty paragraph: Example 3's empty rows are a line high, and
// typing in an empty cell puts the text there.
TEST_F(CellEditingTest, EmptyCellsAreALineHighAndTakeText) {
  Run("mitInsertTable3");
  const auto& rows = Table()->LayoutCache().RowHeight();
  ASSERT_EQ(rows.size(), 5u);
  for (int height : rows) EXPECT_GE(height, 2 * (1 + 3) + 12) << "cell frame plus a line of text";
  ClickCell(2, 3);
  Type(Edit(), QStringLiteral("x"));
  EXPECT_EQ(CellDump(2, 3), QStringLiteral("#0 x:0"));
  // A row added by the menu is a line high too.
  Run("mitRowsBelow");
  EXPECT_EQ(Table()->RowCount(), 6);
  EXPECT_GE(Table()->LayoutCache().RowHeight().back(), 2 * (1 + 3) + 12);
  EXPECT_EQ(Edited(), std::make_pair(2, 3)) << "the caret stays in its cell after the command";
  Type(Edit(), QStringLiteral("y"));
  EXPECT_EQ(CellDump(2, 3), QStringLiteral("#0 xy:0"));
  // Undo walks back over the typing, the command and the typing before it.
  Edit()->Undo();
  Edit()->Undo();
  EXPECT_EQ(Table()->RowCount(), 5);
  Edit()->Undo();
  EXPECT_EQ(CellDump(2, 3), QStringLiteral("#0 :0"));
}

// Example 2's button stands in a cell: clicking it selects the control there.
TEST_F(CellEditingTest, ClickingTheButtonInACellSelectsIt) {
  Run("mitInsertTable2");
  const auto* cell = Table()->GetCells(2, 0);
  int button = -1;
  for (int i = 0; i < cell->Count(); ++i)
    if (cell->GetItemStyle(i) == richdoc::rvsComponent) button = i;
  ASSERT_GE(button, 0);
  const auto view = Doc().CellView(TableItem(), 2, 0);
  ASSERT_TRUE(view.has_value());
  const auto coords = view->GetItemCoords({button, 0});
  ASSERT_TRUE(coords.has_value());
  const QPoint at(coords->X + 20, coords->LineTop + coords->LineHeight / 2);
  ClickAt(at - QPoint(Edit()->HPos(), Edit()->VScrollPos()));
  EXPECT_EQ(Edited(), std::make_pair(2, 0));
  const auto [start, end] = Edit()->ActiveEditor().Selection();
  EXPECT_EQ(start.ItemNo, button);
  EXPECT_EQ(start.Offset, 0);
  EXPECT_EQ(end.ItemNo, button);
  EXPECT_EQ(end.Offset, 1);
  EXPECT_EQ(Edit()->GetCurItemStyle(), richdoc::rvsComponent) << "the current item is the control";
  // Beside it, a click places the caret in the text.
  ClickAt(CellRect(2, 0).topLeft() + QPoint(8, 8));
  EXPECT_FALSE(Edit()->HasSelection());
}

// The button in Example 2's cell is a live widget over its item: a click on it selects it in
// the cell, dragging its corner resizes it there as one undoable step, and so does the current
// item's resize.
TEST_F(CellEditingTest, TheButtonInACellIsALiveWidget) {
  Run("mitInsertTable2");
  QApplication::processEvents();
  const richdoc::TRVCellAddress cell(TableItem(), 2, 0);
  const auto* data = Table()->GetCells(2, 0);
  int button = -1;
  for (int i = 0; i < data->Count(); ++i)
    if (data->GetItemStyle(i) == richdoc::rvsComponent) button = i;
  ASSERT_GE(button, 0);
  auto* widget = qobject_cast<QPushButton*>(Edit()->ControlWidget(cell, button));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text(), QStringLiteral("With button inside"));
  EXPECT_TRUE(widget->isVisible());
  const auto view = Doc().CellView(TableItem(), 2, 0);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(widget->pos(), view->GetItemRect(button)->topLeft() - QPoint(Edit()->HPos(), Edit()->VScrollPos()));
  EXPECT_EQ(widget->width(), 150);
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress, QPointF(10, 5), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPointF(10, 5), Qt::NoButton);
  EXPECT_EQ(EditedPath(), cell);
  EXPECT_EQ(Edit()->ActiveEditor().Selection().first.ItemNo, button);
  EXPECT_EQ(Edit()->GetCurItemStyle(), richdoc::rvsComponent);
  // The corner of the resizable button resizes it in its cell.
  const QString before = DumpData(Doc());
  const QSize size = widget->size();
  const QPointF corner(size.width() - 2, size.height() - 2);
  send(QEvent::MouseButtonPress, corner, Qt::LeftButton);
  send(QEvent::MouseMove, corner + QPointF(30, 10), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, corner + QPointF(30, 10), Qt::NoButton);
  const auto control = [&] {
    return dynamic_cast<const richdoc::TRVControlItemInfo*>(Table()->GetCells(2, 0)->GetItem(button));
  };
  ASSERT_NE(control(), nullptr);
  EXPECT_EQ(control()->Control.Width, size.width() + 30);
  EXPECT_EQ(control()->Control.Height, size.height() + 10);
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
  EXPECT_EQ(control()->Control.Width, 150);
  // The current item's resize (the properties dialog) acts on the control of the cell too.
  Edit()->ActiveEditor().SetSelection({button, 0}, {button, 1});
  Edit()->ResizeCurrentControl(90, 40);
  EXPECT_EQ(control()->Control.Width, 90);
  EXPECT_EQ(EditedPath(), cell);
}

// A table inserted while a cell is edited goes into that cell; a click in one of its cells
// edits that cell (not the outer one), typing, Enter and Backspace act there, and each undo
// gives back exactly the document before and shows the nested cell again.
TEST_F(CellEditingTest, ANestedTableCellIsClickedTypedInAndUndoneExactly) {
  InsertNestedTable();
  EXPECT_EQ(Nested()->RowCount(), 3);
  ClickAt(NestedRect(2, 1).center());
  ASSERT_EQ(EditedPath(), NestedCell(2, 1));
  const auto caret = Edit()->CaretRect();
  ASSERT_TRUE(caret.has_value());
  EXPECT_TRUE(NestedRect(2, 1).contains(caret->center())) << "the caret is drawn in the nested cell";
  // The nested cells are narrow: their text wraps, so the keys stay on its first line.
  Key(Edit(), Qt::Key_Home);
  const std::vector<QString> states = TypeEnterTypeBackspace(QStringLiteral("ab"), QStringLiteral("c"));
  EXPECT_EQ(DumpData(*Nested()->GetCells(2, 1)), QStringLiteral("#0 ab:0|#0 2,1:0"));
  EXPECT_EQ(DumpData(*Nested()->GetCells(2, 2)), QStringLiteral("#0 2,2:0")) << "the other cells are untouched";
  EXPECT_EQ(CellDump(1, 2), QStringLiteral("#0 1,2:0"));
  for (size_t k = states.size() - 1; k > 0; --k) {
    Edit()->Undo();
    ASSERT_EQ(DumpData(Doc()), states[k - 1]) << "undo to state " << k - 1;
    EXPECT_EQ(EditedPath(), NestedCell(2, 1)) << "undo shows the nested cell it changed";
  }
  for (size_t k = 1; k < states.size(); ++k) {
    Edit()->Redo();
    ASSERT_EQ(DumpData(Doc()), states[k]) << "redo to state " << k;
  }
  Type(Edit(), QStringLiteral("d"));
  EXPECT_EQ(DumpData(*Nested()->GetCells(2, 1)), QStringLiteral("#0 ab:0|#0 d2,1:0"));
  // A click in the outer cell's own text, beside the nested table, edits the outer cell.
  ClickAt(CellRect(1, 1).topLeft() + QPoint(4, 4));
  EXPECT_EQ(EditedPath(), richdoc::TRVCellAddress(TableItem(), 1, 1));
}

// The current item's properties act on the item at the caret in a nested cell: its text and
// tag change there, each as one undo step that shows that cell again.
TEST_F(CellEditingTest, CurrentItemPropertiesActInANestedCell) {
  InsertNestedTable();
  ClickAt(NestedRect(1, 2).center());
  ASSERT_EQ(EditedPath(), NestedCell(1, 2));
  EXPECT_EQ(Edit()->GetCurItemStyle(), 0);
  EXPECT_EQ(Edit()->GetCurrentItemText(), QStringLiteral("1,2"));
  const QString before = DumpData(Doc());
  Edit()->SetCurrentTag(QStringLiteral("note"));
  EXPECT_EQ(Nested()->GetCells(1, 2)->GetItemTag(0), QStringLiteral("note"));
  EXPECT_EQ(Table()->GetCells(1, 2)->GetItemTag(0), QString()) << "the outer cell at the same place is untouched";
  Edit()->SetCurrentItemText(QStringLiteral("renamed"));
  EXPECT_EQ(DumpData(*Nested()->GetCells(1, 2)), QStringLiteral("#0 renamed:0"));
  Edit()->Undo();
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
  EXPECT_EQ(Nested()->GetCells(1, 2)->GetItemTag(0), QString());
  EXPECT_EQ(EditedPath(), NestedCell(1, 2));
}

// The keyboard in a nested table: Tab walks its cells (a row added at its end goes to the
// nested table), arrows go into it and out of it into the outer cell's text, and the Table
// menu acts on the innermost table.
TEST_F(CellEditingTest, KeysAndTheTableMenuActOnTheNestedTable) {
  InsertNestedTable();
  ClickAt(NestedRect(0, 0).center());
  Key(Edit(), Qt::Key_Tab);
  EXPECT_EQ(EditedPath(), NestedCell(0, 1));
  Key(Edit(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(EditedPath(), NestedCell(0, 0));
  // Right at a nested cell's end goes to the next nested cell.
  Edit()->ActiveEditor().SetCaret(Edit()->ActiveEditor().DocumentEnd(), false);
  Key(Edit(), Qt::Key_Right);
  EXPECT_EQ(EditedPath(), NestedCell(0, 1));
  // Up from the nested first row: the outer cell's line above the nested table.
  Key(Edit(), Qt::Key_Up);
  EXPECT_EQ(EditedPath(), richdoc::TRVCellAddress(TableItem(), 1, 1));
  EXPECT_EQ(Edit()->ActiveEditor().Caret().ItemNo, NestedItem() - 1);
  // Down again: into the nested table's first row.
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(EditedPath().Depth(), 2);
  EXPECT_EQ(EditedPath().Inner().Row, 0);
  // The menu's commands act on the nested table, in one undo step each.
  const QString outerBefore = DumpData(*Table()->GetCells(0, 0));
  const int outerRows = Table()->RowCount();
  const QString before = DumpData(Doc());
  Run("mitRowsBelow");
  EXPECT_EQ(Nested()->RowCount(), 4);
  EXPECT_EQ(Table()->RowCount(), outerRows) << "the outer table keeps its rows";
  EXPECT_EQ(Nested()->CheckGrid(), QString());
  EXPECT_EQ(EditedPath().Depth(), 2) << "the caret stays in the nested cell";
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
  EXPECT_EQ(DumpData(*Table()->GetCells(0, 0)), outerBefore);
  // Tab in the nested table's last cell adds a row to it.
  ClickAt(NestedRect(2, 2).center());
  Key(Edit(), Qt::Key_Tab);
  EXPECT_EQ(Nested()->RowCount(), 4);
  EXPECT_EQ(EditedPath(), NestedCell(3, 0));
  EXPECT_EQ(Table()->RowCount(), outerRows);
  // Down from the nested last row: the nested table ends the outer cell, so on into the
  // outer cell below.
  Key(Edit(), Qt::Key_Down);
  EXPECT_EQ(EditedPath().Depth(), 1);
  EXPECT_EQ(EditedPath().Inner().Row, 2);
}

// Cells of a nested table are selected with the mouse and with Shift+click; Merge Cells
// merges them there, Delete › Rows of every row removes the nested table alone.
TEST_F(CellEditingTest, SelectingAndMergingCellsOfANestedTable) {
  InsertNestedTable();
  const QRect from = NestedRect(0, 0), to = NestedRect(1, 1);
  Mouse(QEvent::MouseButtonPress, from.center(), Qt::LeftButton);
  Mouse(QEvent::MouseMove, to.center(), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, to.center(), Qt::NoButton);
  ASSERT_TRUE(Nested()->HasSelectedCells());
  EXPECT_FALSE(Table()->HasSelectedCells()) << "the outer table keeps its edited cell";
  EXPECT_EQ(Edit()->GetCurrentTable(), Nested());
  int top, left, colSpan, rowSpan;
  ASSERT_TRUE(Nested()->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan));
  EXPECT_EQ((std::vector{top, left, colSpan, rowSpan}), (std::vector{0, 0, 2, 2}));
  main_.mpdTable->aboutToShow();
  EXPECT_TRUE(main_.findChild<QAction*>(QStringLiteral("mitMergeCells"))->isEnabled());
  const QString before = DumpData(Doc());
  Run("mitMergeCells");
  EXPECT_EQ(Nested()->GetCells(0, 0)->ColSpan, 2);
  EXPECT_EQ(Nested()->GetCells(0, 0)->RowSpan, 2);
  EXPECT_EQ(Nested()->CheckGrid(), QString());
  EXPECT_EQ(Table()->CheckGrid(), QString());
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
  // Shift+click from an edited nested cell selects the rectangle up to the clicked one.
  ClickAt(NestedRect(2, 0).center());
  Mouse(QEvent::MouseButtonPress, NestedRect(2, 2).center(), Qt::LeftButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonRelease, NestedRect(2, 2).center(), Qt::NoButton, Qt::ShiftModifier);
  ASSERT_TRUE(Nested()->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan));
  EXPECT_EQ((std::vector{top, left, colSpan, rowSpan}), (std::vector{2, 0, 3, 1}));
  // Every row of the nested table selected: Delete › Rows removes that table, not the outer.
  Nested()->SelectCells(0, 0, 2, 2);
  Run("mitDelRows");
  EXPECT_EQ(Nested(), nullptr);
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->RowCount(), 3);
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
}

// Edit › Find searches the whole document in reading order, cells and nested cells included,
// and shows each match selected in its cell; at the end it says so, as in the main text.
TEST_F(CellEditingTest, FindVisitsTheMainTextCellsAndNestedCellsInOrder) {
  InsertNestedTable();
  Key(Edit(), Qt::Key_End, Qt::ControlModifier);
  Type(Edit(), QStringLiteral("2,1 at the end"));
  Key(Edit(), Qt::Key_Home, Qt::ControlModifier);
  main_.mitSearch->trigger();
  main_.FindDialog1->edtFind->setText(QStringLiteral("2,1"));
  main_.FindDialog1->btnFindNext->click();
  // Reading order: the outer row 1 holds the nested table (its row 2 has "2,1"), then the
  // outer row 2, then the text after the table.
  const std::vector<richdoc::TRVCellAddress> order{NestedCell(2, 1), richdoc::TRVCellAddress(TableItem(), 2, 1),
                                                   richdoc::TRVCellAddress()};
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0) main_.mitFindNext->trigger();
    ASSERT_EQ(EditedPath(), order[k]) << "match " << k;
    EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("2,1"));
    const auto caret = Edit()->CaretRect();
    ASSERT_TRUE(caret.has_value());
    EXPECT_TRUE(Edit()->viewport()->rect().contains(caret->center())) << "scrolled to the match";
    if (order[k].IsValid()) {
      const auto cell = Edit()->CellRect(order[k]);
      ASSERT_TRUE(cell.has_value());
      EXPECT_TRUE(cell->contains(caret->center())) << "the caret is shown in the match's cell";
    }
  }
  // Answering No to going on from the start keeps the last match.
  const auto shown = apptest::CatchMessage([&] { main_.mitFindNext->trigger(); });
  EXPECT_EQ(shown.Text, QStringLiteral("The end of the document was reached. Continue from the beginning?"));
  EXPECT_EQ(EditedPath(), richdoc::TRVCellAddress()) << "the last match stays selected";
  // Up goes back through the cells.
  main_.FindDialog1->rbUp->setChecked(true);
  main_.FindDialog1->btnFindNext->click();
  EXPECT_EQ(EditedPath(), order[1]);
  main_.FindDialog1->btnFindNext->click();
  EXPECT_EQ(EditedPath(), order[0]);
  EXPECT_EQ(Edit()->ActiveEditor().GetSelText(), QStringLiteral("2,1"));
  // Typing replaces the match in the nested cell, as a selection there.
  Type(Edit(), QStringLiteral("x"));
  EXPECT_EQ(DumpData(*Nested()->GetCells(2, 1)), QStringLiteral("#0 x:0"));
  main_.FindDialog1->close();
}


// A random walk of clicks, keys, menu commands, undo and redo over nested tables: nothing
// crashes, every grid stays sound, and undoing everything gives back the document it began with.
TEST_F(CellEditingTest, RandomWalkOverNestedTables) {
  std::mt19937 random(77);
  main_.resize(900, 800);
  QApplication::processEvents();
  InsertNestedTable();
  const QString start = DumpData(Doc());
  const std::size_t undoBase = Edit()->Editor().UndoCount();
  std::function<void(const richdoc::TCustomRVData&)> check = [&](const richdoc::TCustomRVData& data) {
    for (int i = 0; i < data.Count(); ++i)
      if (auto* t = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i))) {
        ASSERT_EQ(t->CheckGrid(), QString());
        t->ForEachCell([&](int, int, const richdoc::TRVTableCellData& cell) { check(cell); });
      }
  };
  const std::vector<int> keys{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab,
                              Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End};
  const std::vector<const char*> commands{"mitRowsAbove", "mitRowsBelow", "mitColsLeft", "mitColsRight", "mitDelRows",
                                          "mitDelColumns", "mitMergeCells", "mitUmRows", "mitUmCols", "mitUmRowsandCols"};
  // Most clicks and drags land on the tables: the outer one or the one nested in it.
  const auto area = [&] {
    const int pick = static_cast<int>(random() % 5);
    if (pick == 0 || !Table()) return Edit()->viewport()->rect();
    const auto first = Edit()->CellRect(TableItem(), 0, 0);
    const auto last = Edit()->CellRect(TableItem(), Table()->RowCount() - 1, Table()->ColCount() - 1);
    QRect rect = first && last ? first->united(*last) : Edit()->viewport()->rect();
    if (pick >= 3 && Nested() && Nested()->RowCount() > 0 && Nested()->ColCount() > 0) {
      const auto nestedFirst = Edit()->CellRect(NestedCell(0, 0));
      const auto nestedLast = Edit()->CellRect(NestedCell(Nested()->RowCount() - 1, Nested()->ColCount() - 1));
      if (nestedFirst && nestedLast) rect = nestedFirst->united(*nestedLast);
    }
    return rect.adjusted(-2, -2, 2, 2).intersected(Edit()->viewport()->rect());
  };
  int deepSteps = 0;
  for (int step = 0; step < 400; ++step) {
    const int kind = static_cast<int>(random() % 10);
    const auto point = [&] {
      const QRect in = area();
      return in.topLeft() + QPoint(static_cast<int>(random() % static_cast<unsigned>(std::max(in.width(), 1))),
                                   static_cast<int>(random() % static_cast<unsigned>(std::max(in.height(), 1))));
    };
    const QPoint at = point();
    switch (kind) {
      case 0: ClickAt(at); break;
      case 1: {
        const QPoint to = point();
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        break;
      }
      case 2:
      case 3: Key(Edit(), keys[random() % keys.size()], random() % 4 == 0 ? Qt::ShiftModifier : Qt::NoModifier); break;
      case 4: Type(Edit(), QStringLiteral("w")); break;
      case 5: Run(commands[random() % commands.size()]); break;
      case 6:
        // Not past the walk's start: the table's own insertion stays.
        if (Edit()->Editor().UndoCount() > undoBase) Edit()->Undo();
        break;
      case 7: Edit()->Redo(); break;
      case 8: if (random() % 8 == 0) Run("mitInsertTable4"); break;
      default: Key(Edit(), Qt::Key_A, Qt::ControlModifier); Edit()->SearchText(QStringLiteral("1"), {false, true, false}); break;
    }
    check(Doc());
    if (HasFatalFailure()) return;
    if (Edit()->EditingCell()) {
      ASSERT_EQ(Edit()->ActiveEditor().Cell().Resolve(Doc()), &Edit()->ActiveEditor().Data());
    }
    if (EditedPath().Depth() >= 2) ++deepSteps;
  }
  EXPECT_GT(deepSteps, 20) << "the walk should spend steps in the nested table's cells";
  while (Edit()->Editor().UndoCount() > undoBase) Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), start);
}

}  // namespace

namespace {

// A page break belongs to the document's own paragraphs: while a cell is edited, Insert Page
// Break is disabled, and the command (a shortcut) changes nothing.
TEST_F(CellEditingTest, NoPageBreakWhileACellIsEdited) {
  Run("mitInsertTable4");
  main_.mpdEdit->aboutToShow();
  EXPECT_TRUE(main_.mitInsertPageBreak->isEnabled()) << "outside the table";
  ClickCell(1, 1);
  ASSERT_EQ(Edited(), std::make_pair(1, 1));
  main_.mpdEdit->aboutToShow();
  EXPECT_FALSE(main_.mitInsertPageBreak->isEnabled());
  const QString before = DumpData(Edit()->Document());
  Edit()->InsertPageBreak();
  EXPECT_EQ(DumpData(Edit()->Document()), before);
}

}  // namespace
