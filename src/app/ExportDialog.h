#pragma once
// The export dialog (TForm2): page width, document height and the tile grid kept in step,
// the PNG options, and the buttons that write the tiles and build the phone package.

#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/TExportFileDialog.h"
#include "export/ReaderBooks.h"
#include "export/TileExportOptions.h"
#include "export/TileGrid.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace richdoc {
class TRichDocEdit;
}

namespace app {

class TCSpinEdit;

class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  ExportDialog(richdoc::TRichDocEdit* document, QWidget* parent = nullptr);
  // Called with the notes choice (0: skip, 1: at the end) when the user changes it; true when
  // the document was read again.
  std::function<bool(int)> NotesChanged;

  // Page geometry of the document component.
  int PageWidth();
  int PageWidth(int newWidth);
  int DocumentHeight() const;

  void SyncPageWidth(bool fromDocument);
  void RecalcGrid(bool itemsChanged);
  void FormActivate();

  // The settings of the boxes as the export takes them.
  tiles::TileExportOptions ExportOptions();

  QComboBox* CBBits;
  QComboBox* CBScale;
  QComboBox* CBLevel;
  QCheckBox* CBSub;
  QCheckBox* CBUp;
  QCheckBox* CBAverage;
  QCheckBox* CBPaeth;
  QCheckBox* CBTransparent;
  QCheckBox* CBInterlace;
  QCheckBox* CBKeepLines;
  QCheckBox* CBDarkPage;
  QComboBox* CBNotes;
  QComboBox* CBSmoothing;
  QComboBox* CBDither;
  TCSpinEdit* CSE_DW;
  QLineEdit* ERO_DH;
  TCSpinEdit* CSE_INW;
  TCSpinEdit* CSE_INH;
  TCSpinEdit* CSE_IPW;
  TCSpinEdit* CSE_IPH;
  QPushButton* BSave;
  QLineEdit* ELabel;
  QPushButton* BPack;
  QPushButton* BRun;
  QPushButton* BComicBook;
  QPushButton* BWebPage;
  QPushButton* BEpubBook;
  // What the last Save, Pack or book wrote: files, bytes and folder.
  QLabel* LDone;
  // The file the document was loaded from or saved to (empty for a new document).
  std::function<QString()> DocumentFileName;
  TExportFileDialog DlgExp;

 protected:
  bool event(QEvent* event) override;

 private:
  void CreateControls();
  QWidget* CreateOptions();
  QWidget* CreateGrid();
  QWidget* CreateButtons();
  void CSE_DWChange();
  void CSE_INChange();
  void CSE_IPChange();
  void BSaveClick(QPushButton* sender);
  void SaveTiles();
  void PackTiles();
  void WriteReaderBook(tiles::BookKind kind);
  void BRunClick();
  // Until the user has chosen a name, the file dialogs propose the document's own (its folder
  // and stem), so that its tiles and books land beside it.
  void ProposeDocumentName();
  bool WriteTilesScrolledToTop(std::string& prefix, std::vector<std::string>* fileList, bool sortableNames = true);
  void SayDone(const std::vector<std::string>& files);
  bool ConfirmTileCount();
  class Boxes;

  richdoc::TRichDocEdit* document_;
  std::string commandPrefix_;
  int failureFlag_ = 0;
  std::string toolErrors_;
  bool allowManyTiles_ = false;  // the user agreed to more tiles than the limit, for this click  // what the packing command said on stderr, for its failure message
  // One grid, so one busy flag: a recomputation's own box changes must not recompute.
  tiles::TileGrid grid_;
};

}  // namespace app
