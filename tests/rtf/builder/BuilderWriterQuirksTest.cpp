// Documents as other word processors write them: font tables, character sets, code pages
// and raised text that once made a load fail or lose or change letters.

#include <gtest/gtest.h>

#include "BuilderTestSupport.h"
#include "codepages/RVCodePage.h"

namespace {

using buildertest::DocFixture;
using buildertest::DocumentText;

struct TextCase {
  const char* name;
  const char* rtf;
  const char* text;  // UTF-8
};

TEST(BuilderWriterQuirks, DocumentsLoadWithTheirLetters) {
  const TextCase cases[] = {
      {"family before the number", R"({\rtf1\ansi{\fonttbl{\fnil\f0 Arial;}} hello})", " hello"},
      {"charset before the number", R"({\rtf1\ansi{\fonttbl{\fcharset0\f0 Arial;}} hello})", " hello"},
      {"blanks before the first font", R"({\rtf1\ansi{\fonttbl  {\f0 Arial;}} hello})", " hello"},
      // The Hebrew converter holds a letter back to see whether a point follows it.
      {"last letter of a Hebrew run",
       R"({\rtf1\ansi\ansicpg1255{\fonttbl{\f0\fcharset177 David;}}\f0 {\'e0\'e9}{\'f9\'e9}{\'e9\'ed}\par})",
       "אישיים"},
      {"Mac character set", R"({\rtf1\mac{\fonttbl{\f0 Times;}}\f0 it\'d5s \'a5 \'d2x\'d3\par})", "it’s • “x”"},
      {"PC character set", R"({\rtf1\pc{\fonttbl{\f0 Courier;}}\f0 caf\'82 \'9b\par})", "café ¢"},
      {"PC 850 character set", R"({\rtf1\pca{\fonttbl{\f0 Courier;}}\f0 caf\'82 \'9b\par})", "café ø"},
      {"code page after the character set", R"({\rtf1\mac\ansicpg1252{\fonttbl{\f0 Times;}}\f0 \'d5\par})", "Õ"},
  };
  for (const TextCase& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(c.rtf), rtf::rtf_ec_OK) << c.name;
    EXPECT_EQ(DocumentText(f.doc), QString::fromUtf8(c.text)) << c.name;
  }
}

// Characters of their own and revision marks: the document reads as its writer meant it,
// and as it reads after its revisions.
TEST(BuilderWriterQuirks, SpecialCharactersAndRevisionsKeepTheMeaning) {
  const struct {
    const char* name;
    const char* rtf;
    const char* text;  // UTF-8
    const char* before;  // what it used to read
  } cases[] = {
      {"non-breaking hyphen", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 It was \_25\'b0C.\par})", "It was \u201125°C.",
       "It was 25°C."},
      {"non-breaking space of a Mac file", R"({\rtf1\mac{\fonttbl{\f0 Times;}}\f0 10\~km\par})", "10\u00A0km",
       "10†km"},
      {"soft hyphen", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 co\-operate\par})", "co\u00ADoperate", "co\u00ADoperate"},
      {"deleted text", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 kept {\deleted gone }text\par})", "kept text",
       "kept gone text"},
      {"inserted text", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 kept {\revised\revauth1 new }text\par})",
       "kept new text", "kept new text"},
      {"deleted paragraph mark", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 one{\deleted \par} line\par})", "one line",
       "one\n line"},
      {"deleted paragraph", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 A\par{\deleted B\par}C\par})", "A\nC", "A\nB\nC"},
      {"deletion ended by \\deleted0", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 a\deleted b\deleted0 c\par})", "ac",
       "abc"},
  };
  for (const auto& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(c.rtf), rtf::rtf_ec_OK) << c.name;
    EXPECT_EQ(DocumentText(f.doc), QString::fromUtf8(c.text)) << c.name << ", used to read: " << c.before;
  }
}

TEST(BuilderWriterQuirks, UpAndDownRaiseAndLowerByHalfPoints) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 E=mc{\up6 2} x{\dn4 i}{\up0 n}\par})"), rtf::rtf_ec_OK);
  const int base = f.FindText(QStringLiteral("E=mc"));
  const int up = f.FindText(QStringLiteral("2"));
  const int down = f.FindText(QStringLiteral("i"));
  ASSERT_GE(base, 0);
  ASSERT_GE(up, 0);
  ASSERT_GE(down, 0);
  EXPECT_EQ(f.TextStyleOf(base).VShift, 0);
  // 3 points up and 2 points down at 12 points: a fifth and a seventh of the line height.
  EXPECT_EQ(f.TextStyleOf(up).VShift, 22);
  EXPECT_EQ(f.TextStyleOf(down).VShift, -14);
  EXPECT_EQ(f.TextStyleOf(up).Size, 12);  // unlike \super, the size stays
  EXPECT_EQ(f.doc.GetItem(f.FindText(QStringLiteral("n")))->StyleNo, f.doc.GetItem(base)->StyleNo);
}

constexpr const char* kNotes =
    R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Text{\super\chftn}{\footnote\pard\plain\f0{\super\chftn} First note.})"
    R"( more.\par Second{\super\chftn}{\footnote\ftnalt\pard\plain\f0{\super\chftn} End note.}\par})";

TEST(BuilderWriterQuirks, NotesAreSkippedOrCollectedAtTheEnd) {
  DocFixture skip;
  ASSERT_EQ(skip.Load(kNotes), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(skip.doc), QStringLiteral("Text more.\nSecond"));

  DocFixture end;
  end.props.NotesMode = rtf::rvrnAtEnd;
  ASSERT_EQ(end.Load(kNotes), rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(end.doc), QStringLiteral("Text1 more.\nSecond2\n\n1 First note.\n2 End note."));
  const int mark = end.FindText(QStringLiteral("1"));
  ASSERT_GE(mark, 1);
  EXPECT_GT(end.TextStyleOf(mark).VShift, 0);
  // The rule stands alone between the text and the notes.
  int rule = -1;
  for (int i = 0; i < end.doc.Count(); ++i) {
    if (end.doc.GetItem(i)->StyleNo == richdoc::rvsBreak) rule = i;
  }
  ASSERT_GE(rule, 0);
  EXPECT_EQ(end.doc.GetItemText(rule + 1), QStringLiteral("1"));
  EXPECT_TRUE(end.doc.IsParaStart(rule + 1));
}

TEST(BuilderWriterQuirks, TextBoxTextFlowsInWhereTheBoxStands) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 Before {\shp{\*\shpinst\shpleft0{\sp{\sn fillColor}{\sv 255}})"
                   R"({\shptxt \pard Boxed {\b text}\par}}{\shprslt{\*\do\dobxcolumn{\dptxbx{\dptxbxtext\pard Boxed)"
                   R"( text\par}}}}} after\par})"),
            rtf::rtf_ec_OK);
  EXPECT_EQ(DocumentText(f.doc), QStringLiteral("Before \nBoxed text\n after"));
}

// List items and other paragraphs of one style that say \contextualspace lose the spacing
// between each other, not towards paragraphs of other styles.
TEST(BuilderWriterQuirks, ContextualSpaceDropsSpacingBetweenParagraphsOfOneStyle) {
  DocFixture f;
  const char* para = R"(\pard\s1\sb120\sa120\contextualspace )";
  const std::string rtfText = std::string(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0)") + para + "A\\par" + para + "B\\par" + para +
                              "C\\par" + R"(\pard\s2\sb120\sa120\contextualspace D\par})";
  ASSERT_EQ(f.Load(rtfText), rtf::rtf_ec_OK);
  const struct {
    const char* text;
    int before, after;
  } expected[] = {{"A", 8, 0}, {"B", 0, 0}, {"C", 0, 8}, {"D", 8, 8}};
  for (const auto& e : expected) {
    const int item = f.FindText(QString::fromLatin1(e.text));
    ASSERT_GE(item, 0) << e.text;
    EXPECT_EQ(f.ParaStyleOf(item).SpaceBefore, e.before) << e.text;
    EXPECT_EQ(f.ParaStyleOf(item).SpaceAfter, e.after) << e.text;
  }
}

}  // namespace
