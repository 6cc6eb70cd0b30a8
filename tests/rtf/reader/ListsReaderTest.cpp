// What the reader records of RTF numbering: \pn markers and their section defaults, the list
// table and the list override table, and the marker refresh around paragraph ends.

#include <gtest/gtest.h>

#include <optional>

#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

// The marker tests refer to these by number: font 1 is Symbol and colour 1 is red, with the empty
// colour entry 0 before it.
constexpr std::string_view kTables =
    "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}";

// The paragraph marker seen at the first text event of `body`.
std::optional<TRVRTFMarkerProperties> MarkerAtFirstText(std::string_view body) {
  TRVRTFReader reader;
  std::optional<TRVRTFMarkerProperties> seen;
  bool captured = false;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    if (captured) return;
    captured = true;
    // The marker is copied, because the pointer leads into reader state that does not outlive this
    // function. A null pointer leaves the result empty, meaning the paragraph has no marker.
    if (const TRVRTFMarkerProperties* m = r.CurrentState().ParaFormat.Marker()) seen = *m;
  };
  const std::string input = "{\\rtf1" + std::string(kTables) + std::string(body) + "}";
  EXPECT_EQ(reader.ReadFromString(input), rtf_ec_OK) << body;
  // Tells a paragraph without a marker from a body that reported no text, which would both return
  // an empty result.
  EXPECT_TRUE(captured) << body;
  return seen;
}

TEST(RtfLists, OlderBulletMarkerKeepsItsFixedFontIndentAndText) {
  const auto m = MarkerAtFirstText("{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360\\pnhang{\\pntxtb \\'b7}}x");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->PNLevel, TRVRTFMarkerProperties::kBulletLevel);
  EXPECT_EQ(m->FontListIndex, 1);
  // Setting \pnf also records the font as fixed, which marks it as the marker's own choice.
  EXPECT_TRUE(m->FixedProps.Contains(rtfmp_FontIndex));
  EXPECT_EQ(m->MarkerIndentTw, 360);
  EXPECT_TRUE(m->PNHanging);
  EXPECT_EQ(m->PNTextBefore, "\xB7");
}

TEST(RtfLists, OlderNumberingKeepsTypeStartAndTexts) {
  // The marker's group has ended before x is read, yet the marker is still there: it belongs to
  // the paragraph and lasts until \pard, as the last check shows.
  const auto m = MarkerAtFirstText("{\\pn\\pnlvl1\\pndec\\pnstart3{\\pntxta .}}x");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->PNLevel, 1);
  EXPECT_EQ(m->NumberType, rtf_pn_Decimal);
  EXPECT_EQ(m->StartAt, 3);
  EXPECT_EQ(m->PNTextAfter, ".");
  EXPECT_TRUE(m->PNTextBefore.empty());
  EXPECT_FALSE(MarkerAtFirstText("{\\pn\\pnlvl1\\pndec}\\pard x").has_value()) << "\\pard removes the marker";
}

// Unlike \cf in body text, where a bad index changes nothing, \pncf99 still marks the colour as
// fixed, with clWindowText as its value.
TEST(RtfLists, ColourOutsideTheTableStillFixesTheColour) {
  const auto m = MarkerAtFirstText("{\\pn\\pnlvl1\\pncf99}x");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->MarkerColor, graphics::clWindowText);
  EXPECT_TRUE(m->FixedProps.Contains(rtfmp_Color));
  EXPECT_EQ(MarkerAtFirstText("{\\pn\\pnlvl1\\pncf1}x")->MarkerColor, graphics::RGBColor(255, 0, 0));
}

TEST(RtfLists, SectionDefaultsMergeIntoTheMarkerOfTheirLevel) {
  // \pnseclvl3 stores defaults for level 3, and \pnlvl3 later copies them into the paragraph's
  // marker. The numbering type, start 4 and indent 720 come through that way. The size of 30
  // half-points would be 15 points, but \pnfs20 follows \pnlvl3 and replaces it with 10.
  const auto m = MarkerAtFirstText(
      "{\\*\\pnseclvl3\\pnlcrm\\pnstart4\\pnindent720\\pnfs30\\pnf1{\\pntxta )}}"
      "{\\pn\\pnlvl3\\pnfs20}x");
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->PNLevel, 3);
  EXPECT_EQ(m->NumberType, rtf_pn_LowerRoman);
  EXPECT_EQ(m->StartAt, 4);
  EXPECT_EQ(m->MarkerIndentTw, 720);
  EXPECT_TRUE(m->PNTextAfter.empty()) << "texts of the defaults are skipped";
  EXPECT_EQ(m->MarkerFontSize, 10) << "given after the level, the group's own size wins";
}

TEST(RtfLists, SectionDefaultsOutsideTheElevenLevelsAreIgnored) {
  // Levels 12 and 0 lie outside the range of stored defaults, so their groups must be passed over
  // without failing the read. The marker found here comes from the \pn group itself.
  EXPECT_TRUE(MarkerAtFirstText("{\\*\\pnseclvl12\\pndec}{\\*\\pnseclvl0\\pndec}{\\pn\\pnlvl12}x").has_value());
}

// The list and override tables after reading `tables` and one paragraph.
struct ListTables {
  // Both tables are copied out of the reader, so a test can inspect them after ReadTables has
  // destroyed it.
  TRVRTFListTable97 lists;
  TRVRTFListOverrideTable97 overrides;
  // -2 means that no text event has come yet. It cannot be -1, which the reader itself uses for a
  // paragraph whose override was not found.
  std::int32_t overrideIndex = -2;
};

ListTables ReadTables(std::string_view tables, std::string_view paragraph = "\\ls1 x") {
  TRVRTFReader reader;
  ListTables out;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    if (out.overrideIndex == -2) out.overrideIndex = r.CurrentState().ParaFormat.ListOverrideIndex;
  };
  const std::string input = "{\\rtf1" + std::string(kTables) + std::string(tables) + std::string(paragraph) + "}";
  EXPECT_EQ(reader.ReadFromString(input), rtf_ec_OK) << tables;
  // The tables stay readable after the read has returned and are copied then, when they are
  // complete.
  out.lists = reader.ListTable();
  out.overrides = reader.ListOverrideTable();
  return out;
}

TEST(RtfLists, LevelTextsAreCutToTheirCountedLength) {
  // The first byte of a level text is its length. In the first level 2 counts the placeholder byte
  // 00 and the full stop, so the closing semicolon is cut off and three bytes remain with the
  // count. \levelnumbers is not cut this way and keeps its semicolon.
  const ListTables t = ReadTables(
      "{\\*\\listtable{\\list\\listid5\\listsimple"
      "{\\listlevel{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
      "{\\listlevel\\levelnfc23\\f1{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}}"
      "{\\listname Steps;}}}");
  ASSERT_EQ(t.lists.size(), 1u);
  const TRVRTFList97& list = t.lists[0];
  EXPECT_EQ(list.ListId, 5);
  EXPECT_TRUE(list.ListSimple);
  EXPECT_EQ(list.ListName, "Steps");
  ASSERT_EQ(list.Levels.size(), 2u);
  // The explicit length is needed because the text holds a zero byte, at which a plain C string
  // would end.
  EXPECT_EQ(list.Levels[0].LevelText, std::string("\x02\x00.", 3));
  EXPECT_TRUE(list.Levels[0].LevelTextW.empty());
  EXPECT_EQ(list.Levels[0].LevelNumbers, "\x01;");
  EXPECT_EQ(list.Levels[1].LevelTextW, (std::u16string{1, 0xF0B7}));
  EXPECT_EQ(list.Levels[1].LevelText.size(), 2u);
  EXPECT_EQ(list.Levels[1].FontListIndex, 1);
}

TEST(RtfLists, LevelKeywordsSetTheLevel) {
  // The three levels cover set values and fallbacks. Level 0 takes each keyword as given, with
  // \fs25 rounded to 12 points. In level 1 the number type 255 becomes decimal, and in level 2 the
  // alignment 7, which is outside the known values, becomes left.
  const ListTables t = ReadTables(
      "{\\*\\listtable{\\list\\listid1"
      "{\\listlevel\\levelnfc4\\leveljc2\\levelstartat3\\levellegal1\\levelnorestart1\\levelfollow1"
      "\\b\\i\\fs25\\cf1{\\leveltext\\'02\\'00);}\\fi-360\\li720\\tx720}"
      "{\\listlevel\\levelnfc255\\leveljc1{\\leveltext\\'02\\'01.;}}"
      "{\\listlevel\\levelnfc23\\leveljc7{\\leveltext\\'01o;}}}}");
  ASSERT_EQ(t.lists.size(), 1u);
  const auto& levels = t.lists[0].Levels;
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].NumberType, rtf_pn_LowerLetter);
  EXPECT_EQ(levels[0].MarkerAlignment, rtf_al_Right);
  EXPECT_EQ(levels[0].StartAt, 3);
  EXPECT_TRUE(levels[0].LevelLegal);
  EXPECT_TRUE(levels[0].LevelNoRestart);
  EXPECT_EQ(levels[0].LevelFollow, rtf_lf_Space);
  EXPECT_TRUE(levels[0].MarkerFontStyles.Contains(fsBold));
  EXPECT_TRUE(levels[0].MarkerFontStyles.Contains(fsItalic));
  EXPECT_EQ(levels[0].MarkerFontSize, 12);
  EXPECT_TRUE(levels[0].LevelFontSizeSet);
  EXPECT_EQ(levels[0].MarkerColor, graphics::RGBColor(255, 0, 0));
  EXPECT_EQ(levels[0].LevelFirstIndentTw, -360);
  EXPECT_EQ(levels[0].LevelLeftIndentTw, 720);
  EXPECT_EQ(levels[0].LevelTabTw, 720);
  EXPECT_EQ(levels[1].NumberType, rtf_pn_Decimal);
  EXPECT_EQ(levels[1].MarkerAlignment, rtf_al_Center);
  // This flag tells a size given in the level from one that was merely left at its default.
  EXPECT_FALSE(levels[1].LevelFontSizeSet);
  EXPECT_EQ(levels[2].NumberType, rtf_pn_Bullet);
  EXPECT_EQ(levels[2].MarkerAlignment, rtf_al_Left);
}

TEST(RtfLists, OverridesReferToTheirListAndAreFoundByNumber) {
  constexpr std::string_view kTablesWithOverride =
      "{\\*\\listtable{\\list\\listid3{\\listlevel}}{\\list\\listid7{\\listlevel}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount1"
      "{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}}";
  const ListTables t = ReadTables(kTablesWithOverride, "\\ls2 x");
  ASSERT_EQ(t.overrides.size(), 1u);
  // The override names its list by id, and the reader stores the position: id 7 belongs to the
  // second list, so the index is 1.
  EXPECT_EQ(t.overrides[0].ListTableIndex, 1);
  EXPECT_EQ(t.overrides[0].OverrideNumber, 2);
  EXPECT_EQ(t.overrides[0].OverrideCount, 1);
  ASSERT_EQ(t.overrides[0].Levels.size(), 1u);
  // \listoverridestartat is what makes the start value count as an override; \levelstartat5
  // supplies the number.
  EXPECT_TRUE(t.overrides[0].Levels[0].UseStartAt);
  EXPECT_EQ(t.overrides[0].Levels[0].StartAt, 5);
  // \ls2 is matched against OverrideNumber, and the paragraph stores the position found, 0 here. A
  // number without an override, such as 3, gives -1.
  EXPECT_EQ(t.overrideIndex, 0);
  EXPECT_EQ(ReadTables(kTablesWithOverride, "\\ls3 x").overrideIndex, -1);
}

TEST(RtfLists, MarkerFollowsTheTextExceptUnderliningAndFixedStyles) {
  struct Case {
    std::string_view body;
    bool bold, underline;
  };
  // In the first case the marker takes over bold from the text but not underlining. In the second
  // \pnul belongs to the marker itself, so its underline survives although the text is plain.
  const Case cases[] = {
      {"{\\pn\\pnlvl1\\pndec}\\b\\ul bold\\par", true, false},
      {"{\\pn\\pnlvl1\\pndec\\pnul}plain\\par", false, true},
  };
  for (const Case& c : cases) {
    TRVRTFReader reader;
    std::optional<TRVRTFMarkerProperties> seen;
    reader.OnUpdateMarker = [&](TRVRTFReader& r) {
      // Keeps the first update that has a marker, since the event may also come when the paragraph
      // has none.
      if (!seen && r.CurrentState().ParaFormat.Marker()) seen = *r.CurrentState().ParaFormat.Marker();
    };
    const std::string input = "{\\rtf1" + std::string(kTables) + std::string(c.body) + "}";
    ASSERT_EQ(reader.ReadFromString(input), rtf_ec_OK);
    ASSERT_TRUE(seen.has_value()) << c.body;
    EXPECT_EQ(seen->MarkerFontStyles.Contains(fsBold), c.bold) << c.body;
    EXPECT_EQ(seen->MarkerFontStyles.Contains(fsUnderline), c.underline) << c.body;
  }
}

}  // namespace
}  // namespace rtf
