// The export dialog: its controls at first, the page width and the grid kept in step.

#include <gtest/gtest.h>

#include <QLocale>

#include <QFileInfo>

#include <optional>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "app/AppWindows.h"
#include "app/ExportDialog.h"
#include "app/MainWindow.h"
#include "app/TCSpinEdit.h"
#include "richdoc/widget/RichDocEdit.h"

namespace {

// The main window's editor and the dialog come from one AppWindows, so what a test types in the
// dialog can be checked against the document itself. The dialog starts without being opened: a
// test calls FormActivate when it wants the boxes filled from the document.
class ExportDialogTest : public ::testing::Test {
 protected:
  ExportDialogTest() : dialog_(*windows_.Form2), edit_(*windows_.Form1->RichDocEdit1) {
    windows_.Form1->show();
    // Forty lines long enough to wrap make the document's height depend on the page width, which
    // the height and row tests need.
    for (int i = 0; i < 40; ++i)
      edit_.Document().AddNL(QStringLiteral("Line %1 of a document that wraps when the page is narrow.").arg(i), 0, 0);
    // The lines went straight into the document, so the editor is told afterwards that its content
    // changed.
    edit_.DocumentReplaced();
  }

  // The name must be the object name of a TCSpinEdit inside the dialog. A miss is reported here
  // with the name, but EXPECT does not end the test, and Text and Enter use the returned pointer
  // at once.
  app::TCSpinEdit* Spin(const char* name) {
    auto* spin = dialog_.findChild<app::TCSpinEdit*>(QString::fromLatin1(name));
    EXPECT_NE(spin, nullptr) << name;
    return spin;
  }
  QString Text(const char* name) { return Spin(name)->Text(); }
  // What the user does: replace the text of a box.
  void Enter(const char* name, const char* text) { Spin(name)->SetText(QString::fromLatin1(text)); }

  // Must stay declared before the two references: members are initialised in this order, and both
  // references are taken from objects that windows_ owns.
  app::AppWindows windows_;
  app::ExportDialog& dialog_;
  richdoc::TRichDocEdit& edit_;
};

// Each control that is changed here is set back before the next checks, so the later expectations
// still see the starting state.
TEST_F(ExportDialogTest, ControlsStartAsTheFormDefines) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Export..."));
  EXPECT_EQ(dialog_.CBBits->currentText(), QStringLiteral("4"));
  EXPECT_EQ(dialog_.CBBits->count(), 4);
  EXPECT_EQ(dialog_.CBLevel->currentText(), QStringLiteral("8"));
  // 0 to 9, then the extra effort, which the export receives as the level past 9.
  ASSERT_EQ(dialog_.CBLevel->count(), 11);
  EXPECT_EQ(dialog_.CBLevel->itemText(10), QStringLiteral("max"));
  dialog_.CBLevel->setCurrentIndex(10);
  EXPECT_EQ(dialog_.ExportOptions().CompressionLevel, png::kMaxEffortCompressionLevel);
  dialog_.CBLevel->setCurrentIndex(8);
  // The density starts at one pixel per layout pixel; each choice is the scale it names.
  ASSERT_EQ(dialog_.CBScale->count(), 4);
  EXPECT_EQ(dialog_.CBScale->currentText(), QStringLiteral("1x"));
  EXPECT_EQ(dialog_.ExportOptions().Scale, 1.0);
  // Choices are mapped by index: 1 gives 1.5 and 3 gives 3.0. These values are exact in binary, so
  // comparing with EXPECT_EQ is sound.
  dialog_.CBScale->setCurrentIndex(1);
  EXPECT_EQ(dialog_.ExportOptions().Scale, 1.5);
  dialog_.CBScale->setCurrentIndex(3);
  EXPECT_EQ(dialog_.ExportOptions().Scale, 3.0);
  dialog_.CBScale->setCurrentIndex(0);
  EXPECT_EQ(dialog_.ExportOptions().Theme, tiles::PageTheme::kLight);
  dialog_.CBDarkPage->setChecked(true);
  EXPECT_EQ(dialog_.ExportOptions().Theme, tiles::PageTheme::kDark);
  dialog_.CBDarkPage->setChecked(false);
  for (QCheckBox* box : {dialog_.CBSub, dialog_.CBUp, dialog_.CBAverage, dialog_.CBPaeth, dialog_.CBTransparent,
                         dialog_.CBInterlace, dialog_.CBDarkPage})
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  // FormActivate has not run yet, so the size and count boxes still hold the form's zeros instead
  // of the document's measures.
  for (const char* name : {"CSE_DW", "CSE_INW", "CSE_INH", "CSE_IPW", "CSE_IPH"}) EXPECT_EQ(Text(name), "0") << name;
  EXPECT_TRUE(dialog_.ERO_DH->isReadOnly());
  EXPECT_EQ(dialog_.ERO_DH->text(), QString());
  EXPECT_EQ(dialog_.ELabel->text(), QStringLiteral("one"));
  EXPECT_EQ(dialog_.BSave->text(), QStringLiteral("Save"));
  EXPECT_EQ(dialog_.BPack->text(), QStringLiteral("Pack"));
  EXPECT_EQ(dialog_.BRun->text(), QStringLiteral("@"));
  EXPECT_EQ(dialog_.DlgExp.InitialDir, QStringLiteral("."));
}

// Page widths and heights of long documents have six digits; each box shows them whole.
TEST_F(ExportDialogTest, TheSizeAndCountBoxesShowSixDigits) {
  // The field gets its real width from the layout, which needs the dialog shown and the pending
  // events handled before anything is measured.
  dialog_.show();
  QApplication::processEvents();
  for (const char* name : {"CSE_DW", "CSE_INW", "CSE_INH", "CSE_IPW", "CSE_IPH"}) {
    app::TCSpinEdit* spin = Spin(name);
    const auto* field = spin->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr) << name;
    // Measured in the field's own font, so the check follows whatever font the platform gives.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("999999"))) << name;
  }
  dialog_.hide();
}

TEST_F(ExportDialogTest, FirstOpeningFixesTheFormattedWidthAsOnePage) {
  // Read before FormActivate, because opening the dialog sets the document's text widths.
  const int formatted = edit_.Document().FormattedWidth();
  dialog_.FormActivate();
  EXPECT_EQ(Text("CSE_DW"), QString::number(formatted));
  // The page is two pixels wider than its text: a formatted width of 402 gives a text width of
  // 400. Minimum and maximum are set alike, which pins the width.
  EXPECT_EQ(edit_.Document().MaxTextWidth, formatted - 2);
  EXPECT_EQ(edit_.Document().MinTextWidth, formatted - 2);
  EXPECT_EQ(dialog_.ERO_DH->text(), QString::number(edit_.Document().DocumentHeight()));
  EXPECT_EQ(Text("CSE_IPW"), QString::number(formatted));
  EXPECT_EQ(Text("CSE_IPH"), dialog_.ERO_DH->text());
  EXPECT_EQ(Text("CSE_INW"), "1");
  EXPECT_EQ(Text("CSE_INH"), "1");
}

// One step of the grid test: the text typed into a box, then what the column count and the tile
// width must both read.
struct GridCase {
  const char* box;
  const char* typed;
  const char* countAcross;  // CSE_INW afterwards
  const char* tileWidth;    // CSE_IPW afterwards
};

// With a page of 240, typing 7 columns gives 240 / 7 = 34.3, rounded up to a tile width of 35.
// Typing a tile width of 100 gives 2.4, rounded up to 3 columns, and the 100 stays. Zero or text
// that is no number falls back to one column of the full 240.
TEST_F(ExportDialogTest, CountsAndSizesFollowEachOther) {
  dialog_.FormActivate();
  Enter("CSE_DW", "240");
  const GridCase cases[] = {
      {"CSE_INW", "2", "2", "120"},  {"CSE_INW", "3", "3", "80"},   {"CSE_INW", "7", "7", "35"},
      {"CSE_INW", "0", "1", "240"},  {"CSE_INW", "abc", "1", "240"}, {"CSE_IPW", "100", "3", "100"},
      {"CSE_IPW", "0", "1", "240"},  {"CSE_IPW", "x1", "1", "240"},
  };
  // The cases share one dialog, so each starts from the grid the one before it left behind.
  for (const GridCase& c : cases) {
    Enter(c.box, c.typed);
    EXPECT_EQ(Text("CSE_INW"), c.countAcross) << c.box << " " << c.typed;
    EXPECT_EQ(Text("CSE_IPW"), c.tileWidth) << c.box << " " << c.typed;
  }
}

TEST_F(ExportDialogTest, TileHeightGivesTheRowsRoundedUp) {
  dialog_.FormActivate();
  Enter("CSE_DW", "240");
  const int height = edit_.Document().DocumentHeight();
  // For a height of 700 the tiles are 233, 176, 700 and 710, giving 4, 4, 1 and 1 rows. A tile
  // taller than the page still needs one row.
  for (int tile : {height / 3, height / 4 + 1, height, height + 10}) {
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole call.
    Enter("CSE_IPH", QString::number(tile).toLatin1().constData());
    const int rows = (height + tile - 1) / tile;
    EXPECT_EQ(Text("CSE_INH"), QString::number(rows)) << tile;
  }
}

// Ten pixels in 7 columns round up to a tile width of 2, and five such tiles would already cover
// the page. The count must stay 7 and not be worked out again from the tile width.
TEST_F(ExportDialogTest, ACountStaysAsTypedEvenWhenTilesCoverThePageWithFewer) {
  dialog_.FormActivate();
  Enter("CSE_DW", "10");
  Enter("CSE_INW", "7");
  EXPECT_EQ(Text("CSE_INW"), "7");
  EXPECT_EQ(Text("CSE_IPW"), "2");
}

TEST_F(ExportDialogTest, ChangingThePageWidthLaysOutAgainAndUpdatesTheHeight) {
  dialog_.FormActivate();
  Enter("CSE_DW", "600");
  const int wideHeight = dialog_.ERO_DH->text().toInt();
  Enter("CSE_IPH", "100");
  Enter("CSE_DW", "150");
  const int narrowHeight = dialog_.ERO_DH->text().toInt();
  EXPECT_GT(narrowHeight, wideHeight);
  EXPECT_EQ(narrowHeight, edit_.Document().DocumentHeight());
  EXPECT_EQ(edit_.Document().PageWidth(), 150);
  EXPECT_EQ(Text("CSE_IPH"), "100");
  // Adding 99 before dividing by 100 rounds up: a height of 1234 gives 13 rows. The tile height is
  // kept and the row count follows the new page height.
  EXPECT_EQ(Text("CSE_INH"), QString::number((narrowHeight + 99) / 100));
}

TEST_F(ExportDialogTest, APageWidthWithoutRoomForTextIsRefused) {
  dialog_.FormActivate();
  Enter("CSE_DW", "300");
  // With two pixels taken off for the text width, a page of 2 leaves none, so the document keeps
  // its 300.
  Enter("CSE_DW", "2");
  EXPECT_EQ(edit_.Document().PageWidth(), 300);
  Enter("CSE_DW", "letters");
  // Text that is no number turns the box to 0, while the document's page width stays as it was.
  EXPECT_EQ(Text("CSE_DW"), "0");
  EXPECT_EQ(edit_.Document().PageWidth(), 300);
}

TEST_F(ExportDialogTest, LaterOpeningsKeepThePageWidthAndTileSizes) {
  dialog_.FormActivate();
  Enter("CSE_DW", "240");
  Enter("CSE_IPW", "60");
  edit_.Document().AddNL(QStringLiteral("more text at the end"), 0, 0);
  // Lays the added line out before the dialog opens again, so the height compared below includes
  // it.
  edit_.Format();
  dialog_.FormActivate();
  EXPECT_EQ(Text("CSE_DW"), "240");
  EXPECT_EQ(Text("CSE_IPW"), "60");
  // The kept sizes give 240 / 60 = 4 columns; the height is read anew from the longer document.
  EXPECT_EQ(Text("CSE_INW"), "4");
  EXPECT_EQ(dialog_.ERO_DH->text(), QString::number(edit_.Document().DocumentHeight()));
}

}  // namespace

namespace {

// Save through the dialog with the file dialog answered by the test.
class ExportSaveTest : public ExportDialogTest {
 protected:
  ExportSaveTest() {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    folder_ = QDir::temp().filePath(QStringLiteral("lumentile-save-%1").arg(QCoreApplication::applicationPid()));
    // Files left by an earlier run would otherwise show up in Written and spoil the exact lists.
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    // The hook stands in for the file dialog: it records what was asked and hands back answer_ as
    // it is at that moment, so a test sets answer_ before each click.
    app::TExportFileDialog::Override() = [this](QWidget*, const app::FileDialogRequest& request) {
      requests_.push_back(request);
      return answer_;
    };
  }
  ~ExportSaveTest() override {
    // The hook is reached through a static function and holds this fixture's pointer, so it has to
    // be cleared before the fixture is gone.
    app::TExportFileDialog::Override() = nullptr;
    QDir(folder_).removeRecursively();
  }

  // Sorted by name, so the expected lists do not depend on the order in which files were written.
  QStringList Written() { return QDir(folder_).entryList(QDir::Files, QDir::Name); }

  QString folder_;
  // Empty stands for a cancelled file dialog, which is also the state a test starts in.
  std::optional<QString> answer_;
  std::vector<app::FileDialogRequest> requests_;
};

TEST_F(ExportSaveTest, WritesOneFilePerTileNamedByGridRowAndColumn) {
  dialog_.FormActivate();
  Enter("CSE_DW", "200");
  Enter("CSE_INW", "2");
  Enter("CSE_INH", "3");
  // Scrolled away from the top, so the later check shows that the export puts the view back.
  edit_.SetVScrollPos(40);
  answer_ = folder_ + QStringLiteral("/doc.png");
  dialog_.BSave->click();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, QStringLiteral("Portable Network Graphics (*.png)|*.png"));
  // The grid is named as rows by columns, then each tile by its row and column, two digits each
  // and counted from 1: doc3x2_0201 is the second row's first tile.
  EXPECT_EQ(Written(), QStringList({"doc3x2_0101.png", "doc3x2_0102.png", "doc3x2_0201.png", "doc3x2_0202.png",
                                    "doc3x2_0301.png", "doc3x2_0302.png"}));
  // The chosen name is remembered without its extension, ready to be proposed again.
  EXPECT_EQ(dialog_.DlgExp.FileName, folder_ + QStringLiteral("/doc"));
  EXPECT_EQ(edit_.VScrollPos(), 40);
  const QImage first(QDir(folder_).filePath(QStringLiteral("doc3x2_0101.png")));
  EXPECT_EQ(first.width(), 100);
  EXPECT_EQ(first.height(), Text("CSE_IPH").toInt());
  // The dialog says what it wrote: six files, their bytes, the folder.
  qint64 bytes = 0;
  for (const QString& name : Written()) bytes += QFileInfo(QDir(folder_).filePath(name)).size();
  // The byte count is formatted with the default locale, so the expected text has the same digit
  // grouping as the dialog's.
  EXPECT_EQ(dialog_.LDone->text(), QStringLiteral("Done: 6 file(s), %1 bytes, in %2")
                                       .arg(QLocale().toString(static_cast<qulonglong>(bytes)), QDir(folder_).absolutePath()));
}

TEST_F(ExportSaveTest, TheFirstSaveProposesTheDocumentsNameThenTheChosenOne) {
  dialog_.DocumentFileName = [this] { return folder_ + QStringLiteral("/story.rtf"); };
  dialog_.FormActivate();
  answer_ = folder_ + QStringLiteral("/chosen.png");
  dialog_.BSave->click();
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].fileName, QDir(folder_).filePath(QStringLiteral("story")));
  // The second click is cancelled, but its request is still recorded, which is what the last check
  // reads.
  answer_.reset();
  dialog_.BSave->click();
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[1].fileName, folder_ + QStringLiteral("/chosen")) << "then the name the user chose";
}

TEST_F(ExportSaveTest, KeepsAnExtensionOfAnotherCaseAndWritesNothingWhenCancelled) {
  dialog_.FormActivate();
  answer_ = std::nullopt;
  dialog_.BSave->click();
  EXPECT_TRUE(Written().isEmpty());
  answer_ = folder_ + QStringLiteral("/doc.PNG");
  dialog_.BSave->click();
  // Only a lower-case .png is taken off here, so .PNG stays as part of the base name. The grid is
  // 1x1 because the first opening makes the whole document one tile.
  EXPECT_EQ(Written(), QStringList({"doc.PNG1x1_0101.png"}));
}

// A tile that cannot be written stops the export with the codec's error, which the
// application shows; nothing is written and the view stays at the top-left.
TEST_F(ExportSaveTest, AFolderThatDoesNotExistStopsWithAnError) {
  dialog_.FormActivate();
  edit_.SetVScrollPos(30);
  answer_ = folder_ + QStringLiteral("/missing/doc.png");
  // The error has to come out of click() itself, so the failure must reach the thread that pressed
  // the button.
  EXPECT_ANY_THROW(dialog_.BSave->click());
  EXPECT_TRUE(Written().isEmpty());
  EXPECT_EQ(edit_.VScrollPos(), 0);
}

// Cancel in the progress dialog stops the export after the tile being written: the tiles
// written so far stay, a message says how many, and the view goes back where it was.
TEST_F(ExportSaveTest, CancelKeepsTheTilesWrittenAndSaysHowMany) {
  dialog_.FormActivate();
  Enter("CSE_INW", "2");
  Enter("CSE_IPH", "2");  // hundreds of tiles two pixels high
  // Two columns times the number of rows. The total must be large, so that cancelling early
  // clearly leaves tiles unwritten.
  const int total = 2 * Text("CSE_INH").toInt();
  ASSERT_GT(total, 200);
  edit_.SetVScrollPos(25);
  answer_ = folder_ + QStringLiteral("/doc.png");
  // The export's worker thread starts from the event loop, after this press of Cancel: it
  // stops after its first tile.
  QMetaObject::invokeMethod(
      &dialog_,
      [this] {
        // Runs inside the event loop that the export spins during click(), when the progress
        // dialog exists. The ASSERTs here leave just this lambda, not the test.
        auto* progress = dialog_.findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
      },
      Qt::QueuedConnection);
  QString message;
  QTimer closer;
  // The closing message is modal and would keep click() from returning, so the timer polls for it,
  // copies its text and accepts it. While another modal widget is active, such as the progress
  // dialog, the cast gives null and the tick does nothing.
  QObject::connect(&closer, &QTimer::timeout, [&message] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = box->text();
      box->accept();
    }
  });
  closer.start(10);
  // Blocks until the export and its message are over, so the queued cancel and the timer must both
  // be in place before it.
  dialog_.BSave->click();
  closer.stop();
  // How many tiles get written depends on timing, so the message is compared with the files found
  // in the folder, not with a fixed number.
  const qsizetype written = Written().size();
  EXPECT_GE(written, 1);
  EXPECT_LT(written, total);
  EXPECT_EQ(message, QStringLiteral("The export was cancelled: %1 of %2 tiles were written.").arg(written).arg(total));
  EXPECT_EQ(edit_.VScrollPos(), 25);
}

// The same tiles as a comic-book archive and as a web page, and the document as an e-book,
// named as the user chose (the extension added when missing); a cancelled choice writes
// nothing.
TEST_F(ExportSaveTest, ComicBookAndWebPageHoldTheTilesInReadingOrder) {
  dialog_.FormActivate();
  Enter("CSE_INW", "1");
  Enter("CSE_INH", "3");
  answer_ = std::nullopt;
  dialog_.BComicBook->click();
  EXPECT_TRUE(Written().isEmpty());
  // One answer without an extension serves all three formats; each adds its own.
  answer_ = folder_ + QStringLiteral("/book");
  dialog_.BComicBook->click();
  dialog_.BWebPage->click();
  dialog_.BEpubBook->click();
  // The cancelled request counts too, so the three real ones are at indexes 1 to 3.
  ASSERT_EQ(requests_.size(), 4u);
  EXPECT_EQ(requests_[1].filter, QStringLiteral("Comic book archive (*.cbz)|*.cbz"));
  EXPECT_EQ(requests_[2].filter, QStringLiteral("Web page (*.html)|*.html"));
  EXPECT_EQ(requests_[3].filter, QStringLiteral("EPUB book (*.epub)|*.epub"));
  EXPECT_EQ(Written(), QStringList({"book.cbz", "book.epub", "book.html"}));
  QFile epub(QDir(folder_).filePath(QStringLiteral("book.epub")));
  ASSERT_TRUE(epub.open(QIODevice::ReadOnly));
  const QByteArray book = epub.readAll();
  EXPECT_TRUE(book.startsWith("PK\x03\x04"));
  // A ZIP local header has 30 fixed bytes, then the entry's name and its data. Eight characters of
  // "mimetype" and twenty of the type make 28, readable like this because the entry is stored
  // uncompressed and has no extra field.
  EXPECT_EQ(book.mid(30, 28), QByteArray("mimetypeapplication/epub+zip")) << "the stored mimetype comes first";
  QFile cbz(QDir(folder_).filePath(QStringLiteral("book.cbz")));
  ASSERT_TRUE(cbz.open(QIODevice::ReadOnly));
  const QByteArray archive = cbz.readAll();
  EXPECT_TRUE(archive.startsWith("PK\x03\x04"));
  EXPECT_TRUE(archive.contains("ComicInfo.xml"));
  // The title is the chosen file name without folder or extension. Finding it as plain text needs
  // this entry to be stored uncompressed.
  EXPECT_TRUE(archive.contains("<Title>book</Title>"));
  QFile html(QDir(folder_).filePath(QStringLiteral("book.html")));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  // One column of three rows gives three images, embedded in the page itself, so no image files
  // appear beside it.
  EXPECT_EQ(html.readAll().count("src=\"data:image/png;base64,"), 3);
}

// With "Keep lines whole" the cuts between rows of tiles move up to gaps between lines: the
// rows start elsewhere than at multiples of the tile height, and no fewer rows are needed.
TEST_F(ExportSaveTest, KeepLinesWholeMovesTheCutsToGapsBetweenLines) {
  dialog_.FormActivate();
  Enter("CSE_INW", "1");
  Enter("CSE_IPH", "25");  // shorter than two lines: plain cuts go through text
  const tiles::TileExportOptions plain = dialog_.ExportOptions();
  // Empty row tops stand for plain cuts at multiples of the tile height.
  EXPECT_TRUE(plain.RowTops.empty());
  dialog_.CBKeepLines->setChecked(true);
  const tiles::TileExportOptions kept = dialog_.ExportOptions();
  ASSERT_EQ(kept.RowTops.size(), static_cast<std::size_t>(kept.Grid.Rows));
  // Moving a cut up shortens the row above it, so the same page may need more rows.
  EXPECT_GE(kept.Grid.Rows, plain.Grid.Rows);
  int moved = 0;
  // Adds 1 for each row that starts off the plain grid: row 2 counts unless its top is 50.
  for (int r = 0; r < kept.Grid.Rows; ++r) moved += kept.RowTops[static_cast<std::size_t>(r)] != r * 25;
  EXPECT_GT(moved, 0);
  answer_ = folder_ + QStringLiteral("/doc.png");
  dialog_.BSave->click();
  // With one column, the number of files equals the number of rows.
  EXPECT_EQ(Written().size(), kept.Grid.Rows);
}

// The notes choice reads an unmodified RTF document again with its notes at the end or
// without them; a modified document keeps its text, and the choice holds for the next load.
TEST_F(ExportDialogTest, TheNotesChoiceReadsTheDocumentAgain) {
  const QString file = QDir::temp().filePath(QStringLiteral("lumentile-notes-%1.rtf").arg(QCoreApplication::applicationPid()));
  {
    // The inner block closes the file, which flushes it, before the main window opens it.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Text{\super\chftn}{\footnote\pard\plain\f0{\super\chftn} First note.} more.\par})");
  }
  app::MainWindow& main = *windows_.Form1;
  ASSERT_TRUE(main.OpenDocument(file));
  // Joins the text of all the document's items, so a note is found wherever it was placed.
  const auto text = [this] {
    QString all;
    for (int i = 0; i < edit_.Document().Count(); ++i) all += edit_.Document().GetItemText(i);
    return all;
  };
  EXPECT_FALSE(text().contains(QStringLiteral("First note.")));
  // Index 1 puts the notes at the end and index 0 leaves them out. Each change reads the file
  // again, so it must stay on disk until the test is done.
  dialog_.CBNotes->setCurrentIndex(1);
  EXPECT_TRUE(text().contains(QStringLiteral("First note.")));
  dialog_.CBNotes->setCurrentIndex(0);
  EXPECT_FALSE(text().contains(QStringLiteral("First note.")));

  // Makes the document modified. Reading the file again would now lose this line, so the choice
  // must leave the text alone.
  edit_.Document().AddNL(QStringLiteral("an edit"), 0, 0);
  edit_.DocumentReplaced();
  ASSERT_TRUE(main.IsModified());
  dialog_.CBNotes->setCurrentIndex(1);
  EXPECT_TRUE(text().contains(QStringLiteral("an edit")));
  EXPECT_FALSE(text().contains(QStringLiteral("First note.")));
  // Opening the file applies the choice made while the document was modified, so the note appears
  // now.
  ASSERT_TRUE(main.OpenDocument(file));
  EXPECT_TRUE(text().contains(QStringLiteral("First note.")));
  QFile::remove(file);
}

}  // namespace
