// The page's text as the text layer of a book takes it: every word once, in reading order,
// where the painter drew it (checked against the painted pixels, not against the layout's
// own numbers), with table cells where the table stands.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "richdoc/RichDocFixture.h"
#include "richdoc/layout/RVTextLines.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

// Flattens the runs in line order, so the result doesn't depend on where lines wrap. Trimming lets
// a run that carries a space beside its word compare equal to the bare word from Split().
std::vector<std::string> Words(const std::vector<TRVTextLine>& lines) {
  std::vector<std::string> words;
  for (const TRVTextLine& line : lines)
    for (const TRVTextRun& run : line.Runs) words.push_back(QString::fromStdString(run.Text).trimmed().toStdString());
  return words;
}

// Skipping empty parts keeps doubled spaces from producing empty words, which no run would match.
std::vector<std::string> Split(const QString& text) {
  std::vector<std::string> words;
  for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) words.push_back(w.toStdString());
  return words;
}

// Call FormatAt() first, since the image takes its height from the laid-out document. A new QImage
// is uninitialised, so the white that InkInColumns() compares against has to come from the
// painter.
QImage PaintPage(const TRVDocument& doc, int width) {
  QImage page(width, doc.DocumentHeight(), QImage::Format_RGB32);
  QPainter painter(&page);
  TRVPaintOptions options;
  options.Antialias = false;
  TRVPainter::Paint(doc, painter, page.rect(), options);
  return page;
}

// Both ranges are half-open and clamped to the page, and an empty range counts as blank. Any pixel
// that is not pure white is ink, whatever drew it.
bool InkInColumns(const QImage& page, int left, int right, int top, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, page.height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, page.width()); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

TEST(TextLines, WordsComeInReadingOrderWithTheirPaintedWidths) {
  DocFixture f;
  // The ampersand, angle brackets and quotes must come back as typed: the text lines hold plain
  // text, not escaped markup.
  f.AddParagraphs({kLorem, QStringLiteral("A second paragraph & <markup> \"quoted\".")});
  f.FormatAt(180);
  const std::vector<TRVTextLine> lines = CollectTextLines(f.Doc);
  EXPECT_EQ(Words(lines), [] {
    std::vector<std::string> all = Split(kLorem);
    for (const std::string& w : Split(QStringLiteral("A second paragraph & <markup> \"quoted\"."))) all.push_back(w);
    return all;
  }());
  const QFontMetricsF metrics(f.Style.TextStyle(0).MakeQFont());
  int previousBottom = 0;
  for (const TRVTextLine& line : lines) {
    // Equality is allowed, so a line may begin exactly where the one above ends.
    EXPECT_GE(line.Y, previousBottom) << "lines stand one below the other";
    previousBottom = line.Y + line.Height;
    EXPECT_GT(line.Baseline, line.Y);
    EXPECT_LE(line.Baseline, line.Y + line.Height);
    EXPECT_LE(line.X + line.Width, f.TextRight() + 1) << "no line passes the text width";
    EXPECT_EQ(line.X, f.TextLeft()) << "a left-aligned line starts at the margin";
    for (std::size_t i = 0; i < line.Runs.size(); ++i) {
      const TRVTextRun& run = line.Runs[i];
      const QString word = QString::fromStdString(run.Text).trimmed();
      // The advance is measured on the trimmed word, so a run's width must leave out any space its
      // text carries.
      EXPECT_NEAR(run.Width, metrics.horizontalAdvance(word), 0.5) << word.toStdString();
      EXPECT_EQ(run.FontPixelSize, f.Style.TextStyle(0).MakeQFont().pixelSize());
      if (i > 0) {
        EXPECT_GT(run.X, line.Runs[i - 1].X + line.Runs[i - 1].Width) << "a gap before " << word.toStdString();
      }
    }
  }
}

// Compares the reported run boxes with a painted page in both directions: ink inside each word's
// box, and none in the gap before the next word.
TEST(TextLines, EachWordStandsOnItsInkAndTheGapsBetweenWordsAreBlank) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  f.FormatAt(200);
  const QImage page = PaintPage(f.Doc, 202);
  for (const TRVTextLine& line : CollectTextLines(f.Doc)) {
    for (std::size_t i = 0; i < line.Runs.size(); ++i) {
      const TRVTextRun& run = line.Runs[i];
      // Rounding outwards covers partly filled pixel columns: a run at 10.6 with width 20.2 is
      // searched from column 10 up to, but not including, 31.
      const int left = static_cast<int>(std::floor(run.X));
      const int right = static_cast<int>(std::ceil(run.X + run.Width));
      EXPECT_TRUE(InkInColumns(page, left, right, line.Y, line.Y + line.Height)) << run.Text;
      if (i + 1 == line.Runs.size()) continue;
      // The blank after the word, a pixel in from both sides for anti-aliasing and kerning.
      const int gapLeft = right + 1;
      const int gapRight = static_cast<int>(std::floor(line.Runs[i + 1].X)) - 1;
      // With right at 31 and the next word at 35.4, columns 32 and 33 are checked. A gap too
      // narrow to leave a column after the margins is skipped.
      if (gapRight > gapLeft) {
        EXPECT_FALSE(InkInColumns(page, gapLeft, gapRight, line.Y, line.Y + line.Height)) << "after " << run.Text;
      }
    }
  }
}

TEST(TextLines, TableCellsComeWhereTheTableStandsRowByRow) {
  DocFixture f;
  f.Doc.AddNL(QStringLiteral("before"), 0, 0);
  auto table = std::make_unique<TRVTableItemInfo>(2, 2, &f.Style);
  const char* const kCells[2][2] = {{"a1", "b1"}, {"a2", "b2"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) table->GetCells(r, c)->AddNL(QString::fromLatin1(kCells[r][c]), 0, 0);
  table->ParaNo = 0;
  // The cells are filled and ParaNo is set before this call, because the move leaves the local
  // pointer empty.
  f.Doc.AddItem({}, std::move(table));
  f.Doc.AddNL(QStringLiteral("after"), 0, 0);
  f.FormatAt(200);
  const std::vector<TRVTextLine> lines = CollectTextLines(f.Doc);
  EXPECT_EQ(Words(lines), (std::vector<std::string>{"before", "a1", "b1", "a2", "b2", "after"}));
  // Each cell gives a line of its own even beside another cell, so the count is 1 + 4 + 1. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].Y, lines[2].Y) << "cells of one row share their top";
  EXPECT_GT(lines[2].X, lines[1].X) << "the second column stands to the right";
  EXPECT_GT(lines[3].Y, lines[1].Y);
  EXPECT_GT(lines[5].Y, lines[4].Y);
  const QImage page = PaintPage(f.Doc, 202);
  for (const TRVTextLine& line : lines)
    EXPECT_TRUE(InkInColumns(page, line.X, line.X + line.Width, line.Y, line.Y + line.Height)) << line.Runs[0].Text;
}

}  // namespace
}  // namespace richdoc
