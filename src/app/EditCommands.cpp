// The Edit, Insert, Lists and Misc commands of the main window that are more than one call
// of the editor: the menu states, search, pictures, controls, bullets and hot spots, breaks,
// lists, the background demonstration and read-only mode.

#include <QAction>
#include <algorithm>
#include <array>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>

#include "app/AppTexts.h"
#include "app/FindDialog.h"
#include "app/ReplaceDialog.h"
#include "app/MainWindow.h"
#include "pictures/PictureFormats.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVImageList.h"

namespace app {

namespace {

// Clipboard formats by their Windows numbers, as the Edit menu's rules name them.
bool HasMetafile(const QMimeData* data) {
  return data && (data->hasFormat(QStringLiteral("image/x-wmf")) || data->hasFormat(QStringLiteral("image/x-emf")));
}

// The picture kinds "Picture..." accepts, by upper-case extension, and the picture format
// that reads each.
struct PictureKind {
  const char* extension;
  const char* format;
};
constexpr std::array<PictureKind, 7> kPictureKinds{{{".JPG", "JPG"},
                                                     {".JPEG", "JPEG"},
                                                     {".BMP", "BMP"},
                                                     {".DIB", "BMP"},
                                                     {".ICO", "ICO"},
                                                     {".WMF", "WMF"},
                                                     {".EMF", "EMF"}}};

}  // namespace

void MainWindow::ShowMessage(const char* text, const char* caption, int icon) {
  ShowMessage(QString::fromUtf8(text), caption, icon);
}

void MainWindow::ShowMessage(const QString& text, const char* caption, int icon) {
  QMessageBox box(static_cast<QMessageBox::Icon>(icon), QString::fromUtf8(caption), text, QMessageBox::Ok, this);
  box.exec();
}

// ---------------------------------------------------------------- menu states

void MainWindow::mpdEditClick() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const bool text = data && (data->hasText() || data->hasHtml());
  mitPasteAsRTF->setEnabled(RichDocEdit1->CanPasteRTF());
  // Text on this platform's clipboard is Unicode; it serves both text formats.
  mitPasteAsText->setEnabled(text);
  mitPasteAsUnicodeText->setEnabled(text);
  mitPasteAsMetafile->setEnabled(HasMetafile(data));
  mitPasteAsBitmap->setEnabled(data && data->hasImage());
  mitPasteAsRVF->setEnabled(RichDocEdit1->CanPasteRVF());
  mitPaste->setEnabled(RichDocEdit1->CanPaste());
  // A page break belongs to the document's own paragraphs; a cell has no pages.
  mitInsertPageBreak->setEnabled(!RichDocEdit1->EditingCell());
  mitRemovePageBreak->setEnabled(RichDocEdit1->CanRemovePageBreak());
  mitPasteAsOLE->setEnabled(true);
  if (RichDocEdit1->ReadOnly()) ApplyReadOnly();
}

void MainWindow::RichDocEdit1Select() {
  const bool selected = RichDocEdit1->HasSelection();
  mitCopy->setEnabled(selected);
  mitCut->setEnabled(selected);
  mitDelete->setEnabled(selected);
  // Runs on every key: only a read-only document has entries to take back.
  if (RichDocEdit1->ReadOnly()) ApplyReadOnly();
}

void MainWindow::mpdBackgroundClick() {
  for (QAction* entry : mpdBackground->actions())
    entry->setChecked(entry->data().toInt() == static_cast<int>(RichDocEdit1->BackgroundStyle()));
}

// ---------------------------------------------------------------- search

void MainWindow::mitSearchClick() {
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->activateWindow();
}

void MainWindow::FindDialog1Find() {
  richdoc::TRVEditor::SearchOptions options;
  options.MatchCase = FindDialog1->MatchCase();
  options.Down = FindDialog1->Down();
  options.WholeWord = FindDialog1->WholeWord();
  FindWithWrap(FindDialog1->FindText(), options);
}

bool MainWindow::FindWithWrap(const QString& text, richdoc::TRVEditor::SearchOptions options) {
  if (RichDocEdit1->SearchText(text, options)) return true;
  // Searched from the document's very start (end) already: nothing to go on with.
  const richdoc::TRVEditor& editor = RichDocEdit1->ActiveEditor();
  const bool atEdge = !RichDocEdit1->EditingCell() && !editor.HasSelection() &&
                      editor.Caret().ItemNo == (options.Down ? editor.DocumentStart() : editor.DocumentEnd()).ItemNo &&
                      editor.Caret().Offset == (options.Down ? editor.DocumentStart() : editor.DocumentEnd()).Offset;
  if (!atEdge) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(texts::kSearchComplete),
                    QString::fromUtf8(options.Down ? texts::kSearchFromStart : texts::kSearchFromEnd),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) return false;
    RichDocEdit1->RunCommand(options.Down ? richdoc::TRVEditCommand::DocumentStart : richdoc::TRVEditCommand::DocumentEnd);
    if (RichDocEdit1->SearchText(text, options)) return true;
  }
  ShowMessage(texts::kCantFind, texts::kSearchComplete, QMessageBox::Warning);
  return false;
}

// ---------------------------------------------------------------- replace

void MainWindow::mitReplaceClick() {
  // The selected word is what the user most likely wants to replace.
  if (RichDocEdit1->HasSelection() && ReplaceDialog1->edtFind->text().isEmpty()) {
    const QString selected = RichDocEdit1->ActiveEditor().GetSelText();
    if (!selected.contains(QLatin1Char('\n'))) ReplaceDialog1->edtFind->setText(selected);
  }
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  ReplaceDialog1->activateWindow();
}

namespace {

// Puts text in place of the selected match (an empty replacement deletes it).
void ReplaceSelection(richdoc::TRichDocEdit& edit, const QString& text) {
  if (text.isEmpty()) {
    edit.DeleteSelection();
  } else {
    edit.InsertText(text);
  }
}

richdoc::TRVEditor::SearchOptions ReplaceOptions(const ReplaceDialog& dialog) {
  richdoc::TRVEditor::SearchOptions options;
  options.MatchCase = dialog.MatchCase();
  options.WholeWord = dialog.WholeWord();
  options.Down = true;
  return options;
}

}  // namespace

void MainWindow::ReplaceFind() { FindWithWrap(ReplaceDialog1->FindText(), ReplaceOptions(*ReplaceDialog1)); }

void MainWindow::ReplaceOne() {
  if (RichDocEdit1->ReadOnly()) return;
  const QString what = ReplaceDialog1->FindText();
  const Qt::CaseSensitivity cs = ReplaceDialog1->MatchCase() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // The selection is replaced when it is a match (the one the last Find Next showed); then
  // the next match is shown.
  if (RichDocEdit1->HasSelection() && RichDocEdit1->ActiveEditor().GetSelText().compare(what, cs) == 0)
    ReplaceSelection(*RichDocEdit1, ReplaceDialog1->ReplaceText());
  ReplaceFind();
}

void MainWindow::ReplaceAll() {
  if (RichDocEdit1->ReadOnly()) return;
  const QString what = ReplaceDialog1->FindText();
  const QString with = ReplaceDialog1->ReplaceText();
  const richdoc::TRVEditor::SearchOptions options = ReplaceOptions(*ReplaceDialog1);
  RichDocEdit1->RunCommand(richdoc::TRVEditCommand::DocumentStart);
  int count = 0;
  // One undo step for all of them, in the text and in table cells alike.
  RichDocEdit1->BeginUndoGroup(richdoc::rvutInsert);
  RichDocEdit1->SetUndoGroupMode(true);
  while (RichDocEdit1->SearchText(what, options)) {
    ReplaceSelection(*RichDocEdit1, with);
    ++count;
  }
  RichDocEdit1->SetUndoGroupMode(false);
  UpdateUndoMenu();
  ShowMessage(QString::fromUtf8(texts::kReplacedCount).arg(count), texts::kReplaceCaption, QMessageBox::Information);
}

void MainWindow::FindNext() {
  if (FindDialog1->FindText().isEmpty()) return mitSearchClick();
  FindDialog1Find();
}

// ---------------------------------------------------------------- insert

void MainWindow::mitPictureClick() {
  const QString fileName = QFileDialog::getOpenFileName(this, QString::fromLatin1(texts::kInsertingImage), QString(),
                                                        QString::fromLatin1(texts::kPictureFilter));
  if (!fileName.isEmpty()) InsertPicture(fileName);
}

void MainWindow::InsertPicture(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  const QString extension = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toUpper();
  const auto kind = std::find_if(kPictureKinds.begin(), kPictureKinds.end(),
                                 [&](const PictureKind& k) { return extension == QLatin1String(k.extension); });
  if (kind == kPictureKinds.end()) {
    const QByteArray text = QString::fromLatin1(texts::kFormatNotSupported).arg(extension).toUtf8();
    return ShowMessage(text.constData(), texts::kErrorCaption, QMessageBox::Critical);
  }
  // A file that cannot be read raises the picture system's error, which the application
  // shows; nothing is inserted.
  const pictures::PictureFormat* format = pictures::FindFileFormat(kind->format);
  if (!format) throw pictures::EInvalidGraphic("No reader for " + fileName.toStdString());
  std::shared_ptr<const pictures::TGraphic> picture = format->load(fileName.toStdString());
  RichDocEdit1->InsertItem(std::make_unique<richdoc::TRVGraphicItemInfo>(std::move(picture)));
}

void MainWindow::InsertControl(bool button) {
  const int index = static_cast<int>(QRandomGenerator::global()->bounded(10));
  richdoc::TRVControl control;
  control.ClassName = button ? QStringLiteral("TButton") : QStringLiteral("TEdit");
  control.Caption = QString::fromUtf8(button ? texts::kButtonCaptions[static_cast<size_t>(index)]
                                             : texts::kEditBoxTexts[static_cast<size_t>(index)]);
  if (!button) control.Width = 121;
  // Resizable from the start: marked afterwards, the item at the caret of a table cell was
  // looked up in the main text (another item, or none at all), and undo and redo kept an
  // item that was not.
  auto item = std::make_unique<richdoc::TRVControlItemInfo>(control, richdoc::rvvaBaseline);
  item->SetExtraIntProperty(richdoc::rvepResizable, 1);
  RichDocEdit1->InsertItem(std::move(item));
}

void MainWindow::mitInsertBulletClick(int tag) {
  RichDocEdit1->InsertItem(std::make_unique<richdoc::TRVBulletItemInfo>(tag, &richdoc::TRVImageList::Default()));
}

void MainWindow::mitInsertHotspotClick(int tag) {
  RichDocEdit1->InsertItem(
      std::make_unique<richdoc::TRVHotspotItemInfo>(tag, tag + 2, &richdoc::TRVImageList::Default()));
}

void MainWindow::mitBreakClick() {
  RichDocEdit1->InsertItem(std::make_unique<richdoc::TRVBreakItemInfo>(1, richdoc::rvbsLine, graphics::clNone));
}

// Object embedding does not exist on this platform: the clipboard never holds anything the
// document could embed, which is the case where this command does nothing.
void MainWindow::mitPasteAsOLEClick() {}

// ---------------------------------------------------------------- lists

void MainWindow::mitApplyListsClick() {
  if (RVStyle1.ListStyles.empty() || RVStyle1.ListStyles.front().Levels.empty())
    return ShowMessage(texts::kNoDefaultList, "", QMessageBox::NoIcon);
  RichDocEdit1->ApplyListStyle(0, 0, 1, false, false);
}

void MainWindow::mitRemoveListsClick() { RichDocEdit1->RemoveLists(false); }

// ---------------------------------------------------------------- misc

void MainWindow::mitBackClick(int tag) { RichDocEdit1->SetBackgroundStyle(static_cast<richdoc::TBackgroundStyle>(tag)); }

void MainWindow::mitReadOnlyClick() {
  RichDocEdit1->SetReadOnly(!RichDocEdit1->ReadOnly());
  mitReadOnly->setChecked(RichDocEdit1->ReadOnly());
  // Back to editing: every entry gets the state its own rule gives it.
  UpdateUndoMenu();
  RichDocEdit1Select();
  mpdEditClick();
  ApplyReadOnly();
}

void MainWindow::ApplyReadOnly() {
  const bool readOnly = RichDocEdit1->ReadOnly();
  for (QMenu* menu : {mpdInsert, mpdLists, mpdTable, PasteAs1}) menu->menuAction()->setEnabled(!readOnly);
  for (const char* name : {"mitBold", "mitItalic", "mitUnderline"})
    if (auto* toggle = findChild<QAction*>(QString::fromLatin1(name))) toggle->setEnabled(!readOnly);
  cmbText->setEnabled(!readOnly);
  cmbPara->setEnabled(!readOnly);
  mitReplace->setEnabled(!readOnly);
  if (!readOnly) return;
  for (QAction* entry : {mitUndo, mitRedo, mitCut, mitPaste, mitDelete, mitInsertPageBreak, mitRemovePageBreak, mitReplace})
    entry->setEnabled(false);
}

// The background picture of the demonstration: a soft tile of our own, light enough that
// text stays readable on it.
QImage MakeBackgroundPicture() {
  constexpr int kSize = 96;
  QImage image(kSize, kSize, QImage::Format_RGB32);
  QPainter p(&image);
  // Flat, with lines whose spacing divides the size, so the tiles join without a seam.
  p.fillRect(image.rect(), QColor(0xEE, 0xF4, 0xFC));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xC8, 0xD8, 0xF0), 1));
  for (int i = -kSize; i < kSize; i += 24) p.drawLine(i, 0, i + kSize, kSize);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xB8, 0xCC, 0xEE));
  p.drawEllipse(QPoint(kSize / 2, kSize / 2), 6, 6);
  return image;
}

}  // namespace app
