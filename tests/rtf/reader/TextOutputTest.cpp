// Runs, positions, special characters, tabs, hidden text, page breaks and code pages.

#include <gtest/gtest.h>

#include "RtfEventRecorder.h"
#include "codepages/RVCodePage.h"

namespace rtf {
namespace {

using test::RecordOptions;
using test::RtfEventRecorder;
using Events = std::vector<std::string>;

// One input with the reader settings it needs and the full list of events expected. The name
// becomes part of the gtest name, so it must be unique and made of letters and digits.
struct RunCase {
  const char* name;
  std::string_view input;
  RecordOptions options;
  bool tabAsText;
  Events events;
};

class RtfTextRuns : public testing::TestWithParam<RunCase> {};

TEST_P(RtfTextRuns, ReportsTheRunsWithTheirPositions) {
  const RunCase& c = GetParam();
  RtfEventRecorder rec(c.options);
  // Set before Read, since it decides during parsing whether a tab gets a run of its own or stays
  // inside the surrounding text.
  rec.reader.TabAsText = c.tabAsText;
  ASSERT_EQ(rec.Read(c.input), rtf_ec_OK);
  EXPECT_EQ(rec.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextRuns,
    testing::Values(
        RunCase{"EmptyParagraph", "{\\rtf1 A\\par\\par B}", {}, false,
                {"text NewPara A", "text NewPara ", "text NewPara B"}},
        RunCase{"LeadingPar", "{\\rtf1 \\par A}", {}, false, {"text NewPara ", "text NewPara A"}},
        RunCase{"LineBreak", "{\\rtf1 A\\line B}", {}, false, {"text NewPara A", "text NewLine B"}},
        RunCase{"FormatChange", "{\\rtf1 A\\b B}", {}, false, {"text NewPara A", "text ContinuePara B"}},
        RunCase{"GroupIsOneRun", "{\\rtf1 Hel{lo}}", {}, false, {"text NewPara Hello"}},
        RunCase{"TabAsText", "{\\rtf1 A\\tab B}", {}, true,
                {"text NewPara A", "text ContinuePara \t", "text ContinuePara B"}},
        RunCase{"TabInRun", "{\\rtf1 A\\tab B}", {}, false, {"text NewPara A\tB"}},
        RunCase{"UnicodeRuns", "{\\rtf1 A\\u1087?B}", {.unicode = true}, false,
                {"text NewPara A", "utext ContinuePara \u043F", "text ContinuePara B"}},
        RunCase{"NoUnicodeEvent", "{\\rtf1 A\\u1087?B}", {}, false, {"text NewPara A?B"}},
        RunCase{"TypographicWide", "{\\rtf1 \\emdash\\ldblquote}", {.unicode = true}, false,
                {"utext NewPara \u2014\u201C"}},
        RunCase{"TypographicFallback", "{\\rtf1 \\emdash\\ldblquote\\rquote\\bullet\\~}", {}, false,
                {"text NewPara -\"'\x95\xA0"}},
        RunCase{"PageBreakFlushes", "{\\rtf1 A\\page B}", {.pageBreaks = true}, false,
                {"text NewPara A", "page", "text ContinuePara B"}},
        RunCase{"PageWithoutHandlerDoesNothing", "{\\rtf1 A\\page B}", {}, false, {"text NewPara AB"}},
        RunCase{"HiddenTextForcesARun", "{\\rtf1 A\\par\\v B\\v0 C}", {}, false,
                {"text NewPara A", "text NewPara ", "text ContinuePara B", "text ContinuePara C"}},
        RunCase{"MarkersAroundBreaks", "{\\rtf1 A\\par B}", {.markers = true}, false,
                {"marker", "text NewPara A", "marker", "marker", "text NewPara B", "marker"}}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// The table starts at the first text inside it, not at \trowd, and ends when text comes that is
// outside any table.
TEST(RtfTextOutput, TableEventsFollowTheParagraphNesting) {
  RtfEventRecorder rec(RecordOptions{.tables = true});
  ASSERT_EQ(rec.Read("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\\pard C\\par}"),
            rtf_ec_OK);
  EXPECT_EQ(rec.events, (Events{"table TableStart", "text NewPara A", "table CellEnd", "text NewPara B",
                                "table CellEnd", "table RowEnd", "table TableEnd", "text NewPara C"}));
  RtfEventRecorder nested(RecordOptions{.tables = true});
  // \itap2 opens two levels at once. The input stops without its closing brace, so the result is
  // an error, yet both open tables still get their TableEnd.
  ASSERT_EQ(nested.Read("{\\rtf1 \\pard\\itap2 A\\nestcell"), rtf_ec_UnmatchedBrace);
  EXPECT_EQ(nested.events, (Events{"table TableStart", "table TableStart", "text NewPara A",
                                   "table CellEnd", "table TableEnd", "table TableEnd"}));
}

TEST(RtfTextOutput, UnicodeToAnsiUsesTheCodePageWithFallback) {
  TRVRTFReader reader;
  reader.DefCodePage = 1252;
  ASSERT_EQ(reader.ReadFromString(""), rtf_ec_OK);
  EXPECT_EQ(reader.UnicodeToAnsi(u"\u20AC"), "\x80");
  // Code page 1252 has no such character, so the result is a question mark.
  EXPECT_EQ(reader.UnicodeToAnsi(u"\u4E2D"), "?");
  reader.DefCodePage = 1251;
  ASSERT_EQ(reader.ReadFromString("{\\rtf1\\ansicpg99999 }"), rtf_ec_OK);
  // \ansicpg in the document wins over DefCodePage, and the number is kept even though no such
  // code page exists. The euro sign below tells which page then converts: it is 0x80 in 1252 but
  // 0x88 in 1251, so DefCodePage is not the fallback.
  EXPECT_EQ(reader.CodePage(), 99999u);
  EXPECT_EQ(reader.UnicodeToAnsi(u"\u20AC"), "\x80");  // unknown code page: the system one
  EXPECT_EQ(reader.AnsiToUnicode("\xC0", 1251), u"\u0410");
  EXPECT_EQ(reader.AnsiToUnicode("\x82\xA0", 932), u"\u3042");
  // 0x82 is the first byte of a two-byte character in code page 932. With no second byte after it,
  // it becomes "?" and the "A" before it is kept.
  EXPECT_EQ(reader.AnsiToUnicode("A\x82", 932), u"A?");
  EXPECT_EQ(reader.AnsiToUnicode("\x80", 77777), u"\u20AC");
}

TEST(RtfTextOutput, CharsetsMapToCodePages) {
  using richdoc::CharsetToCodePage;
  // Code page 0 means that the character set names none: 1 is the default set and 3 is not a known
  // one. RunCodePage in RtfPlainText.cpp relies on this 0 to fall back to the document's code
  // page.
  const std::pair<int, std::uint32_t> rows[] = {
      {0, 1252},  {1, 0},     {2, richdoc::kSymbolCodePage}, {77, 10000}, {78, 10001}, {128, 932},
      {177, 1255}, {204, 1251}, {222, 874},                   {255, 437},  {3, 0},
  };
  for (const auto& [charset, codePage] : rows) EXPECT_EQ(CharsetToCodePage(charset), codePage) << charset;
  // 1 is left out because it maps to 0, which is no code page to convert with.
  for (int charset : {0, 2, 77, 78, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255}) {
    EXPECT_TRUE(richdoc::IsCodePageSupported(CharsetToCodePage(charset))) << charset;
  }
}

}  // namespace
}  // namespace rtf
