// lumentile-cli convert: a document from one file format into another, through the same
// readers and writers as the desktop program's File menu.

#include <cstdio>
#include <filesystem>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include <QFile>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QBuffer>
#include <algorithm>
#include <optional>

#include "richdoc/files/RVSafeFile.h"
#include "cli/Batch.h"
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

// Turns a command line into one or more converted files. Parse fills a ConvertArgs; ConvertOne
// then settles the output format, loads the input into a TRVDocument and sends it through
// rtf::SaveDocument or, for PDF, through WritePdf and the print layout. RunConvert calls
// ConvertOne directly for a single file, or gives RunBatch a job that calls it on a copy of the
// arguments with that input and output filled in. Standard output receives bytes only once the
// whole result exists, in memory for PDF and in a temporary folder for the other formats.
constexpr const char* kUsage =
    "Usage: lumentile-cli convert IN OUT [options]\n"
    "       lumentile-cli convert IN... --outdir DIR --to FORMAT [-j N] [--skip-existing] [options]\n\n"
    "Reads IN and writes it as OUT. IN is RTF, RVF or text, told apart by its first bytes\n"
    "(--from forces one); - reads standard input. OUT's format is chosen by its extension\n"
    "or by --to (rtf, rvf, txt, html, pdf); OUT - writes standard output (give --to):\n"
    "  .rtf        RTF\n"
    "  .rvf        RVF, the editor's own format (binary unless --rvf-text)\n"
    "  .txt        text: read as UTF-16 when it tests so, else UTF-8 (or code page 1252);\n"
    "              written as UTF-8, or UTF-16 with --unicode\n"
    "  .html .htm  HTML with a CSS style sheet (written only); pictures go beside it as imgN.png\n"
    "  .pdf        the printed pages (written only), pages broken as the editor prints\n"
    "              them, with the document's header and footer: on the paper and margins\n"
    "              the document names (RTF and RVF), else on A4 with 20 mm margins\n"
    "Options:\n"
    "  --from rtf|rvf|text  read IN as this format, whatever its first bytes\n"
    "  --to FORMAT     write this format: rtf, rvf, txt, html or pdf (with --outdir, each\n"
    "                  input becomes DIR/STEM.FORMAT)\n"
    "  --rvf-text      write RVF in its text mode\n"
    "  --unicode       write text as UTF-16 with a byte order mark\n"
    "  --html-simple   write HTML with the formatting on each element instead of CSS classes\n"
    "  --title T       the HTML or PDF title (default: the document's own title, else IN's\n"
    "                  name without its extension)\n"
    "  --page P        PDF paper instead of the document's, with 20 mm margins: a4,\n"
    "                  letter, or WxHmm such as 148x210mm\n"
    "Options take their value as the next argument or after \"=\" (--to=html).\n"
    "HTML written to standard output holds no pictures (they would be files beside it).\n"
    "\n"
    "%BATCH%"
    "\n"
    "OUT is written through a temporary file beside it, so a failed write leaves an existing\n"
    "OUT as it was. Exit status: 0 written, 1 the input could not be read or OUT not written,\n"
    "2 wrong arguments.\n";

// One conversion's settings. In a batch this is the template: input, output and the parsed options
// are copied for an input, then input and output are replaced, so a run leaves the shared record
// unchanged.
struct ConvertArgs {
  std::string input;
  std::string output;
  bool rvfText = false;
  bool unicode = false;
  bool htmlSimple = false;
  // Optional rather than a plain string because an explicit empty --title must win over the
  // document's title, while an absent one must not.
  std::optional<std::string> title;  // --title; else the document's, else IN's stem
  std::string page;  // --page; empty: the document's paper, else A4
  std::string to;    // --to; empty: OUT's extension
  ReadOptions read;
  BatchOptions batch;
  std::vector<std::string> otherArgs;  // the options, for the workers of -j
};

// The formats --to names, as the extension they are written with.
constexpr const char* kOutputFormats[] = {"rtf", "rvf", "txt", "html", "pdf"};

// The comparison is exact, so --to HTML is refused, although an output name ending in .PDF is
// recognised whatever its case.
bool IsOutputFormat(const std::string& name) {
  return std::any_of(std::begin(kOutputFormats), std::end(kOutputFormats), [&](const char* f) { return name == f; });
}

// The paper of --page; false for a size that leaves no room inside the margins.
constexpr double kMinPaperMM = 50;    // 20 mm margins on each side and 10 mm of text
// 5000 mm is about 196.9 inches, just inside that limit.
constexpr double kMaxPaperMM = 5000;  // PDF pages end at 200 inches

// Sets size and returns true, or fills error and returns false with size untouched. Empty text
// means A4, so the caller can pass an absent --page straight in. Matching is done on a lower-case
// copy, while error messages quote the text as typed.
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
  // Anchored at both ends so that stray text around the size is refused. For 148x210mm the groups
  // are 148 and 210; decimals such as 99.5x210mm match too, but a sign or a missing unit does not.
  static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$"));
  const QRegularExpressionMatch m = custom.match(t);
  if (!m.hasMatch()) {
    error = "--page takes a4, letter or WxHmm (such as 148x210mm), not " + text;
    return false;
  }
  const double w = m.captured(1).toDouble();
  const double h = m.captured(2).toDouble();
  // Both limits are inclusive: 50x5000mm passes, 49.9x210mm does not.
  if (w < kMinPaperMM || h < kMinPaperMM || w > kMaxPaperMM || h > kMaxPaperMM) {
    error = "--page " + text + ": width and height must be from 50 to 5000 mm";
    return false;
  }
  size = QPageSize(QSizeF(w, h), QPageSize::Millimeter);
  return true;
}

// The title of an HTML or PDF file: the one given, else the document's own, else the input's name
// without its extension (the output's for standard input).
QString DocumentTitle(const ConvertArgs& ca, const richdoc::TRVDocument& doc) {
  // Tests for presence, not for content, so a given empty title is returned as it is.
  if (ca.title) return QString::fromStdString(*ca.title);
  if (!doc.Info.Title.trimmed().isEmpty()) return doc.Info.Title.trimmed();
  const std::string& named = ca.input != kStandardStream ? ca.input : ca.output;
  // With both ends on standard streams there is no name to borrow, and the title stays empty.
  if (named == kStandardStream) return {};
  // completeBaseName drops just the last suffix: report.v2.rtf gives report.v2.
  return QFileInfo(QFile::decodeName(named.c_str())).completeBaseName();
}

// The document's printed pages into a PDF file, through a temporary file beside it that
// replaces the target (a symbolic link there included) as every other format does.
int WritePdf(const richdoc::TRVDocument& doc, const ConvertArgs& ca, const QPageSize& paper) {
  richdoc::TRVPrint print;
  // The document's own page setup counts only when --page was not given. Otherwise paper applies,
  // which ParsePage has already set to A4 for an empty --page.
  if (ca.page.empty() && doc.PageSetup) {
    print.UsePageSetup(*doc.PageSetup);
  } else {
    print.PageSize = paper;
  }
  print.AssignSource(&doc);
  // Pages must be laid out before GetPagesCount and Print below can use them, and after the paper
  // and the source are set, since both decide the page breaks.
  print.FormatPages(0);
  ProgressBar progress;
  print.OnProgress = [&progress](int done, int total) { progress.Update(done, total); };
  QByteArray bytes;
  QBuffer file(&bytes);
  file.open(QIODevice::WriteOnly);
  {
    // The writer lives in its own block because its destructor finishes the PDF. Reading bytes
    // before the block ends could miss the end of the file.
    QPdfWriter writer(&file);
    writer.setTitle(DocumentTitle(ca, doc));
    writer.setCreator(QStringLiteral("lumentile-cli"));
    if (print.GetPagesCount() == 0) {
      // An empty document still makes a valid file: one blank page.
      QPainter blank(&writer);
    } else if (!print.Print(writer, 1, false)) {
      // Leaves before any output is opened, so a failed print does not touch an existing target.
      return Fail(kExitFailure, "cannot write " + ca.output + ": " + print.Error.toStdString());
    }
  }
  if (ca.output == kStandardStream) {
    // A short write can show up as late as the flush, when buffered bytes reach the pipe or disk,
    // so both calls are checked.
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
            static_cast<std::size_t>(bytes.size()) ||
        std::fflush(stdout) != 0)
      return Fail(kExitFailure, "cannot write standard output");
    return kExitOk;
  }
  QString error;
  if (!richdoc::WriteFileSafely(QFile::decodeName(ca.output.c_str()), bytes, &error)) {
    return Fail(kExitFailure, error.toStdString());
  }
  return kExitOk;
}

// Returns an empty string on success, else the message for the user. Options and file names may be
// mixed in any order; names are collected first and given their roles after the loop, once it is
// known whether --outdir was present.
std::string Parse(const std::vector<std::string>& args, ConvertArgs& out) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Remembers where this option began, because taking its value moves i forward.
    const std::size_t first = i;
    const bool hasValue = i + 1 < args.size();
    // Batch options go first, since -j would otherwise fall into the unknown-option branch. They
    // skip the copy into otherArgs at the end of the loop, so that list holds conversion options
    // alone.
    if (std::string error; ParseBatchOption(args, i, out.batch, error)) {
      if (!error.empty()) return error;
      continue;
    }
    if (a == "--rvf-text") {
      out.rvfText = true;
    } else if (a == "--unicode") {
      out.unicode = true;
    } else if (a == "--html-simple") {
      out.htmlSimple = true;
    } else if (a == "--title") {
      if (!hasValue) return "--title needs a text";
      out.title = args[++i];
    } else if (a == "--page") {
      if (!hasValue || args[i + 1].empty()) return "--page needs a4, letter or WxHmm";
      out.page = args[++i];
    } else if (a == "--from") {
      if (!hasValue || !ParseInputFormat(args[++i], out.read.from)) return "--from must be rtf, rvf or text";
    } else if (a == "--to") {
      if (!hasValue || !IsOutputFormat(args[++i])) return "--to must be rtf, rvf, txt, html or pdf";
      out.to = args[i];
    } else if (a.size() > 1 && a[0] == '-') {
      // The length test lets a lone - through as a file name, meaning a standard stream.
      return "unknown option " + a;
    } else {
      files.push_back(a);
      continue;
    }
    // Copies the option with its value. For --to html at positions 2 and 3, first is 2 and i is 3,
    // so the range 2 up to but excluding 4 is taken.
    out.otherArgs.insert(out.otherArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(first),
                         args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  if (out.batch.outdir.empty()) {
    if (files.size() != 2) return "convert takes an input and an output file (or inputs and --outdir DIR)";
    // The second name is the output and is removed from the list, so that the batch inputs checked
    // below hold the input alone.
    out.output = files[1];
    files.pop_back();
    // A stream has no extension to choose a format by, and ConvertOne builds its temporary file
    // name from --to.
    if (out.output == kStandardStream && out.to.empty()) return "writing standard output (-) needs --to FORMAT";
  } else if (out.to.empty()) {
    return "--outdir needs --to FORMAT";
  }
  out.batch.inputs = files;
  if (std::string error = CheckBatch(out.batch); !error.empty()) return error;
  out.input = files.front();
  return {};
}

// Standard output gets the file written into a temporary folder.
int CopyToStandardOutput(const QString& fileName) {
  // Must run while the caller's temporary folder still exists. The file is read completely before
  // the first byte is written, so a read that cannot start leaves standard output empty.
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return Fail(kExitFailure, "cannot read back " + fileName.toStdString());
  const QByteArray bytes = file.readAll();
  if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) !=
          static_cast<std::size_t>(bytes.size()) ||
      std::fflush(stdout) != 0)
    return Fail(kExitFailure, "cannot write standard output");
  return kExitOk;
}

// Checks usage before loading, so a wrong format or page size is reported without reading the
// input. Returns the exit status.
int ConvertOne(const ConvertArgs& ca) {
  // SaveDocument needs a file name, so standard output gets a stand-by name such as
  // standard-output.html, placed in the temporary folder further down.
  const std::string outputName = ca.output == kStandardStream ? "standard-output." + ca.to : ca.output;
  QString output = QFile::decodeName(outputName.c_str());
  // --to outranks the output's extension: with --to rtf the name tested is x.rtf, even if the
  // output is called notes.txt.
  const QString formatName = ca.to.empty() ? output : QStringLiteral("x.") + QString::fromStdString(ca.to);
  const bool pdf = formatName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
  QPageSize paper;
  if (!pdf && !ca.page.empty()) return Fail(kExitUsage, "--page applies to PDF output only");
  if (std::string error; pdf && !ParsePage(ca.page, paper, error)) return Fail(kExitUsage, error);
  // PDF has no TDocFormat used here, so Unknown stands for it and the check below must exempt it.
  rtf::TDocFormat format = pdf ? rtf::TDocFormat::Unknown : rtf::FormatForSaving(formatName);
  if (!pdf && format == rtf::TDocFormat::Unknown) {
    return Fail(kExitUsage, "cannot write " + ca.output + ": unknown file type (use .rtf, .rvf, .txt, .html or .pdf)");
  }
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const LoadResult loaded = LoadDocumentFile(ca.input, doc, ca.read);
  if (!loaded.ok) return Fail(kExitFailure, loaded.error);
  if (ca.batch.verbose) std::fprintf(stderr, "lumentile-cli: %s: read as %s\n", ca.input.c_str(), loaded.format.c_str());
  if (pdf) return WritePdf(doc, ca, paper);
  // The variants replace a format only when it matches, so --unicode has no effect on an RTF
  // output.
  if (format == rtf::TDocFormat::TextAnsi && ca.unicode) format = rtf::TDocFormat::TextUnicode;
  if (format == rtf::TDocFormat::HTML && ca.htmlSimple) format = rtf::TDocFormat::HTMLSimple;
  if (ca.rvfText) doc.RVFOptions &= ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary);
  rtf::TDocSaveSettings settings;
  settings.Html.Title = DocumentTitle(ca, doc);
  // Removed with its contents when this function returns. Pictures saved beside an HTML file go
  // with it when the target is standard output.
  QTemporaryDir folder;
  if (ca.output == kStandardStream) {
    if (!folder.isValid()) return Fail(kExitFailure, "cannot make a temporary folder for standard output");
    output = folder.filePath(output);
  }
  if (!rtf::SaveDocument(doc, output, format, settings)) return Fail(kExitFailure, doc.FileError.toStdString());
  if (ca.output == kStandardStream) return CopyToStandardOutput(output);
  return kExitOk;
}

int RunConvert(const std::vector<std::string>& args) {
  ConvertArgs ca;
  if (const std::string error = Parse(args, ca); !error.empty()) return Fail(kExitUsage, error);
  const auto app = EnsureGuiApplication();
  if (ca.batch.outdir.empty()) return ConvertOne(ca);
  // Shared by run and outputs below, so that the batch is told exactly the path that the
  // conversion writes. Parse has made sure that to is set whenever outdir is.
  const auto outputOf = [&ca](const std::string& input) {
    return std::filesystem::path(ca.batch.outdir) / (InputStem(input) + "." + ca.to);
  };
  BatchJob job;
  job.run = [&](const std::string& input) {
    ConvertArgs one = ca;
    one.input = input;
    one.output = outputOf(input).string();
    const int status = ConvertOne(one);
    if (status == kExitOk && !ca.batch.quiet) {
      // The error_code overload keeps a failed size query from throwing; the line then shows 0
      // bytes and the status stays successful.
      std::error_code ec;
      const std::uintmax_t bytes = std::filesystem::file_size(one.output, ec);
      std::printf("%s: %s, %ju bytes\n", input.c_str(), one.output.c_str(), ec ? std::uintmax_t{0} : bytes);
    }
    return status;
  };
  job.outputs = [&](const std::string& input) { return std::vector<std::filesystem::path>{outputOf(input)}; };
  return RunBatch("convert", ca.otherArgs, ca.batch, job);
}

// RunConvert has internal linkage, so this object, built during static initialisation, is what
// makes it reachable from outside.
const CliCommandRegistrar kConvert({"convert", "convert a document between RTF, RVF, text and HTML, or print it to PDF",
                                    WithBatchUsage(kUsage), RunConvert});

}  // namespace
}  // namespace cli
