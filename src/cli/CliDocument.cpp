#include "cli/CliDocument.h"

#include <QFile>
#include <cstdio>

#include "rtf/builder/RVDocumentFiles.h"
#include "rtf/builder/RVLoadRTF.h"

namespace cli {
namespace {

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

LoadResult LoadDocumentFile(const std::string& fileName, richdoc::TRVDocument& doc, const ReadOptions& options) {
  const QString name = QFile::decodeName(fileName.c_str());
  rtf::TDocFormat format = rtf::FormatForLoading(name);
  if (format == rtf::TDocFormat::Unknown) format = rtf::TDocFormat::TextAuto;
  rtf::RegisterProgramControlClasses();
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  properties.NotesMode = options.notes;
  const rtf::TDocLoadResult loaded = rtf::LoadDocument(doc, name, format, 0, 0, &properties);
  LoadResult result;
  result.ok = loaded.Ok;
  result.isRtf = loaded.IsRtf;
  result.rtfCode = loaded.RtfCode;
  result.error = loaded.Error.toStdString();
  for (const QString& warning : loaded.Warnings) {
    std::fprintf(stderr, "lumentile-cli: warning: %s: %s\n", fileName.c_str(), warning.toStdString().c_str());
  }
  return result;
}

}  // namespace cli
