// Tokenizer, group stack, destinations and result codes of the reader.

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "RtfEventRecorder.h"

namespace rtf {
namespace {

using test::RecordOptions;
using test::RtfEventRecorder;
using Events = std::vector<std::string>;

TEST(RtfReaderCore, ExampleDocumentGivesTheDocumentedEventsAndTables) {
  // With endParsing set, the recorder also logs the end of the read, which the last expected event
  // checks.
  RtfEventRecorder rec(RecordOptions{.endParsing = true});
  const auto result = rec.Read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\pard\\plain\\f0\\fs20 Hello \\b world\\b0\\par Second\\par}");
  EXPECT_EQ(result, rtf_ec_OK);
  // Text is gathered until the formatting or the paragraph changes, so \b splits the first
  // paragraph into two runs. The second run continues that paragraph, and the text after \par
  // starts a new one.
  EXPECT_EQ(rec.events, (Events{"text NewPara Hello ", "text ContinuePara world",
                                "text NewPara Second", "end"}));
  const auto& fonts = rec.reader.FontTable();
  ASSERT_EQ(fonts.Count(), 1u);
  EXPECT_EQ(fonts.Get(0).FontNumber, 0);
  EXPECT_EQ(fonts.Get(0).FaceName, "Arial");
  EXPECT_EQ(fonts.Get(0).FontFamily, rtf_ff_Swiss);
  const auto& colors = rec.reader.ColorTable();
  // The empty entry before the first semicolon counts as a colour, so red has index 1 and the
  // table holds two.
  ASSERT_EQ(colors.Count(), 2u);
  EXPECT_EQ(colors.Get(0), graphics::clWindowText);
  EXPECT_EQ(colors.Get(1), graphics::clRed);
}

// Pending text has to be handed over before a formatting change or a group end takes effect.
// Otherwise a would be reported as bold, and d as not bold because its group had already been
// restored.
TEST(RtfReaderCore, FormattingSeenDuringTheTextEventIsTheRunsOwn) {
  RtfEventRecorder rec;
  std::vector<bool> bold;
  rec.reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    bold.push_back(r.CurrentState().CharFormat.FontStyles.Contains(fsBold));
  };
  ASSERT_EQ(rec.Read("{\\rtf1 a\\b b\\b0 c{\\b d}e}"), rtf_ec_OK);
  EXPECT_EQ(bold, (std::vector<bool>{false, true, false, true, false}));
}

struct ResultCase {
  const char* name;
  std::string_view input;
  TRVRTFErrorCode expected;
  Events events;
};

class RtfReaderResults : public testing::TestWithParam<ResultCase> {};

TEST_P(RtfReaderResults, EndsWithTheExpectedCodeAndEvents) {
  const ResultCase& c = GetParam();
  RtfEventRecorder rec;
  // The message after the comparison is evaluated only when the comparison fails, so a passing
  // case reads its input once and the recorder holds the events of a single read.
  EXPECT_EQ(rec.Read(c.input), c.expected) << ErrorCodeName(rec.Read(c.input));
  EXPECT_EQ(rec.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfReaderResults,
    testing::Values(
        ResultCase{"Empty", "", rtf_ec_OK, {}},
        ResultCase{"Underflow", "}", rtf_ec_StackUnderflow, {}},
        ResultCase{"UnmatchedBraceReportsNoText", "{\\rtf1 abc", rtf_ec_UnmatchedBrace, {}},
        ResultCase{"EndAfterBackslash", "{\\rtf1 abc\\", rtf_ec_EndOfFile, {}},
        ResultCase{"InvalidHex", "{\\rtf1 \\'4g}", rtf_ec_InvalidHex, {}},
        ResultCase{"Hex", "{\\rtf1 \\'41\\'62}", rtf_ec_OK, {"text NewPara Ab"}},
        ResultCase{"TextAfterDocumentIsNotRead", "{\\rtf1 a}b}}}", rtf_ec_OK,
                   {"text NewPara a"}},
        ResultCase{"StarredUnknownGroupIsSkipped", "{\\rtf1 a{\\*\\foo skipped}b}", rtf_ec_OK,
                   {"text NewPara ab"}},
        ResultCase{"UnknownGroupWithoutStarIsText", "{\\rtf1 {\\foo kept}}", rtf_ec_OK,
                   {"text NewPara kept"}},
        ResultCase{"FldinstOutsideFieldIsBodyText", "{\\rtf1 {\\*\\fldinst HYPERLINK x}}", rtf_ec_OK,
                   {"text NewPara HYPERLINK x"}},
        ResultCase{"HexInSkippedGroupIsIgnored", "{\\rtf1 {\\*\\foo \\'41}}", rtf_ec_OK, {}},
        ResultCase{"BinTakesRawBytes", "{\\rtf1 {\\*\\foo \\bin3 {}\\}x}", rtf_ec_OK,
                   {"text NewPara x"}},
        ResultCase{"BinInBodyGoesToText", "{\\rtf1 \\bin3 }{\\}", rtf_ec_OK,
                   {"text NewPara }{\\"}},
        ResultCase{"BinZeroTakesNothing", "{\\rtf1 \\bin0 a}", rtf_ec_OK, {"text NewPara a"}},
        ResultCase{"BinWithoutParameter", "{\\rtf1 \\bin a}", rtf_ec_OK, {"text NewPara a"}},
        ResultCase{"ParameterOutside32BitsIsClamped", "{\\rtf1 \\li99999999999 a}", rtf_ec_OK, {"text NewPara a"}},
        ResultCase{"HugeBinIsClamped", "{\\rtf1 {\\*\\foo \\bin4294967296 }}", rtf_ec_UnmatchedBrace, {}},
        ResultCase{"Utf8ByteOrderMarkIsSkipped", "\xEF\xBB\xBF{\\rtf1 a}", rtf_ec_OK, {"text NewPara a"}},
        ResultCase{"LargestParameter", "{\\rtf1 \\li2147483647 a}", rtf_ec_OK,
                   {"text NewPara a"}},
        ResultCase{"ControlSymbolsAreText", "{\\rtf1 \\{\\}\\\\\\~}", rtf_ec_OK,
                   {"text NewPara {}\\\xA0"}},
        ResultCase{"LineBreaksInInputAreIgnored", "{\\rtf1 a\r\nb\n}", rtf_ec_OK,
                   {"text NewPara ab"}},
        ResultCase{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb}", rtf_ec_OK,
                   {"text NewPara a", "text NewPara b"}},
        ResultCase{"ControlWordEndingTheGroup", "{\\rtf1 {\\b}a}", rtf_ec_OK,
                   {"text NewPara a"}},
        ResultCase{"DocumentWithoutBraces", "plain text", rtf_ec_OK, {"text NewPara plain text"}}),
    [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

struct UnicodeCase {
  const char* name;
  std::string_view input;
  bool unicode;
  Events events;
};

class RtfReaderUnicode : public testing::TestWithParam<UnicodeCase> {};

TEST_P(RtfReaderUnicode, SkipsTheRightFallbackCharacters) {
  const UnicodeCase& c = GetParam();
  RtfEventRecorder rec(RecordOptions{.unicode = c.unicode});
  ASSERT_EQ(rec.Read(c.input), rtf_ec_OK);
  EXPECT_EQ(rec.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, RtfReaderUnicode,
    testing::Values(
        UnicodeCase{"DropsPlainFallback", "{\\uc1\\u8364?}", true, {"utext NewPara \u20AC"}},
        UnicodeCase{"DropsHexFallback", "{\\uc1\\u8364\\'80}", true, {"utext NewPara \u20AC"}},
        UnicodeCase{"ControlSymbolsAreNotCounted", "{\\uc2\\u8364\\{}", true,
                    {"utext NewPara \u20AC", "text ContinuePara {"}},
        UnicodeCase{"ControlWordCountsAsOne", "{\\uc2\\u8364\\foo a b}", true,
                    {"utext NewPara \u20AC", "text ContinuePara  b"}},
        UnicodeCase{"GroupEndStopsSkipping", "{\\uc3{\\u8364}ab}", true,
                    {"utext NewPara \u20AC", "text ContinuePara ab"}},
        UnicodeCase{"ZeroSkip", "{\\uc0\\u8364?}", true,
                    {"utext NewPara \u20AC", "text ContinuePara ?"}},
        // Fixed fault: \uc0 inside a group used to keep the G of the later \u915G.
        UnicodeCase{"SkipCountIsScopedByGroups", "{{\\uc0\\u65}\\u915G}", true,
                    {"utext NewPara A", "utext ContinuePara \u0393"}},
        UnicodeCase{"NegativeIsLow16Bits", "{\\u-3913?}", true, {"utext NewPara \uF0B7"}},
        UnicodeCase{"WithoutUnicodeEventFallbackIsText", "{\\u8364?}", false,
                    {"text NewPara ?"}},
        UnicodeCase{"MixedRuns", "{\\rtf1 A\\u1087?B}", true,
                    {"text NewPara A", "utext ContinuePara \u043F", "text ContinuePara B"}},
        UnicodeCase{"ConvertedIntoFontName",
                    "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0 \\u8364?x;}}\\f0 a}", true,
                    {"text NewPara a"}}),
    [](const testing::TestParamInfo<UnicodeCase>& info) { return info.param.name; });

TEST(RtfReaderCore, UnicodeEscapeInFontNameIsConvertedToTheCodePage) {
  RtfEventRecorder rec(RecordOptions{.unicode = true});
  ASSERT_EQ(rec.Read("{\\rtf1\\ansicpg1252{\\fonttbl{\\f0 \\u8364?x;}}\\f0 a}"), rtf_ec_OK);
  // The euro sign, U+20AC or 8364, is byte 0x80 in code page 1252. The question mark is its
  // fallback and is dropped, so the name is that byte followed by x.
  EXPECT_EQ(rec.reader.FontTable().Get(0).FaceName, "\x80x");
}

TEST(RtfReaderCore, MinusWithoutDigitsGivesTheDefaultParameter) {
  RtfEventRecorder rec;
  std::int32_t size = 0;
  rec.reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    size = r.CurrentState().CharFormat.FontSize;
  };
  // \fs40 first moves the size to 20 points, so that 12 can only come from the second \fs and not
  // from the starting state.
  ASSERT_EQ(rec.Read("{\\rtf1 \\fs40\\fs-x}"), rtf_ec_OK);
  EXPECT_EQ(size, 12);  // \fs without parameter is 24 half-points; the minus is consumed
}

// A reader that called itself once for each group could exhaust the call stack at this depth, as
// could a recursive clean-up of the open groups. Both the balanced input and the one with opening
// braces alone must therefore end with a normal result code.
TEST(RtfReaderCore, VeryDeepNestingIsReadAndUnwound) {
  constexpr int kDepth = 100000;
  std::string input(kDepth, '{');
  input += "deep";
  input += std::string(kDepth, '}');
  RtfEventRecorder rec;
  EXPECT_EQ(rec.Read(input), rtf_ec_OK);
  EXPECT_EQ(rec.events, (Events{"text NewPara deep"}));
  // The same reader is used again after a finished read, so nothing of the first document may
  // count towards the second.
  EXPECT_EQ(rec.Read(std::string(kDepth, '{')), rtf_ec_UnmatchedBrace);
}

// The first word is 1048576 letters long with parameter 123, and the space that ends it is
// consumed, so c follows a directly. The second stands after \* and is unknown, so its whole group
// with d is skipped. What remains is ace.
TEST(RtfReaderCore, VeryLongControlWordIsIgnoredAndEndsAtItsDelimiter) {
  std::string input = "{\\rtf1 a\\";
  input += std::string(1 << 20, 'b');
  input += "123 c{\\*\\";
  input += std::string(1000, 'q');
  input += " d}e}";
  RtfEventRecorder rec;
  EXPECT_EQ(rec.Read(input), rtf_ec_OK);
  EXPECT_EQ(rec.events, (Events{"text NewPara ace"}));
}

TEST(RtfReaderCore, ProgressIsReportedForLargeInputsOnly) {
  for (const std::size_t size : {std::size_t{1000}, std::size_t{50000}}) {
    std::string input = "{\\rtf1 " + std::string(size, 'x') + "}";
    RtfEventRecorder rec;
    std::vector<std::pair<TRVRTFProgressStage, int>> progress;
    rec.reader.OnProgress = [&](TRVRTFReader&, TRVRTFProgressStage stage, std::uint8_t percent) {
      progress.emplace_back(stage, percent);
    };
    ASSERT_EQ(rec.Read(input), rtf_ec_OK);
    // The run crosses every input block and still arrives whole.
    EXPECT_EQ(rec.events, (Events{"text NewPara " + std::string(size, 'x')}));
    // Inputs below 20480 bytes are read without progress calls; the sizes 1000 and 50000 lie on
    // either side of that limit.
    if (size < 20480) {
      EXPECT_TRUE(progress.empty());
      continue;
    }
    // This rounds up to whole blocks of 4096 bytes. The large input has 50000 + 8 = 50008 bytes
    // and so 13 blocks, which gives 15 calls with the starting and ending ones.
    const std::size_t blocks = (input.size() + 4095) / 4096;
    ASSERT_EQ(progress.size(), blocks + 2);
    EXPECT_EQ(progress.front(), std::make_pair(rvprtfprStarting, 0));
    EXPECT_EQ(progress[1], std::make_pair(rvprtfprRunning, 0));
    // Progress is reported before a block is read, so the second running call stands for one
    // finished block: 4096 of 50008 bytes, rounded to the nearest percent, is 8. Adding half the
    // size before dividing does the rounding.
    EXPECT_EQ(progress[2], std::make_pair(rvprtfprRunning, static_cast<int>((4096 * 100 + input.size() / 2) / input.size())));
    EXPECT_EQ(progress.back(), std::make_pair(rvprtfprEnding, 0));
  }
}

TEST(RtfReaderCore, StreamsAreReadFromTheirCurrentPosition) {
  std::istringstream stream("garbage{\\rtf1 from stream}");
  // Seven is the length of the word garbage, so reading starts at the opening brace. A reader that
  // rewound the stream would report that word as text.
  stream.seekg(7);
  RtfEventRecorder rec;
  EXPECT_EQ(rec.reader.ReadFromStream(stream), rtf_ec_OK);
  EXPECT_EQ(rec.events, (Events{"text NewPara from stream"}));
}

// The error text joins the reader's own message with the system's reason, so the expected strings
// hold for POSIX systems.
TEST(RtfReaderCore, MissingFileGivesFileOpenError) {
  TRVRTFReader reader;
  EXPECT_EQ(reader.ReadFromFile("/nonexistent/dir/file.rtf"), rtf_ec_FileOpenError);
  EXPECT_EQ(reader.ErrorText(), "cannot open the file: No such file or directory");
  // On Linux a directory can be opened for reading and fails only when read, yet it has to be
  // reported as an open error like a missing file.
  EXPECT_EQ(reader.ReadFromFile("/tmp"), rtf_ec_FileOpenError);
  EXPECT_EQ(reader.ErrorText(), "cannot open the file: Is a directory");
}

TEST(RtfReaderCore, NumbersBeyond32BitsAreClampedAndTheReadGoesOn) {
  struct Case {
    std::string_view input;
    std::int32_t leftIndent;
  };
  // A number beyond 32 bits is read as the nearest 32-bit value; a length then further as the
  // nearest of +-2000000 twips, so that sums of lengths cannot overflow.
  constexpr Case kCases[] = {
      {"{\\rtf1 \\li99999999999 a}", 2000000},
      {"{\\rtf1 \\li-99999999999 a}", -2000000},
      {"{\\rtf1 \\li-2147483648 a}", -2000000},
      {"{\\rtf1 \\li2147483648 a}", 2000000},
      {"{\\rtf1 \\li123456789012345678901234567890 a}", 2000000},
      {"{\\rtf1 \\li2000001 a}", 2000000},
      {"{\\rtf1 \\li-1999999 a}", -1999999},
  };
  for (const Case& c : kCases) {
    RtfEventRecorder rec;
    std::int32_t seen = 0;
    rec.reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
      seen = r.CurrentState().ParaFormat.LeftIndentTw;
    };
    EXPECT_EQ(rec.Read(c.input), rtf_ec_OK) << c.input;
    EXPECT_EQ(seen, c.leftIndent) << c.input;
  }
  RtfEventRecorder unicode(RecordOptions{.unicode = true});
  EXPECT_EQ(unicode.Read("{\\rtf1 \\u99999999999?b}"), rtf_ec_OK);
}

// The first error keeps its place and a reason a user can act on.
TEST(RtfReaderCore, ErrorsSayWhereAndWhy) {
  struct Case {
    std::string_view input;
    TRVRTFErrorCode code;
    const char* text;
  };
  // Positions are byte offsets from 0 in the whole input. For an unmatched brace it is that of the
  // innermost group still open: in the second case the groups at 0 and 16 are open and 16 is
  // named. For a bad hex escape it is the offending digit, g at byte 10. The byte order mark
  // counts too, which moves the same error to 13.
  constexpr Case kCases[] = {
      {"{\\rtf1 {\\b abc}", rtf_ec_UnmatchedBrace, "unmatched brace at byte 0"},
      {"{\\rtf1 {\\b abc} {x", rtf_ec_UnmatchedBrace, "unmatched brace at byte 16"},
      {"{\\rtf1 a}}", rtf_ec_OK, ""},
      {"}", rtf_ec_StackUnderflow, "closing brace without an open group at byte 0"},
      {"{\\rtf1 \\'4g}", rtf_ec_InvalidHex, "invalid hex digit after \\' at byte 10"},
      {"{\\rtf1 abc\\", rtf_ec_EndOfFile, "the input ends after a backslash at byte 10"},
      {"\xEF\xBB\xBF{\\rtf1 \\'4g}", rtf_ec_InvalidHex, "invalid hex digit after \\' at byte 13"},
  };
  for (const Case& c : kCases) {
    RtfEventRecorder rec;
    EXPECT_EQ(rec.Read(c.input), c.code) << c.input;
    EXPECT_EQ(rec.reader.ErrorText(), c.text) << c.input;
  }
}

// The code depends on which handler throws: a text handler gives rtf_ec_Aborted, while the end and
// header handlers give rtf_ec_Exception. An exception from the starting progress call is not
// turned into a code and reaches the caller.
TEST(RtfReaderCore, HandlerExceptionsEndTheReadWithTheirCodes) {
  {
    RtfEventRecorder rec;
    rec.reader.OnNewText = [](TRVRTFReader&, const std::string&, TRVRTFPosition) {
      throw std::runtime_error("text handler");
    };
    EXPECT_EQ(rec.Read("{\\rtf1 a\\par b}"), rtf_ec_Aborted);
  }
  {
    // The text before a text box is handed over when the box's text starts; a handler failing
    // there ends the read even if it would take the text after.
    RtfEventRecorder rec;
    int calls = 0;
    rec.reader.OnNewText = [&calls](TRVRTFReader&, const std::string&, TRVRTFPosition) {
      // Only the first call throws. If the reader went on after it, the later texts would be
      // accepted and the read could end as if nothing had failed.
      if (calls++ == 0) throw std::runtime_error("text handler");
    };
    EXPECT_EQ(rec.Read("{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt b}}} c}"), rtf_ec_Aborted);
  }
  {
    RtfEventRecorder rec;
    rec.reader.OnEndParsing = [](TRVRTFReader&) { throw std::runtime_error("end handler"); };
    EXPECT_EQ(rec.Read("{\\rtf1 a}"), rtf_ec_Exception);
  }
  {
    RtfEventRecorder rec;
    rec.reader.OnHeaderFooter = [](TRVRTFReader&, TRVRTFHeaderFooterType, bool, bool&) {
      throw std::runtime_error("header handler");
    };
    EXPECT_EQ(rec.Read("{\\rtf1 {\\header x}}"), rtf_ec_Exception);
  }
  {
    RtfEventRecorder rec;
    rec.reader.OnProgress = [](TRVRTFReader&, TRVRTFProgressStage stage, std::uint8_t) {
      // Limited to the starting stage, because this test is about an exception raised before the
      // document itself is read.
      if (stage == rvprtfprStarting) throw std::runtime_error("progress handler");
    };
    // The input needs 30000 characters because a short one makes no progress calls and nothing
    // would be thrown.
    EXPECT_THROW(static_cast<void>(rec.Read("{\\rtf1 " + std::string(30000, 'x') + "}")), std::runtime_error);
  }
}

TEST(RtfReaderCore, MalformedTablesEndWithAnExceptionCode) {
  // (Font-table entries without a \\f number before their keywords or name are fonts too.)
  for (std::string_view input : {"{\\rtf1{\\stylesheet\\f1}}"}) {
    RtfEventRecorder rec;
    EXPECT_EQ(rec.Read(input), rtf_ec_Exception) << input;
  }
}

}  // namespace
}  // namespace rtf
