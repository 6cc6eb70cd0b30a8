// Paragraph styles chosen for RTF paragraph formatting: indents, borders, tabs, spacing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVRTFWriter.h"

namespace {

using buildertest::DocFixture;
using richdoc::TParaInfo;

std::string Doc(const std::string& body) { return R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )" + body + "}"; }

// One paragraph "x" with the given paragraph controls, loaded into a fresh document.
struct OneParagraph : DocFixture {
  explicit OneParagraph(const std::string& controls, int spacesInTab = 0) {
    style.SpacesInTab = spacesInTab;
    EXPECT_EQ(Load(Doc(R"(\pard)" + controls + " x\\par")), rtf::rtf_ec_OK);
  }
  const TParaInfo& Para() { return ParaStyleOf(FindText("x")); }
};

TEST(BuilderParaStyleTest, IndentsAndSpacingBecomePixels) {
  OneParagraph f(R"(\li720\ri1440\fi-360\sb240\sa120\qc)");
  EXPECT_EQ(f.Para().LeftIndent, 48);
  EXPECT_EQ(f.Para().RightIndent, 96);
  EXPECT_EQ(f.Para().FirstIndent, -24);
  EXPECT_EQ(f.Para().SpaceBefore, 16);
  EXPECT_EQ(f.Para().SpaceAfter, 8);
  EXPECT_EQ(f.Para().Alignment, richdoc::rvaCenter);
  EXPECT_FALSE(f.Para().Standard);
}

// \lin and \rin are the indents at the line's start and end in the paragraph's direction. A
// writer that gives only them (footnotes with \lin283\fi-283) lost the indent: the note's first
// line then stood left of the margin and was cut off.
TEST(BuilderParaStyleTest, LeadingAndTrailingIndentsAreTheSidesOfTheParagraphsDirection) {
  const struct {
    const char* controls;
    int left, right, first;
  } cases[] = {
      {R"(\lin283\fi-283)", 19, 0, -19},
      {R"(\lin720\rin1440)", 48, 96, 0},
      {R"(\li720\lin720\ri0\rin0)", 48, 0, 0},            // as Word writes both
      {R"(\li360\lin720)", 48, 0, 0},                      // the later word holds
      {R"(\rtlpar\lin720\rin1440)", 96, 48, 0},           // right to left: the line starts at the right
  };
  for (const auto& c : cases) {
    OneParagraph f(c.controls);
    EXPECT_EQ(f.Para().LeftIndent, c.left) << c.controls << " (the old reader skipped \\lin and \\rin: 0)";
    EXPECT_EQ(f.Para().RightIndent, c.right) << c.controls;
    EXPECT_EQ(f.Para().FirstIndent, c.first) << c.controls;
  }
}

constexpr const char* kBox =
    R"(\brdrt\brdrs\brdrw15\brsp40\brdrl\brdrs\brdrw15\brsp40\brdrb\brdrs\brdrw15\brsp40\brdrr\brdrs\brdrw15\brsp40)";

TEST(BuilderParaStyleTest, BoxBorderMakesRoomAndIsReused) {
  DocFixture f;
  const std::size_t before = f.style.ParaStyles.size();
  ASSERT_EQ(f.Load(Doc(std::string(R"(\pard)") + kBox + R"( one\par\pard)" + kBox + " two\\par")), rtf::rtf_ec_OK);
  EXPECT_EQ(f.style.ParaStyles.size(), before + 1);
  const int one = f.FindText("one");
  const int two = f.FindText("two");
  EXPECT_EQ(f.doc.GetItemPara(one), f.doc.GetItemPara(two));
  const TParaInfo& p = f.ParaStyleOf(one);
  EXPECT_EQ(p.Border.Style, richdoc::rvbSingle);
  EXPECT_EQ(p.Border.Width, 1);
  EXPECT_EQ(p.Border.BorderOffsets, (richdoc::TRVRect{3, 3, 3, 3}));
  EXPECT_EQ(p.Border.VisibleBorders, (richdoc::TRVBooleanRect{true, true, true, true}));
  EXPECT_GE(p.LeftIndent, 3);
  EXPECT_GE(p.RightIndent, 3);
  EXPECT_GE(p.SpaceBefore, 3);
  EXPECT_GE(p.SpaceAfter, 3);
}

TEST(BuilderParaStyleTest, BottomBorderAloneShowsOnlyTheBottom) {
  OneParagraph f(R"(\brdrb\brdrdb\brdrw30\brsp20)");
  const richdoc::TRVBorder& b = f.Para().Border;
  EXPECT_EQ(b.Style, richdoc::rvbDouble);
  EXPECT_EQ(b.Width, 2);
  EXPECT_EQ(b.InternalWidth, 3);
  EXPECT_EQ(b.VisibleBorders, (richdoc::TRVBooleanRect{false, false, false, true}));
}

struct ThinThickCase {
  const char* side;
  richdoc::TRVBorderStyle expected;
};

TEST(BuilderParaStyleTest, ThinThickBorderMirrorsOnTheOuterSides) {
  const ThinThickCase cases[] = {{R"(\brdrl)", richdoc::rvbThickInside},
                                 {R"(\brdrt)", richdoc::rvbThickInside},
                                 {R"(\brdrr)", richdoc::rvbThickOutside},
                                 {R"(\brdrb)", richdoc::rvbThickOutside}};
  for (const auto& c : cases) {
    OneParagraph f(std::string(c.side) + R"(\brdrthtnsg\brdrw30)");
    const richdoc::TRVBorder& b = f.Para().Border;
    EXPECT_EQ(b.Style, c.expected) << c.side;
    EXPECT_EQ(b.Width, 2) << c.side;          // round(0.75) + 1
    EXPECT_EQ(b.InternalWidth, 3) << c.side;  // 2 + 3 div 2
  }
}

TEST(BuilderParaStyleTest, LineSpacingCountsOnlyAsMultiple) {
  EXPECT_EQ(OneParagraph(R"(\sl360\slmult1)").Para().LineSpacing, 150);
  EXPECT_EQ(OneParagraph(R"(\sl360\slmult0)").Para().LineSpacing, 100);
}

TEST(BuilderParaStyleTest, TabStopsAreConvertedWithLeaders) {
  OneParagraph f(R"(\tqdec\tx1440\tlmdot\tx2880\tqc\tldot\tx720)");
  const auto& tabs = f.Para().Tabs;
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[0].Position, 48);
  EXPECT_EQ(tabs[0].Align, richdoc::rvtaCenter);
  EXPECT_EQ(tabs[0].Leader, ".");
  EXPECT_EQ(tabs[1].Position, 96);
  EXPECT_EQ(tabs[1].Align, richdoc::rvtaRight);  // decimal
  EXPECT_TRUE(tabs[1].Leader.isEmpty());
  EXPECT_EQ(tabs[2].Position, 192);
  EXPECT_EQ(tabs[2].Leader, QString(QChar(0xB7)));
}

// Tab stops are paragraph properties: every text of the paragraph and the paragraphs after
// it (until \pard) keep them, and a stop added mid-paragraph is added, not written over one.
TEST(BuilderParaStyleTest, TabStopsLastUntilPard) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard\li355\fi-355\tx355 a\tab one\par b\tab two\par\tx720 c\tab three\par\pard d\par)")),
            rtf::rtf_ec_OK);
  struct Case {
    const char* text;
    std::vector<int> stops;
  };
  for (const Case& c : {Case{"one", {24}}, Case{"two", {24}}, Case{"three", {24, 48}}, Case{"d", {}}}) {
    std::vector<int> stops;
    for (const auto& tab : f.ParaStyleOf(f.FindText(c.text)).Tabs) stops.push_back(tab.Position);
    EXPECT_EQ(stops, c.stops) << c.text;
  }
}

TEST(BuilderParaStyleTest, TabStopsAreIgnoredWhenTabsBecomeSpaces) {
  OneParagraph f(R"(\tx1440)", 4);
  EXPECT_TRUE(f.Para().Tabs.empty());
}

// The indent in force at \par holds for the whole paragraph, the line before the break too.
TEST(BuilderParaStyleTest, TextAfterLineBreakKeepsTheParagraphStyle) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard\li720 first\line\li1440 second\par)")), rtf::rtf_ec_OK);
  const int second = f.FindText("second");
  ASSERT_GE(second, 0);
  EXPECT_TRUE(f.doc.GetItem(second)->BR());
  EXPECT_EQ(f.doc.GetItem(second)->ParaNo, f.doc.GetItem(f.FindText("first"))->ParaNo);
  EXPECT_EQ(f.ParaStyleOf(second).LeftIndent, 96);
}

// Word processors give a paragraph the properties in force at its paragraph mark. The
// paragraph used to keep those of its first run: "{Right}\qr\par" was left-aligned.
TEST(BuilderParaStyleTest, PropertiesAtTheParagraphMarkHoldForTheWholeParagraph) {
  const struct {
    const char* name;
    const char* body;
    const char* text;  // the run whose paragraph is checked
    richdoc::TRVAlignment alignment;
  } cases[] = {
      {"after an inner group", R"({Right}\qr\par)", "Right", richdoc::rvaRight},
      {"after a line break and \\pard", R"(Left then \line\pard\qc centred\par)", "Left then ", richdoc::rvaCenter},
      {"the next paragraph's properties stay out", R"(\qc A\par\pard B\par)", "A", richdoc::rvaCenter},
      {"properties after the last \\par", R"(\pard A\par\pard\qc)", "A", richdoc::rvaLeft},
      {"a hidden paragraph between", R"(\pard A\par{\v hidden}\qr\par)", "A", richdoc::rvaLeft},
      {"the last paragraph without \\par", R"(\pard A\qr)", "A", richdoc::rvaRight},
      {"a cell's paragraph ends at \\cell", R"(\trowd\cellx2000\pard\intbl {Cell}\qr\cell\row\pard)", "Cell",
       richdoc::rvaRight},
  };
  for (const auto& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.body)), rtf::rtf_ec_OK) << c.name;
    const richdoc::TCustomRVData* data = &f.doc;
    int item = f.FindText(QString::fromLatin1(c.text));
    if (item < 0 && f.doc.Count() > 0) {  // the run is in the first cell of a table
      const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(f.doc.GetItem(0));
      ASSERT_NE(table, nullptr) << c.name;
      data = table->GetCells(0, 0);
      item = 0;
    }
    ASSERT_GE(item, 0) << c.name;
    const int paraNo = data->GetItemPara(item);
    EXPECT_EQ(f.style.ParaStyles.at(static_cast<std::size_t>(paraNo)).Alignment, c.alignment) << c.name;
    for (int i = item + 1; i < data->Count() && !data->IsParaStart(i); ++i)
      EXPECT_EQ(data->GetItem(i)->ParaNo, paraNo) << c.name << ": one paragraph, one style";
  }
}

TEST(BuilderParaStyleTest, ClosestSearchPrefersStylesWithoutBorder) {
  DocFixture f;
  f.props.ParaStyleMode = rtf::rvrsUseClosest;
  TParaInfo framed;
  framed.Border.Style = richdoc::rvbSingle;
  framed.LeftIndent = 48;
  TParaInfo plain;
  plain.LeftIndent = 40;
  f.style.ParaStyles = {framed, plain};
  ASSERT_EQ(f.Load(Doc(R"(\pard\li720 x\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(f.style.ParaStyles.size(), 2u);
  EXPECT_EQ(f.doc.GetItemPara(f.FindText("x")), 1);
}

TEST(BuilderParaStyleTest, UseSpecifiedTakesTheFixedStyle) {
  DocFixture f;
  f.props.ParaStyleMode = rtf::rvrsUseSpecified;
  f.props.SetParaStyleNo(2);
  ASSERT_EQ(f.Load(Doc(R"(\pard\li720 x\par\pard\qc y\par)")), rtf::rtf_ec_OK);
  EXPECT_EQ(f.doc.GetItemPara(f.FindText("x")), 2);
  EXPECT_EQ(f.doc.GetItemPara(f.FindText("y")), 2);
}

TEST(BuilderParaStyleTest, KeepFlagsAndShadingAreCompared) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"({\colortbl;\red255\green255\blue0;}\pard\keepn\keep\cbpat1 x\par\pard y\par)")),
            rtf::rtf_ec_OK);
  const TParaInfo& x = f.ParaStyleOf(f.FindText("x"));
  EXPECT_EQ(x.Options, richdoc::rvpaoKeepWithNext | richdoc::rvpaoKeepLinesTogether);
  EXPECT_EQ(x.Background.Color, graphics::clYellow);
  EXPECT_NE(f.doc.GetItemPara(f.FindText("x")), f.doc.GetItemPara(f.FindText("y")));
}

// Exposes the empty-paragraph style the table builder asks for.
class EmptyParaProbe : public rtf::TRVRTFReaderProperties {
 public:
  using TRVRTFReaderProperties::GetEmptyParaNo;
  std::vector<int> seen;

 protected:
  void ReaderUpdateMarker(rtf::TRVRTFReader&) override {
    if (seen.empty()) {
      seen.push_back(GetEmptyParaNo(richdoc::rvaLeft));
      seen.push_back(GetEmptyParaNo(richdoc::rvaCenter));
      seen.push_back(GetEmptyParaNo(richdoc::rvaLeft));
    }
  }
};

TEST(BuilderParaStyleTest, EmptyParagraphStyleIsFoundOrAddedOnce) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  style.ParaStyles[0].LeftIndent = 10;
  richdoc::TRVDocument doc(&style);
  EmptyParaProbe probe;
  probe.ParaStyleMode = rtf::rvrsAddIfNeeded;
  const std::size_t before = style.ParaStyles.size();
  ASSERT_EQ(probe.ReadFromString(R"({\rtf1 x\par})", doc), rtf::rtf_ec_OK);
  ASSERT_EQ(probe.seen.size(), 3u);
  // Left: a new copy of style 0 without indents; centred: another; left again: the cache.
  EXPECT_GE(probe.seen[0], static_cast<int>(before));
  EXPECT_EQ(style.ParaStyles[static_cast<std::size_t>(probe.seen[0])].LeftIndent, 0);
  EXPECT_EQ(style.ParaStyles[static_cast<std::size_t>(probe.seen[1])].Alignment, richdoc::rvaCenter);
  EXPECT_EQ(probe.seen[2], probe.seen[0]);
}

}  // namespace

namespace {

// The heading level a paragraph gets: from \outlinelevel (its own or its style's) or from
// a style named "heading N"; the level keeps heading and body paragraphs in distinct styles.
TEST(BuilderParaStyleTest, OutlineLevelComesFromTheParagraphOrItsStyle) {
  const std::string sheet =
      R"({\stylesheet{\s0 Normal;}{\s1\outlinelevel0 Title Style;}{\s2 heading 2;}{\s3 Heading 3 ;}{\s4 headings 4;}})";
  struct Case {
    const char* what;
    const char* controls;
    int level;
  };
  const Case kCases[] = {
      {"no level", "", 0},
      {"its own level, counted from 0", R"(\outlinelevel0)", 1},
      {"a deeper level", R"(\outlinelevel3)", 4},
      {"level 9 is body text", R"(\outlinelevel9)", 0},
      {"the style sheet entry's level", R"(\s1)", 1},
      {"a style named heading 2", R"(\s2)", 2},
      {"the name in any case, blanks around it", R"(\s3)", 3},
      {"a name that only starts like one", R"(\s4)", 0},
      {"the paragraph's level wins over the style's", R"(\s2\outlinelevel0)", 1},
  };
  for (const Case& c : kCases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(sheet + R"(\pard)" + c.controls + R"( x\par\pard body\par)")), rtf::rtf_ec_OK) << c.what;
    EXPECT_EQ(f.ParaStyleOf(f.FindText("x")).OutlineLevel, c.level) << c.what;
    EXPECT_EQ(f.ParaStyleOf(f.FindText("body")).OutlineLevel, 0) << c.what << ": \\pard ends the level";
  }
}

}  // namespace

namespace {

// \brdrbtw (the line between paragraphs of one border) was an unknown word, so the border
// keywords after it went to the side named last: after \pard the left one, which drew a
// left rule beside every such paragraph; after \brdrt they overwrote the top's width and colour.
TEST(BuilderParaStyleTest, TheLineBetweenParagraphsIsNoSideOfTheBox) {
  struct Case {
    const char* controls;
    richdoc::TRVBooleanRect visible;
    int width;  // of the visible sides
    const char* wrong;
  };
  const Case cases[] = {
      {R"(\brdrbtw\brdrs\brdrw30)", {false, false, false, false}, 1, "a 2 px left border"},
      {R"(\brdrt\brdrs\brdrw15\brdrbtw\brdrs\brdrw45)", {false, true, false, false}, 1, "a 3 px top"},
      {R"(\brdrbtw\brdrs\brdrw45\brdrb\brdrs\brdrw15)", {false, false, false, true}, 1, "a left and a bottom border"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    OneParagraph f(c.controls);
    const richdoc::TRVBorder& b = f.Para().Border;
    const richdoc::TRVBooleanRect none{false, false, false, false};
    if (c.visible == none) {
      EXPECT_EQ(b.Style, richdoc::rvbNone) << "it used to give " << c.wrong;
      continue;
    }
    EXPECT_EQ(b.VisibleBorders, c.visible) << "it used to give " << c.wrong;
    EXPECT_EQ(b.Width, c.width) << "it used to give " << c.wrong;
  }
}


// Word processors draw the line of \brdrbtw between two paragraphs of one border: under
// every such paragraph that another follows, not under the last one nor around the group.
TEST(BuilderParaStyleTest, TheLineBetweenStandsUnderEachParagraphThatTheNextShares) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 )"
                   R"(\pard\brdrbtw\brdrs\brdrw15\brdrcf1 one\par two\par three\par\pard four\par})"),
            rtf::rtf_ec_OK);
  struct Case {
    const char* text;
    bool line;
  };
  for (const Case c : {Case{"one", true}, Case{"two", true}, Case{"three", false}, Case{"four", false}}) {
    SCOPED_TRACE(c.text);
    const richdoc::TRVBorder& b = f.ParaStyleOf(f.FindText(QString::fromLatin1(c.text))).Border;
    if (!c.line) {
      EXPECT_EQ(b.Style, richdoc::rvbNone) << "the last paragraph of the group has no line under it";
      continue;
    }
    EXPECT_EQ(b.Style, richdoc::rvbSingle) << "no line between the paragraphs used to be drawn";
    EXPECT_EQ(b.VisibleBorders, (richdoc::TRVBooleanRect{false, false, false, true}));
    EXPECT_EQ(b.Width, 1);
    EXPECT_EQ(b.Color, graphics::RGBColor(255, 0, 0));
  }
}


// Wavy and relief paragraph borders were single solid lines; they keep their kind, and an RTF
// save writes it back.
TEST(BuilderParaStyleTest, WavyAndReliefBordersKeepTheirKind) {
  struct Case {
    const char* controls;
    richdoc::TRVBorderStyle style;
    int width;
  };
  const Case cases[] = {
      {R"(\brdrb\brdrwavy\brdrw15)", richdoc::rvbWavy, 1},     {R"(\brdrb\brdremboss\brdrw15)", richdoc::rvbEmboss, 2},
      {R"(\brdrb\brdrengrave\brdrw45)", richdoc::rvbEngrave, 3}, {R"(\brdrb\brdrinset\brdrw30)", richdoc::rvbInset, 2},
      {R"(\brdrb\brdroutset\brdrw15)", richdoc::rvbOutset, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.controls);
    OneParagraph f(c.controls);
    EXPECT_EQ(f.Para().Border.Style, c.style) << "it used to be rvbSingle";
    EXPECT_EQ(f.Para().Border.Width, c.width);
    DocFixture back;
    ASSERT_EQ(back.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
    const int x = back.FindText(QStringLiteral("x"));
    ASSERT_GE(x, 0);
    EXPECT_EQ(back.ParaStyleOf(x).Border.Style, c.style) << "after an RTF save";
    EXPECT_EQ(back.ParaStyleOf(x).Border.Width, c.width) << "after an RTF save";
  }
}

}  // namespace
