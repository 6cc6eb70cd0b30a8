// File menu commands of the main window: loading, clearing, leaving, and the document given
// on the command line.

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/AppTexts.h"
#include "app/DocumentFiles.h"
#include "app/MainWindow.h"
#include "richdoc/RichDocEdit.h"

namespace app {

namespace {

// The hourglass while a long operation runs, also when it ends by an exception.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// A missing or unreadable Readme leaves the document empty, without a message.
void MainWindow::LoadReadme() {
  const QString readme = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(texts::kReadmeFile));
  if (QFileInfo::exists(readme)) LoadDocumentFile(RichDocEdit1->Document(), readme);
}

void MainWindow::DocumentLoaded() {
  FillStyleCombo(RVStyle1.ParaStyles, cmbPara);
  FillStyleCombo(RVStyle1.TextStyles, cmbText);
  RichDocEdit1->DocumentReplaced();
  SelectCurrentStyles();
  UpdateUndoMenu();
}

bool MainWindow::OpenDocument(const QString& fileName) {
  bool ok = false;
  QString reason;
  {
    const WaitCursor wait;
    RichDocEdit1->Document().Clear();
    ok = LoadDocumentFile(RichDocEdit1->Document(), fileName, &reason);
  }
  DocumentLoaded();
  if (!ok) {
    QString text = QString::fromLatin1(texts::kLoadError);
    if (!reason.isEmpty()) text += QStringLiteral("\n") + reason;
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(texts::kErrorCaption), text, QMessageBox::Ok, this);
    box.exec();
  }
  return ok;
}

void MainWindow::mitLoadClick() {
  const QString fileName = QFileDialog::getOpenFileName(this, QString::fromLatin1(texts::kLoadTitle), QString(), LoadFilter());
  if (!fileName.isEmpty()) OpenDocument(fileName);
}

void MainWindow::mitClearClick() {
  RichDocEdit1->Document().Clear();
  DocumentLoaded();
}

}  // namespace app
