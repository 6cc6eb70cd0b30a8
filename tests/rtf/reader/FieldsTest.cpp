// Fields, SYMBOL fields, field arguments, headers and footers.

#include <gtest/gtest.h>

#include "RtfEventRecorder.h"

namespace rtf {
namespace {

using Events = std::vector<std::string>;

// The handler reads FieldInstruction during the event, so the instruction group must already be
// stored when the result group's text is reported. The last event expects an empty instruction,
// because the text after the field's closing brace no longer belongs to it.
TEST(RtfFields, ResultIsReportedWhileTheInstructionIsReadable) {
  TRVRTFReader reader;
  Events events;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string& text, TRVRTFPosition position) {
    events.push_back(std::string(PositionName(position)) + "|" + text + "|" +
                     r.CurrentState().FieldInstruction);
  };
  ASSERT_EQ(reader.ReadFromString("{\\rtf1 Before {\\field{\\*\\fldinst HYPERLINK \"target.htm\"}"
                                  "{\\fldrslt link}} after\\par}"),
            rtf_ec_OK);
  EXPECT_EQ(events, (Events{"NewPara|Before |", "ContinuePara|link|HYPERLINK \"target.htm\"",
                            "ContinuePara| after|"}));
}

TEST(RtfFields, FieldCommandValueTakesTheFirstArgument) {
  struct Case {
    std::string code;
    std::string value;
    int index;
  };
  // The index is 1-based and ends two past the argument's last character, closing quote included.
  // In the first case the closing quote is character 19, so the index is 21, the backslash of the
  // next switch. When no argument is found it is the length plus one: 10 for the bare command, 1
  // for the empty string. The \l case shows that a switch before the argument is passed over.
  const Case cases[] = {
      {"HYPERLINK \"a b.htm\" \\o \"tip\"", "a b.htm", 21},
      {"HYPERLINK", "", 10},
      {"HYPERLINK \"\"", "", 14},
      {"HYPERLINK \"open", "ope", 17},
      {"HYPERLINK \\l \"x\"", "x", 18},
      {"HYPERLINK  plain next", "plain", 18},
      {"", "", 1},
  };
  for (const Case& c : cases) {
    // Starting from -1, which no case expects, shows that the index is written even when the code
    // is empty.
    int index = -1;
    EXPECT_EQ(TRVRTFReader::GetFieldCommandValueEx(c.code, index), c.value) << c.code;
    EXPECT_EQ(index, c.index) << c.code;
    EXPECT_EQ(TRVRTFReader::GetFieldCommandValue(c.code), c.value) << c.code;
  }
}

// Holds copies taken during the event, since the reader changes its state as it reads on and is
// gone once ReadSymbols returns.
struct SymbolSeen {
  std::string text;
  std::string font;
  int size;
};

std::vector<SymbolSeen> ReadSymbols(std::string_view rtf, TRVRTFErrorCode expected = rtf_ec_OK) {
  TRVRTFReader reader;
  std::vector<SymbolSeen> seen;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string& text, TRVRTFPosition) {
    const auto& cf = r.CurrentState().CharFormat;
    seen.push_back({text, cf.FontNameOverride, cf.FontSize});
  };
  // The result code is checked here, so a caller that expects a failure passes its code and may
  // ignore the returned runs.
  EXPECT_EQ(reader.ReadFromString(rtf), expected) << rtf;
  return seen;
}

TEST(RtfFields, SymbolFieldIsARunInItsFontAndSize) {
  // The doubled backslashes reach the reader as the RTF escape for one backslash, so the stored
  // instruction contains \f and \s as field switches. Character 183 is 0xB7, the byte expected as
  // the run's text.
  const auto seen = ReadSymbols(
      "{\\rtf1 a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 10}{\\fldrslt}}b}");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "a");
  EXPECT_EQ(seen[1].text, "\xB7");
  EXPECT_EQ(seen[1].font, "Symbol");
  EXPECT_EQ(seen[1].size, 10);
  EXPECT_EQ(seen[2].text, "b");
  // The font override and size apply to the symbol's run alone; b is back at no override and the
  // default 12 points.
  EXPECT_EQ(seen[2].font, "");
  EXPECT_EQ(seen[2].size, 12);
  // The code may also be hexadecimal, and of 0xF0B7 the low byte B7 becomes the text. The field is
  // reported although it has no result group.
  const auto hex = ReadSymbols("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 0xF0B7 \\\\f \"Wingdings\" \\\\s 9}}}");
  ASSERT_EQ(hex.size(), 1u);
  EXPECT_EQ(hex[0].text, "\xB7");
}

// The inputs lack, in turn, the size, the font, the quotes around the font name, and all
// arguments. Each is dropped without text while the read still ends with rtf_ec_OK.
TEST(RtfFields, IncompleteSymbolFieldsReportNothing) {
  for (std::string_view rtf : {
           "{\\rtf1 {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}}}",
           "{\\rtf1 {\\field{\\*\\fldinst SYMBOL 183 \\\\s 10}}}",
           "{\\rtf1 {\\field{\\*\\fldinst SYMBOL 183 \\\\f Symbol \\\\s 10}}}",
           "{\\rtf1 {\\field{\\*\\fldinst SYMBOL}}}",
       }) {
    EXPECT_TRUE(ReadSymbols(rtf).empty()) << rtf;
  }
}

// An argument that is present but not a number fails the read, unlike a missing one, which just
// drops the symbol.
TEST(RtfFields, SymbolFieldWithBadNumbersEndsTheRead) {
  ReadSymbols("{\\rtf1 {\\field{\\*\\fldinst SYMBOL abc \\\\f \"Symbol\" \\\\s 10}}}", rtf_ec_Exception);
  ReadSymbols("{\\rtf1 {\\field{\\*\\fldinst SYMBOL 65 \\\\f \"Symbol\" \\\\s big}}}", rtf_ec_Exception);
}

TEST(RtfFields, SymbolInstructionOutsideAFieldIsBodyText) {
  const auto seen = ReadSymbols("{\\rtf1 {\\*\\fldinst SYMBOL 65}}");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "SYMBOL 65");
}

// The accept value matters only with assignHandler set, as the handler is what passes it on.
struct HeaderCase {
  const char* name;
  std::string_view rtf;
  bool assignHandler;
  bool accept;
  Events events;
};

class RtfHeaderFooter : public testing::TestWithParam<HeaderCase> {};

TEST_P(RtfHeaderFooter, IsOfferedToTheClient) {
  const HeaderCase& c = GetParam();
  TRVRTFReader reader;
  Events events;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string& text, TRVRTFPosition) {
    events.push_back("text " + text + " hf=" + std::to_string(r.CurrentState().HFType));
  };
  if (c.assignHandler) {
    reader.OnHeaderFooter = [&](TRVRTFReader&, TRVRTFHeaderFooterType type, bool starting, bool& supported) {
      events.push_back("hf " + std::to_string(type) + (starting ? " start" : " end"));
      // The answer is given at the start call; the end call leaves the flag alone.
      if (starting) supported = c.accept;
    };
  }
  ASSERT_EQ(reader.ReadFromString(c.rtf), rtf_ec_OK);
  EXPECT_EQ(events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfHeaderFooter,
    testing::Values(
        HeaderCase{"Unassigned", "{\\rtf1 {\\header Page title\\par}}", false, false, {}},
        HeaderCase{"Accepted", "{\\rtf1 {\\header Page title\\par}}", true, true,
                   {"hf 1 start", "text Page title hf=1", "hf 1 end"}},
        HeaderCase{"Refused", "{\\rtf1 {\\footer Page title\\par}}", true, false, {"hf 2 start", "hf 2 end"}},
        HeaderCase{"FirstPageHeaderSkippedSilently", "{\\rtf1 {\\headerf First page}}", true, true, {}}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rtf
