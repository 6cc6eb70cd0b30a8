/*
 * Fills a document from a file whose extension, in lower case, chooses the reader, and creates the
 * application object Qt needs for fonts. An empty string from LoadDocument means success, so
 * callers test for a non-empty result and show it as the error.
 */
#include "cli/DocumentInput.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "richdoc/TRVDocument.h"

namespace cli {

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

std::string LowerExtension(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  // tolower is undefined for negative values, so the bytes pass through unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

std::string LoadText(richdoc::TRVDocument& doc, const std::string& file) {
  QFile input(QString::fromStdString(file));
  if (!input.open(QIODevice::ReadOnly)) return "cannot read " + file;
  QString text = QString::fromUtf8(input.readAll());
  if (text.startsWith(QChar(kByteOrderMark))) text.remove(0, 1);
  QStringList lines = text.split(QLatin1Char('\n'));
  // A final newline ends the last paragraph and does not start another: "a\nb\n" gives two. An
  // empty file still gives one empty paragraph.
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    // Files with Windows line ends leave a carriage return on the line.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    doc.AddNL(line, 0, 0);
  }
  return {};
}

std::string LoadRtf(richdoc::TRVDocument&, const std::string& file) {
  return "cannot read " + file + ": this build has no RTF reader yet";
}

}  // namespace

std::unique_ptr<QGuiApplication> MakeGuiApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because the application object refers to them for its whole life.
  static int argc = 1;
  static char name[] = "lumentile-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

std::string LoadDocument(richdoc::TRVDocument& doc, const std::string& file) {
  const std::string extension = LowerExtension(file);
  if (extension == ".txt") return LoadText(doc, file);
  if (extension == ".rtf") return LoadRtf(doc, file);
  return "cannot read " + file + ": the input must be an .rtf or .txt file";
}

}  // namespace cli
