// File › Print Preview and File › Print, the preview window's zoom box and paging buttons,
// and the About box.

#include <gtest/gtest.h>

#include <QTest>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/print/TRVPrintPreview.h"

namespace {

using apptest::CatchMessage;
using apptest::Key;
using apptest::ShownMessage;

// Exercises the preview window, printing and the About box on documents made of copies of one
// paragraph, whose number decides the page count: one copy fits on a page and 150 need at least
// three. FillDocument replaces the editor's text; pages are then laid out either by ShowPreview,
// which avoids a modal loop, or by the menu action itself. RunModal lets a test look into a modal
// window and close it, and EnterZoom reports any message the zoom box raises. The print dialog is
// replaced through PrintDialogOverride, which outlives a single test.
const QString kParagraph = QStringLiteral(
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Proin lacinia cursus congue. Mauris ac nibh nec "
    "tortor tempor posuere. Aliquam erat volutpat.");

class PrintPreviewTest : public ::testing::Test {
 protected:
  PrintPreviewTest() : main_(*windows_.Form1), preview_(*windows_.frmPreview) {}
  // The override is reached through a static function, and the tests store lambdas that capture
  // their locals by reference. Clearing it keeps a later test from calling one whose captures are
  // gone.
  ~PrintPreviewTest() override { app::MainWindow::PrintDialogOverride() = nullptr; }

  void FillDocument(int paragraphs) {
    richdoc::TRVDocument& doc = main_.RichDocEdit1->Document();
    // Clearing first lets a test call this repeatedly: after 150 paragraphs, FillDocument(1)
    // leaves just one.
    doc.Clear();
    for (int i = 0; i < paragraphs; ++i) doc.AddNL(kParagraph, 0, 0);
    main_.RichDocEdit1->DocumentReplaced();
  }
  // Shows the preview of the current document without a modal loop, as the menu would.
  void ShowPreview() {
    main_.RVPrint1.AssignSource(&main_.RichDocEdit1->Document());
    // The pages are laid out after the source is assigned and before the preview receives the
    // print object, so it has pages to show from the start.
    main_.RVPrint1.FormatPages(0);
    preview_.rvpp->SetRVPrint(&main_.RVPrint1);
    // Button1 leads to page 1, so a window that was left on another page starts from the
    // beginning.
    preview_.Button1Click();
    preview_.show();
  }
  // Types text into the zoom box and presses Enter; a message box is read and closed.
  ShownMessage EnterZoom(const QString& text) {
    preview_.cmb->setEditText(text);
    // Setting the text alone does not apply it; the Return key does, and a refusal then opens the
    // box that is caught here.
    return CatchMessage([&] { Key(preview_.cmb->lineEdit(), Qt::Key_Return); });
  }
  // Runs action, which should open a modal window; returns its object name (empty when none
  // opened) after calling inspect on it and closing it.
  QString RunModal(const std::function<void()>& action, const std::function<void(QWidget*)>& inspect = {}) {
    QString seen;
    // The timer is tied to this object. If action opens nothing and returns at once, the object
    // dies with this function and the timer is cancelled, instead of firing later on references to
    // locals that no longer exist.
    QObject context;
    // Queued before action runs, because a modal window blocks inside action; the zero timer then
    // fires in that window's own event loop.
    QTimer::singleShot(0, &context, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        seen = modal->objectName();
        if (inspect) inspect(modal);
        // Closing the window ends its loop, which is what lets action return.
        modal->close();
      }
    });
    action();
    return seen;
  }

  app::AppWindows windows_;
  app::MainWindow& main_;
  app::PreviewWindow& preview_;
};

TEST_F(PrintPreviewTest, ZoomBoxTakesPercentagesFrom10To500) {
  FillDocument(3);
  ShowPreview();
  struct Case {
    const char* typed;
    int zoom;  // the zoom afterwards; 0: refused, the zoom stays at 100
  };
  // Spaces around the input are ignored and one percent sign may follow the number, but "7 5" and
  // "75%%" are refused. The names of the fitting modes are refused in lower case, while the test
  // of the fitting modes enters them with a capital.
  const Case cases[] = {
      {"75", 75},   {"75%", 75},   {"  75%  ", 75}, {"10", 10},     {"500", 500},  {"10%", 10},
      {"5", 0},     {"501", 0},    {"9%", 0},       {"0", 0},       {"abc", 0},    {"", 0},
      {"%", 0},     {"75%%", 0},   {"7 5", 0},      {"page width", 0}, {" full page ", 0},
  };
  for (const Case& c : cases) {
    // Starting each case from 100, a value no accepted case uses, separates a refusal from a zoom
    // left by the case before.
    preview_.rvpp->SetZoom(100);
    const ShownMessage shown = EnterZoom(QString::fromUtf8(c.typed));
    if (c.zoom == 0) {
      EXPECT_TRUE(shown.Shown) << c.typed;
      EXPECT_EQ(shown.Text, QStringLiteral("Please enter number from 10 to 500")) << c.typed;
      EXPECT_EQ(shown.Caption, QStringLiteral("Scale")) << c.typed;
      EXPECT_EQ(shown.Icon, QMessageBox::Critical) << c.typed;
      EXPECT_EQ(preview_.rvpp->ZoomPercent(), 100) << c.typed;
      EXPECT_EQ(preview_.rvpp->ZoomMode(), richdoc::rvzmCustom) << c.typed;
    } else {
      EXPECT_FALSE(shown.Shown) << c.typed << ": " << shown.Text.toStdString();
      EXPECT_EQ(preview_.rvpp->ZoomPercent(), c.zoom) << c.typed;
      EXPECT_EQ(preview_.cmb->currentText(), QString::number(c.zoom) + QLatin1Char('%')) << c.typed;
    }
    EXPECT_TRUE(preview_.isVisible()) << "Enter must not close the window: " << c.typed;
  }
}

// Typed key by key, as a user types: "10" is not completed to the list's "100%".
TEST_F(PrintPreviewTest, TypedNumbersAreNotCompletedFromTheList) {
  FillDocument(3);
  ShowPreview();
  const struct {
    const char* typed;
    int zoom;  // 0: refused
  } cases[] = {{"10", 10}, {"15", 15}, {"5", 0}, {"20", 20}};
  // Completion works only where the keyboard is: in the box of the active window.
  preview_.activateWindow();
  // The window system activates a window some time after the request, so the test waits for it
  // before setting the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview_));
  preview_.cmb->setFocus();
  for (const auto& c : cases) {
    preview_.rvpp->SetZoom(100);
    preview_.cmb->lineEdit()->clear();
    // Sends the characters singly, so completion gets its chance after each one, unlike the
    // setEditText call in EnterZoom. If "15" were completed to the list's "150%", the zoom would
    // end at 150.
    QTest::keyClicks(preview_.cmb->lineEdit(), QString::fromLatin1(c.typed));
    const ShownMessage shown = CatchMessage([&] { Key(preview_.cmb->lineEdit(), Qt::Key_Return); });
    EXPECT_EQ(shown.Shown, c.zoom == 0) << c.typed;
    EXPECT_EQ(preview_.rvpp->ZoomPercent(), c.zoom == 0 ? 100 : c.zoom) << c.typed;
  }
}

TEST_F(PrintPreviewTest, FittingModesShowTheirPercentage) {
  FillDocument(3);
  preview_.resize(600, 500);
  ShowPreview();
  const QSizeF paper = main_.RVPrint1.PaperSize();
  const QSize view = preview_.rvpp->viewport()->size();
  for (const char* typed : {"  Page width ", "Full page"}) {
    // A zoom of 300 fits neither way, so each mode has to work out its own value.
    preview_.rvpp->SetZoom(300);
    EXPECT_FALSE(EnterZoom(QString::fromUtf8(typed)).Shown) << typed;
    const int zoom = preview_.rvpp->ZoomPercent();
    EXPECT_EQ(preview_.cmb->currentText(), QString::number(zoom) + QLatin1Char('%')) << typed;
    // The paper size is the size at 100 percent, so a zoom of 50 would halve both sides.
    const double width = paper.width() * zoom / 100.0;
    const double height = paper.height() * zoom / 100.0;
    EXPECT_LE(width, view.width()) << typed;
    if (QString::fromUtf8(typed).trimmed() == QStringLiteral("Page width")) {
      EXPECT_EQ(preview_.rvpp->ZoomMode(), richdoc::rvzmPageWidth);
      // The page may fall short of the window by less than 40 pixels, which leaves room for a
      // margin around it.
      EXPECT_GT(width, view.width() - 40) << "the page fills the width";
      EXPECT_GT(height, view.height()) << "and is taller than the window";
    } else {
      EXPECT_EQ(preview_.rvpp->ZoomMode(), richdoc::rvzmFullPage);
      EXPECT_LE(height, view.height());
      EXPECT_GT(height, view.height() - 40) << "the page fills the height";
    }
  }
  // A fitting zoom follows the window; the box follows the zoom.
  const int before = preview_.rvpp->ZoomPercent();
  // The loop ended in full-page mode, so enlarging the window must raise the zoom without any
  // further input.
  preview_.resize(900, 900);
  QApplication::processEvents();
  EXPECT_GT(preview_.rvpp->ZoomPercent(), before);
  EXPECT_EQ(preview_.cmb->currentText(), QString::number(preview_.rvpp->ZoomPercent()) + QLatin1Char('%'));
  // Choosing an entry of the list applies it at once.
  preview_.cmb->setCurrentIndex(preview_.cmb->findText(QStringLiteral("150%")));
  // Setting the index from code does not emit activated, so the signal is sent by hand as if the
  // user had chosen the entry.
  emit preview_.cmb->activated(preview_.cmb->currentIndex());
  EXPECT_EQ(preview_.rvpp->ZoomPercent(), 150);
  EXPECT_EQ(preview_.rvpp->ZoomMode(), richdoc::rvzmCustom);
}

TEST_F(PrintPreviewTest, LeavingTheZoomBoxAppliesIt) {
  FillDocument(3);
  ShowPreview();
  QApplication::setActiveWindow(&preview_);
  preview_.cmb->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(preview_.cmb->hasFocus());
  preview_.rvpp->SetZoom(100);
  // The text goes in after SetZoom, because the box follows the zoom and would otherwise be
  // overwritten with 100%.
  preview_.cmb->setEditText(QStringLiteral("50"));
  // The button only receives the focus and is not clicked; no Enter is sent either, so it is
  // leaving the box that applies the 50.
  preview_.Button3->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(preview_.rvpp->ZoomPercent(), 50);
}

TEST_F(PrintPreviewTest, PagingButtonsStayWithinThePages) {
  FillDocument(1);
  ShowPreview();
  ASSERT_EQ(main_.RVPrint1.GetPagesCount(), 1);
  EXPECT_EQ(preview_.Label1->text(), QStringLiteral("1 of 1"));
  for (QPushButton* button : {preview_.Button2, preview_.Button3, preview_.Button4, preview_.Button1}) {
    button->click();
    EXPECT_EQ(preview_.Label1->text(), QStringLiteral("1 of 1")) << button->text().toStdString();
  }

  FillDocument(150);
  ShowPreview();
  const int pages = main_.RVPrint1.GetPagesCount();
  ASSERT_GE(pages, 3);
  const QString of = QStringLiteral(" of %1").arg(pages);
  // Each step starts from the page where the one before ended, so the order matters. Button2 on
  // page 1 and Button3 on the last page must stay put; Button2 then goes back one page and Button1
  // returns to the first.
  const std::pair<QPushButton*, int> steps[] = {
      {preview_.Button2, 1},     {preview_.Button3, 2},         {preview_.Button3, 3},
      {preview_.Button4, pages}, {preview_.Button3, pages},     {preview_.Button2, pages - 1},
      {preview_.Button1, 1},
  };
  for (const auto& [button, page] : steps) {
    button->click();
    EXPECT_EQ(preview_.Label1->text(), QString::number(page) + of) << button->text().toStdString();
    EXPECT_EQ(preview_.rvpp->PageNo(), page);
  }
}

TEST_F(PrintPreviewTest, PreviewOpensOnPageOneAndKeepsItsZoom) {
  main_.mitClear->trigger();
  EXPECT_TRUE(RunModal([&] { main_.mitPreview->trigger(); }).isEmpty()) << "an empty document opens no preview";

  FillDocument(150);
  int shownPages = 0;
  const QString opened = RunModal([&] { main_.mitPreview->trigger(); },
                                  [&](QWidget*) {
                                    shownPages = main_.RVPrint1.GetPagesCount();
                                    // Leaves the window on its last page with a zoom of 75, so the
                                    // second opening can show that the page is reset and the zoom
                                    // is kept.
                                    preview_.Button4Click();
                                    preview_.rvpp->SetZoom(75);
                                  });
  EXPECT_EQ(opened, QStringLiteral("TfrmPreview"));
  EXPECT_GE(shownPages, 3);
  // The document changed meanwhile: the preview shows the new one, from page 1, zoom kept.
  FillDocument(1);
  QString label;
  RunModal([&] { main_.mitPreview->trigger(); }, [&](QWidget*) { label = preview_.Label1->text(); });
  EXPECT_EQ(label, QStringLiteral("1 of 1"));
  EXPECT_EQ(preview_.rvpp->ZoomPercent(), 75);
  EXPECT_EQ(preview_.cmb->currentText(), QStringLiteral("75%"));
}

// Counts the page objects by their type entry; [^s] keeps out /Type /Pages, the node that groups
// them. Latin-1 turns each byte into one character, so binary parts do no harm. A file that cannot
// be opened gives -1, which equals no real page count.
int PdfPageCount(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

TEST_F(PrintPreviewTest, PrintGoesThroughTheDialogToItsPrinter) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
  FillDocument(150);
  bool asked = false;
  // Returning true stands for accepting the dialog and false for cancelling it; the printer
  // settings made here are what the program then prints with.
  app::MainWindow::PrintDialogOverride() = [&](QPrinter& printer, QWidget*) {
    asked = true;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    return true;
  };
  main_.mitPrint->trigger();
  EXPECT_TRUE(asked);
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(main_.RVPrint1.PageSize.id(), QPageSize::Letter) << "pages are broken for the chosen paper";
  EXPECT_GE(main_.RVPrint1.GetPagesCount(), 3);
  // The file must hold as many pages as were laid out for Letter paper, so layout and output have
  // to agree.
  EXPECT_EQ(PdfPageCount(pdf), main_.RVPrint1.GetPagesCount());

  // Cancelled: nothing printed.
  QFile::remove(pdf);
  app::MainWindow::PrintDialogOverride() = [](QPrinter&, QWidget*) { return false; };
  main_.mitPrint->trigger();
  EXPECT_FALSE(QFile::exists(pdf));

  // A printer that cannot be opened: the message says so.
  app::MainWindow::PrintDialogOverride() = [&](QPrinter& printer, QWidget*) {
    // The folder does not exist in the temporary directory, so the output file cannot be created.
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    return true;
  };
  const ShownMessage shown = CatchMessage([&] { main_.mitPrint->trigger(); });
  EXPECT_TRUE(shown.Shown);
  EXPECT_EQ(shown.Caption, QStringLiteral("Print"));
  EXPECT_TRUE(shown.Text.contains(QStringLiteral("could not be opened"))) << shown.Text.toStdString();
}

TEST_F(PrintPreviewTest, AboutBoxDescribesTheProgramAndCannotBeEdited) {
  app::AboutBox& about = *windows_.FormAbout;
  const QStringList lines = about.MAbout->toPlainText().split(QLatin1Char('\n'));
  // Asserted, because the checks below index lines up to 22.
  ASSERT_EQ(lines.size(), 23);
  EXPECT_EQ(lines[0], QStringLiteral("'Lumentile' 2004"));
  EXPECT_EQ(lines[1], QStringLiteral(" v1.0a"));
  EXPECT_TRUE(lines[2].isEmpty());
  EXPECT_EQ(lines[12], QStringLiteral("В программе было использовано: "));
  EXPECT_TRUE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Qt"))) << "the libraries are credited";
  EXPECT_TRUE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("zlib")));
  // No made-up web addresses: the lines that would name a site say where the README and the
  // licence are.
  EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("example"))) << lines.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(lines.join(QLatin1Char(' ')).contains(QStringLiteral("http")));
  EXPECT_TRUE(lines[19].endsWith(QStringLiteral("/README.md "))) << lines[19].toStdString();
  EXPECT_TRUE(lines[21].endsWith(QStringLiteral("/LICENSE "))) << lines[21].toStdString();
  EXPECT_EQ(lines[22], QStringLiteral("Вопросы и предложения: см. README.md"));

  const QString text = about.MAbout->toPlainText();
  QString afterKeys;
  bool stillOpen = false;
  const QString opened = RunModal([&] { main_.mitAbout->trigger(); },
                                  [&](QWidget*) {
                                    Key(about.MAbout, Qt::Key_Delete);
                                    Key(about.MAbout, 0, Qt::NoModifier, QStringLiteral("x"));
                                    afterKeys = about.MAbout->toPlainText();
                                    // Escape closes a QDialog by default. Visibility is recorded
                                    // here, inside the callback, because RunModal closes the
                                    // window right after it.
                                    Key(&about, Qt::Key_Escape);
                                    stillOpen = about.isVisible();
                                  });
  EXPECT_EQ(opened, QStringLiteral("TFormAbout"));
  EXPECT_EQ(afterKeys, text);
  EXPECT_TRUE(stillOpen) << "Escape does not close the About box";
  EXPECT_FALSE(about.isVisible()) << "its close box does";
}

}  // namespace
