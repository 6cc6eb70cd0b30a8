#include "cli/CliDocument.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "rtf/RVLoadRTF.h"

namespace cli {
namespace {

bool HasRtfExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".rtf";
}

// The reader reads anything (an empty or plain-text file is an RTF document without
// formatting to it), so files without the RTF header are refused here, after reading them
// like any other, so that a dump still shows what the reader made of them.
LoadResult LoadRtfFile(const std::string& fileName, richdoc::TCustomRVData& data, const ReadOptions& options) {
  LoadResult result;
  result.isRtf = true;
  const rtf::TRtfSignature signature = rtf::CheckRtfSignature(fileName);
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  properties.NotesMode = options.notes;
  result.rtfCode = rtf::LoadRTF(data, fileName, properties);
  const std::string code = rtf::ErrorCodeName(result.rtfCode);
  if (result.rtfCode != rtf::rtf_ec_OK) {
    result.error = "cannot load " + fileName + ": " + code;
  } else if (signature != rtf::TRtfSignature::Rtf) {
    result.error = "cannot load " + fileName + ": " + rtf::RtfSignatureText(signature) + " (reader result " + code + ")";
  } else {
    result.ok = true;
  }
  return result;
}

LoadResult LoadTextFile(const std::string& fileName, richdoc::TCustomRVData& data) {
  LoadResult result;
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = "cannot read " + fileName;
    return result;
  }
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // byte order mark of the UTF-8 file
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    data.AddNL(line, 0, 0);
  }
  result.ok = true;
  return result;
}

// Qt warns on stderr when the runtime folder variable is unset, which it always is for a
// command run from a script; the command line promises one line of error output.
void InstallQuietMessageHandler() {
  static QtMessageHandler previous = nullptr;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    if (previous) {
      previous(type, context, message);
    }
  });
}

}  // namespace

std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QGuiApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InstallQuietMessageHandler();
  static int argc = 1;
  static char name[] = "lumentile-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

bool ParseNotes(const std::string& text, rtf::TRVReaderNotes& notes) {
  if (text == "skip") {
    notes = rtf::rvrnSkip;
  } else if (text == "end") {
    notes = rtf::rvrnAtEnd;
  } else {
    return false;
  }
  return true;
}

LoadResult LoadDocumentFile(const std::string& fileName, richdoc::TCustomRVData& data, const ReadOptions& options) {
  return HasRtfExtension(fileName) ? LoadRtfFile(fileName, data, options) : LoadTextFile(fileName, data);
}

}  // namespace cli
