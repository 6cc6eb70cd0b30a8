// The Table menu: four example tables inserted at the caret, and the cell operations on the
// table at the caret (inserting and deleting rows and columns, merging, splitting and
// unmerging cells), enabled each time the menu opens.

#include <QAction>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>

#include "app/AppTexts.h"
#include "app/MainWindow.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/edit/RVTableCommands.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVImageList.h"

namespace app {

namespace {

using graphics::RGBColor;
using richdoc::TRVTableCellData;
using richdoc::TRVTableCommand;
using richdoc::TRVTableItemInfo;

// Paragraph and text styles of the default style sheet that the examples use.
constexpr int kNormalPara = 0;
// These numbers are positions in the style lists, so they depend on the order of the default
// styles.
constexpr int kCenteredPara = 2;
constexpr int kNormalText = 0;
constexpr int kHeadingText = 1;

// The menu and the action that opens it get the same object name, so either can be found by it.
QMenu* AddTableSubmenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

// The properties the four examples set, in the columns of the examples' table.
struct TableLook {
  // The examples fill this structure with brace lists that name no members, so reordering the
  // members means reordering the values in all four calls.
  graphics::TColor Color;
  int BestWidth;
  richdoc::TRVTableBorderStyle BorderStyle, CellBorderStyle;
  graphics::TColor LightColor, DarkColor;  // clDefault: left as the table has them
  int BorderWidth, BorderSpacing, CellBorderWidth, CellPadding, CellSpacing, RuleWidth;
};

// The caller owns the table until it moves it into the document. Each light or dark colour goes to
// both the outer border and the cell borders, and each spacing or rule width to both directions.
std::unique_ptr<TRVTableItemInfo> NewTable(richdoc::TRVStyle* style, int rows, int cols, const TableLook& look) {
  auto table = std::make_unique<TRVTableItemInfo>(rows, cols, style);
  table->Color = look.Color;
  table->BestWidth = look.BestWidth;
  table->BorderStyle = look.BorderStyle;
  table->CellBorderStyle = look.CellBorderStyle;
  // Example 3 passes clDefault for the light colour only, so just its dark colours are set;
  // example 4 passes it for both and keeps all four border colours the table was created with.
  if (look.LightColor != graphics::clDefault) table->BorderLightColor = table->CellBorderLightColor = look.LightColor;
  if (look.DarkColor != graphics::clDefault) table->BorderColor = table->CellBorderColor = look.DarkColor;
  table->BorderWidth = look.BorderWidth;
  table->BorderVSpacing = table->BorderHSpacing = look.BorderSpacing;
  table->CellBorderWidth = look.CellBorderWidth;
  table->CellPadding = look.CellPadding;
  table->CellVSpacing = table->CellHSpacing = look.CellSpacing;
  table->VRuleWidth = table->HRuleWidth = look.RuleWidth;
  return table;
}

}  // namespace

void MainWindow::CreateTableMenu() {
  mpdTable = menuBar()->addMenu(QString::fromLatin1(texts::kMenuTable));
  mpdTable->setObjectName(QStringLiteral("mpdTable"));
  // Entries are enabled from the caret's position, which can change between two openings, so the
  // states are worked out each time.
  connect(mpdTable, &QMenu::aboutToShow, this, &MainWindow::mpdTableClick);
  mitInserttable1 = AddEntry(mpdTable, "mitInserttable1", "Insert Table Example 1", true);
  mitInsertTable2 = AddEntry(mpdTable, "mitInsertTable2", "Insert Table Example 2", true);
  mitInsertTable3 = AddEntry(mpdTable, "mitInsertTable3", "Insert Table Example 3", true);
  mitInsertTable4 = AddEntry(mpdTable, "mitInsertTable4", "Insert Table Example 4", true);
  connect(mitInserttable1, &QAction::triggered, this, &MainWindow::mitInserttable1Click);
  connect(mitInsertTable2, &QAction::triggered, this, &MainWindow::mitInsertTable2Click);
  connect(mitInsertTable3, &QAction::triggered, this, &MainWindow::mitInsertTable3Click);
  connect(mitInsertTable4, &QAction::triggered, this, &MainWindow::mitInsertTable4Click);
  mpdTable->addSeparator();
  Insert1 = AddTableSubmenu(mpdTable, "Insert1", "Insert");
  Delete1 = AddTableSubmenu(mpdTable, "Delete1", "Delete");
  mpdTable->addSeparator();
  QMenu* const kTop = mpdTable;
  // Split and Unmerge are made when their first entry comes, after Merge Cells.
  Split1 = Unmerge1 = nullptr;
  // Holds the addresses of the members, not their values, because the actions and two of the
  // submenus do not exist yet. A null menu address puts the entry directly into the Table menu.
  const struct {
    QAction** action;
    QMenu** menu;
    const char* name;
    const char* caption;
    // Cast to TRVTableCommand when the menu opens and when an entry is chosen, so it must equal
    // that command's number. The tags do not follow the menu's order: Split has 11 and 12 but
    // stands before Unmerge with 8 to 10.
    int tag;
    bool separatorBefore;
  } entries[] = {
      {&mitRowsAbove, &Insert1, "mitRowsAbove", "Row Above", 1, false},
      {&mitRowsBelow, &Insert1, "mitRowsBelow", "Row Below", 2, false},
      {&mitColsLeft, &Insert1, "mitColsLeft", "Column to the Left", 3, true},
      {&mitColsRight, &Insert1, "mitColsRight", "Column to the Right", 4, false},
      {&mitDelRows, &Delete1, "mitDelRows", "Rows", 5, false},
      {&mitDelColumns, &Delete1, "mitDelColumns", "Columns", 6, false},
      {&mitMergeCells, nullptr, "mitMergeCells", "Merge Cells", 7, false},
      {&mitSplitVertically, &Split1, "mitSplitVertically", "Vertically", 11, false},
      {&mitSplitHorizontally, &Split1, "mitSplitHorizontally", "Horizontally", 12, false},
      {&mitUmRows, &Unmerge1, "mitUmRows", "Rows", 8, false},
      {&mitUmCols, &Unmerge1, "mitUmCols", "Columns", 9, false},
      {&mitUmRowsandCols, &Unmerge1, "mitUmRowsandCols", "Rows and  Columns", 10, false},
  };
  for (const auto& entry : entries) {
    // Comparing addresses tells which submenu the entry belongs to, even while the member is still
    // null. The second test creates the submenu for its first entry only.
    if (entry.menu == &Split1 && !Split1) Split1 = AddTableSubmenu(kTop, "Split1", "Split");
    if (entry.menu == &Unmerge1 && !Unmerge1) Unmerge1 = AddTableSubmenu(kTop, "Unmerge1", "Unmerge");
    QMenu* menu = entry.menu ? *entry.menu : kTop;
    if (entry.separatorBefore) menu->addSeparator();
    *entry.action = AddEntry(menu, entry.name, entry.caption);
    (*entry.action)->setData(entry.tag);
    // The lambda outlives the local table of entries, so it captures the action pointer itself and
    // not the entry.
    QAction* action = *entry.action;
    connect(action, &QAction::triggered, this, [this, action] { mitCellOperation(action); });
  }
}

void MainWindow::mitInserttable1Click() {
  if (!CanInsertTable()) return;
  auto table = NewTable(&RVStyle1, 4, 3,
                        {RGBColor(0x24, 0xC7, 0xEA), 0, richdoc::rvtbRaisedColor, richdoc::rvtbLoweredColor,
                         RGBColor(0xC9, 0xF1, 0xFA), RGBColor(0x10, 0x8E, 0xA9), 5, 1, 2, 5, 1, 0});
  table->ForEachCell([](int, int, TRVTableCellData& cell) { cell.BestWidth = 100; });
  // The last two numbers count columns, then rows. This joins the three cells of row 0 into the
  // title, and the next call joins rows 1 to 3 of column 0, down to the last of the four rows.
  table->MergeCells(0, 0, 3, 1, false);
  table->MergeCells(1, 0, 1, 3, false);
  TRVTableCellData* title = table->GetCells(0, 0);
  title->Color = graphics::clInfoBk;
  // Emptied first, so that the cell holds just the items added below.
  title->Clear();
  const richdoc::TRVImageList* il = &richdoc::TRVImageList::Default();
  // Only this first bullet names the centred paragraph style; the heading and the second bullet
  // pass -1 in its place, and the text after them brings its own style.
  title->AddBulletEx({}, 0, il, kCenteredPara);
  title->AddNL(QString::fromUtf8(texts::kTable1Title), kHeadingText, -1);
  title->AddBulletEx({}, 0, il, -1);
  title->AddNL(QString::fromUtf8(texts::kTable1Text), kNormalText, kNormalPara);
  RichDocEdit1->InsertItem(std::move(table));
}

void MainWindow::mitInsertTable2Click() {
  if (!CanInsertTable()) return;
  auto table = NewTable(&RVStyle1, 10, 6,
                        {graphics::clWhite, -90, richdoc::rvtbRaisedColor, richdoc::rvtbLoweredColor, graphics::clWhite,
                         graphics::clBlack, 2, 0, 2, 3, 0, 0});
  // Only the cells of the first row are given a width.
  for (int c = 0; c < 6; ++c) table->GetCells(0, c)->BestWidth = -16;
  // Two columns wide and eight rows high: from row 2 it reaches row 9, the last of ten. A change
  // to the row count needs a matching change here.
  table->MergeCells(2, 0, 2, 8, false);
  TRVTableCellData* cell = table->GetCells(2, 0);
  cell->Clear();
  cell->AddNL(QString::fromUtf8(texts::kTable2Text1), kNormalText, kNormalPara);
  richdoc::TRVControl button;
  button.ClassName = QStringLiteral("TButton");
  button.Caption = QString::fromUtf8(texts::kTable2Button);
  button.Width = 150;
  cell->AddControlEx({}, button, kCenteredPara, richdoc::rvvaBaseline);
  // Addresses the control by its place as the last item, so this must run before anything else is
  // added to the cell.
  cell->SetItemExtraIntProperty(cell->GetItemCount() - 1, richdoc::rvepResizable, 1);
  cell->AddNL(QString::fromUtf8(texts::kTable2Text2), kNormalText, kNormalPara);
  RichDocEdit1->InsertItem(std::move(table));
}

void MainWindow::mitInsertTable3Click() {
  // Checked before the intro text goes in, so a refused table leaves no stray text in the
  // document.
  if (!CanInsertTable()) return;
  auto table = NewTable(&RVStyle1, 5, 6,
                        {RGBColor(0xE7, 0xCC, 0xA5), 400, richdoc::rvtbColor, richdoc::rvtbColor, graphics::clDefault,
                         RGBColor(0x34, 0x12, 0x2E), 2, 2, 1, 3, 0, 0});
  // The header row and the first column in a lighter colour; the body shows vertical cell
  // borders only at its outer left and right edges.
  table->ForEachCell([&](int r, int c, TRVTableCellData& cell) {
    if (r == 0 || c == 0) {
      cell.Color = RGBColor(0xF8, 0xE1, 0xA5);
      return;
    }
    cell.Color = RGBColor(0xDA, 0xB4, 0x7A);
    // With six columns, columns 2 to 5 lose their left border and columns 1 to 4 their right one.
    // That leaves the left edge of column 1 and the right edge of column 5.
    if (c > 1) cell.VisibleBorders.Left = false;
    if (c < table->Rows.CellCount(r) - 1) cell.VisibleBorders.Right = false;
  });
  // Inserted before the table so that it introduces it.
  RichDocEdit1->InsertText(QString::fromUtf8(texts::kTable3Intro));
  RichDocEdit1->InsertItem(std::move(table));
}

void MainWindow::mitInsertTable4Click() {
  if (!CanInsertTable()) return;
  auto table = NewTable(&RVStyle1, 3, 3,
                        {graphics::clNone, 0, richdoc::rvtbColor, richdoc::rvtbColor, graphics::clDefault,
                         graphics::clDefault, 1, 2, 1, 3, 5, 1});
  table->ForEachCell([](int r, int c, TRVTableCellData& cell) {
    cell.BestWidth = 40;
    cell.Clear();
    // arg() fills the lowest-numbered marker first, so the row goes in before the column. Both
    // count from 0.
    cell.AddNL(QString::fromUtf8(texts::kTable4Cell).arg(r).arg(c), kNormalText, kNormalPara);
    cell.Color = graphics::clWhite;
  });
  RichDocEdit1->InsertText(QString::fromUtf8(texts::kTable4Intro));
  RichDocEdit1->InsertItem(std::move(table));
}

// More than a question: on refusal it also tells the user why, so callers just return. The menu
// disables the examples in the same case, but only as of its last opening.
bool MainWindow::CanInsertTable() {
  if (RichDocEdit1->CanNestTables()) return true;
  ShowTablesTooDeep();
  return false;
}

void MainWindow::ShowTablesTooDeep() {
  ShowMessage(QString::fromUtf8(texts::kTablesTooDeep).arg(richdoc::kMaxTableNesting), texts::kWarningCaption,
              QMessageBox::Warning);
}

void MainWindow::mpdTableClick() {
  // In a cell as deep as tables may nest, no example can go in.
  const bool tableFits = RichDocEdit1->CanNestTables();
  for (QAction* example : {mitInserttable1, mitInsertTable2, mitInsertTable3, mitInsertTable4}) example->setEnabled(tableFits);
  // Without a table at the caret, the states stay as constructed, and the entries are set from
  // those.
  richdoc::TRVTableCommandStates states;
  if (const TRVTableItemInfo* table = RichDocEdit1->GetCurrentTable()) states = richdoc::TableCommandStates(*table);
  for (QAction* entry : {mitRowsAbove, mitRowsBelow, mitColsLeft, mitColsRight, mitDelRows, mitDelColumns, mitMergeCells,
                         mitSplitVertically, mitSplitHorizontally, mitUmRows, mitUmCols, mitUmRowsandCols})
    entry->setEnabled(states.Allows(static_cast<TRVTableCommand>(entry->data().toInt())));
}

void MainWindow::mitCellOperation(QAction* sender) {
  // Checked again here because the enabled states date from the menu's last opening.
  if (!RichDocEdit1->CanChange() || !RichDocEdit1->GetCurrentTable()) return;
  const int tag = sender->data().toInt();
  // Keeps the cast below within the known commands. An action without data gives 0, which is below
  // the first tag.
  if (tag < static_cast<int>(TRVTableCommand::InsertRowAbove) || tag > static_cast<int>(TRVTableCommand::SplitHorizontally))
    return;
  const auto command = static_cast<TRVTableCommand>(tag);
  // Stays 0 for commands other than the two splits, which are the only ones to ask for a number.
  int parts = 0;
  if (command == TRVTableCommand::SplitVertically || command == TRVTableCommand::SplitHorizontally) {
    const bool vertically = command == TRVTableCommand::SplitVertically;
    bool confirmed = false;
    const QString value = QInputDialog::getText(
        this, QString::fromUtf8(vertically ? texts::kSplitVertCaption : texts::kSplitHorzCaption),
        QString::fromUtf8(vertically ? texts::kSplitVertPrompt : texts::kSplitHorzPrompt), QLineEdit::Normal,
        QString::fromUtf8(texts::kSplitDefault), &confirmed);
    // Cancelling ends the operation before the table is touched.
    if (!confirmed) return;
    bool number = false;
    // "3" gives 3, while "abc", "2.5" or an empty text is no whole number and gives 0. The command
    // still runs then, with 0 parts.
    parts = value.toInt(&number);
    if (!number) parts = 0;
  }
  RichDocEdit1->RunTableCommand(command, parts);
}

}  // namespace app
