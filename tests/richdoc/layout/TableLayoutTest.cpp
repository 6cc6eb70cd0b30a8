// Table layout, painting and hit testing, checked through positions and sizes that do not
// depend on exact glyph widths.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "richdoc/RichDocFixture.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

// A rows x cols table whose cell (r, c) holds texts[r][c], appended to the document.
TRVTableItemInfo& AddTable(TCustomRVData& data, const std::vector<std::vector<QString>>& texts) {
  const int rows = static_cast<int>(texts.size());
  const int cols = rows > 0 ? static_cast<int>(texts[0].size()) : 0;
  auto table = std::make_unique<TRVTableItemInfo>(rows, cols, data.GetRVStyle());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) table->GetCells(r, c)->AddNL(texts[size_t(r)][size_t(c)], 0, 0);
  table->ParaNo = 0;
  return static_cast<TRVTableItemInfo&>(*data.AddItem({}, std::move(table)));
}

const TRVTableLayoutCache& LayoutOf(const TRVTableItemInfo& t) { return t.LayoutCache(); }

TEST(TableLayout, ColumnsShareTheWidthByTheirContent) {
  DocFixture f;
  f.AddParagraphs({"before"});
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", kLorem}, {"b", "c"}});
  f.AddParagraphs({"after"});
  f.FormatAt(600);
  const TRVTableLayoutCache& l = LayoutOf(t);
  EXPECT_LE(l.Width(), 600);
  EXPECT_GT(l.Width(), 500) << "long text makes the table take the whole width";
  ASSERT_EQ(l.ColumnWidth().size(), 2u);
  EXPECT_LT(l.ColumnWidth()[0], 60);
  EXPECT_GT(l.ColumnWidth()[1], 400);
  // The table sits between the paragraphs, as high as its rows.
  EXPECT_EQ(f.Para(1).Top, f.Para(0).Top + f.Para(0).Height);
  EXPECT_EQ(f.Para(1).Height, l.Height());
  EXPECT_EQ(f.Para(2).Top, f.Para(1).Top + l.Height());
  EXPECT_GT(l.RowHeight()[0], l.RowHeight()[1]) << "the lorem cell wraps to several lines";
}

// A change of the style sheet (a paste or an inserted file adds styles) gives the document a
// new measurer and frees the old one; cells that did not change used to keep their layout
// measured with it, and a click on them read freed memory.
TEST(TableLayout, AStyleSheetChangeLaysOutUnchangedCellsWithTheNewMeasurer) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}});
  f.FormatAt(600);
  const int before = LayoutOf(t).Width();
  f.Style.TextStyles[0].Size *= 3;
  f.Style.Changed();
  f.FormatAt(600);
  const TRVDocLayout* cell = LayoutOf(t).CellLayout(t.GetCells(0, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(&cell->Measurer(), &f.Doc.Layout().Measurer());
  EXPECT_GT(LayoutOf(t).Width(), before) << "the cells are measured in the new, larger font";
}

TEST(TableLayout, ShortContentGivesANarrowTable) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}});
  f.FormatAt(600);
  EXPECT_LT(LayoutOf(t).Width(), 100);
}

TEST(TableLayout, BestWidthInPixelsAndPercent) {
  DocFixture f;
  TRVTableItemInfo& px = AddTable(f.Doc, {{"a", "b"}});
  px.BestWidth = 300;
  TRVTableItemInfo& pc = AddTable(f.Doc, {{"a", "b"}});
  pc.BestWidth = -50;
  f.FormatAt(600);
  EXPECT_EQ(LayoutOf(px).Width(), 300);
  EXPECT_EQ(LayoutOf(pc).Width(), 300);
}

// Columns whose cells ask for a percentage get that share of the table, even when a long
// text in a cell spanning them would pull the width its way.
TEST(TableLayout, PercentCellsTakeTheirShareOfTheTable) {
  DocFixture f;
  TRVTableItemInfo& even = AddTable(f.Doc, {{"a", "b", "c", "d"}, {kLorem, "", "", ""}});
  even.BestWidth = -90;
  for (int c = 0; c < 4; ++c) even.GetCells(0, c)->BestWidth = -16;
  even.MergeCells(1, 0, 2, 1, false);
  TRVTableItemInfo& mixed = AddTable(f.Doc, {{"a", "b", kLorem}});
  mixed.BestWidth = 600;
  mixed.GetCells(0, 0)->BestWidth = -50;
  mixed.GetCells(0, 1)->BestWidth = -25;
  TRVTableItemInfo& over = AddTable(f.Doc, {{"a", "b"}});
  over.BestWidth = 400;
  over.GetCells(0, 0)->BestWidth = -100;
  over.GetCells(0, 1)->BestWidth = -100;
  f.FormatAt(800);

  const auto& w = LayoutOf(even).ColumnWidth();
  ASSERT_EQ(w.size(), 4u);
  for (int c = 1; c < 4; ++c) EXPECT_NEAR(w[size_t(c)], w[0], 1) << "all 16 % columns are as wide, column " << c;
  EXPECT_NEAR(LayoutOf(even).Width(), 720, 1);

  const auto& m = LayoutOf(mixed).ColumnWidth();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NEAR(m[0], 2 * m[1], 2) << "50 % against 25 %";
  EXPECT_GT(m[2], 100) << "the free column keeps what the others leave";
  EXPECT_LT(m[2], m[0]) << "a long text does not take the percentage columns' room";

  const auto& o = LayoutOf(over).ColumnWidth();
  ASSERT_EQ(o.size(), 2u);
  EXPECT_NEAR(o[0], o[1], 1) << "shares over 100 % are scaled down together";
  EXPECT_EQ(LayoutOf(over).Width(), 400);
}

TEST(TableLayout, NarrowPageKeepsMinimumWidthsAndOverflowsToTheRight) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"Supercalifragilistic", "Antidisestablishment", "Incomprehensibilities"}});
  f.FormatAt(120);
  const TRVTableLayoutCache& l = LayoutOf(t);
  EXPECT_GT(l.Width(), 120);
  EXPECT_GE(f.Doc.FormattedWidth(), f.TextLeft() + l.Width());
  // Every word stays on one line in its own column: no text over text.
  for (const TRVCellLayout& cell : l.Cells()) {
    const TRVDocLayout* cl = l.CellLayout(cell.Cell);
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(cl->Paragraphs().at(0).Lines.size(), 1u);
    EXPECT_LE(cl->MaxRight(), cell.ContentWidth);
  }
}

TEST(TableLayout, ASpannedCellWidensItsColumnsInProportionToTheirMinimum) {
  // On a page too narrow for anything, columns stand at their minimum widths. A merged cell
  // whose word is wider than both columns together gives them what they lack in proportion to
  // what each already needs, so the narrow column stays narrow (spread evenly, the two would
  // grow by the same amount and the narrow one would take a far larger share than before).
  DocFixture f;
  TRVTableItemInfo& alone = AddTable(f.Doc, {{"ab", "abcdefghijkl"}});
  TRVTableItemInfo& merged = AddTable(f.Doc, {{"ab", "abcdefghijkl"}, {"Pneumonoultramicroscopicsilicovolcanoconiosis", ""}});
  merged.MergeCells(1, 0, 2, 1, true);
  f.FormatAt(10);
  const std::vector<int>& before = LayoutOf(alone).ColumnWidth();
  const std::vector<int>& after = LayoutOf(merged).ColumnWidth();
  ASSERT_EQ(before.size(), 2u);
  ASSERT_EQ(after.size(), 2u);
  ASSERT_GT(after[0] + after[1], before[0] + before[1] + 50) << "the long word widens the columns";
  const double ratioBefore = static_cast<double>(before[1]) / before[0];
  const double ratioAfter = static_cast<double>(after[1]) / after[0];
  EXPECT_NEAR(ratioAfter, ratioBefore, 0.1 * ratioBefore)
      << "columns " << before[0] << ", " << before[1] << " became " << after[0] << ", " << after[1];
}

TEST(TableLayout, ColumnIsNeverNarrowerThanItsLongestWord) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"Supercalifragilisticexpialidocious", "b"}});
  t.BestWidth = 100;
  f.FormatAt(100);
  const TRVTableLayoutCache& l = LayoutOf(t);
  const TRVCellLayout& first = l.Cells().at(0);
  const TRVDocLayout* cl = l.CellLayout(first.Cell);
  // The column keeps the word's width; the table is wider than asked rather than cutting it.
  EXPECT_EQ(cl->Paragraphs().at(0).Lines.size(), 1u);
  EXPECT_LE(first.Box.right(), l.Cells().at(1).Box.left());
}

TEST(TableLayout, SpansCoverTheirColumnsAndRows) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  t.MergeCells(0, 0, 2, 1, true);
  t.MergeCells(1, 2, 1, 2, true);
  t.GetCells(1, 2)->Clear();
  t.GetCells(1, 2)->AddNL(kLorem, 0, 0);
  f.FormatAt(300);
  const TRVTableLayoutCache& l = LayoutOf(t);
  ASSERT_EQ(l.Cells().size(), 7u);
  const TRVCellLayout& wide = l.Cells()[0];
  EXPECT_EQ(wide.Box.left(), l.ColumnLeft()[0]);
  EXPECT_EQ(wide.Box.right() + 1, l.ColumnLeft()[1] + l.ColumnWidth()[1]);
  const TRVCellLayout* tall = nullptr;
  for (const TRVCellLayout& c : l.Cells()) {
    if (c.Row == 1 && c.Col == 2) tall = &c;
  }
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->Box.top(), l.RowTop()[1]);
  EXPECT_EQ(tall->Box.bottom() + 1, l.RowTop()[2] + l.RowHeight()[2]);
  EXPECT_GT(l.RowHeight()[2], l.RowHeight()[1]) << "the tall cell grows the last row it spans";
}

TEST(TableLayout, SpacingBordersAndPaddingPlaceTheCells) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}});
  t.BorderWidth = 3;
  t.BorderHSpacing = 4;
  t.BorderVSpacing = 5;
  t.CellHSpacing = 6;
  t.CellBorderWidth = 1;
  t.CellPadding = 2;
  f.FormatAt(400);
  const TRVTableLayoutCache& l = LayoutOf(t);
  const TRVCellLayout& a = l.Cells()[0];
  const TRVCellLayout& b = l.Cells()[1];
  EXPECT_EQ(a.Box.left(), 3 + 4);
  EXPECT_EQ(a.Box.top(), 3 + 5);
  EXPECT_EQ(b.Box.left(), a.Box.right() + 1 + 6);
  EXPECT_EQ(a.ContentOrigin, a.Box.topLeft() + QPoint(3, 3));
  EXPECT_EQ(l.Width(), b.Box.right() + 1 + 4 + 3);
  // Without spacing the neighbours share one border line.
  t.CellHSpacing = -1;
  t.Changed();
  f.Doc.Reformat();
  EXPECT_EQ(l.Cells()[1].Box.left(), l.Cells()[0].Box.right() + 1 - 1);
  // Padding of its own above and below the content; the rows get lower by what is gone.
  const int height = l.Cells()[0].Box.height();
  t.CellVPadding = 0;
  t.Changed();
  f.Doc.Reformat();
  EXPECT_EQ(l.Cells()[0].ContentOrigin, l.Cells()[0].Box.topLeft() + QPoint(3, 1));
  EXPECT_EQ(l.Cells()[0].Box.height(), height - 4);
  // A cell's own padding replaces the table's on its sides, and an own edge wider than the
  // table's cell border keeps the text clear of it; the other cell keeps the table's.
  TRVTableCellData& own = *t.GetCells(0, 0);
  own.Padding = {0, 6, 5, -1};
  own.VisibleBorders.SetAll(true);
  own.SideWidths = {4, -1, -1, -1};
  t.Changed();
  f.Doc.Reformat();
  const TRVCellLayout& p = l.Cells()[0];
  EXPECT_EQ(p.ContentOrigin, p.Box.topLeft() + QPoint(4 + 0, 1 + 6));
  EXPECT_EQ(p.ContentWidth, p.Box.width() - 4 - (1 + 5));
  EXPECT_EQ(l.Cells()[1].ContentOrigin, l.Cells()[1].Box.topLeft() + QPoint(3, 1));
}

TEST(TableLayout, VerticalAlignmentMovesTheContent) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{kLorem, "top", "middle", "bottom"}});
  t.GetCells(0, 1)->VAlign = rvcTop;
  t.GetCells(0, 2)->VAlign = rvcMiddle;
  t.GetCells(0, 3)->VAlign = rvcBottom;
  f.FormatAt(300);
  const auto& cells = LayoutOf(t).Cells();
  const int top = cells[1].ContentOrigin.y();
  EXPECT_EQ(top, cells[0].ContentOrigin.y());
  EXPECT_GT(cells[2].ContentOrigin.y(), top);
  EXPECT_GT(cells[3].ContentOrigin.y(), cells[2].ContentOrigin.y());
}

TEST(TableLayout, RightAlignedParagraphPutsTheTableRight) {
  DocFixture f;
  TParaInfo rightAligned = f.Style.ParaStyles.at(0);
  rightAligned.Alignment = rvaRight;
  f.Style.ParaStyles.push_back(rightAligned);
  const int right = static_cast<int>(f.Style.ParaStyles.size()) - 1;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a"}});
  t.ParaNo = right;
  f.FormatAt(400);
  const TRVPiece& piece = f.Para(0).Pieces.at(0);
  EXPECT_EQ(static_cast<int>(piece.X) + LayoutOf(t).Width(), f.TextRight());
}

TEST(TableLayout, NestedTableLaysOutInsideItsCell) {
  DocFixture f;
  TRVTableItemInfo& outer = AddTable(f.Doc, {{"left", "x"}});
  TRVTableCellData& cell = *outer.GetCells(0, 1);
  cell.Clear();
  TRVTableItemInfo& inner = AddTable(cell, {{kLorem, "b"}});
  f.FormatAt(400);
  const TRVTableLayoutCache& lo = LayoutOf(outer);
  const TRVTableLayoutCache& li = LayoutOf(inner);
  EXPECT_LE(li.Width(), lo.Cells()[1].ContentWidth);
  EXPECT_GE(lo.RowHeight()[0], li.Height());
}

TEST(TableLayout, ChangeInOneCellLaysOutOnlyThatCell) {
  DocFixture f;
  std::vector<std::vector<QString>> texts(50, std::vector<QString>(4, QStringLiteral("cell text")));
  TRVTableItemInfo& t = AddTable(f.Doc, texts);
  // Cells with their own widths (as RTF gives them) keep the columns as they are.
  t.ForEachCell([](int, int, TRVTableCellData& cell) { cell.BestWidth = 80; });
  f.FormatAt(400);
  EXPECT_EQ(LayoutOf(t).CellsLaidOut(), 200);
  const int height = f.Doc.DocumentHeight();
  TRVTableCellData& cell = *t.GetCells(20, 2);
  cell.SetItemText(0, kLorem);
  f.Doc.Reformat();
  EXPECT_EQ(LayoutOf(t).CellsLaidOut(), 1);
  EXPECT_GT(f.Doc.DocumentHeight(), height);
}

TEST(TableLayout, HitTestReachesTheItemsInsideCells) {
  DocFixture f;
  f.AddParagraphs({"before"});
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}, {"c", "d"}});
  f.FormatAt(400);
  const TRVTableLayoutCache& l = LayoutOf(t);
  const TRVPiece& piece = f.Para(1).Pieces.at(0);
  const QPoint tableOrigin(static_cast<int>(piece.X), f.Para(1).Top);
  const TRVCellLayout& d = l.Cells()[3];
  const TRVDeepPosition hit = f.Doc.HitTestDeep(tableOrigin + d.ContentOrigin + QPoint(1, 2));
  EXPECT_EQ(hit.Data, t.GetCells(1, 1));
  EXPECT_EQ(hit.Position.ItemNo, 0);
  EXPECT_EQ(f.Doc.HitTest(tableOrigin + d.ContentOrigin).ItemNo, 1) << "the plain hit test stops at the table";
  const TRVDeepPosition outside = f.Doc.HitTestDeep(QPoint(f.TextLeft() + 1, f.Para(0).Top + 2));
  EXPECT_EQ(outside.Data, &f.Doc);
}

QImage Paint(const TRVDocument& doc) {
  QImage image(doc.PageWidth(), doc.DocumentHeight(), QImage::Format_RGB32);
  QPainter painter(&image);
  TRVPainter::Paint(doc, painter, image.rect(), {});
  return image;
}

TEST(TableLayout, PaintsCellColoursBordersAndText) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}});
  t.CellBorderWidth = 1;
  t.CellBorderStyle = rvtbColor;
  t.CellBorderColor = 0x0000FF;
  t.CellHSpacing = 4;
  t.CellPadding = 3;
  t.GetCells(0, 1)->Color = 0x00FF00;
  t.GetCells(0, 1)->VisibleBorders.SetAll(false);
  f.FormatAt(200);
  const QImage image = Paint(f.Doc);
  const TRVTableLayoutCache& l = LayoutOf(t);
  const QPoint origin(static_cast<int>(f.Para(0).Pieces.at(0).X), f.Para(0).Top);
  const QRect a = l.Cells()[0].Box.translated(origin);
  const QRect b = l.Cells()[1].Box.translated(origin);
  EXPECT_EQ(image.pixel(a.topLeft()), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(a.bottomRight()), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(b.topLeft()), qRgb(0, 255, 0)) << "no border on the green cell";
  EXPECT_EQ(image.pixel(b.bottomRight()), qRgb(0, 255, 0));
  // The text is inked inside the first cell's content box.
  bool ink = false;
  const QRect content(a.topLeft() + QPoint(4, 4), a.bottomRight() - QPoint(4, 4));
  for (int y = content.top(); y <= content.bottom(); ++y)
    for (int x = content.left(); x <= content.right(); ++x) ink |= qGray(image.pixel(x, y)) < 128;
  EXPECT_TRUE(ink);
}

// Rules between columns and rows stop where a merged cell spans them.
TEST(TableLayout, RulesPartCellsButDoNotCrossMergedCells) {
  DocFixture f;
  TRVTableItemInfo& t = AddTable(f.Doc, {{"a", "b"}, {"c", "d"}});
  t.CellHSpacing = t.CellVSpacing = 6;
  t.VRuleWidth = t.HRuleWidth = 2;
  t.VRuleColor = t.HRuleColor = 0x0000FF;  // red
  t.MergeCells(0, 0, 2, 1, false);         // row 0 is one cell across both columns
  f.FormatAt(200);
  const QImage image = Paint(f.Doc);
  const TRVTableLayoutCache& l = LayoutOf(t);
  const QPoint origin(static_cast<int>(f.Para(0).Pieces.at(0).X), f.Para(0).Top);
  const int ruleX = origin.x() + (l.ColumnLeft()[0] + l.ColumnWidth()[0] + l.ColumnLeft()[1]) / 2;
  const int ruleY = origin.y() + (l.RowTop()[0] + l.RowHeight()[0] + l.RowTop()[1]) / 2;
  const int row0 = origin.y() + l.RowTop()[0] + l.RowHeight()[0] / 2;
  const int row1 = origin.y() + l.RowTop()[1] + l.RowHeight()[1] / 2;
  const int col0 = origin.x() + l.ColumnLeft()[0] + l.ColumnWidth()[0] / 2;
  const int col1 = origin.x() + l.ColumnLeft()[1] + l.ColumnWidth()[1] / 2;
  EXPECT_EQ(image.pixel(ruleX, row1), qRgb(255, 0, 0)) << "between c and d";
  EXPECT_NE(image.pixel(ruleX, row0), qRgb(255, 0, 0)) << "not through the merged cell";
  EXPECT_EQ(image.pixel(col0, ruleY), qRgb(255, 0, 0)) << "under the merged cell, both columns";
  EXPECT_EQ(image.pixel(col1, ruleY), qRgb(255, 0, 0));
}

TEST(TableLayout, TablesPaintTheSameInBands) {
  DocFixture f;
  f.AddParagraphs({kLorem});
  TRVTableItemInfo& t = AddTable(f.Doc, {{kLorem, "b"}, {"c", kLorem}});
  t.CellBorderWidth = 1;
  f.AddParagraphs({kLorem});
  f.FormatAt(240);
  const QImage whole = Paint(f.Doc);
  QImage bands(whole.size(), QImage::Format_RGB32);
  for (int y0 = 0; y0 < bands.height(); y0 += 37) {
    QPainter painter(&bands);
    painter.setClipRect(QRect(0, y0, bands.width(), 37));
    TRVPainter::Paint(f.Doc, painter, QRect(0, y0, bands.width(), std::min(37, bands.height() - y0)), {});
  }
  EXPECT_EQ(whole, bands);
}

}  // namespace
}  // namespace richdoc
