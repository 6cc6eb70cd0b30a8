// Sample documents written by many word processors (tests/data/rtf, see ORIGIN.md there):
// each reads to rtf_ec_OK and the text of its runs matches the plain text LibreOffice
// exported from it, after normalisation (RtfPlainText.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include "RtfPlainText.h"

namespace rtf {
namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = fs::path(LT_TEST_DATA_DIR) / "rtf";

// The file is read in binary mode, so line ends stay as stored and NormalizedLines deals with
// them. A file that cannot be opened is not reported here: it gives an empty string, which shows
// up later as a mismatch.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  // rfind with position 0 tests the start of the text alone. The UTF-8 byte order mark has to go,
  // or it would stick to the first word and make the first line differ.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

std::vector<fs::path> SampleFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kDataDir)) {
    if (entry.path().extension() == ".rtf") files.push_back(entry.path());
  }
  // directory_iterator gives entries in no defined order; sorting makes failures come in the same
  // order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Files whose text differs for reasons outside the reader's reach or left to later work;
// for them at least kMinimumWordRecall of the reference words must appear in ours.
const std::map<std::string, std::string> kKnownDifferences = {
    {"rtfjs__sample_source.rtf", "footnote reference mark (\\chftn) is not produced"},
    {"rtfpipe__inline_mix.rtf", "footnote reference mark (\\chftn) is not produced"},
    {"rtfpipe__noteref.rtf", "footnote reference mark (\\chftn) is not produced"},
    {"rtfpipe__phprtflite_footnotes.rtf", "footnotes are skipped; the reference inlines them"},
    {"rtfpipe__complex_list_bullet.rtf", "multi-level list numbers are the lists work"},
    {"rtfpipe__RtfParserTest_6.rtf", "reference maps U+301C WAVE DASH to U+FF5E"},
    {"rtfpipe__Test01.rtf", "Symbol-font text and the \\upr/\\ud pair are shown differently"},
    {"rtfpipe__zapf_dingbats.rtf", "a Symbol-font blank that the reference keeps as U+F020"},
    {"rtfpipe__phprtflite_formfields.rtf", "the reference leaves out the text of a drop-down field"},
};
// A reference of 10 words needs at least 8 of them in our text.
constexpr double kMinimumWordRecall = 0.8;

// A multiset keeps repeats, so a word that stands three times in the reference must be found three
// times.
std::multiset<std::string> Words(const std::vector<std::string>& lines) {
  std::multiset<std::string> words;
  for (const auto& line : lines) {
    std::istringstream in(line);
    for (std::string word; in >> word;) words.insert(word);
  }
  return words;
}

// Counts how many reference words occur in ours, each of our words being used once. With ours "a b
// b" and reference "a b b b c" it finds 3 of 5 and returns 0.6. Word order and surplus words in
// ours do not change the result.
double WordRecall(const std::vector<std::string>& ours, const std::vector<std::string>& reference) {
  auto have = Words(ours);
  const auto wanted = Words(reference);
  // An empty reference has nothing to miss, and the division below would have a zero divisor.
  if (wanted.empty()) return 1.0;
  std::size_t found = 0;
  for (const auto& word : wanted) {
    if (const auto it = have.find(word); it != have.end()) {
      // Erasing by iterator removes one copy; erasing by value would drop every copy of the word.
      have.erase(it);
      ++found;
    }
  }
  return static_cast<double>(found) / static_cast<double>(wanted.size());
}

// The newline after each line keeps {"ab"} and {"a", "b"} different, and one string lets gtest
// print a line by line difference.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(RtfRealFiles, EverySampleReadsAndItsTextMatchesTheReference) {
  const auto files = SampleFiles();
  // Without this floor, a directory with few or no samples would let the loop below pass having
  // checked little.
  ASSERT_GE(files.size(), 50u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto extracted = test::ExtractPlainText(file.string());
    EXPECT_EQ(extracted.result, rtf_ec_OK) << ErrorCodeName(extracted.result);
    const auto ours = test::NormalizedLines(extracted.text);
    // replace_extension changes the path it is called on, so it works on a copy and "x.rtf" leads
    // to "x.txt" beside it.
    const auto reference = test::NormalizedLines(ReadFile(fs::path(file).replace_extension(".txt")));
    const auto known = kKnownDifferences.find(file.filename().string());
    if (known == kKnownDifferences.end()) {
      EXPECT_EQ(Joined(ours), Joined(reference));
    } else {
      EXPECT_GE(WordRecall(ours, reference), kMinimumWordRecall) << known->second;
    }
  }
}

}  // namespace
}  // namespace rtf
