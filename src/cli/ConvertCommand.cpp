// lumentile-cli convert: a document from one file format into another, through the same
// readers and writers as the desktop program's File menu.

#include <cstdio>
#include <string>

#include <QFile>

#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "richdoc/RVFileTypes.h"
#include "richdoc/TRVDocument.h"
#include "richdoc/TRVStyle.h"
#include "rtf/RVDocumentFiles.h"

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
    "Options:\n"
    "  --rvf-text      write RVF in its text mode\n"
    "  --unicode       write text as UTF-16 with a byte order mark\n"
    "  --html-simple   write HTML with the formatting on each element instead of CSS classes\n"
    "  --title T       the HTML title (default \"Demo File\")\n"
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
};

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
  rtf::TDocFormat format = rtf::FormatForSaving(output);
  if (format == rtf::TDocFormat::Unknown) {
    return Fail(kExitUsage, "cannot write " + ca.output + ": unknown file type (use .rtf, .rvf, .txt or .html)");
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

const CliCommandRegistrar kConvert({"convert", "convert a document between RTF, RVF, text and HTML", kUsage, RunConvert});

}  // namespace
}  // namespace cli
