// File › Print Preview and File › Print, and Help › About: the print object is given the
// document and formatted again each time, so both always show the current document.

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "app/AboutBox.h"
#include "app/AppTexts.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/print/TRVPrintPreview.h"

namespace app {

namespace {

// Laying out and printing a long document takes a moment.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

std::function<bool(QPrinter&, QWidget*)>& MainWindow::PrintDialogOverride() {
  static std::function<bool(QPrinter&, QWidget*)> override;
  return override;
}

void MainWindow::mitPreviewClick() {
  {
    WaitCursor wait;
    RVPrint1.AssignSource(&RichDocEdit1->Document());
    RVPrint1.FormatPages(0);
  }
  if (ShowPrintError()) return;
  if (RVPrint1.GetPagesCount() < 1 || !windows_) return;
  PreviewWindow* preview = windows_->frmPreview;
  preview->rvpp->SetRVPrint(&RVPrint1);
  preview->Button1Click();
  preview->exec();
}

// psd: the printer set-up dialog, on the printer kept from the last print. Printing to a
// PDF file is one of its choices.
bool MainWindow::RunPrintDialog() {
  if (!psd_) {
    psd_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    psd_->setPageSize(RVPrint1.PageSize);
    psd_->setPageOrientation(RVPrint1.Orientation);
  }
  if (PrintDialogOverride()) return PrintDialogOverride()(*psd_, this);
  QPrintDialog dialog(psd_.get(), this);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  return dialog.exec() == QDialog::Accepted;
}

void MainWindow::mitPrintClick() {
  if (!RunPrintDialog()) return;
  bool printed = true;
  {
    WaitCursor wait;
    // The pages are broken for the paper the dialog chose.
    RVPrint1.PageSize = psd_->pageLayout().pageSize();
    RVPrint1.Orientation = psd_->pageLayout().orientation();
    RVPrint1.AssignSource(&RichDocEdit1->Document());
    RVPrint1.FormatPages(0);
    if (RVPrint1.GetPagesCount() > 0) {
      psd_->setDocName(QString::fromUtf8(texts::kPrintTitle));
      printed = RVPrint1.Print(*psd_, 1, false);
    }
  }
  if (!printed && !psd_->outputFileName().isEmpty())
    RVPrint1.Error = psd_->outputFileName() + QStringLiteral(": ") + RVPrint1.Error;
  ShowPrintError();
}

bool MainWindow::ShowPrintError() {
  if (RVPrint1.Error.isEmpty()) return false;
  const QByteArray text = RVPrint1.Error.toUtf8();
  ShowMessage(text.constData(), texts::kPrintErrorCaption, QMessageBox::Critical);
  return true;
}

void MainWindow::mitAboutClick() {
  if (windows_) windows_->FormAbout->exec();
}

}  // namespace app
