// Character, paragraph, border, tab and section state as a client sees it during events.

#include <gtest/gtest.h>

#include <functional>

#include "RtfEventRecorder.h"

namespace rtf {
namespace {

using graphics::RGBColor;

// Index 0 is the empty automatic entry, 1 is black, 2 is white and 3 is (10, 20, 30). The colour
// numbers in the test bodies below rely on this order, and 5 is the index outside the table.
constexpr std::string_view kColors =
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red10\\green20\\blue30;}";

// Reads `body` after a colour table and returns the state seen at the first text event.
TRVRTFReaderState StateAtFirstText(std::string_view body,
                                   TRVRTFHighlightConvert highlight = rtf_hl_FixedColors) {
  TRVRTFReader reader;
  reader.ConvertHighlight = highlight;
  TRVRTFReaderState seen;
  bool captured = false;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    // The state is copied inside the handler because it changes as reading goes on. Later events
    // are ignored, so a body should set up its formatting before its first text.
    if (!captured) seen.Assign(r.CurrentState());
    captured = true;
  };
  const std::string input = "{\\rtf1" + std::string(kColors) + std::string(body) + "}";
  EXPECT_EQ(reader.ReadFromString(input), rtf_ec_OK) << body;
  // Without this check a body that reports no text would hand back a default state, and tests that
  // expect defaults would pass for the wrong reason.
  EXPECT_TRUE(captured) << body;
  return seen;
}

// \fs counts half-points, so 23 is 11.5 points and goes to 12, 21 is 10.5 and goes to 10, and 25
// is 12.5 and goes to 12. A bare \fs takes its default of 24 half-points, which is 12.
TEST(RtfFormatting, FontSizeRoundsHalvesToEven) {
  const std::pair<std::string_view, int> cases[] = {
      {"\\fs23 x", 12}, {"\\fs21 x", 10}, {"\\fs25 x", 12}, {"\\fs x", 12}, {"\\fs20 x", 10}, {"x", 12}};
  for (const auto& [body, points] : cases) {
    EXPECT_EQ(StateAtFirstText(body).CharFormat.FontSize, points) << body;
  }
}

TEST(RtfFormatting, ColoursComeFromTheTableAndOutOfRangeIndexesChangeNothing) {
  EXPECT_EQ(StateAtFirstText("\\cf3 x").CharFormat.TextColor, RGBColor(10, 20, 30));
  // Index 5 lies past the last entry, so the colour set by \cf3 stays. In the next case nothing
  // was set before \cf-1, so the default remains.
  EXPECT_EQ(StateAtFirstText("\\cf3\\cf5 x").CharFormat.TextColor, RGBColor(10, 20, 30));
  EXPECT_EQ(StateAtFirstText("\\cf-1 x").CharFormat.TextColor, graphics::clWindowText);
  // The empty first entry is the automatic colour, which as a background means none.
  EXPECT_EQ(StateAtFirstText("\\chcbpat0 x").CharFormat.TextBackColor, graphics::clNone);
  EXPECT_EQ(StateAtFirstText("\\chcbpat2 x").CharFormat.TextBackColor, graphics::clWhite);
}

TEST(RtfFormatting, HighlightFollowsTheConversionSetting) {
  // With fixed colours the number picks from a built-in palette, in which 0 and 17 give no
  // background. With rtf_hl_ColorTable the same keyword indexes the document's own table, so 3
  // gives (10, 20, 30).
  EXPECT_EQ(StateAtFirstText("\\highlight7 x").CharFormat.TextBackColor, graphics::clYellow);
  EXPECT_EQ(StateAtFirstText("\\highlight0 x").CharFormat.TextBackColor, graphics::clNone);
  EXPECT_EQ(StateAtFirstText("\\highlight17 x").CharFormat.TextBackColor, graphics::clNone);
  EXPECT_EQ(StateAtFirstText("\\highlight3 x", rtf_hl_ColorTable).CharFormat.TextBackColor,
            RGBColor(10, 20, 30));
  EXPECT_EQ(StateAtFirstText("\\highlight7 x", rtf_hl_Ignore).CharFormat.TextBackColor, graphics::clNone);
}

TEST(RtfFormatting, FirstBorderTypeOfASideWinsUntilPard) {
  // \brdrb selects the side that the following words describe. The second type, \brdrdb, is
  // dropped, but the width, colour and gap after it still apply to the same side.
  const auto state = StateAtFirstText("\\brdrb\\brdrs\\brdrdb\\brdrw15\\brdrcf3\\brsp40 x");
  ASSERT_TRUE(state.ParaFormat.HasBorder());
  const TRVRTFBorderSide* bottom = state.ParaFormat.Border()->Sides(rtf_side_Bottom);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->LineKind, rtf_brdr_SingleThickness);
  EXPECT_EQ(bottom->LineWidthTw, 15);
  EXPECT_EQ(bottom->LineColor, RGBColor(10, 20, 30));
  EXPECT_EQ(bottom->GapTw, 40);
  // A side that was not mentioned is a null pointer, so callers must test it before use.
  EXPECT_EQ(state.ParaFormat.Border()->Sides(rtf_side_Top), nullptr);
  EXPECT_FALSE(StateAtFirstText("\\brdrb\\brdrs\\pard x").ParaFormat.HasBorder());
  // \pard clears the border, so the side accepts a type again and the double line is kept this
  // time.
  EXPECT_EQ(StateAtFirstText("\\brdrb\\brdrs\\pard\\brdrb\\brdrdb x")
                .ParaFormat.Border()->Sides(rtf_side_Bottom)->LineKind,
            rtf_brdr_Double);
}

TEST(RtfFormatting, TabStopsTakeTheWordsBeforeTheirPosition) {
  // \tqc applies to the next \tx alone, so 1440 is centred and 2880 is left-aligned again. The
  // \tx300 after \jclisttab adds no tab, which leaves two.
  const auto state = StateAtFirstText("\\tqc\\tx1440\\tx2880\\jclisttab\\tx300 x");
  ASSERT_TRUE(state.ParaFormat.HasTabs());
  const TRVRTFTabList& tabs = *state.ParaFormat.Tabs();
  ASSERT_EQ(tabs.Count(), 2u);
  EXPECT_EQ(tabs.Get(0).TabPosTw, 1440);
  EXPECT_EQ(tabs.Get(0).TabAlign, rtf_tab_Center);
  EXPECT_EQ(tabs.Get(1).TabPosTw, 2880);
  EXPECT_EQ(tabs.Get(1).TabAlign, rtf_tab_Left);
}

TEST(RtfFormatting, ShadingMixesPatternIntoBackground) {
  // Shading is given in hundredths of a percent, so 5000 is half pattern and half background.
  // Black over white gives 127.5 per channel, cut to 127. The next case names no colours and gets
  // the same grey, so the defaults act as black on white.
  EXPECT_EQ(StateAtFirstText("\\shading5000\\cfpat1\\cbpat2 x").ParaFormat.ParaColor,
            RGBColor(127, 127, 127));
  EXPECT_EQ(StateAtFirstText("\\shading5000 x").ParaFormat.ParaColor, RGBColor(127, 127, 127));
  EXPECT_EQ(StateAtFirstText("\\cbpat3 x").ParaFormat.ParaColor, RGBColor(10, 20, 30));
}

TEST(RtfFormatting, GroupEndRestoresEverythingButLanguage) {
  TRVRTFReader reader;
  std::vector<std::pair<int, bool>> seen;  // language, bold
  reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    seen.emplace_back(r.CurrentState().CharFormat.Language,
                      r.CurrentState().CharFormat.FontStyles.Contains(fsBold));
  };
  // Both settings are made inside the inner group. At its end bold is undone for y, while the
  // language 1049 stays in force.
  ASSERT_EQ(reader.ReadFromString("{\\rtf1 {\\lang1049\\b x}y}"), rtf_ec_OK);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1049, true}, {1049, false}}));
}

TEST(RtfFormatting, ParagraphAndSectionKeywordsSetTheirFields) {
  // One run carries paragraph, section and document keywords together, so the test also shows that
  // they do not disturb each other.
  const auto state = StateAtFirstText(
      "\\li100\\ri200\\fi-50\\sb10\\sa20\\qc\\sl360\\slmult1\\keep\\keepn\\intbl\\itap2"
      "\\cols2\\sbkodd\\pgnucrm\\paperw11906\\margl1000\\landscape x");
  const auto& pf = state.ParaFormat;
  EXPECT_EQ(pf.LeftIndentTw, 100);
  EXPECT_EQ(pf.RightIndentTw, 200);
  EXPECT_EQ(pf.FirstIndentTw, -50);
  EXPECT_EQ(pf.SpaceBeforeTw, 10);
  EXPECT_EQ(pf.SpaceAfterTw, 20);
  EXPECT_EQ(pf.Alignment, rtf_al_Center);
  EXPECT_EQ(pf.LineSpacing, 360);
  EXPECT_TRUE(pf.KeepLinesTogether && pf.KeepWithNext && pf.InTable);
  EXPECT_EQ(pf.NestingLevel, 2);
  EXPECT_EQ(state.SectFormat.Columns, 2);
  EXPECT_EQ(state.SectFormat.BreakType, rtf_sbk_Odd);
  EXPECT_EQ(state.SectFormat.PgnFormat, rtf_pg_UpperRoman);
  EXPECT_EQ(state.DocFormat.PaperWidthTw, 11906);
  // \paperh is not given, so the height keeps its default although the width was changed.
  EXPECT_EQ(state.DocFormat.PaperHeightTw, 15840);
  EXPECT_EQ(state.DocFormat.MarginLeftTw, 1000);
  EXPECT_EQ(state.DocFormat.Landscape, 1);
  // \pard takes the nesting level back to 1, not 0, along with the table flag and the alignment.
  const auto reset = StateAtFirstText("\\intbl\\itap2\\qc\\pard x").ParaFormat;
  EXPECT_FALSE(reset.InTable);
  EXPECT_EQ(reset.NestingLevel, 1);
  EXPECT_EQ(reset.Alignment, rtf_al_Left);
}

TEST(RtfFormatting, PlainSelectsTheDefaultFontComputedAtTheFirstPlain) {
  constexpr std::string_view kFonts = "{\\fonttbl{\\f0 A;}{\\f1 B;}{\\f2 C;}}";
  // In the second case the first \plain comes before \deff1 and fixes the default as index 0, so
  // the later \deff1 does not change what the next \plain selects. In the third, font 7 is not in
  // the table and the font stays at the default from \deff1. Font numbers equal list positions
  // here because the table lists them in order.
  const std::pair<std::string, int> cases[] = {
      {"\\deff1" + std::string(kFonts) + "\\f2\\b\\plain x", 1},
      {std::string(kFonts) + "\\plain\\deff1\\f2\\plain x", 0},
      {"\\deff1" + std::string(kFonts) + "\\f7 x", 1},
  };
  for (const auto& [body, index] : cases) {
    const auto state = StateAtFirstText(body);
    EXPECT_EQ(state.CharFormat.FontListIndex, index) << body;
    EXPECT_FALSE(state.CharFormat.FontStyles.Contains(fsBold)) << body;
  }
}

TEST(RtfFormatting, CharacterKeywordsSetTheirFields) {
  const auto cf = StateAtFirstText("\\b\\i\\ul\\strike\\caps\\super\\expndtw20\\charscalex80 x").CharFormat;
  for (TRTFFontStyle style : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
    EXPECT_TRUE(cf.FontStyles.Contains(style)) << style;
  }
  // FontStylesEx is a bit set indexed by the enum value; comparing it whole also shows that no
  // other bit was set.
  EXPECT_EQ(cf.FontStylesEx, 1u << rtf_fs_AllCaps);
  EXPECT_EQ(cf.SScript, rtf_ss_Superscript);
  EXPECT_EQ(cf.CharSpacingTw, 20);
  EXPECT_EQ(cf.CharScaleX, 80);
  EXPECT_TRUE(StateAtFirstText("\\b\\ulnone5\\b0 x").CharFormat.FontStyles.Empty());
}

}  // namespace
}  // namespace rtf
