/*
 * Compares the break offsets from LineBreakOpportunities with those of Qt's line boundary finder,
 * for text that BreaksOnlyAtBlanks accepts and for text it turns down. The offsets must be the
 * same in both cases, so the quick rule may save work but not change where lines can break.
 */
#include <gtest/gtest.h>

#include <QTextBoundaryFinder>

#include "richdoc/layout/RVLineBreakRules.h"

namespace richdoc {
namespace {

std::vector<int> FinderBreaks(const QString& text) {
  std::vector<int> out;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  // The finder returns -1 when it has no more boundaries. The end of the text is kept out of the
  // loop and added once afterwards.
  for (qsizetype p = finder.toNextBoundary(); p > 0 && p < text.size(); p = finder.toNextBoundary())
    out.push_back(static_cast<int>(p));
  out.push_back(static_cast<int>(text.size()));
  return out;
}

TEST(LineBreakRules, QuickRuleAgreesWithTheUnicodeRules) {
  const char* samples[] = {
      "Lorem ipsum dolor sit amet, consectetur.",
      "  leading and trailing blanks  ",
      "one",
      "Sentences. Commas, full stops.And more",
      "a  b   c",
  };
  for (const char* sample : samples) {
    const QString text = QString::fromLatin1(sample);
    ASSERT_TRUE(BreaksOnlyAtBlanks(text)) << sample;
    EXPECT_EQ(LineBreakOpportunities(text), FinderBreaks(text)) << sample;
  }
}

TEST(LineBreakRules, OtherTextUsesTheUnicodeRules) {
  const QString samples[] = {QString::fromUtf8("日本語のテキスト"), QStringLiteral("well-known/path?x"),
                             QString::fromUtf8("naïve café"),
                             QStringLiteral("quotes \"like this\" and 'this' (and these); colons: 3.14, 2,000")};
  for (const QString& text : samples) {
    EXPECT_FALSE(BreaksOnlyAtBlanks(text));
    EXPECT_EQ(LineBreakOpportunities(text), FinderBreaks(text));
  }
  // Japanese may break between characters, a hyphenated word after its hyphen.
  EXPECT_GT(LineBreakOpportunities(samples[0]).size(), 3u);
  // The hyphen is character 4, so the break comes at 5; 10 is the end of the text.
  EXPECT_EQ(LineBreakOpportunities(QStringLiteral("well-known")), (std::vector<int>{5, 10}));
}

}  // namespace
}  // namespace richdoc
