// The Table menu of the main window: the four example tables, choosing cells with the mouse
// and Tab, the menu's states, the cell operations with their prompts and undo, and tables
// made here surviving the document files.

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include "AppTestSupport.h"
#include "TableWindowTest.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/TableDump.h"
#include "rtf/builder/RVDocumentFiles.h"

using apptest::Key;
using apptest::Type;
using richdoc::TRVTableItemInfo;
using richdoc::test::DumpData;
using richdoc::test::DumpTable;

namespace {

const char* const kCellEntries[] = {"mitRowsAbove",       "mitRowsBelow",         "mitColsLeft", "mitColsRight",
                                    "mitDelRows",         "mitDelColumns",        "mitMergeCells",
                                    "mitSplitVertically", "mitSplitHorizontally", "mitUmRows",   "mitUmCols",
                                    "mitUmRowsandCols"};

class TableMenuTest : public apptest::TableWindowTest {
 protected:
  QAction* Entry(const char* name) {
    auto* found = main_.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Opens the menu (which sets its entries' states) and clicks the entry.
  void Run(const char* name) {
    main_.mpdTable->aboutToShow();
    Entry(name)->trigger();
  }
  // The menu as it shows when opened: which cell entries are enabled, in kCellEntries order.
  std::string States() {
    main_.mpdTable->aboutToShow();
    std::string out;
    for (const char* name : kCellEntries) out += Entry(name)->isEnabled() ? '1' : '0';
    return out;
  }
  QPoint CellCenter(int row, int col) { return CellRect(row, col).center(); }
  void ClickCell(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at = CellCenter(row, col);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
  }
  void DragCells(int row, int col, int toRow, int toCol) {
    const QPoint from = CellCenter(row, col), to = CellCenter(toRow, toCol);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  std::pair<int, int> Edited() {
    int row = -1, col = -1;
    Table()->GetEditedCell(row, col);
    return {row, col};
  }
  // Triggers a split entry; the prompt gets answer (or is cancelled when answer is null).
  QString Split(const char* entry, const char* answer) {
    QString caption;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      caption = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText() + QLatin1Char('|') + dialog->textValue();
      if (answer) {
        dialog->setTextValue(QString::fromUtf8(answer));
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    Run(entry);
    return caption;
  }

};

QString CellText(const TRVTableItemInfo& table, int row, int col) {
  const auto* cell = table.GetCells(row, col);
  return cell ? DumpData(*cell) : QStringLiteral("(covered)");
}

TEST_F(TableMenuTest, ExamplesHaveTheirSizesLooksAndMerges) {
  using graphics::RGBColor;
  struct Example {
    const char* entry;
    const char* intro;  // the paragraph before the table, if any
    int rows, cols;
    graphics::TColor color;
    int bestWidth;
    richdoc::TRVTableBorderStyle border, cellBorder;
    int borderWidth, borderSpacing, cellBorderWidth, padding, spacing, rules;
  };
  const Example examples[] = {
      {"mitInserttable1", nullptr, 4, 3, RGBColor(0x24, 0xC7, 0xEA), 0, richdoc::rvtbRaisedColor,
       richdoc::rvtbLoweredColor, 5, 1, 2, 5, 1, 0},
      {"mitInsertTable2", nullptr, 10, 6, graphics::clWhite, -90, richdoc::rvtbRaisedColor, richdoc::rvtbLoweredColor, 2,
       0, 2, 3, 0, 0},
      {"mitInsertTable3", "Third example: width of table = 400 pixels, widths of cells - unspecified.", 5, 6,
       RGBColor(0xE7, 0xCC, 0xA5), 400, richdoc::rvtbColor, richdoc::rvtbColor, 2, 2, 1, 3, 0, 0},
      {"mitInsertTable4", "Transparent table with rules", 3, 3, graphics::clNone, 0, richdoc::rvtbColor,
       richdoc::rvtbColor, 1, 2, 1, 3, 5, 1},
  };
  for (const Example& e : examples) {
    Doc().Clear();
    Edit()->DocumentReplaced();
    Entry(e.entry)->trigger();
    const TRVTableItemInfo* t = Table();
    ASSERT_NE(t, nullptr) << e.entry;
    EXPECT_EQ(t->CheckGrid(), QString()) << e.entry;
    EXPECT_EQ(std::vector({t->RowCount(), t->ColCount(), t->BestWidth, t->BorderWidth, t->BorderHSpacing,
                           t->BorderVSpacing, t->CellBorderWidth, t->CellPadding, t->CellHSpacing, t->CellVSpacing,
                           t->VRuleWidth, t->HRuleWidth}),
              std::vector({e.rows, e.cols, e.bestWidth, e.borderWidth, e.borderSpacing, e.borderSpacing,
                           e.cellBorderWidth, e.padding, e.spacing, e.spacing, e.rules, e.rules}))
        << e.entry;
    EXPECT_EQ(t->Color, e.color) << e.entry;
    EXPECT_EQ(std::make_pair(t->BorderStyle, t->CellBorderStyle), std::make_pair(e.border, e.cellBorder)) << e.entry;
    const QString before = TableItem() > 0 ? Doc().GetItemText(TableItem() - 1) : QString();
    EXPECT_EQ(before, e.intro ? QString::fromUtf8(e.intro) : QString()) << e.entry;
  }
}

TEST_F(TableMenuTest, ExampleContentsAndMerges) {
  Entry("mitInserttable1")->trigger();
  const TRVTableItemInfo* t1 = Table();
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(std::make_pair(t1->GetCells(0, 0)->ColSpan, t1->GetCells(1, 0)->RowSpan), std::make_pair(3, 3));
  EXPECT_EQ(t1->GetCells(0, 0)->Color, graphics::clInfoBk);
  EXPECT_EQ(t1->BorderLightColor, graphics::RGBColor(0xC9, 0xF1, 0xFA));
  EXPECT_EQ(t1->CellBorderColor, graphics::RGBColor(0x10, 0x8E, 0xA9));
  EXPECT_EQ(t1->GetCells(1, 1)->BestWidth, 100);
  // Two bullets around the heading text in a centred paragraph, then the normal paragraph.
  EXPECT_EQ(CellText(*t1, 0, 0),
            QStringLiteral("#2 :-6/  Example 1 :1/ :-6|#0 All cells have 100 pixels width, width of table itself is "
                           "calculated basing on width of cells.:0"));

  Doc().Clear();
  Edit()->DocumentReplaced();
  Entry("mitInsertTable2")->trigger();
  const TRVTableItemInfo* t2 = Table();
  ASSERT_NE(t2, nullptr);
  const auto* cell = t2->GetCells(2, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(std::make_pair(cell->RowSpan, cell->ColSpan), std::make_pair(8, 2));
  EXPECT_EQ(t2->GetCells(0, 5)->BestWidth, -16);
  ASSERT_EQ(cell->Count(), 3);
  const auto* button = dynamic_cast<const richdoc::TRVControlItemInfo*>(cell->GetItem(1));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Control.Caption, QStringLiteral("With button inside"));
  EXPECT_EQ(button->Control.Width, 150);
  EXPECT_EQ(button->GetExtraIntProperty(richdoc::rvepResizable), 1);
  EXPECT_EQ(cell->GetItemPara(1), 2);

  Doc().Clear();
  Edit()->DocumentReplaced();
  Entry("mitInsertTable3")->trigger();
  const TRVTableItemInfo* t3 = Table();
  ASSERT_NE(t3, nullptr);
  // Header row and first column light; the body shows vertical borders only at its edges.
  EXPECT_EQ(t3->GetCells(0, 3)->Color, graphics::RGBColor(0xF8, 0xE1, 0xA5));
  EXPECT_EQ(t3->GetCells(4, 0)->Color, graphics::RGBColor(0xF8, 0xE1, 0xA5));
  EXPECT_EQ(t3->GetCells(2, 3)->Color, graphics::RGBColor(0xDA, 0xB4, 0x7A));
  const auto borders = [&](int c) {
    return std::make_pair(t3->GetCells(1, c)->VisibleBorders.Left, t3->GetCells(1, c)->VisibleBorders.Right);
  };
  EXPECT_EQ(borders(1), std::make_pair(true, false));
  EXPECT_EQ(borders(3), std::make_pair(false, false));
  EXPECT_EQ(borders(5), std::make_pair(false, true));

  Doc().Clear();
  Edit()->DocumentReplaced();
  Entry("mitInsertTable4")->trigger();
  const TRVTableItemInfo* t4 = Table();
  ASSERT_NE(t4, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(CellText(*t4, r, c), QStringLiteral("#0 %1,%2:0").arg(r).arg(c));
      EXPECT_EQ(t4->GetCells(r, c)->Color, graphics::clWhite);
      EXPECT_EQ(t4->GetCells(r, c)->BestWidth, 40);
    }
}

TEST_F(TableMenuTest, MenuStatesFollowTheCaretAndTheCellSelection) {
  Edit()->InsertText(QStringLiteral("text"));
  Entry("mitInsertTable4")->trigger();
  // Caret in ordinary text: every cell operation off, every example on.
  Edit()->Editor().SetCaret({0, 2}, false);
  EXPECT_EQ(States(), "000000000000");
  for (const char* example : {"mitInserttable1", "mitInsertTable2", "mitInsertTable3", "mitInsertTable4"})
    EXPECT_TRUE(Entry(example)->isEnabled()) << example;

  // The caret in one cell: insert, delete, split and unmerge, but no merge.
  ClickCell(1, 2);
  EXPECT_EQ(Edited(), std::make_pair(1, 2));
  EXPECT_EQ(States(), "111111011111");

  // Dragging over two cells selects them: merge too.
  DragCells(0, 0, 1, 1);
  int top, left, colSpan, rowSpan;
  ASSERT_TRUE(Table()->GetNormalizedSelectionBounds(false, top, left, colSpan, rowSpan));
  EXPECT_EQ(std::vector({top, left, colSpan, rowSpan}), std::vector({0, 0, 2, 2}));
  EXPECT_EQ(States(), "111111111111");

  // Leaving the table clears its cell state.
  Edit()->Editor().SetCaret({0, 1}, false);
  Key(Edit(), Qt::Key_Right);
  EXPECT_FALSE(Table()->HasSelectedCells());
  EXPECT_EQ(States(), "000000000000");
}

TEST_F(TableMenuTest, TabAndShiftTabWalkTheCellsAndTabInTheLastAddsARow) {
  Entry("mitInserttable1")->trigger();  // (0,0) spans the top row, (1,0) the rows below
  ClickCell(0, 0);
  const std::pair<int, int> walk[] = {{1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
  for (const auto& cell : walk) {
    Key(Edit(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), cell);
  }
  Key(Edit(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Edited(), std::make_pair(3, 1));
  Key(Edit(), Qt::Key_Tab);
  const QString before = DumpData(Doc());
  Key(Edit(), Qt::Key_Tab);
  EXPECT_EQ(Table()->RowCount(), 5);
  EXPECT_EQ(Table()->CheckGrid(), QString());
  EXPECT_EQ(Edited(), std::make_pair(4, 0)) << "the first cell of the new row (the merged column grew into it)";
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), before);
}

TEST_F(TableMenuTest, DeletingAllRowsOrAllColumnsDeletesTheTableItem) {
  for (const char* entry : {"mitDelRows", "mitDelColumns"}) {
    Doc().Clear();
    Edit()->DocumentReplaced();
    Edit()->InsertText(QStringLiteral("before"));
    Entry("mitInsertTable4")->trigger();
    const QString before = DumpData(Doc());
    if (std::string(entry) == "mitDelRows")
      DragCells(0, 1, 2, 1);
    else
      DragCells(1, 0, 1, 2);
    Run(entry);
    EXPECT_EQ(TableItem(), -1) << entry << ": " << DumpData(Doc()).toStdString();
    Edit()->Undo();
    EXPECT_EQ(DumpData(Doc()), before) << entry;
  }
  // Some rows only: the rest stays, in one undo step.
  DragCells(0, 0, 1, 0);
  Run("mitDelRows");
  ASSERT_NE(Table(), nullptr);
  EXPECT_EQ(Table()->RowCount(), 1);
  EXPECT_EQ(CellText(*Table(), 0, 0), QStringLiteral("#0 2,0:0"));
}

TEST_F(TableMenuTest, MergeAndUnmergeAreOneUndoStepEach) {
  Entry("mitInsertTable4")->trigger();
  const QString start = DumpData(Doc());
  DragCells(0, 0, 2, 0);  // the whole first column: its rows keep cells elsewhere
  Run("mitMergeCells");
  EXPECT_EQ(Table()->GetCells(0, 0)->RowSpan, 3);
  EXPECT_EQ(CellText(*Table(), 0, 0), QStringLiteral("#0 0,0:0|#0 1,0:0|#0 2,0:0"));
  const QString merged = DumpData(Doc());
  ClickCell(0, 0);
  Run("mitUmRows");
  EXPECT_EQ(Table()->CheckGrid(), QString());
  EXPECT_EQ(Table()->GetCells(1, 0)->RowSpan, 1);
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), merged);
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), start);
}

// The intro text of Examples 3 and 4 is a step of its own: Undo takes back the table, then the
// intro, and only then what was typed before the menu was used.
TEST_F(TableMenuTest, ExampleIntroTextIsAnUndoStepOfItsOwn) {
  for (const char* entry : {"mitInsertTable3", "mitInsertTable4"}) {
    SCOPED_TRACE(entry);
    Doc().Clear();
    Edit()->DocumentReplaced();
    Type(Edit(), QStringLiteral("typed"));
    const QString typed = DumpData(Doc());
    Entry(entry)->trigger();
    ASSERT_NE(Table(), nullptr);
    Edit()->Undo();
    EXPECT_EQ(Table(), nullptr);
    EXPECT_NE(DumpData(Doc()), typed);
    Edit()->Undo();
    EXPECT_EQ(DumpData(Doc()), typed);
    Edit()->Undo();
    EXPECT_EQ(apptest::PlainText(Doc()), QString());
  }
}

TEST_F(TableMenuTest, SplitPromptsAskForTheCountAndCancelChangesNothing) {
  Entry("mitInsertTable4")->trigger();
  ClickCell(1, 1);
  const QString start = DumpData(Doc());
  const richdoc::TRVUndoType undoBefore = Edit()->UndoAction();

  EXPECT_EQ(Split("mitSplitVertically", nullptr), QStringLiteral("Split Vertically|Columns (in each selected cell):|2"));
  EXPECT_EQ(DumpData(Doc()), start);
  EXPECT_EQ(Split("mitSplitHorizontally", "many"), QStringLiteral("Split Horizontally|Rows (in each selected cell):|2"));
  EXPECT_EQ(DumpData(Doc()), start) << "a count that is not a number is 0: nothing to split";
  EXPECT_EQ(Edit()->UndoAction(), undoBefore);

  Split("mitSplitVertically", "3");
  EXPECT_EQ(Table()->ColCount(), 5);
  EXPECT_EQ(Table()->CheckGrid(), QString());
  EXPECT_EQ(Table()->GetCells(0, 1)->ColSpan, 3) << "the cells above and below grow across the new columns";
  Edit()->Undo();
  EXPECT_EQ(DumpData(Doc()), start);
}

TEST_F(TableMenuTest, ReadOnlyOrOutsideATableTheOperationsDoNothing) {
  Entry("mitInsertTable4")->trigger();
  ClickCell(0, 0);
  const QString start = DumpData(Doc());
  Edit()->SetReadOnly(true);
  for (const char* entry : {"mitRowsAbove", "mitColsRight", "mitDelRows", "mitMergeCells", "mitUmRowsandCols"}) {
    Run(entry);
    EXPECT_EQ(DumpData(Doc()), start) << entry;
  }
  Edit()->SetReadOnly(false);
  Edit()->Editor().SetCaret({0, 0}, false);  // the intro text
  Run("mitRowsAbove");
  EXPECT_EQ(DumpData(Doc()), start);
  ClickCell(0, 0);
  Run("mitRowsAbove");
  EXPECT_EQ(Table()->RowCount(), 4);
}

// What RTF keeps of a document: the paragraphs' text and, of each table, its grid with the
// spans and the text of every cell. A control is written as its class name in parentheses.
QString Structure(const richdoc::TCustomRVData& data) {
  QString out;
  for (int i = 0; i < data.Count(); ++i) {
    if (data.IsParaStart(i) && i > 0) out += QLatin1Char('|');
    if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i))) {
      out += QStringLiteral("[%1x%2").arg(table->RowCount()).arg(table->ColCount());
      table->ForEachCell([&](int r, int c, const richdoc::TRVTableCellData& cell) {
        out += QStringLiteral(" (%1,%2 %3x%4){%5}").arg(r).arg(c).arg(cell.RowSpan).arg(cell.ColSpan).arg(Structure(cell));
      });
      out += QLatin1Char(']');
    } else if (const auto* control = dynamic_cast<const richdoc::TRVControlItemInfo*>(data.GetItem(i))) {
      out += QLatin1Char('(') + control->Control.ClassName + QLatin1Char(')');
    } else {
      out += data.GetItemText(i);
    }
  }
  return out;
}

// Saves the document as RVF and as RTF and loads each again: RVF keeps everything (the dump
// is equal); RTF has no words for most of a table's look, so its structure is compared.
void ExpectSurvivesRvfAndRtf(richdoc::TRVDocument& doc, const richdoc::TRVStyle& sheet) {
  const QString made = DumpData(doc);
  QTemporaryDir dir;
  for (const auto format : {rtf::TDocFormat::RVF, rtf::TDocFormat::RTF}) {
    const bool rvf = format == rtf::TDocFormat::RVF;
    const QString file = dir.filePath(rvf ? QStringLiteral("t.rvf") : QStringLiteral("t.rtf"));
    ASSERT_TRUE(rtf::SaveDocument(doc, file, format)) << doc.FileError.toStdString();
    richdoc::TRVStyle style = sheet;
    richdoc::TRVDocument loaded(&style);
    ASSERT_TRUE(rtf::LoadDocument(loaded, file, format).Ok);
    if (rvf)
      EXPECT_EQ(DumpData(loaded).toStdString(), made.toStdString());
    else
      EXPECT_EQ(Structure(loaded).toStdString(), Structure(doc).toStdString());
  }
}

// Tables made with the menu, after some operations, saved and loaded again.
TEST_F(TableMenuTest, TablesMadeHereSurviveRvfAndRtf) {
  Edit()->InsertText(QStringLiteral("start"));
  Entry("mitInsertTable4")->trigger();
  DragCells(0, 0, 1, 1);
  Run("mitMergeCells");
  ClickCell(2, 2);
  Split("mitSplitHorizontally", "2");
  // Tables need a paragraph between them, or RTF joins them into one.
  Edit()->Editor().SetCaret(Edit()->Editor().DocumentEnd(), false);
  Edit()->InsertText(QStringLiteral("middle"));
  Entry("mitInserttable1")->trigger();
  Entry("mitInsertTable3")->trigger();
  Edit()->InsertText(QStringLiteral("end"));
  Entry("mitInsertTable2")->trigger();
  ExpectSurvivesRvfAndRtf(Doc(), main_.RVStyle1);
}

// A table made inside a cell, typed in and merged there, saved and loaded again.
TEST_F(TableMenuTest, NestedTablesMadeHereSurviveRvfAndRtf) {
  Edit()->InsertText(QStringLiteral("start"));
  Entry("mitInserttable1")->trigger();
  ClickCell(1, 1);
  Entry("mitInsertTable4")->trigger();
  const TRVTableItemInfo* outer = Table();
  ASSERT_NE(outer, nullptr);
  const richdoc::TCustomRVData& cell = *outer->GetCells(1, 1);
  int nestedItem = -1;
  for (int i = 0; i < cell.Count(); ++i)
    if (dynamic_cast<const TRVTableItemInfo*>(cell.GetItem(i))) nestedItem = i;
  ASSERT_GE(nestedItem, 0);
  const auto nested = richdoc::TRVCellAddress(TableItem(), 1, 1).Child(nestedItem, 0, 0);
  const auto at = Edit()->CellRect(nested);
  ASSERT_TRUE(at.has_value());
  Mouse(QEvent::MouseButtonPress, at->center(), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at->center(), Qt::NoButton);
  Edit()->InsertText(QStringLiteral("deep"));
  Edit()->SelectCells(nested.Parent(), nestedItem, 0, 0, 0, 1);
  Run("mitMergeCells");
  Edit()->Editor().SetCaret(Edit()->Editor().DocumentEnd(), false);
  Edit()->InsertText(QStringLiteral("end"));
  ASSERT_TRUE(DumpData(Doc()).contains(QStringLiteral("deep")));
  ExpectSurvivesRvfAndRtf(Doc(), main_.RVStyle1);
}

}  // namespace

namespace {

// What the editor shows of a table, one line per property, so that a lost one reads plainly:
// colours as the RGB they are drawn in, each cell's background (its own or the table's),
// each edge of each cell in the width, line and colour it is drawn in, and the spacing as
// the layout uses it (0 or less: touching cells).
std::vector<std::string> Look(const TRVTableItemInfo& t) {
  std::vector<std::string> out;
  const auto add = [&](const std::string& name, long long value) { out.push_back(name + " " + std::to_string(value)); };
  const auto rgb = [](graphics::TColor c) { return c == graphics::clNone ? -1LL : graphics::ColorToRGB(c); };
  add("background", rgb(t.Color));
  const richdoc::TRVFrameColors frame = richdoc::FrameColorsOf(t.BorderStyle, t.BorderColor, t.BorderLightColor);
  add("border width", std::max(t.BorderWidth, 0));
  if (t.BorderWidth > 0) {
    add("border top-left", rgb(frame.TopLeft));
    add("border bottom-right", rgb(frame.BottomRight));
  }
  add("border spacing across", std::max(t.BorderHSpacing, 0));
  add("border spacing down", std::max(t.BorderVSpacing, 0));
  add("cell spacing across", std::max(t.CellHSpacing, 0));
  add("cell spacing down", std::max(t.CellVSpacing, 0));
  add("cell padding", t.CellPadding);
  add("vertical rules", t.VRuleWidth);
  if (t.VRuleWidth > 0) add("vertical rule colour", rgb(t.VRuleColor));
  add("horizontal rules", t.HRuleWidth);
  if (t.HRuleWidth > 0) add("horizontal rule colour", rgb(t.HRuleColor));
  add("best width", t.BestWidth);
  t.ForEachCell([&](int r, int c, const richdoc::TRVTableCellData& cell) {
    const std::string at = "cell " + std::to_string(r) + "," + std::to_string(c) + " ";
    add(at + "background", rgb(cell.Color != graphics::clNone ? cell.Color : t.Color));
    const graphics::TColor dark = cell.BorderColor != graphics::clNone ? cell.BorderColor : t.CellBorderColor;
    const graphics::TColor light = cell.BorderLightColor != graphics::clNone ? cell.BorderLightColor : t.CellBorderLightColor;
    const richdoc::TRVFrameColors framed = richdoc::FrameColorsOf(t.CellBorderStyle, dark, light);
    const bool visible[] = {cell.VisibleBorders.Left, cell.VisibleBorders.Top, cell.VisibleBorders.Right,
                            cell.VisibleBorders.Bottom};
    static constexpr const char* kSides[] = {"left", "top", "right", "bottom"};
    for (size_t side = 0; side < 4; ++side) {
      const int width = cell.SideWidths[side] >= 0 ? cell.SideWidths[side] : t.CellBorderWidth;
      const std::string edge = at + kSides[side] + " edge";
      if (!visible[side] || width <= 0) {
        add(edge + " width", 0);
        continue;
      }
      const graphics::TColor own = cell.SideColors[side];
      add(edge + " width", width);
      add(edge + " line", cell.SideStyles[side]);
      add(edge + " colour", rgb(own != graphics::clNone ? own : side < 2 ? framed.TopLeft : framed.BottomRight));
    }
  });
  return out;
}

// The four example tables of the Table menu, saved as RTF and loaded again, look as they did.
// A save used to lose the table's border and background, the spacing between the cells
// (Example 1's and 4's double lines became single ones), the light side of raised and
// lowered frames, the border spacing and the rules between columns and rows.
TEST_F(TableMenuTest, ExampleTablesKeepTheirLookThroughAnRtfSave) {
  for (const char* entry : {"mitInserttable1", "mitInsertTable2", "mitInsertTable3", "mitInsertTable4"}) {
    SCOPED_TRACE(entry);
    Doc().Clear();
    Edit()->DocumentReplaced();
    Entry(entry)->trigger();
    const TRVTableItemInfo* made = Table();
    ASSERT_NE(made, nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.rtf"));
    ASSERT_TRUE(rtf::SaveDocument(Doc(), file, rtf::TDocFormat::RTF)) << Doc().FileError.toStdString();
    richdoc::TRVStyle style = main_.RVStyle1;
    richdoc::TRVDocument loaded(&style);
    ASSERT_TRUE(rtf::LoadDocument(loaded, file, rtf::TDocFormat::RTF).Ok);
    const TRVTableItemInfo* back = nullptr;
    for (int i = 0; i < loaded.Count() && !back; ++i) back = dynamic_cast<const TRVTableItemInfo*>(loaded.GetItem(i));
    ASSERT_NE(back, nullptr);
    const std::vector<std::string> before = Look(*made), after = Look(*back);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
  }
}

}  // namespace
