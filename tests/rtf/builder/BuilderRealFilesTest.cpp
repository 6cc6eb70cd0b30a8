// Real RTF files from many writers (tests/data/rtf, see ORIGIN.md there) load into a
// document whose text is the text LibreOffice exports from them, and whose runs carry the
// formatting they were written with.
//
// Text comparison, after normalisation: white space is removed on both sides (LibreOffice
// and the document break lines, cells and tabs differently), NFC composition is applied,
// and symbol-font characters given as private-use codes U+F020..U+F0FF are compared by
// their low byte (the document keeps symbol-font text as the font's own byte codes).
// The files in kKnownDifferences differ for the reason given there, and are compared
// with the looser check their rule names.

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"

namespace {

using buildertest::DocFixture;
using buildertest::DocumentText;

const std::string kDir = std::string(LT_TEST_DATA_DIR) + "/rtf/";

enum class Rule {
  kReferenceHasMore,  // our text is a subsequence of the reference, at most `limit` shorter
  kDocumentHasMore,   // the reference is a subsequence of our text, at most `limit` shorter
  kNotCompared,
};

struct KnownDifference {
  Rule rule;
  int limit;
  const char* reason;
  bool showHidden = false;  // the reference holds hidden text: load it too
};

const std::map<std::string, KnownDifference>& KnownDifferences() {
  static const std::map<std::string, KnownDifference> known = {
      {"npm-rtf2text__sample.rtf", {Rule::kReferenceHasMore, 18, "list bullets are written as text by LibreOffice"}},
      {"rtfpipe__Issue53.rtf", {Rule::kReferenceHasMore, 5, "list bullets and numbers"}},
      {"rtfpipe__ListWord.rtf", {Rule::kReferenceHasMore, 6, "list bullets and numbers"}},
      {"rtfpipe__complex_list_bullet.rtf", {Rule::kReferenceHasMore, 38, "list bullets and numbers"}},
      {"rtfpipe__list_in_table.rtf", {Rule::kReferenceHasMore, 12, "list numbers"}},
      {"rtfpipe__outline_list.rtf", {Rule::kReferenceHasMore, 28, "list numbers"}},
      {"tika__testRTFJapanese.rtf", {Rule::kReferenceHasMore, 10, "list numbers"}},
      {"tika__testRTFListMicrosoftWord.rtf", {Rule::kReferenceHasMore, 17, "list bullets and numbers"}},
      {"rtfpipe__inline_mix.rtf", {Rule::kReferenceHasMore, 7, "list numbers and the footnote number"}},
      {"rtfpipe__noteref.rtf", {Rule::kReferenceHasMore, 1, "automatic footnote number"}},
      {"rtfpipe__phprtflite_footnotes.rtf", {Rule::kReferenceHasMore, 10, "automatic footnote numbers"}},
      {"rpk__test10001Encoding.rtf", {Rule::kReferenceHasMore, 1, "the list bullet"}},
      {"rtfpipe__RtfParserTest_6.rtf",
       {Rule::kNotCompared, 0, "Mac Japanese 0x8160 is the wave dash U+301C here (Shift-JIS), U+FF5E in LibreOffice"}},
      {"rtfpipe__zapf_dingbats.rtf", {Rule::kReferenceHasMore, 1, "a symbol-font blank U+F020 kept by LibreOffice"}},
      {"rtfpipe__phprtflite_formfields.rtf",
       {Rule::kDocumentHasMore, 8, "LibreOffice shows the drop-down field as a control, not its result text"}},
      {"rtfpipe__toc.rtf",
       {Rule::kDocumentHasMore, 3, "a control word broken by a line end inside a field instruction"}},
      {"rtfjs__sample_source.rtf",
       {Rule::kReferenceHasMore, 5, "hidden text is exported by LibreOffice; list bullets, footnote number", true}},
      {"rtfpipe__Test01.rtf",
       {Rule::kNotCompared, 0, "the reader keeps \\uc0 of a closed group (a fallback letter shows), and LibreOffice "
                               "shows both alternatives of \\upr"}},
  };
  return known;
}

std::vector<std::string> ManifestFiles() {
  std::vector<std::string> files;
  std::ifstream manifest(kDir + "MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    const std::string name = line.substr(0, line.find('\t'));
    if (!name.empty()) files.push_back(name);
  }
  return files;
}

QString Normalized(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text.normalized(QString::NormalizationForm_C)) {
    const char16_t u = c.unicode();
    const QChar mapped = u >= 0xF020 && u <= 0xF0FF ? QChar(u & 0xFF) : c;
    if (!mapped.isSpace()) out += mapped;
  }
  return out;
}

QString ReferenceText(const std::string& file) {
  const std::string txt = kDir + file.substr(0, file.size() - 4) + ".txt";
  QFile in(QString::fromStdString(txt));
  if (!in.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
}

// Characters of `longer` left over when `shorter` is matched as a subsequence, or -1 when
// it is not one.
int ExtraCharacters(const QString& shorter, const QString& longer) {
  qsizetype at = 0;
  for (const QChar c : shorter) {
    while (at < longer.size() && longer[at] != c) ++at;
    if (at == longer.size()) return -1;
    ++at;
  }
  return static_cast<int>(longer.size() - shorter.size());
}

QString LoadedText(const std::string& file, bool skipHidden, rtf::TRVRTFErrorCode& code) {
  DocFixture f;
  f.props.SkipHiddenText = skipHidden;
  code = rtf::LoadRTF(f.doc, kDir + file, f.props);
  return Normalized(DocumentText(f.doc));
}

TEST(BuilderRealFilesTest, EveryFileLoadsWithTheTextLibreOfficeSees) {
  const std::vector<std::string> files = ManifestFiles();
  ASSERT_GE(files.size(), 57u);
  int equal = 0;
  for (const std::string& file : files) {
    const auto known = KnownDifferences().find(file);
    const bool showHidden = known != KnownDifferences().end() && known->second.showHidden;
    rtf::TRVRTFErrorCode code = rtf::rtf_ec_OK;
    const QString doc = LoadedText(file, !showHidden, code);
    EXPECT_EQ(code, rtf::rtf_ec_OK) << file << ": " << rtf::ErrorCodeName(code);
    ASSERT_TRUE(std::filesystem::exists(kDir + file.substr(0, file.size() - 4) + ".txt"))
        << file << ": no reference text";
    const QString ref = Normalized(ReferenceText(file));
    if (known == KnownDifferences().end()) {
      EXPECT_EQ(doc, ref) << file;
      equal += doc == ref;
      continue;
    }
    const KnownDifference& d = known->second;
    if (d.rule == Rule::kNotCompared) continue;
    const int extra = d.rule == Rule::kReferenceHasMore ? ExtraCharacters(doc, ref) : ExtraCharacters(ref, doc);
    EXPECT_GE(extra, 0) << file << " (" << d.reason << "): not a subsequence";
    EXPECT_LE(extra, d.limit) << file << " (" << d.reason << ")";
  }
  EXPECT_GE(equal, 38);
}

struct CheckedRun {
  const char* file;
  const char* text;
  std::uint32_t style;
  int size;
  graphics::TColor color;
  graphics::TColor backColor;
  const char* fontName;
};

TEST(BuilderRealFilesTest, CheckedRunsKeepTheirFormatting) {
  using namespace richdoc;
  const CheckedRun runs[] = {
      {"rtfpipe__Test01.rtf", "Hellou RTF World", 0, 18, graphics::clWindowText, graphics::clNone, "Verdana"},
      {"rtfpipe__Test01.rtf", "bold", fsBold, 12, graphics::clWindowText, graphics::clNone, "Arial"},
      {"rtfpipe__Test01.rtf", "italic", fsItalic, 12, graphics::clWindowText, graphics::clNone, "Arial"},
      {"rtfpipe__Test01.rtf", "underlined", fsUnderline, 12, graphics::clWindowText, graphics::clNone, "Arial"},
      {"rtfpipe__Test01.rtf", "strikethrough", fsStrikeOut, 12, graphics::clWindowText, graphics::clNone, "Arial"},
      {"rtfpipe__Test01.rtf", "bold+italic", fsBold | fsItalic, 12, graphics::clWindowText, graphics::clNone,
       "Arial"},
      {"rtfjs__colors_source.rtf", "Colored Line", 0, 8, graphics::RGBColor(0, 255, 0), graphics::clNone,
       "Courier New"},
      {"rtfjs__colors_source.rtf", "Highlighted Line", 0, 8, graphics::clWindowText, graphics::clRed,
       "Courier New"},
      {"rtfjs__colors_source.rtf", "Colored & Highlighted Line", 0, 8, graphics::clWhite, graphics::clBlue,
       "Courier New"},
  };
  for (const CheckedRun& run : runs) {
    DocFixture f;
    ASSERT_EQ(rtf::LoadRTF(f.doc, kDir + run.file, f.props), rtf::rtf_ec_OK) << run.file;
    const int item = f.FindText(QString::fromUtf8(run.text));
    ASSERT_GE(item, 0) << run.file << ": no item \"" << run.text << "\"";
    const TFontInfo& font = f.TextStyleOf(item);
    EXPECT_EQ(font.Style, run.style) << run.text;
    EXPECT_EQ(font.Size, run.size) << run.text;
    EXPECT_EQ(font.Color, run.color) << run.text;
    EXPECT_EQ(font.BackColor, run.backColor) << run.text;
    EXPECT_EQ(font.FontName, run.fontName) << run.text;
  }
}

}  // namespace

namespace {

// A file cut short anywhere fails with the reader's error, and the document keeps the
// text read before the cut: a beginning of the whole file's text.
TEST(BuilderRealFilesTest, TruncatedFilesFailAndKeepWhatWasRead) {
  constexpr int kCuts = 6;
  for (const std::string& file : ManifestFiles()) {
    std::ifstream in(kDir + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DocFixture whole;
    ASSERT_EQ(whole.Load(bytes), rtf::rtf_ec_OK) << file;
    const QString wholeText = Normalized(DocumentText(whole.doc));
    for (int cut = 1; cut < kCuts; ++cut) {
      const std::size_t length = bytes.size() * static_cast<std::size_t>(cut) / kCuts;
      DocFixture part;
      EXPECT_NE(part.Load(std::string_view(bytes).substr(0, length)), rtf::rtf_ec_OK) << file << " cut at " << length;
      const QString partText = Normalized(DocumentText(part.doc));
      EXPECT_TRUE(wholeText.startsWith(partText)) << file << " cut at " << length;
    }
  }
}

}  // namespace
