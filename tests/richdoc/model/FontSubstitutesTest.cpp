// Font names of other machines show through the metric twins of the fonts they stand for.
// Helvetica, Times and Courier, and the old Helv and Tms Rmn, used to fall to a fallback font
// of other metrics, with lines up to a fifth taller than the writer's.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>

#include "richdoc/model/FontSubstitutes.h"
#include "richdoc/model/TFontInfo.h"

namespace richdoc {
namespace {

QFont FontOf(const char* fontName) {
  TFontInfo info;
  info.FontName = QString::fromLatin1(fontName);
  info.Size = 12;
  return info.MakeQFont();
}

// A line's height as the layout takes it: the font's whole-pixel ascent and descent.
double LineHeightOf(const char* fontName) {
  const QFontMetrics metrics(FontOf(fontName));
  return metrics.ascent() + metrics.descent();
}

double WidthOf(const char* fontName) { return QFontMetricsF(FontOf(fontName)).horizontalAdvance(QStringLiteral("Lumentile")); }

TEST(FontSubstitutes, AliasesHaveTheLineHeightOfTheFontTheyStandFor) {
  const struct {
    const char* alias;
    const char* standsFor;
  } cases[] = {
      {"Helvetica", "Arial"}, {"Helv", "Arial"}, {"helvetica", "Arial"}, {"ArialMT", "Arial"},
      {"Times", "Times New Roman"}, {"Tms Rmn", "Times New Roman"}, {"Times Roman", "Times New Roman"},
      {"Courier", "Courier New"}, {"Nimbus Mono L", "Courier New"},
  };
  for (const auto& c : cases) {
    const double expected = LineHeightOf(c.standsFor);
    const double actual = LineHeightOf(c.alias);
    EXPECT_NEAR(actual / expected, 1.0, 0.02) << c.alias << " " << actual << " against " << c.standsFor << " " << expected;
    EXPECT_NEAR(WidthOf(c.alias), WidthOf(c.standsFor), 0.5) << c.alias << ": the widths of a metric twin";
  }
}

TEST(FontSubstitutes, OtherNamesAreUsedAsGiven) {
  EXPECT_EQ(FontFamiliesFor(QStringLiteral("Verdana")), QStringList{QStringLiteral("Verdana")});
  EXPECT_EQ(FontFamiliesFor(QStringLiteral("Helv")),
            (QStringList{QStringLiteral("Helv"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}));
  // A real font of the name comes first, so a machine that has Helvetica shows it.
  EXPECT_EQ(FontFamiliesFor(QStringLiteral("Helvetica")).front(), QStringLiteral("Helvetica"));
}

}  // namespace
}  // namespace richdoc
