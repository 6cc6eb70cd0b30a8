/*
 * Builds the plain text of a document from the reader's run callbacks and brings text into a form
 * in which two exporters can be compared. ExtractPlainText appends each run as UTF-8, with a
 * newline before it unless it continues a paragraph. NormalizedLines then splits such text, or a
 * reference file, and strips what the two sides write differently. Both sides of a comparison must
 * go through it.
 */
#include "RtfPlainText.h"

#include <regex>

#include "codepages/RVCodePage.h"

namespace rtf::test {
namespace {

using richdoc::CharsetToCodePage;
using richdoc::Utf16ToUtf8;

// The index is checked on both sides, as a run may have no valid font. Code page 0, whether from a
// missing font or from a character set without its own page, means the document's code page.
std::uint32_t RunCodePage(const TRVRTFReader& reader) {
  const auto& cf = reader.CurrentState().CharFormat;
  std::uint32_t codePage = 0;
  if (cf.FontListIndex >= 0 && static_cast<std::size_t>(cf.FontListIndex) < reader.FontTable().Count()) {
    codePage = CharsetToCodePage(reader.FontTable().Get(cf.FontListIndex).FontCharset);
  }
  return codePage == 0 ? reader.CodePage() : codePage;
}

// The first run also gets a newline in front when it starts a paragraph; NormalizedLines drops the
// empty line this makes.
void StartRun(std::string& text, TRVRTFPosition position) {
  if (position != rtf_ts_ContinuePara) text += '\n';
}

}  // namespace

PlainTextResult ExtractPlainText(const std::string& path) {
  PlainTextResult out;
  TRVRTFReader reader;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string& run, TRVRTFPosition position) {
    StartRun(out.text, position);
    const std::uint32_t codePage = RunCodePage(r);
    // Symbol fonts carry glyph numbers, which come out as the Latin-1 characters of those numbers.
    out.text += Utf16ToUtf8(r.AnsiToUnicode(run, codePage));
  };
  reader.OnNewUnicodeText = [&](TRVRTFReader&, const std::u16string& run, TRVRTFPosition position) {
    StartRun(out.text, position);
    out.text += Utf16ToUtf8(run);
  };
  // Table events add nothing to the text: the run after a cell end starts a paragraph and so gets
  // its own line.
  reader.OnTable = [&](TRVRTFReader&, TRVRTFTableEventKind) {};
  out.result = reader.ReadFromFile(path);
  return out;
}

std::vector<std::string> NormalizedLines(const std::string& text) {
  // Tabs come out of the other exporter as U+2006 (six-per-em space).
  static const std::regex kBlanks("([ \\t]|\\xC2\\xA0|\\xE2\\x80\\x86)+");
  // Bullets and numbers that one side writes as text and the other as list markers.
  static const std::regex kMarker(
      "^(([0-9]+[.)])+|([a-zA-Z]|[ivxIVX]+)[.)]|\\xE2\\x80\\xA2|\\xEF\\x82\\xB7|\\xC2\\xB7|[-o\\xA7]|"
      "\\xEF\\xBF\\xBD|\\xE2\\x97\\x8F|\\xE2\\x96\\xAA|\\xE2\\x97\\xA6|\\xEF\\x82\\xA7|\\xEF\\x83\\x98)( |$)");
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test is <= so that text after the last break is taken, even when empty. Then start becomes
  // size + 1 and the loop ends. "\r\n" yields an empty line in between, which is dropped.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n\f\v", start);
    if (end == std::string::npos) end = text.size();
    std::string line = std::regex_replace(text.substr(start, end - start), kBlanks, " ");
    // Markers can stand one after another, so stripping repeats: "1.2. a) Title" becomes "a)
    // Title", then "Title". "3.5 kg" stays, since a marker must be followed by a space or the line
    // end. Each match takes at least one character, so the loop ends.
    for (;;) {
      const std::size_t first = line.find_first_not_of(' ');
      line = first == std::string::npos ? std::string() : line.substr(first);
      std::smatch match;
      if (!std::regex_search(line, match, kMarker)) break;
      // match points into line; the suffix is converted to a string of its own before line is
      // overwritten.
      line = match.suffix();
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace rtf::test
