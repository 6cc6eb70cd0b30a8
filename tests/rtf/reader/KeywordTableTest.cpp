/*
 * Checks the table that gives each RTF control word its kind, target and default parameter,
 * together with the lookup over it. KeywordTable returns the rows, and FindKeyword turns a word
 * into a row index or -1. The tests pin the order and the row counts, look up every row's own
 * word, and sample rows for their defaults. Adding or removing a row means changing the counts
 * here as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "rtf/reader/RtfKeywords.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {
namespace {

TEST(RtfKeywordTable, IsSortedByteWiseWithoutDuplicates) {
  const auto rows = KeywordTable();
  ASSERT_EQ(rows.size(), 400u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The strict comparison covers both rules at once, since two equal neighbours fail just as a
    // wrong order does.
    EXPECT_LT(rows[i - 1].ControlWord, rows[i].ControlWord) << "row " << i;
  }
}

TEST(RtfKeywordTable, HasTheDocumentedNumberOfRowsOfEachKind) {
  std::map<TRVRTFKeywordType, int> kinds;
  std::map<TRVRTFKeywordAffect, int> affects;
  for (const auto& row : KeywordTable()) {
    ++kinds[row.Kind];
    ++affects[row.Affects];
  }
  // The five kinds add up to the 400 rows: 9 + 9 + 3 + 62 + 317.
  EXPECT_EQ(kinds[rtf_kwd_Char], 9);
  EXPECT_EQ(kinds[rtf_kwd_WideChar], 9);
  EXPECT_EQ(kinds[rtf_kwd_Spec], 3);
  EXPECT_EQ(kinds[rtf_kwd_Dest], 62);
  EXPECT_EQ(kinds[rtf_kwd_Prop], 317);
  EXPECT_EQ(affects[rtf_af_CharProp], 24);
  EXPECT_EQ(affects[rtf_af_ParaProp], 82);
  EXPECT_EQ(affects[rtf_af_BothProp], 2);  // \s and \cs bring character formatting
}

TEST(RtfKeywordTable, FindsEveryRowIncludingTheEdges) {
  const auto rows = KeywordTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(FindKeyword(rows[i].ControlWord), static_cast<int>(i)) << rows[i].ControlWord;
  }
  for (std::string_view word : {"'", "*", "-", "\\", "{", "}", "~", "\n", "\r", "b", "u"}) {
    const int index = FindKeyword(word);
    ASSERT_GE(index, 0) << word;
    EXPECT_EQ(rows[index].ControlWord, word);
  }
}

TEST(RtfKeywordTable, UnknownAndWrongCaseWordsAreNotFound) {
  // The match is on the whole word and its case: pa is a mere prefix, and pard1 still carries a
  // parameter that must be split off before the lookup.
  for (std::string_view word : {"rtf", "ansi", "B", "PAR", "", "zzzz", "pa", "pard1"}) {
    EXPECT_EQ(FindKeyword(word), -1) << word;
  }
}

TEST(RtfKeywordTable, RowsCarryTheirDefaults) {
  struct Case {
    std::string_view word;
    int defaultParam;
    // A forced row uses its default even when the input gives a parameter.
    bool forced;
    int target;
  };
  const Case cases[] = {
      {"paperh", 15840, false, ipropYaPage}, {"fs", 24, false, ipropFontSize},
      {"b", 1, false, ipropBold},            {"ulnone", 0, true, ipropUnderline},
      {"pnlvlblt", 11, true, ipropPNLevel},  {"pnlvlbody", 10, true, ipropPNLevel},
      {"emdash", 8212, false, 45},           {"listname", 1, false, idestListName},
      {"par", 0, false, 10},                 {"line", 0, false, 13},
  };
  for (const Case& c : cases) {
    const int index = FindKeyword(c.word);
    ASSERT_GE(index, 0) << c.word;
    const TRVRTFsymbol& row = KeywordTable()[index];
    EXPECT_EQ(row.DefaultParam, c.defaultParam) << c.word;
    EXPECT_EQ(row.ForceDefault, c.forced) << c.word;
    EXPECT_EQ(row.Target, c.target) << c.word;
  }
}

}  // namespace
}  // namespace rtf
