/*
 * Routes loading, inserting and saving of a document to the reader or writer for one format, and
 * words load failures so that they name the file. The caller picks a format from the file name or
 * from the first bytes and passes it in; TextAuto is settled by testing the file just before it is
 * read. A load goes straight into the document, while an insert reads into a separate fragment on
 * the same style sheet and then hands that to the editor in one step. Both paths read RTF through
 * one helper, which checks the signature first and reports through its result; the other formats
 * report through the document's FileError.
 */
#include "rtf/builder/RVDocumentFiles.h"

#include <QFile>
#include <QFileInfo>

#include "pictures/PictureFormats.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVFRecords.h"
#include "richdoc/files/RVFileTypes.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/files/RVTextFiles.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/edit/TRVEditor.h"
#include "richdoc/files/RVSafeFile.h"
#include "rtf/builder/RVLoadRTF.h"

namespace rtf {

namespace {

constexpr const char* kPictureBudgetText =
    "the pictures hold more than 400000000 pixels in all; the later ones are shown as invalid pictures";
// The text spells the number out, so changing the constant stops the build here until the sentence
// is changed too.
static_assert(pictures::kMaxDocumentPicturePixels == 400'000'000, "the warning names the budget");

// Takes what follows the last dot, in lower case: "a.b.RTF" gives "rtf", and a name without a dot
// gives an empty string, which matches no format.
QString Extension(const QString& fileName) { return QFileInfo(fileName).suffix().toLower(); }

// Appends to doc without clearing it, so a caller that wants to replace the content clears first.
TDocLoadResult LoadRtfFile(richdoc::TRVDocument& doc, const QString& fileName,
                           TRVRTFReaderProperties* properties = nullptr) {
  TDocLoadResult result;
  result.IsRtf = true;
  const std::string name = QFile::encodeName(fileName).toStdString();
  const TRtfSignature signature = CheckRtfSignature(name);
  if (signature != TRtfSignature::Rtf) {
    // Reading garbage as RTF text would show it as a document; say what the file is instead.
    result.RtfCode = rtf_ec_FileOpenError;
    result.Error = QStringLiteral("cannot load %1: %2").arg(fileName, QString::fromLatin1(RtfSignatureText(signature)));
    return result;
  }
  // The defaults serve when the caller passes no properties. Otherwise the caller's own object is
  // used by reference, so its warnings and error text can still be read there after the return.
  TRVRTFReaderProperties defaults = MainWindowRTFProperties();
  TRVRTFReaderProperties& used = properties ? *properties : defaults;
  result.RtfCode = LoadRTF(doc, name, used);
  result.Ok = result.RtfCode == rtf_ec_OK;
  // Copied before success is looked at, so a read that failed part way still reports what it had
  // changed by then.
  for (const std::string& warning : used.Warnings()) result.Warnings << QString::fromStdString(warning);
  if (!result.Ok) {
    // Where and why ("unmatched brace at byte 27"), then the reader's code.
    result.Error = QStringLiteral("cannot load %1: %2 (%3)")
                       .arg(fileName, QString::fromStdString(used.ErrorText()), QString::fromLatin1(ErrorCodeName(result.RtfCode)));
  }
  return result;
}

}  // namespace

// HTML is left out because LoadDocument has no reader for it; such a name gives Unknown and the
// load is refused.
TDocFormat FormatForLoading(const QString& fileName) {
  const QString ext = Extension(fileName);
  if (ext == QLatin1String("rvf")) return TDocFormat::RVF;
  if (ext == QLatin1String("rtf")) return TDocFormat::RTF;
  if (ext == QLatin1String("txt")) return TDocFormat::TextAuto;
  return TDocFormat::Unknown;
}

TDocFormat FormatForSaving(const QString& fileName) {
  const QString ext = Extension(fileName);
  if (ext == QLatin1String("rvf")) return TDocFormat::RVF;
  if (ext == QLatin1String("rtf")) return TDocFormat::RTF;
  if (ext == QLatin1String("txt")) return TDocFormat::TextAnsi;
  if (ext == QLatin1String("html") || ext == QLatin1String("htm")) return TDocFormat::HTML;
  return TDocFormat::Unknown;
}

// Content wins over the name: "letter.doc" starting with "{\rtf1" gives RTF. The name still
// matters for an .rtf file with white space before the brace: the prefix test fails, byName keeps
// it RTF, and CheckRtfSignature then accepts it. The same bytes under a .txt name would be read as
// text.
TDocFormat FormatForContent(const QByteArray& head, TDocFormat byName) {
  if (head.startsWith("{\\rtf")) return TDocFormat::RTF;
  if (richdoc::rvf::LooksLikeRVF(head)) return TDocFormat::RVF;
  if (byName == TDocFormat::RTF || byName == TDocFormat::RVF) return byName;
  return TDocFormat::TextAuto;
}

const char* FormatName(TDocFormat format) {
  switch (format) {
    case TDocFormat::RVF: return "RVF";
    case TDocFormat::RTF: return "RTF";
    case TDocFormat::TextAuto: return "text";
    case TDocFormat::TextAnsi: return "text";
    case TDocFormat::TextUnicode: return "Unicode text";
    case TDocFormat::TextOEM: return "OEM text";
    case TDocFormat::HTML: return "HTML";
    case TDocFormat::HTMLSimple: return "HTML";
    case TDocFormat::Unknown: break;
  }
  return "unknown";
}

void RegisterProgramControlClasses() {
  for (const char* name : {"TButton", "TEdit", "TOleContainer"}) richdoc::RegisterControlClass(QString::fromLatin1(name));
}

TDocLoadResult LoadDocument(richdoc::TRVDocument& doc, const QString& fileName, TDocFormat format, int textStyleNo,
                            int paraNo, TRVRTFReaderProperties* rtfProperties) {
  doc.FileError.clear();
  // Must come before the switch, which has no case for TextAuto. Any test answer other than
  // rvutYes counts as single-byte text.
  if (format == TDocFormat::TextAuto) {
    format = richdoc::RV_TestFileUnicode(fileName) == richdoc::rvutYes ? TDocFormat::TextUnicode : TDocFormat::TextAnsi;
  }
  TDocLoadResult result;
  switch (format) {
    case TDocFormat::RTF:
      // LoadRTF appends, so the old content has to go first. The direct return skips the error
      // wording at the end, since LoadRtfFile has already filled in its own message.
      doc.Clear();
      return LoadRtfFile(doc, fileName, rtfProperties);
    case TDocFormat::RVF:
      result.Ok = richdoc::LoadRVF(doc, fileName);
      result.RVFWarnings = doc.RVFWarnings;
      // Only this warning bit is put into words; the others reach the caller just as bits in
      // RVFWarnings.
      if (doc.RVFWarnings & richdoc::rvfwPictureBudget) result.Warnings << QString::fromLatin1(kPictureBudgetText);
      break;
    case TDocFormat::TextAnsi:
      result.Ok = richdoc::LoadText(doc, fileName, textStyleNo, paraNo, false);
      break;
    case TDocFormat::TextUnicode:
      result.Ok = richdoc::LoadTextW(doc, fileName, textStyleNo, paraNo, false);
      break;
    // HTML, TextOEM and Unknown end up here. The document is emptied even though nothing is read.
    default:
      doc.Clear();
      doc.FileError = QStringLiteral("%1: this program cannot read %2 files").arg(fileName, QLatin1String(FormatName(format)));
      break;
  }
  if (!result.Ok) {
    // Avoids naming the file twice. "a.html: this program cannot read HTML files" already holds
    // the name and just gets "cannot load " in front; a message without it gets the name added.
    result.Error = doc.FileError.startsWith(fileName) || doc.FileError.contains(fileName)
                       ? QStringLiteral("cannot load ") + doc.FileError
                       : QStringLiteral("cannot load %1: %2").arg(fileName, doc.FileError);
  }
  return result;
}

// Content goes into fragment, but errors and RVF warnings are set on doc, because that is where
// the caller looks for them.
bool ReadDocumentFragment(richdoc::TRVDocument& doc, richdoc::TRVDocument& fragment, const QString& fileName,
                          TDocFormat format, int textStyleNo, int paraNo) {
  doc.FileError.clear();
  if (format == TDocFormat::TextAuto) {
    format = richdoc::RV_TestFileUnicode(fileName) == richdoc::rvutYes ? TDocFormat::TextUnicode : TDocFormat::TextAnsi;
  }
  bool ok = false;
  if (format == TDocFormat::RTF) {
    const TDocLoadResult loaded = LoadRtfFile(fragment, fileName);
    ok = loaded.Ok;
    if (!ok) doc.FileError = loaded.Error;
  } else {
    QByteArray bytes;
    if (!richdoc::ReadWholeFile(fileName, bytes, &doc.FileError)) return false;
    if (format == TDocFormat::RVF) {
      // The fragment is read with the target document's options and events, not its own, so the
      // content comes in as that document is set up to take it.
      const richdoc::TRVFContext ctx{doc.RVFOptions, &doc.FileEvents};
      const richdoc::TRVFLoadResult loaded = richdoc::InsertRVFFromBytes(fragment, 0, bytes, ctx);
      doc.RVFWarnings = loaded.Warnings;
      ok = loaded.Ok;
      if (!ok) doc.FileError = fileName + QStringLiteral(": ") + loaded.Error;
    } else {
      // At most one decoder runs. The optional keeps bytes that could not be decoded (no value)
      // apart from an empty file (an empty string), which succeeds and adds nothing. A format
      // without a decoder here also leaves it unset and fails.
      std::optional<QString> text;
      if (format == TDocFormat::TextAnsi) text = richdoc::DecodeAnsiText(bytes);
      if (format == TDocFormat::TextUnicode) text = richdoc::DecodeUnicodeText(bytes);
      if (format == TDocFormat::TextOEM) text = richdoc::DecodeOemText(bytes);
      ok = text.has_value();
      if (ok && !text->isEmpty()) {
        richdoc::AddPlainText(fragment, 0, *text, textStyleNo, paraNo, false);
      } else if (!ok) {
        doc.FileError = QStringLiteral("%1 is not %2").arg(fileName, QLatin1String(FormatName(format)));
      }
    }
  }
  return ok;
}

bool InsertDocumentFile(richdoc::TRVEditor& editor, const QString& fileName, TDocFormat format) {
  richdoc::TRVDocument& doc = editor.Doc();
  // Sharing the style sheet keeps the style numbers in the fragment valid once its items move into
  // doc.
  richdoc::TRVDocument fragment(doc.GetRVStyle());
  const bool ok = ReadDocumentFragment(doc, fragment, fileName, format, editor.CurTextStyleNo(), editor.CurParaStyleNo());
  // What an RTF or RVF reader read before an error stays, as the user would see it in a load.
  if (fragment.Count() > 0 && !editor.InsertFragment(fragment)) {
    doc.FileError = QStringLiteral("%1: its tables would be nested deeper than %2 levels here")
                        .arg(fileName)
                        .arg(richdoc::kMaxTableNesting);
    return false;
  }
  return ok;
}

// TextAuto has nothing to detect when writing and is saved like TextAnsi. TextOEM has no writer,
// so it falls out of the switch with Unknown and gets the error below.
bool SaveDocument(richdoc::TRVDocument& doc, const QString& fileName, TDocFormat format, const TDocSaveSettings& settings) {
  switch (format) {
    case TDocFormat::RVF: return richdoc::SaveRVF(doc, fileName);
    case TDocFormat::RTF: return richdoc::SaveRTF(doc, fileName);
    case TDocFormat::TextAuto:
    case TDocFormat::TextAnsi: return richdoc::SaveText(doc, fileName, settings.TextLineWidth);
    case TDocFormat::TextUnicode: return richdoc::SaveTextW(doc, fileName, settings.TextLineWidth);
    case TDocFormat::HTML: return richdoc::SaveHTMLEx(doc, fileName, settings.Html, {}, {}, {});
    case TDocFormat::HTMLSimple: return richdoc::SaveHTML(doc, fileName, settings.Html);
    case TDocFormat::TextOEM:
    case TDocFormat::Unknown: break;
  }
  doc.FileError = QStringLiteral("%1: unknown file type (use .rvf, .rtf, .txt or .html)").arg(fileName);
  return false;
}

}  // namespace rtf
