// Cell edges drawn in their own style: the pixels across and along one edge.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "richdoc/RichDocFixture.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/paint/RVTablePaint.h"

namespace richdoc {
namespace {

using test::DocFixture;

// '#' where the pixel is inked, '.' where it is white.
std::string Pixels(const QImage& image, QPoint from, QPoint step, int count) {
  std::string out;
  for (int i = 0; i < count; ++i, from += step) out += image.pixel(from) == qRgb(255, 255, 255) ? '.' : '#';
  return out;
}

// A table of one row in the document, each cell holding one word, with 1 px black cell
// edges, 12 px padding, no spacing and no frame; every cell edge starts hidden.
TRVTableItemInfo& AddEdgeTable(DocFixture& f, int cols) {
  auto owned = std::make_unique<TRVTableItemInfo>(1, cols, f.Doc.GetRVStyle());
  for (int col = 0; col < cols; ++col) owned->GetCells(0, col)->AddNL(col == 0 ? "x" : "y", 0, 0);
  owned->ParaNo = 0;
  TRVTableItemInfo& t = static_cast<TRVTableItemInfo&>(*f.Doc.AddItem({}, std::move(owned)));
  t.BorderWidth = 0;
  t.CellBorderWidth = 1;
  t.CellPadding = 12;
  t.CellHSpacing = t.CellVSpacing = t.BorderHSpacing = t.BorderVSpacing = -1;
  t.CellBorderStyle = rvtbColor;
  t.CellBorderColor = graphics::clBlack;
  for (int col = 0; col < cols; ++col) t.GetCells(0, col)->VisibleBorders.SetAll(false);
  return t;
}

// The table's lines, laid out at 200 px, drawn on white.
QImage PaintLines(DocFixture& f, const TRVTableItemInfo& t) {
  f.FormatAt(200);
  const TRVTableLayoutCache& layout = t.LayoutCache();
  QImage image(layout.Width() + 2, layout.Height() + 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintTableLines(painter, TRVTableFrame{t, layout, QPoint(0, 0), false});
  painter.end();
  return image;
}

// Every edge style used to be drawn as a solid band.
TEST(TablePaint, EachCellEdgeIsDrawnInItsStyle) {
  struct Case {
    const char* name;
    TRVCellEdgeStyle style;
    int width;
    bool left;            // the left edge (drawn downwards) instead of the top one
    const char* across;   // from the cell's outer side inwards
    const char* along;    // from the cell's corner
  };
  const Case cases[] = {
      {"solid", rvesSolid, 3, false, "###.", "##########"},
      {"double", rvesDouble, 3, false, "#.#.", "##########"},
      {"wide double", rvesDouble, 6, false, "##..##.", "##########"},
      {"triple", rvesTriple, 5, false, "#.#.#.", "##########"},
      {"dotted", rvesDotted, 2, false, "##.", "##..##..##"},
      {"dotted on the left", rvesDotted, 2, true, "##.", "##..##..##"},
      {"dashed", rvesDashed, 2, false, "##.", "######....######"},
      {"thin dashes", rvesDashed, 1, false, "#.", "######...######"},
      {"dot-dash", rvesDotDash, 1, false, "#.", "######..#..######"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f;
    TRVTableItemInfo& t = AddEdgeTable(f, 1);
    TRVTableCellData& cell = *t.GetCells(0, 0);
    const size_t side = c.left ? 0 : 1;
    (c.left ? cell.VisibleBorders.Left : cell.VisibleBorders.Top) = true;
    cell.SideWidths[side] = c.width;
    cell.SideStyles[side] = c.style;
    const QImage image = PaintLines(f, t);
    const TRVTableLayoutCache& layout = t.LayoutCache();
    ASSERT_EQ(layout.Cells().size(), 1u);
    const QRect box = layout.Cells()[0].Box;
    const QPoint corner = box.topLeft();
    const QPoint inwards = c.left ? QPoint(1, 0) : QPoint(0, 1);
    const QPoint onwards = c.left ? QPoint(0, 1) : QPoint(1, 0);
    const std::string across(c.across), along(c.along);
    EXPECT_EQ(Pixels(image, corner, inwards, static_cast<int>(across.size())), across);
    EXPECT_EQ(Pixels(image, corner, onwards, static_cast<int>(along.size())), along);
  }
}

// Word processors give the line between two cells to both; drawing both made a 3 pt line
// 4 + 4 - 1 = 7 px wide. Touching cells draw it once, in the wider of the two.
TEST(TablePaint, TouchingCellsDrawTheirSharedLineOnce) {
  struct Case {
    int leftCellsRight, rightCellsLeft, spacing;
    int inked;  // inked pixels across the line(s) between the cells
  };
  const Case cases[] = {{4, 4, -1, 4}, {2, 6, -1, 6}, {6, 2, -1, 6}, {1, 1, -1, 1}, {4, 4, 3, 4 + 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leftCellsRight << " | " << c.rightCellsLeft << ", spacing " << c.spacing);
    DocFixture f;
    TRVTableItemInfo& t = AddEdgeTable(f, 2);
    t.CellHSpacing = c.spacing;
    t.GetCells(0, 0)->VisibleBorders.Right = true;
    t.GetCells(0, 0)->SideWidths[2] = c.leftCellsRight;
    t.GetCells(0, 1)->VisibleBorders.Left = true;
    t.GetCells(0, 1)->SideWidths[0] = c.rightCellsLeft;
    const QImage image = PaintLines(f, t);
    const TRVTableLayoutCache& layout = t.LayoutCache();
    ASSERT_EQ(layout.Cells().size(), 2u);
    const QRect left = layout.Cells()[0].Box;
    const QRect right = layout.Cells()[1].Box;
    const int y = left.top() + 4;
    int inked = 0;
    for (int x = left.left() + 8; x < right.left() + 8; ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(inked, c.inked);
  }
}


// Wavy and relief edges (\brdrwavy, \brdrwavydb, \brdremboss, \brdrengrave, \brdrinset,
// \brdroutset) used to be drawn as solid black bands. A black edge in relief is light grey
// where it faces the light (top and left of a raised frame) and black where it does not;
// across its width, an embossed edge is a light then a dark half, an engraved one the other
// way round. The pixels across the top and the bottom edge, each from the band's first pixel
// (top: the outer side, bottom: the inner side): 'L' light grey, '#' black, '.' white.
TEST(TablePaint, WavyAndReliefEdgesAreDrawnInTheirStyle) {
  struct Case {
    const char* name;
    TRVCellEdgeStyle style;
    int width;
    const char* top;     // across the top band at the cell's left + 3
    const char* bottom;  // across the bottom band, from its first (inner) pixel
  };
  const Case cases[] = {
      {"outset", rvesOutset, 2, "LL", "##"},
      {"inset", rvesInset, 2, "##", "LL"},
      {"emboss", rvesEmboss, 2, "L#", "L#"},
      {"engrave", rvesEngrave, 4, "##LL", "##LL"},
      {"thin emboss", rvesEmboss, 1, "L", "#"},
  };
  const auto shade = [](QRgb px) {
    if (px == qRgb(255, 255, 255)) return '.';
    if (px == qRgb(170, 170, 170)) return 'L';
    return px == qRgb(0, 0, 0) ? '#' : '?';
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f;
    TRVTableItemInfo& t = AddEdgeTable(f, 1);
    TRVTableCellData& cell = *t.GetCells(0, 0);
    cell.VisibleBorders.Top = cell.VisibleBorders.Bottom = true;
    cell.SideWidths = {-1, c.width, -1, c.width};
    cell.SideStyles = {rvesSolid, c.style, rvesSolid, c.style};
    const QImage image = PaintLines(f, t);
    const TRVTableLayoutCache& layout = t.LayoutCache();
    const QRect box = layout.Cells()[0].Box;
    std::string top, bottom;
    for (int i = 0; i < c.width; ++i) {
      top += shade(image.pixel(box.left() + 3, box.top() + i));
      bottom += shade(image.pixel(box.left() + 3, box.bottom() - c.width + 1 + i));
    }
    EXPECT_EQ(top, c.top) << "a solid black band was ##";
    EXPECT_EQ(bottom, c.bottom);
  }
}

// A wave swings across its band: a 6 px wavy edge (a 2 px line) is at the band's outer side
// at the corner and at its inner side half a period (9 px) on; a solid band was ink at both.
TEST(TablePaint, AWavyEdgeSwingsAcrossItsBand) {
  for (const TRVCellEdgeStyle style : {rvesWavy, rvesDoubleWavy}) {
    SCOPED_TRACE(static_cast<int>(style));
    DocFixture f;
    TRVTableItemInfo& t = AddEdgeTable(f, 1);
    TRVTableCellData& cell = *t.GetCells(0, 0);
    cell.VisibleBorders.Top = true;
    const int width = style == rvesWavy ? 6 : 12;
    cell.SideWidths[1] = width;
    cell.SideStyles[1] = style;
    const QImage image = PaintLines(f, t);
    const TRVTableLayoutCache& layout = t.LayoutCache();
    const QPoint corner = layout.Cells()[0].Box.topLeft();
    // A single wave of 6 px swings 4 px and has a period of 18 px; each of two waves of a
    // 12 px edge is 6 px high, its line 2 px, with the same swing and period.
    const std::string atCorner = Pixels(image, corner, QPoint(0, 1), 6);
    const std::string halfOn = Pixels(image, corner + QPoint(9, 0), QPoint(0, 1), 6);
    EXPECT_EQ(atCorner, "##....");
    EXPECT_EQ(halfOn, "....##");
  }
}

}  // namespace
}  // namespace richdoc
