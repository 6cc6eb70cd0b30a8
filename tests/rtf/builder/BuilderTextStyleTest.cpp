// Text styles chosen for RTF character formatting, and the scoring functions behind them.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <stdexcept>

#include "BuilderTestSupport.h"
#include "richdoc/layout/RVTextMeasurer.h"
#include "rtf/builder/RVStyleCompare.h"

namespace {

using buildertest::DocFixture;
using graphics::clNone;
using graphics::clWindowText;

// The operands are not interchangeable: `a` is the base the difference is measured against, so
// {10, 5} scores half the weight while {5, 10} would score nothing.
struct CompareIntsCase {
  int a, b, weight, expected;
};

// The table fits weight - weight * |a - b| / |a|, with 1 as the divisor when `a` is 0. For 3
// against 4 at weight 1000 that is 1000 - 333 = 667, and for 0 against -3 at weight 10 it is 10 -
// 30 = -20. The score has no floor at zero, so a distant value counts against a style.
TEST(BuilderStyleCompareTest, CompareIntsFollowsTheRelativeDifference) {
  const CompareIntsCase cases[] = {
      {10, 10, 100, 100}, {10, 5, 100, 50},  {10, 20, 100, 0},   {10, 30, 100, -100},
      {3, 4, 1000, 667},  {-4, -2, 100, 50}, {0, 0, 1000, 1000}, {0, 1, 1000, 0},
      {0, -3, 10, -20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rtf::RV_CompareInts(c.a, c.b, c.weight), c.expected) << c.a << " vs " << c.b;
  }
}

// `weight` scales the penalty for channel differences, and `bonus` is what two colours of like
// brightness earn on top.
struct CompareColorsCase {
  graphics::TColor c1, c2;
  int weight, bonus, expected;
};

// Two unset colours score three full weights plus the bonus, 3 * 10 + 5 = 35, while one unset
// colour against a real one scores 0. Equal real colours earn just the bonus. The last two rows
// pin the bright limit from both sides: a channel of 60 is still dark and keeps the bonus, one of
// 100 is bright and loses it.
TEST(BuilderStyleCompareTest, CompareColorsWeighsChannelsAndBrightness) {
  const CompareColorsCase cases[] = {
      {clNone, clNone, 10, 5, 35},
      {clNone, graphics::clRed, 10, 5, 0},
      {graphics::clRed, clNone, 10, 5, 0},
      {graphics::clRed, graphics::clRed, 3333, 3000, 3000},
      // 255 * 3333 div 255 per channel; black has no bright channel, white has.
      {graphics::clBlack, graphics::clWhite, 3333, 3000, -3 * 3333},
      // The automatic text colour is black.
      {clWindowText, graphics::clBlack, 3333, 3000, 3000},
      // 60 * 10 div 255 = 2 on the red channel; both dark.
      {graphics::RGBColor(0, 0, 0), graphics::RGBColor(60, 0, 0), 10, 7, 7 - 2},
      // 100 is a bright channel, so only the penalty remains.
      {graphics::RGBColor(0, 0, 0), graphics::RGBColor(100, 0, 0), 10, 7, -3},
  };
  for (const auto& c : cases) {
    // The colours are printed in hex, since a packed channel value is hard to read in decimal.
    EXPECT_EQ(rtf::RV_CompareColors(c.c1, c.c2, c.weight, c.bonus), c.expected) << std::hex << c.c1 << " " << c.c2;
  }
}

// The braces end each run's formatting, so every formatted word becomes an item of its own that
// FindText can find by its whole text. The space after a control word is its delimiter and not
// part of the text.
constexpr std::string_view kMixedFormatting =
    R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
    R"({\colortbl;\red255\green0\blue0;}\f0\fs20 plain {\b bold} {\i\f1\fs28 italic} {\cf1 red})"
    R"( {\sub sub} {\caps caps}\par})";

TEST(BuilderTextStyleTest, LoadingTheSameRtfTwiceAddsOnlyAllCapsStyles) {
  DocFixture f;
  const std::size_t before = f.style.TextStyles.size();
  ASSERT_EQ(f.Load(kMixedFormatting), rtf::rtf_ec_OK);
  const std::size_t afterFirst = f.style.TextStyles.size();
  // Without this check the test could pass on a load that added no styles at all.
  EXPECT_GT(afterFirst, before);
  ASSERT_EQ(f.Load(kMixedFormatting), rtf::rtf_ec_OK);
  // Only the one all-caps run finds no exact match the second time.
  EXPECT_EQ(f.style.TextStyles.size(), afterFirst + 1);
  // New styles are appended, so the single style added by the second load is the last one.
  EXPECT_NE(f.style.TextStyles.back().StyleEx & richdoc::rvfsAllCaps, 0u);
  // Starting at `before` leaves out the start-up styles; the loaded ones must not be marked as
  // standard.
  for (std::size_t i = before; i < f.style.TextStyles.size(); ++i) EXPECT_FALSE(f.style.TextStyles[i].Standard);
}

TEST(BuilderTextStyleTest, EveryAllCapsRunAddsAStyleButOtherRunsReuseTheirs) {
  DocFixture f;
  const std::size_t before = f.style.TextStyles.size();
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 {\caps a} x {\caps b} y {\b c} z {\b d}\par})"),
            rtf::rtf_ec_OK);
  // Plain, two all-caps styles, bold.
  EXPECT_EQ(f.style.TextStyles.size(), before + 4);
  // The two capital runs are formatted alike, yet each gets its own style number, because an
  // all-caps style is not found again as an exact match.
  EXPECT_NE(f.doc.GetItem(f.FindText("a"))->StyleNo, f.doc.GetItem(f.FindText("b"))->StyleNo);
  EXPECT_EQ(f.doc.GetItem(f.FindText("c"))->StyleNo, f.doc.GetItem(f.FindText("d"))->StyleNo);
  // The spaces belong to these texts: they follow a closing brace, not a control word, so they are
  // kept.
  EXPECT_EQ(f.doc.GetItem(f.FindText(" x "))->StyleNo, f.doc.GetItem(f.FindText(" z "))->StyleNo);
}

TEST(BuilderTextStyleTest, AddedStylesCarryTheRunFormatting) {
  DocFixture f;
  ASSERT_EQ(f.Load(kMixedFormatting), rtf::rtf_ec_OK);
  const int bold = f.FindText("bold");
  const int italic = f.FindText("italic");
  const int red = f.FindText("red");
  // FindText gives -1 for a missing run, and TextStyleOf must not be called with that, so these
  // checks stop the test first.
  ASSERT_GE(bold, 0);
  ASSERT_GE(italic, 0);
  ASSERT_GE(red, 0);
  EXPECT_EQ(f.TextStyleOf(bold).Style, richdoc::fsBold);
  EXPECT_EQ(f.TextStyleOf(bold).FontName, "Arial");
  // \fs counts half-points: \fs20 is 10 points, and \fs28 below is 14.
  EXPECT_EQ(f.TextStyleOf(bold).Size, 10);
  EXPECT_EQ(f.TextStyleOf(italic).Style, richdoc::fsItalic);
  EXPECT_EQ(f.TextStyleOf(italic).FontName, "Times New Roman");
  EXPECT_EQ(f.TextStyleOf(italic).Size, 14);
  // The colour table opens with an empty entry, number 0, so \cf1 is the red one.
  EXPECT_EQ(f.TextStyleOf(red).Color, graphics::clRed);
  EXPECT_EQ(f.TextStyleOf(red).Style, 0u);
}

// \fs24 is 12 points, so both shifted runs are stored at 6. VShift is positive for raised text and
// negative for lowered text.
TEST(BuilderTextStyleTest, SubscriptIsMatchedAtHalfSizeAndShiftedDown) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs24 a{\sub x}{\super y}\par})"), rtf::rtf_ec_OK);
  const richdoc::TFontInfo& sub = f.TextStyleOf(f.FindText("x"));
  EXPECT_EQ(sub.Size, 6);
  EXPECT_EQ(sub.VShift, -25);
  const richdoc::TFontInfo& super = f.TextStyleOf(f.FindText("y"));
  EXPECT_EQ(super.Size, 6);
  EXPECT_EQ(super.VShift, 45);
  // A 6-point normal run must not take the subscript style.
  const std::size_t count = f.style.TextStyles.size();
  // \fs12 gives the same font and size as the subscript style, so the shift is what keeps the two
  // apart. One more style must appear for it.
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs12 z\par})"), rtf::rtf_ec_OK);
  EXPECT_EQ(f.TextStyleOf(f.FindText("z")).VShift, 0);
  EXPECT_EQ(f.style.TextStyles.size(), count + 1);
}

// With no font table the run's bold and its 20 points are ignored too: the items take style 0 and
// the sheet does not grow.
TEST(BuilderTextStyleTest, EmptyFontTableGivesStyleZero) {
  DocFixture f;
  const std::size_t before = f.style.TextStyles.size();
  ASSERT_EQ(f.Load(R"({\rtf1 plain {\b\fs40 big bold}\par})"), rtf::rtf_ec_OK);
  // An empty document would let the loop below pass without checking anything.
  ASSERT_GT(f.doc.Count(), 0);
  for (int i = 0; i < f.doc.Count(); ++i) EXPECT_EQ(f.doc.GetItem(i)->StyleNo, 0);
  EXPECT_EQ(f.style.TextStyles.size(), before);
}

TEST(BuilderTextStyleTest, UseSpecifiedTakesTheFixedStyle) {
  DocFixture f;
  f.props.TextStyleMode = rtf::rvrsUseSpecified;
  f.props.SetTextStyleNo(3);
  ASSERT_EQ(f.Load(kMixedFormatting), rtf::rtf_ec_OK);
  for (int i = 0; i < f.doc.Count(); ++i) EXPECT_EQ(f.doc.GetItem(i)->StyleNo, 3);
  // The style for empty text follows the fixed number as well.
  EXPECT_EQ(f.props.GetEmptyStyleNo(), 3);
}

// The number is set to 2 first, so that reading 2 afterwards shows the refused value was not
// stored. The try block is there for the message, which EXPECT_THROW does not check.
TEST(BuilderTextStyleTest, NegativeStyleNumbersAreRefused) {
  rtf::TRVRTFReaderProperties props;
  props.SetTextStyleNo(2);
  try {
    props.SetTextStyleNo(-1);
    // FAIL records the failure and returns from the test, so the checks below do not run after it.
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Value must not be negative");
  }
  EXPECT_EQ(props.TextStyleNo(), 2);
  EXPECT_THROW(props.SetParaStyleNo(-5), std::invalid_argument);
  EXPECT_EQ(props.ParaStyleNo(), 0);
}

TEST(BuilderTextStyleTest, ClosestSearchScoresTheNearestStyle) {
  DocFixture f;
  f.props.TextStyleMode = rtf::rvrsUseClosest;
  richdoc::TFontInfo plain;
  plain.FontName = "Arial";
  plain.Size = 10;
  richdoc::TFontInfo bold = plain;
  bold.Style = richdoc::fsBold;
  richdoc::TFontInfo timesItalic = plain;
  timesItalic.FontName = "Times New Roman";
  timesItalic.Size = 14;
  timesItalic.Style = richdoc::fsItalic;
  // This replaces the start-up styles, so the style numbers expected below are positions in this
  // list: 0 plain, 1 bold, 2 Times italic.
  f.style.TextStyles = {plain, bold, timesItalic};
  const std::size_t count = f.style.TextStyles.size();
  ASSERT_EQ(f.Load(kMixedFormatting), rtf::rtf_ec_OK);
  EXPECT_EQ(f.style.TextStyles.size(), count);
  EXPECT_EQ(f.doc.GetItem(f.FindText("bold"))->StyleNo, 1);
  EXPECT_EQ(f.doc.GetItem(f.FindText("italic"))->StyleNo, 2);
  // No style here is red. Style 0 differs from the run in colour alone, while style 1 differs in
  // weight as well, so the plain one wins.
  EXPECT_EQ(f.doc.GetItem(f.FindText("red"))->StyleNo, 0);
}

TEST(BuilderTextStyleTest, ClosestSearchFallsBackToStyleZeroWhenAllAreVetoed) {
  DocFixture f;
  f.props.TextStyleMode = rtf::rvrsUseClosest;
  int asked = 0;
  f.props.OnAllowUseStyle = [&](int, bool textStyle) {
    // Questions about other kinds of style arrive with the flag false and are not counted.
    if (textStyle) ++asked;
    return false;
  };
  ASSERT_EQ(f.Load(R"({\rtf1{\fonttbl{\f0 Courier New;}}\f0\b\i x\par})"), rtf::rtf_ec_OK);
  // This shows that style 0 came from a refused search and not from one that never asked.
  EXPECT_GT(asked, 0);
  EXPECT_EQ(f.doc.GetItem(0)->StyleNo, 0);
}

TEST(BuilderTextStyleTest, MixedUnicodeKeepsTextThatFitsTheFontCodePageAsAnsi) {
  // "Привет" as \u escapes, once in a Cyrillic font and once in a Western one.
  constexpr std::string_view rtfText =
      R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial Cyr;}{\f1\fcharset0 Arial;}})"
      R"(\uc1\f0 \u1055?\u1088?\u1080?\u1074?\u1077?\u1090?\par)"
      R"(\f1 \u1055?\u1088?\u1080?\u1074?\u1077?\u1090?\par})";
  DocFixture f;
  ASSERT_EQ(f.Load(rtfText), rtf::rtf_ec_OK);
  const QString privet = QString::fromUtf8("Привет");
  std::vector<int> found;
  for (int i = 0; i < f.doc.Count(); ++i) {
    if (f.doc.GetItemText(i) == privet) found.push_back(i);
  }
  // Both entries are indexed below, and they are in document order: the Cyrillic paragraph first,
  // the Western one second.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_FALSE(f.TextStyleOf(found[0]).Unicode);
  EXPECT_EQ(f.TextStyleOf(found[0]).Charset, 204);
  EXPECT_EQ(f.doc.GetItem(found[0])->ItemOptions & richdoc::rvioUnicode, 0u);
  EXPECT_TRUE(f.TextStyleOf(found[1]).Unicode);
  EXPECT_NE(f.doc.GetItem(found[1])->ItemOptions & richdoc::rvioUnicode, 0u);
}

// The byte 0xCF is "П" in code page 1251 but "Ï" in 1252, so decoding both runs with the
// document's \ansi page would fail the first check.
TEST(BuilderTextStyleTest, EightBitTextIsDecodedInItsFontCodePage) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 Arial Cyr;}{\f1\fcharset0 Arial;}})"
                   R"(\f0 \'cf\'f0\par\f1 caf\'e9\par})"),
            rtf::rtf_ec_OK);
  EXPECT_GE(f.FindText(QString::fromUtf8("Пр")), 0);
  EXPECT_GE(f.FindText(QString::fromUtf8("café")), 0);
}

// Older writers name the Symbol font without its character set; its bytes are still glyph
// numbers, so a "\'b7" bullet is shown as a bullet, not as a middle dot.
TEST(BuilderTextStyleTest, SymbolFontWithoutCharsetShowsItsGlyphs) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1\ansi{\fonttbl{\f1 Arial;}{\f3\froman Symbol;}}\f3 \'b7\f1  item\par})"), rtf::rtf_ec_OK);
  int bullet = -1;
  for (int i = 0; i < f.doc.Count(); ++i)
    if (f.doc.GetItem(i)->IsText() && f.TextStyleOf(i).FontName == QStringLiteral("Symbol")) bullet = i;
  ASSERT_GE(bullet, 0);
  // The font table gives no \fcharset, so the symbol character set has to come from the font's
  // name.
  EXPECT_TRUE(f.TextStyleOf(bullet).IsSymbolCharset());
  // The stored text and the shown text may differ for a symbol font, so the glyph is checked
  // through DisplayTextOf.
  EXPECT_EQ(richdoc::DisplayTextOf(f.TextStyleOf(bullet), f.doc.GetItemText(bullet)), QString(QChar(0x2022)));
}

// Bullets written as the Symbol font's private-use codes used to show as missing-glyph
// boxes when their font was not in the font table (or was any other font): they map through
// the Symbol table whatever font they end up in, and through Wingdings' for that font.
TEST(BuilderTextStyleTest, PrivateUseSymbolCharactersShowInAnyFont) {
  // The codes are 0xF000 plus a glyph number: 61623 is 0xF0B7, glyph 0xB7, a bullet in Symbol;
  // 61607 is 0xF0A7, glyph 0xA7, a small black square in Wingdings. \f7 in the first case names a
  // font the table does not have.
  const struct {
    const char* name;
    const char* body;
    char16_t shown;
  } cases[] = {
      {"font missing from the table", R"(\f7\u61623 ? item)", 0x2022},
      {"an ordinary font", R"(\f1\u61623 ? item)", 0x2022},
      {"a Wingdings font without its character set", R"(\f2\u61607 ? item)", 0x25AA},
  };
  for (const auto& c : cases) {
    DocFixture f;
    const std::string rtfText =
        std::string(R"({\rtf1\ansi{\fonttbl{\f1 Arial;}{\f2 Wingdings;}})") + c.body + "\\par}";
    ASSERT_EQ(f.Load(rtfText), rtf::rtf_ec_OK) << c.name;
    ASSERT_GT(f.doc.Count(), 0) << c.name;
    const QString shown = richdoc::DisplayTextOf(f.TextStyleOf(0), f.doc.GetItemText(0));
    // The first character alone is compared, because " item" may share the item with the bullet.
    EXPECT_EQ(shown.left(1), QString(QChar(c.shown))) << c.name << ": " << shown.toStdString();
  }
}

// \scaps used to be dropped, and the run drawn in lower case.
TEST(BuilderTextStyleTest, SmallCapsAreDrawnAsSmallCapitals) {
  DocFixture f;
  ASSERT_EQ(f.Load(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 {\scaps Small} {\scaps\scaps0 plain}\par})"), rtf::rtf_ec_OK);
  const int small = f.FindText("Small");
  const int plain = f.FindText("plain");
  ASSERT_GE(small, 0);
  ASSERT_GE(plain, 0);
  // The exact value is compared, so \scaps must not set the all-caps bit as well.
  EXPECT_EQ(f.TextStyleOf(small).StyleEx, richdoc::rvfsSmallCaps);
  // \scaps0 switches the property off again within the same group.
  EXPECT_EQ(f.TextStyleOf(plain).StyleEx, 0u);
  const QFont font = f.TextStyleOf(small).MakeQFont();
  EXPECT_EQ(font.capitalization(), QFont::SmallCaps);
  // Capitals of a smaller size: wider than the lower-case letters, narrower than capitals.
  const QFontMetricsF caps(font);
  const QFontMetricsF normal(f.TextStyleOf(plain).MakeQFont());
  // Both fonts come from runs of one face and size, so the widths differ by capitalization alone.
  // Comparing them with each other avoids fixed pixel values, which would depend on the installed
  // fonts.
  EXPECT_GT(caps.horizontalAdvance(QStringLiteral("fill")), normal.horizontalAdvance(QStringLiteral("fill")));
  EXPECT_LT(caps.horizontalAdvance(QStringLiteral("fill")), normal.horizontalAdvance(QStringLiteral("FILL")));
}

}  // namespace
