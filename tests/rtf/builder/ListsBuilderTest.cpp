// List markers and list styles the builder makes of RTF numbering.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/TRVListInfo.h"

namespace rtf {
namespace {

using buildertest::DocFixture;
using richdoc::TRVListLevel;
using richdoc::TRVMarkerItemInfo;

constexpr std::string_view kHead =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}"
    "{\\f3\\fcharset77 Arial;}}";

// One list of up to three levels, "1.", "1.1." and "a)", with its override \ls1.
constexpr std::string_view kNumberedList =
    "{\\*\\listtable{\\list\\listid10"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}\\fi-360\\li720\\tx720}"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}\\fi-360\\li1440\\tx1440}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'02);}\\fi-360\\li2160}}}"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat1}\\ls2}}";

struct Loaded {
  DocFixture f;
  std::vector<const TRVMarkerItemInfo*> markers;
  std::vector<QString> texts;
};

// Loads the document and collects its markers with the texts they show, in order.
std::unique_ptr<Loaded> LoadList(std::string_view body, std::string_view tables = {},
                                 TRVReaderStyleMode paraMode = rvrsAddIfNeeded) {
  auto out = std::make_unique<Loaded>();
  out->f.props.ParaStyleMode = paraMode;
  const std::string input = std::string(kHead) + std::string(tables) + std::string(body) + "}";
  EXPECT_EQ(out->f.Load(input), rtf_ec_OK);
  out->f.doc.RecalcMarkers();
  for (int i = 0; i < out->f.doc.Count(); ++i) {
    if (const auto* m = dynamic_cast<const TRVMarkerItemInfo*>(out->f.doc.GetItem(i))) {
      out->markers.push_back(m);
      out->texts.push_back(m->GetShownText(out->f.style));
    }
  }
  return out;
}

std::vector<QString> Texts(std::initializer_list<const char*> texts) {
  std::vector<QString> out;
  for (const char* t : texts) out.push_back(QString::fromUtf8(t));
  return out;
}

TEST(RtfListBuilder, NestedLevelsNumberWithTheirPlaceholders) {
  const auto l = LoadList(
      "\\pard\\ls1\\ilvl0 one\\par\\pard\\ls1\\ilvl1 sub\\par\\pard\\ls1\\ilvl1 sub\\par"
      "\\pard\\ls1\\ilvl2 deep\\par\\pard\\ls1\\ilvl0 two\\par\\pard\\ls1\\ilvl1 sub\\par",
      kNumberedList);
  EXPECT_EQ(l->texts, Texts({"1.", "1.1.", "1.2.", "a)", "2.", "2.1."}));
  // The marker and the text form one paragraph.
  EXPECT_EQ(buildertest::DocumentText(l->f.doc).split(QLatin1Char('\n')).size(), 6);
  EXPECT_TRUE(l->f.doc.GetItem(1)->SameAsPrev());
}

TEST(RtfListBuilder, InterruptedListContinuesUnlessTheOverrideRestartsIt) {
  const auto l = LoadList(
      "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard plain\\par\\pard\\ls1 c\\par\\pard\\ls2 d\\par\\pard\\ls2 e\\par",
      kNumberedList);
  EXPECT_EQ(l->texts, Texts({"1.", "2.", "3.", "1.", "2."}));
  // Both overrides refer to one list, so they share its list style.
  EXPECT_EQ(l->markers[0]->ListNo, l->markers[4]->ListNo);
}

// A list numbered again from a value keeps its numbers through an RTF save and reload, at the
// first level and a deeper one. The writer used to give every list one override with no start,
// so after a reload the numbers ran on ("3." where "1." or "5." was shown).
TEST(RtfListBuilder, RestartedNumbersSurviveAnRtfSave) {
  constexpr std::string_view kRestarts =
      "{\\*\\listtable{\\list\\listid10"
      "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}\\fi-360\\li720\\tx720}"
      "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}\\fi-360\\li1440}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
      "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}"
      "{\\listoverride\\listid10\\listoverridecount2{\\lfolevel}{\\lfolevel\\listoverridestartat\\levelstartat3}\\ls3}}";
  const auto first = LoadList(
      "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls2 e\\par\\pard\\ls2 f\\par"
      "\\pard\\ls3\\ilvl1 c\\par\\pard\\ls3\\ilvl1 d\\par",
      kRestarts);
  const std::vector<QString> shown = Texts({"1.", "2.", "5.", "6.", "c)", "d)"});
  ASSERT_EQ(first->texts, shown);
  const QByteArray rtf = richdoc::SaveRTFToBytes(first->f.doc);
  DocFixture again;
  ASSERT_EQ(again.Load(rtf.toStdString()), rtf_ec_OK) << rtf.toStdString();
  again.doc.RecalcMarkers();
  std::vector<QString> texts;
  for (int i = 0; i < again.doc.Count(); ++i)
    if (const auto* m = dynamic_cast<const TRVMarkerItemInfo*>(again.doc.GetItem(i))) texts.push_back(m->GetShownText(again.style));
  EXPECT_EQ(texts, shown) << rtf.toStdString();
}

TEST(RtfListBuilder, LevelTextConversions) {
  struct Case {
    const char* level;
    const char* format;
    richdoc::TRVListType type;
  };
  const Case cases[] = {
      {"\\levelnfc0{\\leveltext\\'03(\\'00);}", "(%s)", richdoc::rvlstDecimal},
      {"\\levelnfc2{\\leveltext\\'04\\'00.\\'01.;}", "%s.%1:s.", richdoc::rvlstLowerRoman},
      {"\\levelnfc23\\f1{\\leveltext\\'01\\u-3913 ?;}", "\xC2\xB7", richdoc::rvlstBullet},
      {"\\levelnfc23\\f2{\\leveltext\\'01\\u-3929 ?;}", "\xC2\xA7", richdoc::rvlstBullet},
      {"\\levelnfc23\\f0{\\leveltext\\'01\\u8226 ?;}", "\xE2\x80\xA2", richdoc::rvlstUnicodeBullet},
      // \uN is a character, not a byte of the marker font's code page: U+00A0 in a Mac font
      // came out as a dagger (0xA0 in Mac Roman), and a character the ANSI code page lacks as
      // "?".
      {"\\levelnfc0\\f3{\\leveltext\\'03\\u160\\'ca\\'00.;}", "\xC2\xA0%s.", richdoc::rvlstDecimal},
      {"\\levelnfc0\\f0{\\leveltext\\'03\\u20013 ?\\'00\\u8211 ?;}", "\xE4\xB8\xAD%s\xE2\x80\x93", richdoc::rvlstDecimal},
  };
  for (const Case& c : cases) {
    const std::string tables = "{\\*\\listtable{\\list\\listid1{\\listlevel" + std::string(c.level) +
                               "}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    const auto l = LoadList("\\pard\\ls1 x\\par", tables);
    ASSERT_EQ(l->markers.size(), 1u) << c.level;
    const TRVListLevel& level = l->f.style.ListStyles.at(static_cast<size_t>(l->markers[0]->ListNo)).Levels.at(0);
    EXPECT_EQ(level.FormatString, QString::fromUtf8(c.format)) << c.level;
    EXPECT_EQ(level.ListType, c.type) << c.level;
  }
}

// The RTF writer gives such a character as \uN with a fallback byte of the marker font; a
// second save used to turn "\u160" into "\u8224" and so on with every save.
TEST(RtfListBuilder, UnicodeInALevelTextStaysThroughRtfSaves) {
  const std::string tables =
      "{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1\\f3{\\leveltext\\'03\\u160\\'ca\\'00.;}}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
  const auto l = LoadList("\\pard\\ls1 x\\par", tables);
  ASSERT_EQ(l->texts, Texts({"\xC2\xA0" "1."}));
  QByteArray rtf = richdoc::SaveRTFToBytes(l->f.doc);
  // The first save may still settle what the hand-written list left open; later ones must
  // give the same bytes.
  for (int save = 2; save <= 3; ++save) {
    DocFixture again;
    ASSERT_EQ(again.Load(rtf.toStdString()), rtf_ec_OK) << rtf.toStdString();
    again.doc.RecalcMarkers();
    const auto* marker = dynamic_cast<const TRVMarkerItemInfo*>(again.doc.GetItem(0));
    ASSERT_NE(marker, nullptr) << rtf.toStdString();
    EXPECT_EQ(marker->GetShownText(again.style), QString::fromUtf8("\xC2\xA0" "1.")) << rtf.toStdString();
    const QByteArray next = richdoc::SaveRTFToBytes(again.doc);
    if (save == 3) {
      EXPECT_EQ(next, rtf) << "save " << save;
    }
    rtf = next;
  }
}

TEST(RtfListBuilder, WordBulletsShowRealBullets) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\f1{\\leveltext\\'01\\u-3913 ?;}", "\xE2\x80\xA2"},   // Symbol \'b7
      {"\\f2{\\leveltext\\'01\\u-3929 ?;}", "\xE2\x96\xAA"},   // Wingdings §
      {"\\f0{\\leveltext\\'01\\u8226 ?;}", "\xE2\x80\xA2"},    // a Unicode bullet
  };
  for (const auto& [level, shown] : cases) {
    const std::string tables = "{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc23" + std::string(level) +
                               "}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    const auto l = LoadList("\\pard\\ls1 x\\par", tables);
    ASSERT_EQ(l->texts.size(), 1u) << level;
    EXPECT_EQ(l->texts[0], QString::fromUtf8(shown)) << level;
  }
}

TEST(RtfListBuilder, IdenticalListsGetTwoListStyles) {
  constexpr std::string_view kTwoLists =
      "{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}}"
      "{\\list\\listid2{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
  const auto l = LoadList("\\pard\\ls1 a\\par\\pard\\ls2 b\\par\\pard\\ls1 c\\par", kTwoLists);
  ASSERT_EQ(l->markers.size(), 3u);
  EXPECT_NE(l->markers[0]->ListNo, l->markers[1]->ListNo);
  EXPECT_EQ(l->texts, Texts({"1.", "1.", "2."}));
  // A second read of the same document reuses both styles instead of adding more.
  DocFixture& f = l->f;
  const size_t styles = f.style.ListStyles.size();
  const std::string input = std::string(kHead) + std::string(kTwoLists) + "\\pard\\ls2 again\\par}";
  ASSERT_EQ(f.Load(input), rtf_ec_OK);
  EXPECT_EQ(f.style.ListStyles.size(), styles);
}

TEST(RtfListBuilder, OlderBulletsShareOneListStyle) {
  const auto l = LoadList(
      "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360\\pnhang{\\pntxtb o}}one\\par"
      "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360\\pnhang{\\pntxtb o}}two\\par"
      "\\pard plain\\par"
      "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360\\pnhang{\\pntxtb o}}three\\par");
  ASSERT_EQ(l->markers.size(), 3u);
  const int listNo = l->markers[0]->ListNo;
  ASSERT_GE(listNo, 0);
  EXPECT_EQ(l->markers[1]->ListNo, listNo);
  EXPECT_EQ(l->markers[2]->ListNo, listNo);
  const TRVListLevel& level = l->f.style.ListStyles.at(static_cast<size_t>(listNo)).Levels.at(0);
  EXPECT_EQ(level.ListType, richdoc::rvlstBullet);
  EXPECT_EQ(level.FormatString, QStringLiteral("o"));
  EXPECT_EQ(level.LeftIndent, 48);
  EXPECT_EQ(level.MarkerIndent, 24);
  EXPECT_EQ(level.FirstIndent, 0);
  EXPECT_EQ(l->texts, Texts({"o", "o", "o"}));
}

TEST(RtfListBuilder, OlderNumberingCountsAndRestartsAfterAnInterruption) {
  constexpr std::string_view kPn = "{\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}";
  const std::string body = "\\pard" + std::string(kPn) + "a\\par\\pard" + std::string(kPn) + "b\\par" +
                           "\\pard plain\\par\\pard{\\pn\\pnlvlbody\\pnucrm\\pnstart4{\\pntxtb (}{\\pntxta )}}c\\par";
  const auto l = LoadList(body);
  EXPECT_EQ(l->texts, Texts({"1.", "2.", "(IV)"}));
}

TEST(RtfListBuilder, LevelWithoutMarkerSizeTakesTheTextSize) {
  constexpr std::string_view kTables =
      "{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}}"
      "{\\list\\listid2{\\listlevel\\levelnfc0\\fs40{\\leveltext\\'02\\'00.;}}}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}";
  const auto l = LoadList("\\pard\\ls1\\fs28 big\\par\\pard\\ls1\\fs16 small\\par\\pard\\ls2\\fs16 x\\par", kTables);
  ASSERT_EQ(l->markers.size(), 3u);
  auto sizeOf = [&](int m) {
    return l->f.style.ListStyles.at(static_cast<size_t>(l->markers[static_cast<size_t>(m)]->ListNo)).Levels.at(0).Font.Size;
  };
  EXPECT_EQ(sizeOf(0), 14);
  EXPECT_EQ(sizeOf(1), 14) << "the first paragraph settles the size";
  EXPECT_EQ(sizeOf(2), 20);
}

TEST(RtfListBuilder, OtherParagraphModesLoadWithoutMarkers) {
  for (TRVReaderStyleMode mode : {rvrsUseClosest, rvrsUseSpecified}) {
    const auto l = LoadList("\\pard\\ls1 a\\par{\\pn\\pnlvl1\\pndec}b\\par", kNumberedList, mode);
    EXPECT_TRUE(l->markers.empty());
    EXPECT_EQ(buildertest::DocumentText(l->f.doc), QStringLiteral("a\nb"));
  }
}

}  // namespace
}  // namespace rtf
