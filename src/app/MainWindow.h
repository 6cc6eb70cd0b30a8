#pragma once
// The main window (TForm1): the style pickers and "Export To Png" above the rich-text editor,
// the menus, the status line, the undo captions and the page-width guide line.

#include <QImage>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rtf/builder/RVRTFReaderProperties.h"
#include "richdoc/edit/TRVEditor.h"
#include "richdoc/print/TRVPrint.h"
#include "richdoc/model/TRVStyle.h"

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace richdoc {
class TRichDocEdit;
}

namespace app {

// The picture the background demonstration shows.
QImage MakeBackgroundPicture();

class ExportDialog;
class AppWindows;
class FindDialog;
class ReplaceDialog;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The other windows, created after this one.
  void SetWindows(AppWindows* windows) { windows_ = windows; }

  // Start-up: the steps of the creation handler, once the windows exist.
  void FormCreate();

  void UpdateUndoMenu();
  template <class Collection>
  static void FillStyleCombo(const Collection& collection, QComboBox* combo);
  // Loads a document file given on the command line or chosen in File › Load; false when the
  // load failed (the error was shown).
  bool OpenDocument(const QString& fileName);
  bool TagsArePChars() const;

  // ---- document files (FileCommands.cpp) ----
  // Options passed to the HTML writers and their title; changed by the options dialog.
  std::uint32_t HTMLSaveOptions = 0;
  QString HTMLTitle;
  // The file the document was last loaded from or saved to; empty for a new document.
  QString DocumentFileName() const { return fileName_; }
  bool IsModified() const;
  // Footnotes and endnotes of RTF files: dropped (the default) or numbered after the text.
  // Changing it reads an unmodified RTF document again from its file; a modified one keeps
  // its text and the choice holds for the next load. True when the document was read again.
  bool SetNotesMode(rtf::TRVReaderNotes mode);
  rtf::TRVReaderNotes NotesMode() const { return notesMode_; }
  // Asks Save / Discard / Cancel when the document has unsaved edits; true when the caller
  // may go on (saved, discarded or nothing to save).
  bool ConfirmDiscard();
  // Replaces the real question box in tests.
  static std::function<int(QWidget* parent)>& UnsavedPromptOverride();
  void mitSaveClick();
  // File › Save: the file the document was loaded from or saved to, again in its format, without
  // a dialog; the Save & Export dialog when there is no such file.
  void mitSaveFileClick();
  void mitInsertFileClick();
  // Ctrl+B, I, U: the selection (or the typing after the caret) gets the text style that
  // differs from its own in that one look, added to the sheet when missing; a selection that
  // starts with the look loses it.
  void ToggleFontStyle(std::uint32_t fontStyle);
  void OptionsforSavingLoading1Click();
  void WarnUnicodeStyle();
  QString RVFWarningsText() const;

  // ---- printing (PrintCommands.cpp) ----
  void mitPreviewClick();
  void mitPrintClick();
  void mitAboutClick();
  // Replaces the printer set-up dialog in tests: answers whether to print, and may set the
  // printer up (a PDF file, say).
  static std::function<bool(QPrinter& printer, QWidget* parent)>& PrintDialogOverride();

  richdoc::TRVStyle RVStyle1;
  richdoc::TRVPrint RVPrint1;
  QWidget* Panel1;
  QComboBox* cmbText;
  QComboBox* cmbPara;
  QPushButton* BExpPng;
  richdoc::TRichDocEdit* RichDocEdit1;
  QStatusBar* StatusBar1;
  QToolButton* helpButton;

  QMenu* mpdHelp;
  QMenu* mpdFile;
  QMenu* mpdEdit;
  QMenu* mpdInsert;
  QMenu* mpdLists;
  QMenu* mpdTable;
  // Table menu (TableMenu.cpp); the cell entries carry their operation's tag as data.
  QAction* mitInserttable1;
  QAction* mitInsertTable2;
  QAction* mitInsertTable3;
  QAction* mitInsertTable4;
  QMenu* Insert1;
  QMenu* Delete1;
  QMenu* Split1;
  QMenu* Unmerge1;
  QAction* mitRowsAbove;
  QAction* mitRowsBelow;
  QAction* mitColsLeft;
  QAction* mitColsRight;
  QAction* mitDelRows;
  QAction* mitDelColumns;
  QAction* mitMergeCells;
  QAction* mitSplitVertically;
  QAction* mitSplitHorizontally;
  QAction* mitUmRows;
  QAction* mitUmCols;
  QAction* mitUmRowsandCols;
  QMenu* mpdMisc;
  QMenu* PopupMenu1;
  QAction* mitAbout;
  QAction* mitLoad;
  QAction* mitSave;
  QAction* mitSaveFile;
  QAction* mitPng;
  QAction* mitPreview;
  QAction* mitPrint;
  QAction* mitClear;
  QAction* OptionsforSavingLoading1;
  QAction* mitExit;
  QAction* mitUndo;
  QAction* mitRedo;
  QAction* mitCut;
  QAction* mitCopy;
  QAction* mitPaste;
  QMenu* PasteAs1;
  QAction* mitPasteAsRVF;
  QAction* mitPasteAsRTF;
  QAction* mitPasteAsText;
  QAction* mitPasteAsUnicodeText;
  QAction* mitPasteAsMetafile;
  QAction* mitPasteAsBitmap;
  QAction* mitPasteAsOLE;
  QAction* mitDelete;
  QAction* mitSelectAll;
  QAction* mitSearch;
  QAction* mitFindNext;  // F3: the last search again, without the dialog
  QAction* mitSelectCurrentWord;
  QAction* mitInsertPageBreak;
  QAction* mitRemovePageBreak;
  QAction* mitInsertFile;
  QAction* mitPicture;
  QMenu* mpdComponent;
  QAction* mitButtonComp;
  QAction* mitEditBoxComp;
  QMenu* mpdBullet;
  QMenu* mpdHotspot;
  QAction* mitBreak;
  QAction* mitApplyLists;
  QAction* mitRemoveLists;
  QMenu* mpdBackground;
  QAction* mitReadOnly;
  FindDialog* FindDialog1;
  ReplaceDialog* ReplaceDialog1;
  QAction* mitReplace;
  // Edit › Replace: the dialog's three commands.
  void mitReplaceClick();
  void ReplaceFind();
  void ReplaceOne();
  void ReplaceAll();

  // ---- checkpoints, hyperlinks and item properties (ItemCommands.cpp) ----
  QAction* mitEditCheckpoint;
  QAction* mitEditProps;
  QAction* mitEditCheckpoint1;
  QAction* mitEditProp1;
  QAction* mitCheckpointList;
  void mitEditCheckpointClick();
  void mitCheckpointListClick();
  void mitEditPropsClick();
  void RichDocEdit1Jump(int id);
  void RichDocEdit1RVMouseMove(int id);
  // Table menu: the four example tables at the caret, the menu's states, a cell operation.
  void mitInserttable1Click();
  void mitInsertTable2Click();
  void mitInsertTable3Click();
  void mitInsertTable4Click();
  void mpdTableClick();
  // The examples go only where a table may nest (the message says why when one does not).
  bool CanInsertTable();
  void ShowTablesTooDeep();
  void mitCellOperation(QAction* sender);

  // Commands that tests and the menus share; the menu handlers add the dialogs.
  void InsertPicture(const QString& fileName);
  void InsertControl(bool button);
  void FindNext();

 private:
  void CreatePanel();
  void CreateEditor();
  void CreateMenus();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateOtherMenus();
  void MoveHelpMenuRight();
  void ConnectStylePickers();
  void SelectCurrentStyles();
  void RichDocEdit1CurTextStyleChanged();
  void RichDocEdit1CurParaStyleChanged();
  void RichDocEdit1Paint(richdoc::TRichDocEdit& sender, QPainter& canvas);
  void cmbTextClick(int index);
  void cmbParaClick(int index);
  void mpdFileClick();
  void BExpPngClick();
  void mitLoadClick();
  void mitClearClick();
  void mitExitClick();
  void LoadReadme();
  void DocumentLoaded();
  void ConnectFileEvents();
  // Loads by the loading filter index (1-based); false when the load failed.
  bool LoadByFilter(const QString& fileName, int filterIndex);
  bool SaveByFilter(const QString& fileName, int filterIndex);
  bool InsertByFilter(const QString& fileName, int filterIndex);
  bool SaveAs();
  void DocumentSaved(const QString& fileName);
  void UpdateTitle();
  void closeEvent(QCloseEvent* event) override;
  QAction* AddEntry(QMenu* menu, const char* name, const char* caption, bool enabled = false);
  void CreatePasteAsMenu();
  void CreateInsertMenu();
  void CreateMiscMenu();
  void CreateTableMenu();
  void mpdEditClick();
  void RichDocEdit1Select();
  void mpdBackgroundClick();
  void mitSearchClick();
  void FindDialog1Find();
  // Searches from the selection on; at the end of the document it asks whether to go on from
  // the other end. False when nothing was found (the user was told).
  bool FindWithWrap(const QString& text, richdoc::TRVEditor::SearchOptions options);
  void mitPictureClick();
  void mitInsertBulletClick(int tag);
  void mitInsertHotspotClick(int tag);
  void mitBreakClick();
  void mitApplyListsClick();
  void mitRemoveListsClick();
  void mitBackClick(int tag);
  void mitReadOnlyClick();
  // While read-only, every entry that would change the document is disabled.
  void ApplyReadOnly();
  void mitPasteAsOLEClick();
  void ShowMessage(const char* text, const char* caption, int icon);
  void ShowMessage(const QString& text, const char* caption, int icon);
  void ConnectItemCommands();
  // The tag of a hyperlink as the click message and the status line say it.
  QString HyperlinkText(int id) const;

  bool RunPrintDialog();
  // Shows why the last formatting or printing failed; false when nothing failed.
  bool ShowPrintError();

  AppWindows* windows_ = nullptr;
  std::unique_ptr<QPrinter> psd_;  // the printer the set-up dialog chose, kept between prints
  QString fileName_;
  // Where File › Save writes and with which save filter (1-based); empty before a load or save.
  QString saveFileName_;
  int saveFilter_ = 0;
  rtf::TRVReaderNotes notesMode_ = rtf::rvrnSkip;
  std::uint64_t savedRevision_ = 0;
};

}  // namespace app
