// "Save" and "Pack" of the export dialog: the file name, the view scrolled to the top-left
// while the page is painted, the tiles written, and the packing command.

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <filesystem>

#include "app/AppTexts.h"
#include "app/ExportDialog.h"
#include "app/ExportWithProgress.h"
#include "export/ExportTiles.h"
#include "export/BookContents.h"
#include "export/ExportError.h"
#include "export/PackAdvice.h"
#include "export/PackCommand.h"
#include "export/PackTexts.h"
#include "export/ExportTexts.h"
#include "export/ExportTiles.h"
#include "export/ReaderBooks.h"
#include "export/TileNames.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString FromStd(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void ShowPlainMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

// More tiles than the export's limit are written only when the user says so.
bool ExportDialog::ConfirmTileCount() {
  // Consent holds for one click, so an earlier yes is withdrawn before counting. If the count is
  // within the limit the flag stays false and ExportOptions keeps sending the default limit.
  allowManyTiles_ = false;
  const std::int64_t count = tiles::TileCount(ExportOptions().Grid);
  if (count <= tiles::kDefaultMaxTiles) return true;
  const QString question = QString::fromLatin1(texts::kManyTilesQuestion).arg(count).arg(tiles::kDefaultMaxTiles);
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(texts::kExportCaption), question,
                  QMessageBox::Yes | QMessageBox::No, this);
  // Pressing Enter without reading the question must not start a very large export.
  box.setDefaultButton(QMessageBox::No);
  allowManyTiles_ = box.exec() == QMessageBox::Yes;
  return allowManyTiles_;
}

// Both fields are cleared first because PackTiles adds its flag with |=, and a failure from the
// previous click would be reported again. SaveTiles sets neither, so the message at the end
// concerns packing.
void ExportDialog::BSaveClick(QPushButton* sender) {
  failureFlag_ = 0;
  toolErrors_.clear();
  if (!ConfirmTileCount()) return;
  if (sender == BPack) {
    PackTiles();
  } else {
    SaveTiles();
  }
  if (const auto message = pack::FailureMessage(failureFlag_, toolErrors_)) {
    QString text = QString::fromStdString(message->text);
    if (!message->detail.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(message->detail);
    ShowPlainMessage(this, QString::fromStdString(message->caption), text);
  }
}

// Returns true whenever it returns at all; failures and cancellation arrive as exceptions from
// ExportWithProgress. The prefix is passed by reference down to the export, and fileList may be
// null when the caller does not need the names.
bool ExportDialog::WriteTilesScrolledToTop(std::string& prefix, std::vector<std::string>* fileList, bool sortableNames) {
  const int hpos = document_->HPos();
  const int vpos = document_->VScrollPos();
  document_->SetHPos(0);
  document_->SetVScrollPos(0);
  try {
    // Tiles listed for a package or a book go where readers order them by name.
    tiles::TileExportOptions options = ExportOptions();
    // Save also passes a list, just to count its files for SayDone, so the list alone does not
    // decide the naming: sortableNames must be true as well.
    if (fileList && sortableNames) options.Naming = tiles::TileNaming::kSortable;
    ExportWithProgress(this, *document_, prefix, fileList, options);
  } catch (const tiles::ExportCancelled&) {
    // The user stopped it: the view goes back as after a finished export. (A failing tile
    // leaves it at the top-left, as it always did.)
    document_->SetHPos(hpos);
    document_->SetVScrollPos(vpos);
    throw;
  }
  document_->SetHPos(hpos);
  document_->SetVScrollPos(vpos);
  return true;
}

void ExportDialog::SaveTiles() {
  DlgExp.Filter = FromStd(tiles::kPngFilter);
  ProposeDocumentName();
  if (!DlgExp.Execute(this)) return;
  std::string prefix = tiles::PrefixFromChosenName(DlgExp.FileName.toStdString());
  // The dialog keeps the prefix, not the name as typed, so the next file dialog starts from it and
  // ProposeDocumentName no longer replaces it.
  DlgExp.FileName = QString::fromStdString(prefix);
  try {
    std::vector<std::string> files;
    WriteTilesScrolledToTop(prefix, &files, false);
    SayDone(files);
  } catch (const tiles::ExportCancelled& cancelled) {
    ShowPlainMessage(this, QString::fromLatin1(texts::kExportCancelledCaption), QString::fromUtf8(cancelled.what()));
  }
}

void ExportDialog::PackTiles() {
  DlgExp.Filter = FromStd(pack::kJarFilter);
  ProposeDocumentName();
  if (!DlgExp.Execute(this)) return;
  pack::PackRequest request;
  request.chosenName = DlgExp.FileName.toStdString();
  request.label = ELabel->text().toStdString();
  request.commandPrefix = commandPrefix_;
  // The dialog laid the document out at the page width: the headings stand where the tiles have them.
  request.contents = pack::HeadingsOnTiles(tiles::CollectHeadings(document_->Document()), ExportOptions());
  // Pack calls back to have the tiles written, with the prefix it wants them under. A false result
  // tells it that there are no tiles to pack.
  const pack::PackResult result = pack::Pack(request, [this](std::string& prefix, std::vector<std::string>& fileList) {
    if (!WriteTilesScrolledToTop(prefix, &fileList)) return false;
    // What a phone may not take is said before the package is built; it is built anyway.
    const std::vector<std::string> warnings = pack::PackWarnings(tiles::PaintedGrid(ExportOptions()), pack::TotalFileBytes(fileList));
    if (!warnings.empty()) {
      QStringList lines;
      for (const std::string& w : warnings) lines << QString::fromStdString(w);
      ShowPlainMessage(this, QString::fromLatin1(texts::kPhoneWarningCaption), lines.join(QLatin1Char('\n')));
    }
    return true;
  });
  // Stored whatever the status, so the next file dialog starts from the name that Pack settled on.
  DlgExp.FileName = QString::fromStdString(result.storedName);
  if (result.status == pack::PackStatus::kPacked) {
    std::vector<std::string> package;
    // Each package is a pair of files with one stem: book.jar is reported together with book.jad.
    // The path is copied first because replace_extension changes it in place.
    for (const std::filesystem::path& jar : result.jars) {
      package.push_back(jar.string());
      std::filesystem::path jad = jar;
      package.push_back(jad.replace_extension(".jad").string());
    }
    SayDone(package);
  }
  // These two are kept for BSaveClick, which turns them into a message after this method returns.
  // The three statuses below carry their own error text and are shown at once.
  failureFlag_ |= result.failureFlag;
  toolErrors_ = result.toolErrors;
  if (result.status == pack::PackStatus::kTilesFailed || result.status == pack::PackStatus::kNoWorkFolder ||
      result.status == pack::PackStatus::kRefused)
    ShowPlainMessage(this, QString::fromLatin1(texts::kErrorCaption), QString::fromStdString(result.error));
}

namespace {

struct BookChoice {
  tiles::BookKind kind;
  const char* filter;
  const char* extension;
};
// WriteReaderBook dereferences the search result directly, so each kind passed to it must have a
// row here. A new book button needs its row first.
constexpr BookChoice kBookChoices[] = {{tiles::BookKind::kComicArchive, texts::kComicBookFilter, ".cbz"},
                                       {tiles::BookKind::kHtmlPage, texts::kWebPageFilter, ".html"},
                                       {tiles::BookKind::kEpub, texts::kEpubBookFilter, ".epub"}};

}  // namespace

void ExportDialog::WriteReaderBook(tiles::BookKind kind) {
  failureFlag_ = 0;
  const BookChoice& choice =
      *std::find_if(std::begin(kBookChoices), std::end(kBookChoices), [kind](const BookChoice& c) { return c.kind == kind; });
  // The question is skipped for a kind that uses no tiles, as the tile count has no bearing on it.
  if (tiles::UsesTiles(kind) && !ConfirmTileCount()) return;
  DlgExp.Filter = QString::fromLatin1(choice.filter);
  ProposeDocumentName();
  if (!DlgExp.Execute(this)) return;
  std::filesystem::path target = QFile::encodeName(DlgExp.FileName).toStdString();
  // The extension is appended, not exchanged, so dots in a chosen name survive: if notes.v2 is not
  // recognised as an EPUB name, it becomes notes.v2.epub.
  if (tiles::BookKindOf(target) != kind) target += choice.extension;
  const tiles::TileExportOptions options = ExportOptions();
  // The stem is taken after the extension was added, so just that one comes off again:
  // notes.v2.epub gives notes.v2. The request points to the live document, which has to stay in
  // place until WriteBook returns.
  const tiles::BookRequest request{target, target.stem().string(), options.Grid, options.RowTops,
                                   &document_->Document()};
  try {
    // The result of the tile writing is ignored because a failure leaves the callback as an
    // exception, to be caught below.
    tiles::WriteBook(kind, request, [this](std::string& prefix, std::vector<std::string>& files) {
      WriteTilesScrolledToTop(prefix, &files);
    });
    SayDone({target.string()});
  } catch (const tiles::ExportCancelled& cancelled) {
    // Handlers are tried in order, so cancellation stands before the general one and gets its own
    // caption instead of the error caption.
    ShowPlainMessage(this, QString::fromLatin1(texts::kExportCancelledCaption), QString::fromUtf8(cancelled.what()));
  } catch (const std::exception& e) {
    ShowPlainMessage(this, QString::fromLatin1(texts::kErrorCaption), QString::fromUtf8(e.what()));
  }
}

// A name already in the dialog wins. Without a callback, or with an empty name from a new
// document, the dialog is left without a proposal.
void ExportDialog::ProposeDocumentName() {
  if (!DlgExp.FileName.isEmpty() || !DocumentFileName) return;
  const QFileInfo document(DocumentFileName());
  if (document.fileName().isEmpty()) return;
  // Just the last suffix is dropped, so /docs/notes.v2.rvf proposes /docs/notes.v2. The folder is
  // made absolute, which makes the proposal independent of the current directory.
  DlgExp.FileName = document.absoluteDir().filePath(document.completeBaseName());
}

void ExportDialog::SayDone(const std::vector<std::string>& files) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (const std::string& file : files) bytes += std::filesystem::file_size(file, ec) * !ec;
  // The folder of the first file stands for the whole list. It is made absolute so that a relative
  // name still shows a full path, and an empty list gives an empty text.
  const QString folder =
      files.empty() ? QString() : QString::fromStdString(std::filesystem::absolute(files.front()).parent_path().string());
  // Byte count and folder are filled in by one two-argument call, so a folder name that happens to
  // contain %1 is not taken for a placeholder.
  LDone->setText(QString::fromUtf8(texts::kExportDone)
                     .arg(files.size())
                     .arg(QLocale().toString(static_cast<qulonglong>(bytes)), folder));
}

// Edits the command prefix and runs nothing; the next PackTiles picks it up. An empty optional
// reports that the input was cancelled, which keeps that apart from a text the user deliberately
// emptied.
void ExportDialog::BRunClick() {
  commandPrefix_ = pack::EditCommandPrefix(commandPrefix_, [this](const pack::InputBoxRequest& request) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QString::fromStdString(request.caption),
                                               QString::fromStdString(request.prompt), QLineEdit::Normal,
                                               QString::fromStdString(request.text), &ok);
    return ok ? std::optional<std::string>(text.toStdString()) : std::nullopt;
  });
}

}  // namespace app
