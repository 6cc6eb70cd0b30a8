// File menu commands of the main window: loading, saving, inserting, clearing, the options
// dialog, the document given on the command line, the questions the component asks while it
// reads and writes files, and the unsaved-changes guard.

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "export/PackFolders.h"
#include "app/AppTexts.h"
#include "app/DocumentFiles.h"
#include "app/EditorDialogs.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "app/Tags.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVTextFiles.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVImageList.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace app {

namespace {

// The hourglass while a long operation runs, also when it ends by an exception.
class WaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each construction must be matched by one restore.
  // Nested scopes are fine, as the outer hourglass returns when the inner one ends.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time and pop an override that belongs to someone
  // else.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The program's own files sit beside it in a build tree and under share/lumentile when
// installed (see pack::ProgramDataFolder).
QString ProgramFile(const char* name) {
  return QDir(QString::fromStdString(pack::ProgramDataFolder().string())).filePath(QString::fromLatin1(name));
}

// Blocks until the user closes the box, so code after a call runs only once the message has been
// seen.
void ShowFileMessage(QWidget* parent, QMessageBox::Icon icon, const char* caption, const QString& text) {
  QMessageBox box(icon, QString::fromLatin1(caption), text, QMessageBox::Ok, parent);
  box.exec();
}

// An exact, case-sensitive match of the class name. Controls with other class names are recognised
// by the Kind() test beside the calls.
bool InheritsButton(const QString& className) { return className == QLatin1String("TButton"); }
bool InheritsEdit(const QString& className) { return className == QLatin1String("TEdit"); }

}  // namespace

// One function object shared by the whole program and returned by reference, so a caller can
// assign to it. While it is empty, ConfirmDiscard shows its own box; otherwise its return value is
// read as a QMessageBox button.
std::function<int(QWidget*)>& MainWindow::UnsavedPromptOverride() {
  static std::function<int(QWidget*)> function;
  return function;
}

// The answers the main window gives the component while it reads and writes files.
void MainWindow::ConnectFileEvents() {
  // These handlers live in the document. OnWriteHyperlink captures this, so it must not be called
  // after the window is gone.
  richdoc::TRVFileEvents& events = RichDocEdit1->Document().FileEvents;
  // The name and tag are ignored: each request gets the same default picture. An unreadable
  // picture file throws, so the reader is not handed a null image.
  events.OnRVFPictureNeeded = [](const QString&, const richdoc::TRVTag&) {
    QImage image(ProgramFile(texts::kDefaultPictureFile));
    if (image.isNull()) throw std::runtime_error("cannot read " + ProgramFile(texts::kDefaultPictureFile).toStdString());
    return image;
  };
  events.OnRVFControlNeeded = [](const QString&, const richdoc::TRVTag&) {
    richdoc::TRVControl button;
    button.ClassName = QStringLiteral("TButton");
    button.Caption = QString::fromLatin1(texts::kControlFromFile);
    return button;
  };
  // Hands out the address of the default list, not a copy, whatever the tag says.
  events.OnRVFImageListNeeded = [](const richdoc::TRVTag&) { return &richdoc::TRVImageList::Default(); };
  // Text formats get a string to write in the control's place, while RVF gets nullopt, meaning no
  // replacement text. A TButton becomes "(TButton)" in plain text and "\plain\b (TButton)" in RTF.
  events.OnSaveComponentToFile = [](const richdoc::TRVControl& control,
                                    richdoc::TRVSaveFormat format) -> std::optional<QString> {
    switch (format) {
      case richdoc::rvsfText: return QStringLiteral("(%1)").arg(control.ClassName);
      case richdoc::rvsfRTF: return QStringLiteral("\\plain\\b (%1)").arg(control.ClassName);
      case richdoc::rvsfHTML:
        if (InheritsButton(control.ClassName) || control.Kind() == richdoc::TRVControlKind::Button) {
          return QStringLiteral("<INPUT type=\"button\" value=\"%1\" onClick=\"alert('Just a demo')\">").arg(control.Caption);
        }
        if (InheritsEdit(control.ClassName) || control.Kind() == richdoc::TRVControlKind::Edit) {
          return QStringLiteral("<INPUT type=\"text\" value=\"%1\">").arg(control.Caption);
        }
        // An empty string, unlike nullopt, is still an answer: this control adds no markup to the
        // HTML.
        return QString();
      case richdoc::rvsfRVF: return std::nullopt;
    }
    return std::nullopt;
  };
  // The item's tag is the link target in each format, since the format argument is not looked at.
  // Anything already in extras is dropped.
  events.OnWriteHyperlink = [this](const richdoc::TCustomRVItemInfo&, const richdoc::TRVTag& tag, richdoc::TRVSaveFormat,
                                   QString& target, QString& extras) {
    target = TagToText(tag, TagsArePChars());
    extras.clear();
  };
}

// A missing or unreadable Readme leaves the document empty, without a message.
void MainWindow::LoadReadme() {
  richdoc::LoadRVF(RichDocEdit1->Document(), ProgramFile(texts::kReadmeFile));
  // Taken after the read, so that filling the document does not count as an edit. fileName_ stays
  // as it was, because the Readme is not treated as the user's file.
  savedRevision_ = RichDocEdit1->Document().Revision();
}

// Reading a file can change the style lists, so the pickers are refilled before
// SelectCurrentStyles chooses in them.
void MainWindow::DocumentLoaded() {
  FillStyleCombo(RVStyle1.ParaStyles, cmbPara);
  FillStyleCombo(RVStyle1.TextStyles, cmbText);
  RichDocEdit1->DocumentReplaced();
  SelectCurrentStyles();
  UpdateUndoMenu();
}

// A different revision counts as modified, whether higher or lower: saved at 12 and now at 13
// gives true. Code that replaces the whole document must therefore store the new revision
// afterwards, or the fresh content looks edited.
bool MainWindow::IsModified() const { return RichDocEdit1->Document().Revision() != savedRevision_; }

// "Lumentile", or "notes.rvf - Lumentile" once the document has a file; a leading "*" while
// it has edits that are not saved.
void MainWindow::UpdateTitle() {
  const QString program = QString::fromLatin1(texts::kProgramTitle);
  const QString title = fileName_.isEmpty() ? program : QFileInfo(fileName_).fileName() + QStringLiteral(" - ") + program;
  setWindowTitle(IsModified() ? QStringLiteral("*") + title : title);
}

// Both fields are set before UpdateTitle, which reads the name directly and the revision through
// IsModified.
void MainWindow::DocumentSaved(const QString& fileName) {
  fileName_ = fileName;
  savedRevision_ = RichDocEdit1->Document().Revision();
  UpdateTitle();
}

// True means the caller may throw the current content away. Choosing Save passes on the result of
// SaveAs, so a cancelled file dialog or a failed write returns false and the document stays.
bool MainWindow::ConfirmDiscard() {
  if (!IsModified()) return true;
  int answer = QMessageBox::Cancel;
  if (UnsavedPromptOverride()) {
    answer = UnsavedPromptOverride()(this);
  } else {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(texts::kUnsavedCaption),
                    QString::fromLatin1(texts::kUnsavedQuestion), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    this);
    box.setDefaultButton(QMessageBox::Save);
    answer = box.exec();
  }
  // Answers other than Discard and Save count as Cancel, including unexpected values from the
  // override.
  if (answer == QMessageBox::Discard) return true;
  if (answer == QMessageBox::Save) return SaveAs();
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (ConfirmDiscard()) {
    event->accept();
  } else {
    // Ignoring the event is what keeps the window open in Qt.
    event->ignore();
  }
}

// Loading: the document is cleared, read by the chosen reader, and the pickers refilled
// whatever the outcome.
bool MainWindow::LoadByFilter(const QString& fileName, int filterIndex) {
  richdoc::TRVDocument& doc = RichDocEdit1->Document();
  bool ok = false;
  bool unicodeText = filterIndex == 5;
  QString reason;
  {
    const WaitCursor wait;
    const int textStyle = RichDocEdit1->CurTextStyleNo();
    const int paraStyle = RichDocEdit1->CurParaStyleNo();
    doc.Clear();
    // A warning box may run events before the new document is read: the editor must not
    // show the old one's caret in the cleared document meanwhile.
    RichDocEdit1->DocumentReplaced();
    RVStyle1.DefUnicodeStyle = -1;
    rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
    properties.NotesMode = notesMode_;
    auto load = [&](rtf::TDocFormat format) {
      const rtf::TDocLoadResult result = rtf::LoadDocument(doc, fileName, format, textStyle, paraStyle, &properties);
      reason = result.Error;
      return result.Ok;
    };
    switch (filterIndex) {
      case 1: ok = load(rtf::TDocFormat::RVF); break;
      case 2: ok = load(rtf::TDocFormat::RTF); break;
      case 3:
        if (richdoc::RV_TestFileUnicode(fileName) == richdoc::rvutYes) {
          WarnUnicodeStyle();
          ok = load(rtf::TDocFormat::TextUnicode);
          unicodeText = true;
        } else {
          ok = load(rtf::TDocFormat::TextAnsi);
        }
        break;
      case 4: ok = load(rtf::TDocFormat::TextAnsi); break;
      case 5:
        WarnUnicodeStyle();
        ok = load(rtf::TDocFormat::TextUnicode);
        break;
      default: break;
    }
  }
  // The editor takes the new (or emptied) document before a message box runs events: its
  // caret still pointed into the old one, and painting it raised a second box.
  DocumentLoaded();
  if (!ok) {
    // The fixed message first; where and why the file failed on the next line.
    QString message = QString::fromLatin1(texts::kLoadError);
    if (filterIndex == 1) message += RVFWarningsText();
    if (!reason.isEmpty()) message += QLatin1Char('\n') + reason;
    ShowFileMessage(this, QMessageBox::NoIcon, texts::kErrorCaption, message);
  }
  fileName_ = ok ? fileName : QString();
  // File › Save writes the file back as it was read: RVF, RTF, ANSI or Unicode text.
  static constexpr std::array<int, 5> kSaveFilterOfLoad = {1, 2, 3, 3, 4};
  saveFileName_ = ok ? fileName : QString();
  saveFilter_ = unicodeText ? 4 : kSaveFilterOfLoad[static_cast<size_t>(std::clamp(filterIndex, 1, 5) - 1)];
  savedRevision_ = doc.Revision();
  UpdateTitle();
  return ok;
}

// Returns true only when the file was read again successfully. The new mode is kept even when
// false is returned, and then applies to the next load.
bool MainWindow::SetNotesMode(rtf::TRVReaderNotes mode) {
  if (mode == notesMode_) return false;
  notesMode_ = mode;
  // Reloading replaces the content from disk, so it is skipped when there is no file or when edits
  // would be lost. Formats other than RTF are not reloaded.
  if (fileName_.isEmpty() || IsModified() || rtf::FormatForLoading(fileName_) != rtf::TDocFormat::RTF) return false;
  return OpenDocument(fileName_);
}

bool MainWindow::OpenDocument(const QString& fileName) {
  const rtf::TDocFormat format = rtf::FormatForLoading(fileName);
  // Turns the format into a row of the load filters: RVF gives 1 and automatic text gives 3. All
  // the rest, including an unrecognised format, gives 2 and goes to the RTF reader.
  const int index = format == rtf::TDocFormat::RVF ? 1 : format == rtf::TDocFormat::TextAuto ? 3 : 2;
  return LoadByFilter(fileName, index);
}

void MainWindow::mitLoadClick() {
  if (!ConfirmDiscard()) return;
  const auto choice = TDocumentFileDialog::Execute(
      this, {QString::fromLatin1(texts::kLoadTitle), FilterRows(texts::kLoadFilters), false, QString(), QString()});
  if (choice) LoadByFilter(choice->fileName, choice->filterIndex);
}

void MainWindow::WarnUnicodeStyle() {
  richdoc::TRVDocument& doc = RichDocEdit1->Document();
  // Noted before the box opens. A document that was empty then is cleared again at the end, so
  // nothing that entered it meanwhile remains in front of the loaded text.
  const bool noLines = doc.Count() == 0;
  // The style number is checked against the list before use. A number outside it counts as not
  // Unicode and brings up the warning.
  const int current = RichDocEdit1->CurTextStyleNo();
  const bool unicode = current >= 0 && current < static_cast<int>(RVStyle1.TextStyles.size()) &&
                       RVStyle1.TextStyles[static_cast<size_t>(current)].Unicode;
  if (!unicode) ShowFileMessage(this, QMessageBox::Warning, texts::kWarningCaption, QString::fromLatin1(texts::kUnicodeWarning));
  if (noLines) doc.Clear();
}

// The flags are independent bits, so several texts can be joined. The result starts on a new line
// in parentheses, or is empty when no known flag is set, so it can be appended directly to the
// message.
QString MainWindow::RVFWarningsText() const {
  const std::uint32_t warnings = RichDocEdit1->Document().RVFWarnings;
  QString text;
  if (warnings & richdoc::rvfwUnknownPicFmt) text += QString::fromLatin1(texts::kWarnUnknownPicFmt);
  if (warnings & richdoc::rvfwUnknownCtrls) text += QString::fromLatin1(texts::kWarnUnknownCtrls);
  if (warnings & richdoc::rvfwConvUnknownStyles) text += QString::fromLatin1(texts::kWarnConvUnknownStyles);
  if (warnings & richdoc::rvfwConvLargeImageIdx) text += QString::fromLatin1(texts::kWarnConvLargeImageIdx);
  return text.isEmpty() ? QString() : QStringLiteral("\n(") + text + QLatin1Char(')');
}

bool MainWindow::SaveByFilter(const QString& fileName, int filterIndex) {
  richdoc::TRVDocument& doc = RichDocEdit1->Document();
  rtf::TDocSaveSettings settings;
  settings.Html.Options = HTMLSaveOptions;
  settings.Html.Title = HTMLTitle;
  static constexpr std::array<rtf::TDocFormat, 6> kFormats = {
      rtf::TDocFormat::RVF,         rtf::TDocFormat::RTF,  rtf::TDocFormat::TextAnsi,
      rtf::TDocFormat::TextUnicode, rtf::TDocFormat::HTML, rtf::TDocFormat::HTMLSimple};
  bool ok = false;
  {
    const WaitCursor wait;
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(kFormats.size())) {
      ok = rtf::SaveDocument(doc, fileName, kFormats[static_cast<size_t>(filterIndex - 1)], settings);
    }
  }
  if (!ok) {
    // The fixed message first; the reason (full disk, no permission) on the next line.
    QString message = QString::fromLatin1(texts::kSaveError);
    if (!doc.FileError.isEmpty()) message += QLatin1Char('\n') + doc.FileError;
    ShowFileMessage(this, QMessageBox::NoIcon, texts::kErrorCaption, message);
  } else {
    saveFileName_ = fileName;
    saveFilter_ = filterIndex;
    // Only RVF keeps everything; after another format the edits still count as unsaved.
    if (filterIndex == 1) DocumentSaved(fileName);
  }
  return ok;
}

bool MainWindow::SaveAs() {
  const QString proposed = !saveFileName_.isEmpty() ? saveFileName_ : fileName_;
  const auto choice = TDocumentFileDialog::Execute(this, {QString::fromLatin1(texts::kSaveTitle), FilterRows(texts::kSaveFilters),
                                                          true, QString::fromLatin1(texts::kSaveDefaultExt), proposed});
  return choice && SaveByFilter(choice->fileName, choice->filterIndex);
}

void MainWindow::mitSaveClick() { SaveAs(); }

void MainWindow::mitSaveFileClick() {
  if (saveFileName_.isEmpty() || saveFilter_ < 1) {
    SaveAs();
  } else {
    SaveByFilter(saveFileName_, saveFilter_);
  }
}

bool MainWindow::InsertByFilter(const QString& fileName, int filterIndex) {
  const WaitCursor wait;
  rtf::TDocFormat format = rtf::TDocFormat::Unknown;
  switch (filterIndex) {
    case 1: format = rtf::TDocFormat::RVF; break;
    case 2: format = rtf::TDocFormat::RTF; break;
    case 3: format = rtf::TDocFormat::TextAuto; break;
    case 4: format = rtf::TDocFormat::TextAnsi; break;
    case 5: format = rtf::TDocFormat::TextUnicode; break;
    case 6: format = rtf::TDocFormat::TextOEM; break;
    default: return false;
  }
  richdoc::TRVDocument fragment(&RVStyle1);
  const bool ok = rtf::ReadDocumentFragment(RichDocEdit1->Document(), fragment, fileName, format,
                                            RichDocEdit1->CurTextStyleNo(), RichDocEdit1->CurParaStyleNo());
  // The widget tells (OnTablesTooDeep) when the file's tables cannot go at the caret; that is
  // no failure to read it.
  if (fragment.Count() > 0) RichDocEdit1->InsertFragment(fragment);
  return ok;
}

void MainWindow::mitInsertFileClick() {
  const auto choice = TDocumentFileDialog::Execute(
      this, {QString::fromLatin1(texts::kInsertTitle), FilterRows(texts::kInsertFilters), false, QString(), QString()});
  if (!choice) return;
  if (!InsertByFilter(choice->fileName, choice->filterIndex)) {
    ShowFileMessage(this, QMessageBox::Critical, texts::kErrorCaption, QString::fromLatin1(texts::kInsertError));
  }
  UpdateTitle();
}

void MainWindow::mitClearClick() {
  if (!ConfirmDiscard()) return;
  RichDocEdit1->Document().Clear();
  RichDocEdit1->DocumentReplaced();
  SelectCurrentStyles();
  UpdateUndoMenu();
  fileName_.clear();
  saveFileName_.clear();
  saveFilter_ = 0;
  savedRevision_ = RichDocEdit1->Document().Revision();
  UpdateTitle();
}

void MainWindow::OptionsforSavingLoading1Click() {
  if (!windows_) return;
  OptionsDialog& dialog = *windows_->frmOptions;
  richdoc::TRVDocument& doc = RichDocEdit1->Document();
  // The dialog object is reused, so it is refilled on each opening; otherwise values from a
  // cancelled visit could reappear.
  dialog.Fill(doc.RVFOptions, HTMLSaveOptions, HTMLTitle);
  if (dialog.exec() != QDialog::Accepted) return;
  // The RVF options belong to the document. The HTML options and title stay in the window, where
  // SaveByFilter picks them up at the next save.
  doc.RVFOptions = dialog.RVFOptions();
  HTMLSaveOptions = dialog.HTMLOptions();
  HTMLTitle = dialog.txtHTMLTitle->text();
}

}  // namespace app
