// The menu bar and the document's context menu. Entries whose commands the program does not
// have yet stand in their places, disabled.

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include "app/AppTexts.h"
#include "app/MainWindow.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

// Menus are added at the end of the bar, so the order of the calls is the order on screen.
QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

// The menu and the action that opens it get the same object name, so either can be found by it.
// The submenu starts disabled, and a caller with working entries has to enable it afterwards.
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

// The editor must exist before this runs, because the Edit menu connects entries straight to it.
// Help is created first and so stands at the left until MoveHelpMenuRight takes it off the bar.
void MainWindow::CreateMenus() {
  mpdHelp = AddMenu(menuBar(), "mpdHelp", texts::kMenuHelp);
  mitAbout = AddEntry(mpdHelp, "mitAbout", "About", true);
  connect(mitAbout, &QAction::triggered, this, &MainWindow::mitAboutClick);
  CreateFileMenu();
  CreateEditMenu();
  CreateOtherMenus();
}

void MainWindow::CreateFileMenu() {
  mpdFile = AddMenu(menuBar(), "mpdFile", texts::kMenuFile);
  mitLoad = AddEntry(mpdFile, "mitLoad", "Load && Import (RichDoc Format, RTF, Text)...", true);
  // This entry writes to the file and format last loaded or saved and asks only when there is
  // none. mitSave below, in spite of its short name, opens the file dialog every time.
  mitSaveFile = AddEntry(mpdFile, "mitSaveFile", texts::kSaveFile, true);
  mitSave = AddEntry(mpdFile, "mitSave", "Save && Export (RichDoc Format, RTF, HTML, Text)...", true);
  // The keys of every desktop program's File menu.
  mitLoad->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mitSaveFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mitSave->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // The caption stays empty here because mpdFileClick copies it from the BExpPng button each time
  // the menu is about to open.
  mitPng = AddEntry(mpdFile, "mitPng", "", true);
  mpdFile->addSeparator();
  OptionsforSavingLoading1 = AddEntry(mpdFile, "OptionsforSavingLoading1", "Options for Saving && Loading", true);
  mpdFile->addSeparator();
  mitPreview = AddEntry(mpdFile, "mitPreview", "Print Preview...", true);
  mitPrint = AddEntry(mpdFile, "mitPrint", "Print...", true);
  mpdFile->addSeparator();
  mitClear = AddEntry(mpdFile, "mitClear", "Clear", true);
  mpdFile->addSeparator();
  mitExit = AddEntry(mpdFile, "mitExit", "Exit", true);
  mitPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // Ctrl+N empties the current window's document instead of opening another one; mitClearClick
  // first asks about unsaved edits.
  mitClear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  mitExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // aboutToShow comes before the menu is drawn, so the caption set by the handler is already there
  // when the menu appears.
  connect(mpdFile, &QMenu::aboutToShow, this, &MainWindow::mpdFileClick);
  connect(mitPng, &QAction::triggered, this, &MainWindow::BExpPngClick);
  connect(mitLoad, &QAction::triggered, this, &MainWindow::mitLoadClick);
  connect(mitSave, &QAction::triggered, this, &MainWindow::mitSaveClick);
  connect(mitSaveFile, &QAction::triggered, this, &MainWindow::mitSaveFileClick);
  connect(OptionsforSavingLoading1, &QAction::triggered, this, &MainWindow::OptionsforSavingLoading1Click);
  connect(mitPreview, &QAction::triggered, this, &MainWindow::mitPreviewClick);
  connect(mitPrint, &QAction::triggered, this, &MainWindow::mitPrintClick);
  connect(mitClear, &QAction::triggered, this, &MainWindow::mitClearClick);
  connect(mitExit, &QAction::triggered, this, &MainWindow::mitExitClick);
}

void MainWindow::CreateEditMenu() {
  using richdoc::TRichDocEdit;
  mpdEdit = AddMenu(menuBar(), "mpdEdit", texts::kMenuEdit);
  connect(mpdEdit, &QMenu::aboutToShow, this, &MainWindow::mpdEditClick);
  // A disabled action ignores its shortcut as well. The enabled state of Undo, Redo, Cut and
  // Delete therefore decides whether their keys work, not just how the entries look.
  mitUndo = AddEntry(mpdEdit, "mitUndo", "Undo");
  // Ctrl+Y is the other redo key of desktop programs.
  mitUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  mitRedo = AddEntry(mpdEdit, "mitRedo", "Redo");
  // The menu displays the first key of the list, Ctrl+Shift+Z; the second works without being
  // shown.
  mitRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(mitUndo, &QAction::triggered, RichDocEdit1, &TRichDocEdit::Undo);
  connect(mitRedo, &QAction::triggered, RichDocEdit1, &TRichDocEdit::Redo);
  mpdEdit->addSeparator();
  mitCut = AddEntry(mpdEdit, "mitCut", "Cut");
  mitCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  mitCopy = AddEntry(mpdEdit, "mitCopy", "Copy", true);
  mitCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  mitPaste = AddEntry(mpdEdit, "mitPaste", "Paste", true);
  mitPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  connect(mitCut, &QAction::triggered, RichDocEdit1, &TRichDocEdit::CutDef);
  connect(mitCopy, &QAction::triggered, RichDocEdit1, &TRichDocEdit::CopyDef);
  connect(mitPaste, &QAction::triggered, RichDocEdit1, &TRichDocEdit::Paste);
  // Called at this point so that the submenu lands between Paste and Delete. It adds to mpdEdit,
  // which must exist by now.
  CreatePasteAsMenu();
  mitDelete = AddEntry(mpdEdit, "mitDelete", "Delete");
  mitDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(mitDelete, &QAction::triggered, RichDocEdit1, &TRichDocEdit::DeleteSelection);
  mitSelectAll = AddEntry(mpdEdit, "mitSelectAll", "Select All", true);
  mitSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(mitSelectAll, &QAction::triggered, this, [this] {
    RichDocEdit1->SelectAll();
    // The focus goes to the editor so that the next key acts on the selection, and the repaint is
    // asked of the viewport, the part of a scroll area that shows the contents.
    RichDocEdit1->setFocus();
    RichDocEdit1->viewport()->update();
  });
  mpdEdit->addSeparator();
  mitSearch = AddEntry(mpdEdit, "mitSearch", "Search...", true);
  mitSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(mitSearch, &QAction::triggered, this, &MainWindow::mitSearchClick);
  mitReplace = AddEntry(mpdEdit, "mitReplace", texts::kReplaceEntry, true);
  mitReplace->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  connect(mitReplace, &QAction::triggered, this, &MainWindow::mitReplaceClick);
  // F3 searches again without the dialog; it is a key of the window, not a menu entry.
  mitFindNext = new QAction(this);
  mitFindNext->setObjectName(QStringLiteral("mitFindNext"));
  mitFindNext->setShortcut(QKeySequence(Qt::Key_F3));
  // A shortcut works only while its action belongs to a widget. This action is in no menu, so
  // without this call F3 would do nothing.
  addAction(mitFindNext);
  connect(mitFindNext, &QAction::triggered, this, &MainWindow::FindNext);
  // Bold, italic and underline of the selection; window keys like F3, since the style
  // pickers are the menu of text looks.
  const struct {
    const char* name;
    const char* caption;
    int key;
    std::uint32_t style;
  } looks[] = {{"mitBold", texts::kToggleBold, Qt::Key_B, richdoc::fsBold},
               {"mitItalic", texts::kToggleItalic, Qt::Key_I, richdoc::fsItalic},
               {"mitUnderline", texts::kToggleUnderline, Qt::Key_U, richdoc::fsUnderline}};
  // These actions are kept in no member; the window owns them as their parent, and they can be
  // looked up by object name.
  for (const auto& look : looks) {
    auto* toggle = new QAction(QString::fromLatin1(look.caption), this);
    toggle->setObjectName(QString::fromLatin1(look.name));
    toggle->setShortcut(QKeySequence(Qt::CTRL | look.key));
    addAction(toggle);
    // The style is copied into the lambda because the looks array is gone once this method
    // returns, long before a key is pressed.
    connect(toggle, &QAction::triggered, this, [this, style = look.style] { ToggleFontStyle(style); });
  }
  // F10 opens the menu bar, as Alt does.
  auto* menuKey = new QAction(this);
  menuKey->setObjectName(QStringLiteral("mitMenuKey"));
  menuKey->setShortcut(QKeySequence(Qt::Key_F10));
  addAction(menuKey);
  connect(menuKey, &QAction::triggered, this, [this] {
    // The check matters because first() must not be called on an empty list.
    if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().first());
  });
  mitSelectCurrentWord = AddEntry(mpdEdit, "mitSelectCurrentWord", "Select Current Word", true);
  connect(mitSelectCurrentWord, &QAction::triggered, RichDocEdit1, &TRichDocEdit::SelectCurrentWord);
  mpdEdit->addSeparator();
  mitInsertPageBreak = AddEntry(mpdEdit, "mitInsertPageBreak", "Insert Page Break", true);
  mitRemovePageBreak = AddEntry(mpdEdit, "mitRemovePageBreak", "Remove Page Break");
  connect(mitInsertPageBreak, &QAction::triggered, RichDocEdit1, &TRichDocEdit::InsertPageBreak);
  connect(mitRemovePageBreak, &QAction::triggered, RichDocEdit1, &TRichDocEdit::RemoveCurrentPageBreak);
  mpdEdit->addSeparator();
  // This entry and the next are not connected here. ConnectItemCommands does it, together with
  // their twins in the context menu.
  mitEditCheckpoint = AddEntry(mpdEdit, "mitEditCheckpoint", "Checkpoint...", true);
  mitEditProps = AddEntry(mpdEdit, "mitEditProps", "Current Item Properties...", true);
}

void MainWindow::CreatePasteAsMenu() {
  using richdoc::TRichDocEdit;
  PasteAs1 = AddSubmenu(mpdEdit, "PasteAs1", "Paste As");
  // AddSubmenu leaves the submenu disabled, which would make all its entries unreachable, even
  // those that are enabled themselves.
  PasteAs1->setEnabled(true);
  mitPasteAsRVF = AddEntry(PasteAs1, "mitPasteAsRVF", "RichDoc Format (default)");
  mitPasteAsRTF = AddEntry(PasteAs1, "mitPasteAsRTF", "RTF");
  mitPasteAsText = AddEntry(PasteAs1, "mitPasteAsText", "Text");
  mitPasteAsUnicodeText = AddEntry(PasteAs1, "mitPasteAsUnicodeText", "Unicode Text");
  mitPasteAsMetafile = AddEntry(PasteAs1, "mitPasteAsMetafile", "Metafile");
  mitPasteAsBitmap = AddEntry(PasteAs1, "mitPasteAsBitmap", "Bitmap");
  mitPasteAsOLE = AddEntry(PasteAs1, "mitPasteAsOLE", "OLE", true);
  connect(mitPasteAsRVF, &QAction::triggered, RichDocEdit1, &TRichDocEdit::PasteRVF);
  connect(mitPasteAsRTF, &QAction::triggered, RichDocEdit1, &TRichDocEdit::PasteRTF);
  connect(mitPasteAsText, &QAction::triggered, RichDocEdit1, &TRichDocEdit::PasteText);
  connect(mitPasteAsUnicodeText, &QAction::triggered, RichDocEdit1, &TRichDocEdit::PasteTextW);
  // The argument is given in a lambda because a direct connection would pass on the checked flag
  // that triggered carries.
  connect(mitPasteAsMetafile, &QAction::triggered, this, [this] { RichDocEdit1->PasteMetafile(false); });
  connect(mitPasteAsBitmap, &QAction::triggered, this, [this] { RichDocEdit1->PasteBitmap(false); });
  connect(mitPasteAsOLE, &QAction::triggered, this, &MainWindow::mitPasteAsOLEClick);
}

// The call order puts Insert, Lists, the table menu and Misc on the bar from left to right. The
// context menu comes last and belongs to the window, not to the bar.
void MainWindow::CreateOtherMenus() {
  CreateInsertMenu();
  mpdLists = AddMenu(menuBar(), "mpdLists", texts::kMenuLists);
  mitApplyLists = AddEntry(mpdLists, "mitApplyLists", "Apply Default", true);
  mitRemoveLists = AddEntry(mpdLists, "mitRemoveLists", "Remove Lists", true);
  connect(mitApplyLists, &QAction::triggered, this, &MainWindow::mitApplyListsClick);
  connect(mitRemoveLists, &QAction::triggered, this, &MainWindow::mitRemoveListsClick);

  CreateTableMenu();

  CreateMiscMenu();

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  mitEditCheckpoint1 = AddEntry(PopupMenu1, "mitEditCheckpoint1", "Edit Checkpoint...", true);
  mitEditProp1 = AddEntry(PopupMenu1, "mitEditProp1", "Edit Current Item Properties...", true);
  // The editor sends customContextMenuRequested only under this policy; with the default one the
  // menu below would never open.
  RichDocEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RichDocEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(RichDocEdit1->mapToGlobal(at)); });
}

void MainWindow::CreateInsertMenu() {
  mpdInsert = AddMenu(menuBar(), "mpdInsert", texts::kMenuInsert);
  mitInsertFile = AddEntry(mpdInsert, "mitInsertFile", "File...", true);
  connect(mitInsertFile, &QAction::triggered, this, &MainWindow::mitInsertFileClick);
  mitPicture = AddEntry(mpdInsert, "mitPicture", "Picture...", true);
  connect(mitPicture, &QAction::triggered, this, &MainWindow::mitPictureClick);
  mpdComponent = AddSubmenu(mpdInsert, "mpdComponent", "Component");
  mpdComponent->setEnabled(true);
  mitButtonComp = AddEntry(mpdComponent, "mitButtonComp", "Button", true);
  mitEditBoxComp = AddEntry(mpdComponent, "mitEditBoxComp", "EditBox", true);
  // The flag chooses the kind of control: true inserts a button, false an edit box.
  connect(mitButtonComp, &QAction::triggered, this, [this] { InsertControl(true); });
  connect(mitEditBoxComp, &QAction::triggered, this, [this] { InsertControl(false); });
  // The entries' tags are the image indexes in the image list.
  mpdBullet = AddSubmenu(mpdInsert, "mpdBullet", "Bullet");
  mpdBullet->setEnabled(true);
  // The menu pointers are copied when the array is built, so mpdBullet has to exist already.
  // mpdHotspot is created only after the array, which is why a null menu stands for it in the last
  // two rows.
  const struct {
    QMenu* menu;
    const char* name;
    const char* caption;
    int tag;
  } images[] = {{mpdBullet, "mitHelpIcon", "\"Help\"", 0},
                {mpdBullet, "mitHelpSearchIcon", "\"Help Search\"", 1},
                {mpdBullet, "mitPropertiesIcon", "\"Properties\"", 2},
                {nullptr, "mitAddImageHS", "\"Add Image\"", 3},
                {nullptr, "mitAddTextHS", "\"Add Text\"", 4}};
  mpdHotspot = AddSubmenu(mpdInsert, "mpdHotspot", "Hot Spot");
  mpdHotspot->setEnabled(true);
  for (const auto& image : images) {
    const bool bullet = image.menu != nullptr;
    QAction* entry = AddEntry(bullet ? mpdBullet : mpdHotspot, image.name, image.caption, true);
    // The tag is kept on the action too, although the handler uses its own copy. Tags 3 and 4 are
    // the hot spot images that the properties dialog also counts from.
    entry->setData(image.tag);
    // Captured by value: the handler runs after the array and the loop variable are gone.
    connect(entry, &QAction::triggered, this, [this, bullet, tag = image.tag] {
      bullet ? mitInsertBulletClick(tag) : mitInsertHotspotClick(tag);
    });
  }
  mitBreak = AddEntry(mpdInsert, "mitBreak", "Break", true);
  connect(mitBreak, &QAction::triggered, this, &MainWindow::mitBreakClick);
}

void MainWindow::CreateMiscMenu() {
  mpdMisc = AddMenu(menuBar(), "mpdMisc", texts::kMenuMisc);
  mpdBackground = AddSubmenu(mpdMisc, "mpdBackground", "Background Demo");
  mpdBackground->setEnabled(true);
  connect(mpdBackground, &QMenu::aboutToShow, this, &MainWindow::mpdBackgroundClick);
  // An action group is exclusive by default, so choosing one background unchecks the others. No
  // entry is checked at this point.
  auto* radio = new QActionGroup(this);
  const struct {
    const char* name;
    const char* caption;
  } backgrounds[] = {{"mitBackNoBitmap", "Color"},
                     {"mitBackStretched", "Stretched Bitmap"},
                     {"mitBackTiled", "Tiled Bitmap"},
                     {"mitBackTiledandScrolled", "Tiled and Scrolled Bitmap"},
                     {"mitBackCentered", "Centered Bitmap"}};
  // The tag is the row's position, from 0 for "Color" to 4 for "Centered Bitmap". Moving or
  // inserting a row changes the numbers that mitBackClick receives.
  int tag = 0;
  for (const auto& background : backgrounds) {
    QAction* entry = AddEntry(mpdBackground, background.name, background.caption, true);
    entry->setCheckable(true);
    entry->setData(tag);
    radio->addAction(entry);
    // The lambda takes the value the counter has now, before it goes up. A reference would outlive
    // the variable.
    connect(entry, &QAction::triggered, this, [this, tag] { mitBackClick(tag); });
    ++tag;
  }
  mpdMisc->addSeparator();
  // Connected in ConnectItemCommands, like the checkpoint entry of the Edit menu.
  mitCheckpointList = AddEntry(mpdMisc, "mitCheckpointList", "Go To Checkpoint...", true);
  mpdMisc->addSeparator();
  mitReadOnly = AddEntry(mpdMisc, "mitReadOnly", "Read-Only", true);
  // A checkable action flips its check mark before it sends triggered, so the handler already
  // finds the new state.
  mitReadOnly->setCheckable(true);
  connect(mitReadOnly, &QAction::triggered, this, &MainWindow::mitReadOnlyClick);
}

// The Help menu stands at the right end of the bar: in the bar's corner, where the menu
// bars of desktop programs keep what sits apart from the document's commands.
void MainWindow::MoveHelpMenuRight() {
  // Only the entry leaves the bar. The menu and its About entry live on and are opened by the
  // button below, so this must run after CreateMenus has made mpdHelp.
  menuBar()->removeAction(mpdHelp->menuAction());
  helpButton = new QToolButton(menuBar());
  helpButton->setObjectName(QStringLiteral("helpButton"));
  helpButton->setText(QString::fromLatin1(texts::kMenuHelp));
  helpButton->setMenu(mpdHelp);
  // The menu opens as soon as the button is pressed, as it would from the bar; the default mode
  // waits for a long press.
  helpButton->setPopupMode(QToolButton::InstantPopup);
  helpButton->setAutoRaise(true);
  // Removes the small arrow that a tool button with a menu draws, so that the button reads as
  // plain menu text.
  helpButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  menuBar()->setCornerWidget(helpButton, Qt::TopRightCorner);
  menuBar()->update();
}

// Copied at every opening, so the entry follows the button whenever its text changes.
void MainWindow::mpdFileClick() { mitPng->setText(BExpPng->text()); }

// Goes through close() and therefore closeEvent, which asks about unsaved edits and can keep the
// window open. Quitting the application directly could skip that question.
void MainWindow::mitExitClick() { close(); }

}  // namespace app
