// The menu bar and the document's context menu. Entries whose commands the program does not
// have yet stand in their places, disabled.

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "app/AppTexts.h"
#include "app/MainWindow.h"
#include "richdoc/RichDocEdit.h"

namespace app {

namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

QMenu* AddSubmenu(QMenu* parent, const char* name, const char* caption) {
  QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  menu->setEnabled(false);
  return menu;
}

}  // namespace

// Captions are written as the menus show them: "&" of a stored "&&" is a literal ampersand.
QAction* MainWindow::AddEntry(QMenu* menu, const char* name, const char* caption, bool enabled) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setEnabled(enabled);
  return action;
}

void MainWindow::CreateMenus() {
  mpdHelp = AddMenu(menuBar(), "mpdHelp", "Help");
  mitAbout = AddEntry(mpdHelp, "mitAbout", "About");
  CreateFileMenu();
  CreateEditMenu();
  CreateOtherMenus();
}

void MainWindow::CreateFileMenu() {
  mpdFile = AddMenu(menuBar(), "mpdFile", "File");
  mitLoad = AddEntry(mpdFile, "mitLoad", "Load && Import (RichDoc Format, RTF, Text)...", true);
  mitSave = AddEntry(mpdFile, "mitSave", "Save && Export (RichDoc Format, RTF, HTML, Text)...", true);
  mitPng = AddEntry(mpdFile, "mitPng", "", true);
  mpdFile->addSeparator();
  OptionsforSavingLoading1 = AddEntry(mpdFile, "OptionsforSavingLoading1", "Options for Saving && Loading", true);
  mpdFile->addSeparator();
  AddEntry(mpdFile, "mitPreview", "Print Preview...");
  AddEntry(mpdFile, "mitPrint", "Print...");
  mpdFile->addSeparator();
  mitClear = AddEntry(mpdFile, "mitClear", "Clear", true);
  mpdFile->addSeparator();
  mitExit = AddEntry(mpdFile, "mitExit", "Exit", true);
  connect(mpdFile, &QMenu::aboutToShow, this, &MainWindow::mpdFileClick);
  connect(mitPng, &QAction::triggered, this, &MainWindow::BExpPngClick);
  connect(mitLoad, &QAction::triggered, this, &MainWindow::mitLoadClick);
  connect(mitSave, &QAction::triggered, this, &MainWindow::mitSaveClick);
  connect(OptionsforSavingLoading1, &QAction::triggered, this, &MainWindow::OptionsforSavingLoading1Click);
  connect(mitClear, &QAction::triggered, this, &MainWindow::mitClearClick);
  connect(mitExit, &QAction::triggered, this, &MainWindow::mitExitClick);
}

void MainWindow::CreateEditMenu() {
  mpdEdit = AddMenu(menuBar(), "mpdEdit", "Edit");
  mitUndo = AddEntry(mpdEdit, "mitUndo", "Undo");
  mitUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mitRedo = AddEntry(mpdEdit, "mitRedo", "Redo");
  mitRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  connect(mitUndo, &QAction::triggered, RichDocEdit1, &richdoc::TRichDocEdit::Undo);
  connect(mitRedo, &QAction::triggered, RichDocEdit1, &richdoc::TRichDocEdit::Redo);
  mpdEdit->addSeparator();
  AddEntry(mpdEdit, "mitCut", "Cut")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  AddEntry(mpdEdit, "mitCopy", "Copy")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  AddEntry(mpdEdit, "mitPaste", "Paste")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  AddSubmenu(mpdEdit, "PasteAs1", "Paste As");
  AddEntry(mpdEdit, "mitDelete", "Delete")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  QAction* selectAll = AddEntry(mpdEdit, "mitSelectAll", "Select All", true);
  connect(selectAll, &QAction::triggered, RichDocEdit1, &richdoc::TRichDocEdit::SelectAll);
  mpdEdit->addSeparator();
  AddEntry(mpdEdit, "mitSearch", "Search...");
  AddEntry(mpdEdit, "mitSelectCurrentWord", "Select Current Word");
  mpdEdit->addSeparator();
  AddEntry(mpdEdit, "mitInsertPageBreak", "Insert Page Break");
  AddEntry(mpdEdit, "mitRemovePageBreak", "Remove Page Break");
  mpdEdit->addSeparator();
  AddEntry(mpdEdit, "mitEditCheckpoint", "Checkpoint...");
  AddEntry(mpdEdit, "mitEditProps", "Current Item Properties...");
}

void MainWindow::CreateOtherMenus() {
  mpdInsert = AddMenu(menuBar(), "mpdInsert", "Insert");
  mitInsertFile = AddEntry(mpdInsert, "mitInsertFile", "File...", true);
  connect(mitInsertFile, &QAction::triggered, this, &MainWindow::mitInsertFileClick);
  AddEntry(mpdInsert, "mitPicture", "Picture...");
  AddSubmenu(mpdInsert, "mpdComponent", "Component");
  AddSubmenu(mpdInsert, "mpdBullet", "Bullet");
  AddSubmenu(mpdInsert, "mpdHotspot", "Hot Spot");
  AddEntry(mpdInsert, "mitBreak", "Break");

  mpdLists = AddMenu(menuBar(), "mpdLists", "Lists");
  AddEntry(mpdLists, "mitApplyLists", "Apply Default");
  AddEntry(mpdLists, "mitRemoveLists", "Remove Lists");

  mpdTable = AddMenu(menuBar(), "mpdTable", "Table");
  mpdTable->setEnabled(false);

  mpdMisc = AddMenu(menuBar(), "mpdMisc", "Misc");
  AddSubmenu(mpdMisc, "mpdBackground", "Background Demo");
  mpdMisc->addSeparator();
  AddEntry(mpdMisc, "mitCheckpointList", "Go To Checkpoint...");
  mpdMisc->addSeparator();
  AddEntry(mpdMisc, "mitReadOnly", "Read-Only");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  AddEntry(PopupMenu1, "mitEditCheckpoint1", "Edit Checkpoint...");
  AddEntry(PopupMenu1, "mitEditProp1", "Edit Current Item Properties...");
  RichDocEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichDocEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(RichDocEdit1->mapToGlobal(at)); });
}

// The Help menu stands at the right end of the bar: in the bar's corner, where the menu
// bars of desktop programs keep what sits apart from the document's commands.
void MainWindow::MoveHelpMenuRight() {
  menuBar()->removeAction(mpdHelp->menuAction());
  helpButton = new QToolButton(menuBar());
  helpButton->setObjectName(QStringLiteral("helpButton"));
  helpButton->setText(QStringLiteral("Help"));
  helpButton->setMenu(mpdHelp);
  helpButton->setPopupMode(QToolButton::InstantPopup);
  helpButton->setAutoRaise(true);
  helpButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  menuBar()->setCornerWidget(helpButton, Qt::TopRightCorner);
  menuBar()->update();
}

void MainWindow::mpdFileClick() { mitPng->setText(BExpPng->text()); }

void MainWindow::mitExitClick() { close(); }

}  // namespace app
