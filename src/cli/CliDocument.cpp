#include "cli/CliDocument.h"

#include <QChar>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <mutex>
#include <set>

#include "rtf/builder/RVDocumentFiles.h"
#include "rtf/builder/RVLoadRTF.h"

namespace cli {
namespace {

// The scripts whose text Qt shapes through OpenType tables; a font without them draws the
// text wrongly or as boxes. Named as a user would look for a font.
struct ScriptName {
  QChar::Script script;
  const char* name;
};
constexpr ScriptName kScriptNames[] = {
    {QChar::Script_Arabic, "Arabic"},       {QChar::Script_Hebrew, "Hebrew"},       {QChar::Script_Syriac, "Syriac"},
    {QChar::Script_Thaana, "Thaana"},       {QChar::Script_Devanagari, "Devanagari"}, {QChar::Script_Bengali, "Bengali"},
    {QChar::Script_Gurmukhi, "Gurmukhi"},   {QChar::Script_Gujarati, "Gujarati"},   {QChar::Script_Oriya, "Oriya"},
    {QChar::Script_Tamil, "Tamil"},         {QChar::Script_Telugu, "Telugu"},       {QChar::Script_Kannada, "Kannada"},
    {QChar::Script_Malayalam, "Malayalam"}, {QChar::Script_Sinhala, "Sinhala"},     {QChar::Script_Thai, "Thai"},
    {QChar::Script_Lao, "Lao"},             {QChar::Script_Tibetan, "Tibetan"},     {QChar::Script_Myanmar, "Myanmar"},
    {QChar::Script_Khmer, "Khmer"},         {QChar::Script_Mongolian, "Mongolian"}, {QChar::Script_Hangul, "Hangul"},
    {QChar::Script_Han, "Chinese"},         {QChar::Script_Ethiopic, "Ethiopic"},
};

QString NameOfScript(int script) {
  for (const ScriptName& s : kScriptNames)
    if (s.script == script) return QString::fromLatin1(s.name);
  return QStringLiteral("script %1").arg(script);
}

// Qt says "OpenType support missing for FONT, script N" for every font it tries on every
// run of text, hundreds of lines for one page: the user hears once a run which script
// lacks a font, and what to install.
void ReportMissingFont(const QString& message) {
  static const QRegularExpression pattern(QStringLiteral("OpenType support missing for .*, script (\\d+)"));
  const QRegularExpressionMatch m = pattern.match(message);
  if (!m.hasMatch()) return;
  static std::mutex mutex;
  static std::set<int> reported;
  const int script = m.captured(1).toInt();
  const std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(script).second) return;
  std::fprintf(stderr,
               "lumentile-cli: warning: no installed font shapes %s text, which may draw wrongly or as boxes "
               "(on Debian: apt install fonts-noto-core fonts-noto-cjk)\n",
               NameOfScript(script).toUtf8().constData());
}

// Qt's own messages (the runtime folder variable a script never sets, font matching, the
// offscreen platform) are not the user's business: the command line promises one line of
// error output. Only its critical and fatal ones pass, and all with LUMENTILE_QT_MESSAGES=1.
void InstallQuietMessageHandler() {
  static QtMessageHandler previous = nullptr;
  static const bool everything = qEnvironmentVariableIntValue("LUMENTILE_QT_MESSAGES") != 0;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!everything) {
      if (type == QtWarningMsg) ReportMissingFont(message);
      if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    }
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

bool ParseInputFormat(const std::string& text, InputFormat& format) {
  if (text == "rtf") {
    format = InputFormat::kRtf;
  } else if (text == "rvf") {
    format = InputFormat::kRvf;
  } else if (text == "text") {
    format = InputFormat::kText;
  } else {
    return false;
  }
  return true;
}

namespace {

constexpr qint64 kSniffBytes = 64;

rtf::TDocFormat ChooseFormat(const QString& name, const QByteArray& head, InputFormat from) {
  switch (from) {
    case InputFormat::kRtf: return rtf::TDocFormat::RTF;
    case InputFormat::kRvf: return rtf::TDocFormat::RVF;
    case InputFormat::kText: return rtf::TDocFormat::TextAuto;
    case InputFormat::kContent: break;
  }
  return rtf::FormatForContent(head, rtf::FormatForLoading(name));
}

QByteArray FirstBytes(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return {};  // the reader names the problem
  return file.read(kSniffBytes);
}

QByteArray ReadStandardInput() {
  QByteArray bytes;
  char buffer[65536];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin)) bytes.append(buffer, static_cast<qsizetype>(n));
  return bytes;
}

}  // namespace

LoadResult LoadDocumentFile(const std::string& fileName, richdoc::TRVDocument& doc, const ReadOptions& options) {
  QString name = QFile::decodeName(fileName.c_str());
  // The readers take a file: standard input goes through a temporary one, and the messages
  // name standard input instead.
  QTemporaryFile piped(QDir::tempPath() + QStringLiteral("/lumentile-stdin-XXXXXX"));
  const bool fromPipe = fileName == kStandardStream;
  QByteArray head;
  if (fromPipe) {
    const QByteArray bytes = ReadStandardInput();
    if (!piped.open() || piped.write(bytes) != bytes.size() || !piped.flush()) {
      LoadResult failed;
      failed.error = "cannot keep standard input in a temporary file";
      return failed;
    }
    piped.close();
    head = bytes.left(kSniffBytes);
    name = piped.fileName();
  } else {
    head = FirstBytes(name);
  }
  const rtf::TDocFormat format = ChooseFormat(fromPipe ? QString() : name, head, options.from);
  rtf::RegisterProgramControlClasses();
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  properties.NotesMode = options.notes;
  rtf::TDocLoadResult loaded = rtf::LoadDocument(doc, name, format, 0, 0, &properties);
  if (fromPipe) loaded.Error.replace(name, QStringLiteral("standard input"));
  LoadResult result;
  result.ok = loaded.Ok;
  result.isRtf = loaded.IsRtf;
  result.rtfCode = loaded.RtfCode;
  result.error = loaded.Error.toStdString();
  result.format = rtf::FormatName(format);
  for (const QString& warning : loaded.Warnings) {
    std::fprintf(stderr, "lumentile-cli: warning: %s: %s\n", fromPipe ? "standard input" : fileName.c_str(),
                 warning.toStdString().c_str());
  }
  return result;
}

}  // namespace cli
