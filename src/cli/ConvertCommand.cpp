// lumentile-cli convert: a document from one file format into another, through the same
// readers and writers as the desktop program's File menu.

#include <cstdio>
#include <string>

#include <QFile>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QBuffer>

#include "richdoc/files/RVSafeFile.h"
#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "cli/ProgressBar.h"
#include "richdoc/files/RVFileTypes.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/print/TRVPrint.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVDocumentFiles.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "Usage: lumentile-cli convert IN OUT [options]\n\n"
    "Reads IN and writes it as OUT, each format chosen by the extension:\n"
    "  .rtf        RTF\n"
    "  .rvf        RVF, the editor's own format (binary unless --rvf-text)\n"
    "  .txt        text: read as UTF-16 when it tests so, else UTF-8 (or code page 1252);\n"
    "              written as UTF-8, or UTF-16 with --unicode\n"
    "  .html .htm  HTML with a CSS style sheet (written only); pictures go beside it as imgN.png\n"
    "  .pdf        the printed pages (written only), pages broken as the editor prints\n"
    "              them, with the document's header and footer: on the paper and margins\n"
    "              the document names (RTF and RVF), else on A4 with 20 mm margins\n"
    "Options:\n"
    "  --rvf-text      write RVF in its text mode\n"
    "  --unicode       write text as UTF-16 with a byte order mark\n"
    "  --html-simple   write HTML with the formatting on each element instead of CSS classes\n"
    "  --title T       the HTML title (default \"Demo File\")\n"
    "  --page P        PDF paper instead of the document's, with 20 mm margins: a4,\n"
    "                  letter, or WxHmm such as 148x210mm\n"
    "OUT is written through a temporary file beside it, so a failed write leaves an existing\n"
    "OUT as it was. Exit status: 0 written, 1 the input could not be read or OUT not written,\n"
    "2 wrong arguments.\n";

struct ConvertArgs {
  std::string input;
  std::string output;
  bool rvfText = false;
  bool unicode = false;
  bool htmlSimple = false;
  std::string title = "Demo File";
  std::string page;  // --page; empty: the document's paper, else A4
};

// The paper of --page; false for a size that leaves no room inside the margins.
constexpr double kMinPaperMM = 50;    // 20 mm margins on each side and 10 mm of text
constexpr double kMaxPaperMM = 5000;  // PDF pages end at 200 inches

bool ParsePage(const std::string& text, QPageSize& size, std::string& error) {
  const QString t = QString::fromStdString(text).toLower();
  if (t.isEmpty() || t == QLatin1String("a4")) {
    size = QPageSize(QPageSize::A4);
    return true;
  }
  if (t == QLatin1String("letter")) {
    size = QPageSize(QPageSize::Letter);
    return true;
  }
  static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$"));
  const QRegularExpressionMatch m = custom.match(t);
  if (!m.hasMatch()) {
    error = "--page takes a4, letter or WxHmm (such as 148x210mm), not " + text;
    return false;
  }
  const double w = m.captured(1).toDouble();
  const double h = m.captured(2).toDouble();
  if (w < kMinPaperMM || h < kMinPaperMM || w > kMaxPaperMM || h > kMaxPaperMM) {
    error = "--page " + text + ": width and height must be from 50 to 5000 mm";
    return false;
  }
  size = QPageSize(QSizeF(w, h), QPageSize::Millimeter);
  return true;
}

// The document's printed pages into a PDF file, through a temporary file beside it that
// replaces the target (a symbolic link there included) as every other format does.
int WritePdf(const richdoc::TRVDocument& doc, const ConvertArgs& ca, const QPageSize& paper) {
  richdoc::TRVPrint print;
  if (ca.page.empty() && doc.PageSetup) {
    print.UsePageSetup(*doc.PageSetup);
  } else {
    print.PageSize = paper;
  }
  print.AssignSource(&doc);
  print.FormatPages(0);
  ProgressBar progress;
  print.OnProgress = [&progress](int done, int total) { progress.Update(done, total); };
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&file);
    writer.setTitle(QFileInfo(QFile::decodeName(ca.input.c_str())).completeBaseName());
    writer.setCreator(QStringLiteral("lumentile-cli"));
    if (print.GetPagesCount() == 0) {
      // An empty document still makes a valid file: one blank page.
      QPainter blank(&writer);
    } else if (!print.Print(writer, 1, false)) {
      return Fail(kExitFailure, "cannot write " + ca.output + ": " + print.Error.toStdString());
    }
  }
  QString error;
  if (!richdoc::WriteFileSafely(QFile::decodeName(ca.output.c_str()), bytes, &error)) {
    return Fail(kExitFailure, error.toStdString());
  }
  return kExitOk;
}

std::string Parse(const std::vector<std::string>& args, ConvertArgs& out) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--rvf-text") {
      out.rvfText = true;
    } else if (a == "--unicode") {
      out.unicode = true;
    } else if (a == "--html-simple") {
      out.htmlSimple = true;
    } else if (a == "--title") {
      if (i + 1 >= args.size()) return "--title needs a text";
      out.title = args[++i];
    } else if (a == "--page") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--page needs a4, letter or WxHmm";
      out.page = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return "convert takes an input and an output file";
  out.input = files[0];
  out.output = files[1];
  return {};
}

int RunConvert(const std::vector<std::string>& args) {
  ConvertArgs ca;
  if (const std::string error = Parse(args, ca); !error.empty()) return Fail(kExitUsage, error);
  const QString output = QFile::decodeName(ca.output.c_str());
  const bool pdf = output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
  QPageSize paper;
  if (!pdf && !ca.page.empty()) return Fail(kExitUsage, "--page applies to PDF output only");
  if (std::string error; pdf && !ParsePage(ca.page, paper, error)) return Fail(kExitUsage, error);
  if (pdf) {
    const auto app = EnsureGuiApplication();
    richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
    richdoc::TRVDocument doc(&style);
    if (const LoadResult loaded = LoadDocumentFile(ca.input, doc); !loaded.ok) return Fail(kExitFailure, loaded.error);
    return WritePdf(doc, ca, paper);
  }
  rtf::TDocFormat format = rtf::FormatForSaving(output);
  if (format == rtf::TDocFormat::Unknown) {
    return Fail(kExitUsage, "cannot write " + ca.output + ": unknown file type (use .rtf, .rvf, .txt, .html or .pdf)");
  }
  if (format == rtf::TDocFormat::TextAnsi && ca.unicode) format = rtf::TDocFormat::TextUnicode;
  if (format == rtf::TDocFormat::HTML && ca.htmlSimple) format = rtf::TDocFormat::HTMLSimple;
  const auto app = EnsureGuiApplication();
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  if (const LoadResult loaded = LoadDocumentFile(ca.input, doc); !loaded.ok) return Fail(kExitFailure, loaded.error);
  if (ca.rvfText) doc.RVFOptions &= ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary);
  rtf::TDocSaveSettings settings;
  settings.Html.Title = QString::fromStdString(ca.title);
  if (!rtf::SaveDocument(doc, output, format, settings)) return Fail(kExitFailure, doc.FileError.toStdString());
  return kExitOk;
}

const CliCommandRegistrar kConvert({"convert", "convert a document between RTF, RVF, text and HTML, or print it to PDF", kUsage, RunConvert});

}  // namespace
}  // namespace cli
