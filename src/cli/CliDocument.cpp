#include "cli/CliDocument.h"

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryFile>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"

#include "rtf/builder/RVDocumentFiles.h"
#include "rtf/builder/RVLoadRTF.h"

namespace cli {
namespace {

// Scripts that the fonts every machine has (DejaVu, Liberation) do not cover, named as a
// user would look for a font, with the writing system Qt's font database files them under.
struct ScriptFont {
  QChar::Script script;
  QFontDatabase::WritingSystem system;
  const char* name;
};
constexpr ScriptFont kScriptFonts[] = {
    {QChar::Script_Arabic, QFontDatabase::Arabic, "Arabic"},
    {QChar::Script_Hebrew, QFontDatabase::Hebrew, "Hebrew"},
    {QChar::Script_Syriac, QFontDatabase::Syriac, "Syriac"},
    {QChar::Script_Thaana, QFontDatabase::Thaana, "Thaana"},
    {QChar::Script_Devanagari, QFontDatabase::Devanagari, "Devanagari"},
    {QChar::Script_Bengali, QFontDatabase::Bengali, "Bengali"},
    {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi, "Gurmukhi"},
    {QChar::Script_Gujarati, QFontDatabase::Gujarati, "Gujarati"},
    {QChar::Script_Oriya, QFontDatabase::Oriya, "Oriya"},
    {QChar::Script_Tamil, QFontDatabase::Tamil, "Tamil"},
    {QChar::Script_Telugu, QFontDatabase::Telugu, "Telugu"},
    {QChar::Script_Kannada, QFontDatabase::Kannada, "Kannada"},
    {QChar::Script_Malayalam, QFontDatabase::Malayalam, "Malayalam"},
    {QChar::Script_Sinhala, QFontDatabase::Sinhala, "Sinhala"},
    {QChar::Script_Thai, QFontDatabase::Thai, "Thai"},
    {QChar::Script_Lao, QFontDatabase::Lao, "Lao"},
    {QChar::Script_Tibetan, QFontDatabase::Tibetan, "Tibetan"},
    {QChar::Script_Myanmar, QFontDatabase::Myanmar, "Myanmar"},
    {QChar::Script_Georgian, QFontDatabase::Georgian, "Georgian"},
    {QChar::Script_Khmer, QFontDatabase::Khmer, "Khmer"},
    {QChar::Script_Han, QFontDatabase::SimplifiedChinese, "Chinese and Japanese"},
    {QChar::Script_Hiragana, QFontDatabase::Japanese, "Japanese"},
    {QChar::Script_Katakana, QFontDatabase::Japanese, "Japanese"},
    {QChar::Script_Hangul, QFontDatabase::Korean, "Korean"},
    {QChar::Script_Armenian, QFontDatabase::Armenian, "Armenian"},
};

// The workers of one -j batch share a folder (kFontNotesVariable names it), where the first
// to report a script leaves a file of its name, so the run says it once, not once a worker.
bool FirstToReport(const char* script) {
  const QByteArray folder = qgetenv(kFontNotesVariable);
  if (folder.isEmpty()) return true;
  const std::string marker = folder.toStdString() + "/" + script;
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return errno != EEXIST;
  ::close(fd);
  return true;
}

void CollectScripts(const richdoc::TCustomRVData& data, std::set<int>& scripts) {
  for (int i = 0; i < data.Count(); ++i) {
    const richdoc::TCustomRVItemInfo* item = data.GetItem(i);
    if (const auto* text = dynamic_cast<const richdoc::TRVTextItemInfo*>(item)) {
      for (const char32_t c : text->Text.toUcs4()) {
        if (c >= 0x0530) scripts.insert(QChar::script(c));  // below: Latin, Greek, Cyrillic
      }
    } else if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) {
      table->ForEachCell([&](int, int, const richdoc::TRVTableCellData& cell) { CollectScripts(cell, scripts); });
    }
  }
}

// Text of a script no installed font covers draws as empty boxes, silently: the user hears
// it once a run for each such script, with what to install.
void ReportScriptsWithoutFonts(const richdoc::TRVDocument& doc) {
  std::set<int> scripts;
  CollectScripts(doc, scripts);
  static std::set<std::string> reported;
  for (const ScriptFont& s : kScriptFonts) {
    if (!scripts.count(s.script) || reported.count(s.name)) continue;
    if (!QFontDatabase::families(s.system).isEmpty()) continue;
    reported.insert(s.name);
    if (!FirstToReport(s.name)) continue;
    std::fprintf(stderr,
                 "lumentile-cli: warning: no installed font has %s letters; they draw as empty boxes "
                 "(on Debian: apt install fonts-noto-core fonts-noto-cjk)\n",
                 s.name);
  }
}

// Qt's own messages (the runtime folder variable a script never sets, font matching, the
// offscreen platform) are not the user's business: the command line promises one line of
// error output. Only its critical and fatal ones pass, and all with LUMENTILE_QT_MESSAGES=1.
void InstallQuietMessageHandler() {
  static QtMessageHandler previous = nullptr;
  static const bool everything = qEnvironmentVariableIntValue("LUMENTILE_QT_MESSAGES") != 0;
  previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!everything) {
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
  // A platform set in the environment wins over offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InstallQuietMessageHandler();
  // QGuiApplication keeps referring to argc and argv after construction, so they must outlive this
  // call.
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
    // notes keeps its old value here.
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
  if (QGuiApplication::instance()) ReportScriptsWithoutFonts(doc);
  for (const QString& warning : loaded.Warnings) {
    std::fprintf(stderr, "lumentile-cli: warning: %s: %s\n", fromPipe ? "standard input" : fileName.c_str(),
                 warning.toStdString().c_str());
  }
  return result;
}

}  // namespace cli
