#include "richdoc/paint/RVTablePaint.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "richdoc/paint/RVPaintUtils.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"

namespace richdoc {

namespace {

using FrameColors = TRVFrameColors;

FrameColors ColorsOf(TRVTableBorderStyle style, graphics::TColor color, graphics::TColor light) {
  return FrameColorsOf(style, color, light);
}

void Frame(QPainter& p, const QRect& r, int w, const FrameColors& colors, const TRVBooleanRect& sides) {
  if (w <= 0 || r.isEmpty()) return;
  const QColor tl = ToQColor(colors.TopLeft);
  const QColor br = ToQColor(colors.BottomRight);
  if (sides.Top) p.fillRect(QRect(r.left(), r.top(), r.width(), w), tl);
  if (sides.Left) p.fillRect(QRect(r.left(), r.top(), w, r.height()), tl);
  if (sides.Bottom) p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), br);
  if (sides.Right) p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), br);
}

// A cell's frame: each visible edge in its own width, style and colour where the cell has
// them, else in the table's. The layout keeps the content clear of an edge wider than the
// table's cell border. Edges that a touching neighbour draws instead (`shared`) are left out.
void CellFrame(QPainter& p, const QRect& r, const TRVTableItemInfo& t, const TRVTableCellData& cell,
               const FrameColors& colors, const std::array<bool, 4>& shared) {
  if (r.isEmpty()) return;
  const auto width = [&](size_t side) { return cell.SideWidths[side] >= 0 ? cell.SideWidths[side] : t.CellBorderWidth; };
  const auto color = [&](size_t side, graphics::TColor fallback) {
    const graphics::TColor own = cell.SideColors[side];
    return ToQColor(own != graphics::clNone ? own : fallback);
  };
  enum : size_t { kLeft, kTop, kRight, kBottom };
  if (cell.VisibleBorders.Top && width(kTop) > 0 && !shared[kTop])
    PaintEdgeBand(p, QRect(r.left(), r.top(), r.width(), width(kTop)), true, true, cell.SideStyles[kTop],
         color(kTop, colors.TopLeft));
  if (cell.VisibleBorders.Left && width(kLeft) > 0 && !shared[kLeft])
    PaintEdgeBand(p, QRect(r.left(), r.top(), width(kLeft), r.height()), false, true, cell.SideStyles[kLeft],
         color(kLeft, colors.TopLeft));
  if (cell.VisibleBorders.Bottom && width(kBottom) > 0 && !shared[kBottom])
    PaintEdgeBand(p, QRect(r.left(), r.bottom() - width(kBottom) + 1, r.width(), width(kBottom)), true, false, cell.SideStyles[kBottom],
         color(kBottom, colors.BottomRight));
  if (cell.VisibleBorders.Right && width(kRight) > 0 && !shared[kRight])
    PaintEdgeBand(p, QRect(r.right() - width(kRight) + 1, r.top(), width(kRight), r.height()), false, false, cell.SideStyles[kRight],
         color(kRight, colors.BottomRight));
}

// Word processors write the line between two cells with both of them (the right edge of one,
// the left edge of the next); where the cells touch (no spacing) one line is drawn, the wider,
// or on a tie the left or upper cell's. Drawing both made a wide edge twice as wide.
int EdgeWidth(const TRVTableItemInfo& t, const TRVTableCellData& cell, size_t side) {
  const bool visible[] = {cell.VisibleBorders.Left, cell.VisibleBorders.Top, cell.VisibleBorders.Right,
                          cell.VisibleBorders.Bottom};
  if (!visible[side]) return 0;
  return std::max(cell.SideWidths[side] >= 0 ? cell.SideWidths[side] : t.CellBorderWidth, 0);
}

std::array<bool, 4> SharedEdges(const TRVTableItemInfo& t, const TRVCellLayout& placed) {
  std::array<bool, 4> shared{false, false, false, false};
  const TRVTableCellData& cell = *placed.Cell;
  const auto neighbour = [&](int row, int col) -> const TRVTableCellData* {
    if (row < 0 || col < 0 || row >= t.RowCount() || col >= t.ColCount()) return nullptr;
    int mr = 0, mc = 0;
    const TRVTableCellData* other = t.GetMainCell(row, col, mr, mc);
    return other != &cell ? other : nullptr;
  };
  const int lastCol = placed.Col + std::max(cell.ColSpan, 1);
  const int lastRow = placed.Row + std::max(cell.RowSpan, 1);
  // side, neighbour, its facing side, whether this cell is the left or upper one
  struct Pair { size_t side; const TRVTableCellData* other; size_t facing; bool first; bool touching; };
  const Pair pairs[] = {
      {0, neighbour(placed.Row, placed.Col - 1), 2, false, t.CellHSpacing <= 0},
      {2, neighbour(placed.Row, lastCol), 0, true, t.CellHSpacing <= 0},
      {1, neighbour(placed.Row - 1, placed.Col), 3, false, t.CellVSpacing <= 0},
      {3, neighbour(lastRow, placed.Col), 1, true, t.CellVSpacing <= 0},
  };
  for (const Pair& pair : pairs) {
    if (!pair.touching || !pair.other) continue;
    const int own = EdgeWidth(t, cell, pair.side);
    const int theirs = EdgeWidth(t, *pair.other, pair.facing);
    shared[pair.side] = own > 0 && theirs > 0 && (pair.first ? theirs > own : theirs >= own);
  }
  return shared;
}

void DottedLine(QPainter& p, QPoint from, QPoint to, const QColor& color) {
  const bool horizontal = from.y() == to.y();
  const int length = horizontal ? to.x() - from.x() : to.y() - from.y();
  for (int i = 0; i <= length; i += 2) {
    p.fillRect(horizontal ? QRect(from.x() + i, from.y(), 1, 1) : QRect(from.x(), from.y() + i, 1, 1), color);
  }
}

}  // namespace

void PaintTableBackground(QPainter& p, const TRVTableFrame& f) {
  const TRVTableItemInfo& t = f.Table;
  if (t.Color != graphics::clNone) {
    p.fillRect(QRect(f.Origin, QSize(f.Layout.Width(), f.Layout.Height())), ToQColor(t.Color));
  }
  for (const TRVCellLayout& placed : f.Layout.Cells()) {
    if (placed.Cell->Color == graphics::clNone) continue;
    p.fillRect(placed.Box.translated(f.Origin), ToQColor(placed.Cell->Color));
  }
}

void PaintTableLines(QPainter& p, const TRVTableFrame& f) {
  const TRVTableItemInfo& t = f.Table;
  const TRVTableLayoutCache& layout = f.Layout;
  const QRect box(f.Origin, QSize(layout.Width(), layout.Height()));
  Frame(p, box, t.BorderWidth, ColorsOf(t.BorderStyle, t.BorderColor, t.BorderLightColor), TRVBooleanRect());

  // Rules stand in the middle of the spacing between columns and rows, and only where they
  // part two cells: a merged cell is not crossed by them.
  const int inner = std::max(t.BorderWidth, 0);
  const auto& colX = layout.ColumnLeft();
  const auto& colW = layout.ColumnWidth();
  const auto& rowY = layout.RowTop();
  const auto& rowH = layout.RowHeight();
  const auto parted = [&](int r1, int c1, int r2, int c2) {
    int mr, mc;
    return t.GetMainCell(r1, c1, mr, mc) != t.GetMainCell(r2, c2, mr, mc);
  };
  // Where a band of rows (columns) begins and ends: halfway into the spacing around it, the
  // border at the table's edges.
  const auto bandStart = [&](const auto& pos, const auto& size, size_t i, int edge) {
    return i == 0 ? edge : (pos[i - 1] + size[i - 1] + pos[i]) / 2;
  };
  const auto bandEnd = [&](const auto& pos, const auto& size, size_t i, int edge) {
    return i + 1 == pos.size() ? edge : (pos[i] + size[i] + pos[i + 1]) / 2;
  };
  for (size_t c = 1; t.VRuleWidth > 0 && c < colX.size() && c < colW.size(); ++c) {
    const int mid = (colX[c - 1] + colW[c - 1] + colX[c]) / 2;
    for (size_t r = 0; r < rowY.size() && r < rowH.size(); ++r) {
      if (!parted(static_cast<int>(r), static_cast<int>(c) - 1, static_cast<int>(r), static_cast<int>(c))) continue;
      const int top = bandStart(rowY, rowH, r, inner), bottom = bandEnd(rowY, rowH, r, layout.Height() - inner);
      p.fillRect(QRect(f.Origin.x() + mid - t.VRuleWidth / 2, f.Origin.y() + top, t.VRuleWidth, bottom - top),
                 ToQColor(t.VRuleColor));
    }
  }
  for (size_t r = 1; t.HRuleWidth > 0 && r < rowY.size() && r < rowH.size(); ++r) {
    const int mid = (rowY[r - 1] + rowH[r - 1] + rowY[r]) / 2;
    for (size_t c = 0; c < colX.size() && c < colW.size(); ++c) {
      if (!parted(static_cast<int>(r) - 1, static_cast<int>(c), static_cast<int>(r), static_cast<int>(c))) continue;
      const int left = bandStart(colX, colW, c, inner), right = bandEnd(colX, colW, c, layout.Width() - inner);
      p.fillRect(QRect(f.Origin.x() + left, f.Origin.y() + mid - t.HRuleWidth / 2, right - left, t.HRuleWidth),
                 ToQColor(t.HRuleColor));
    }
  }

  const bool gridLines = f.ShowGridLines && !(t.Options & rvtoHideGridLines);
  const QColor gridColor = ToQColor(graphics::clBtnShadow);
  for (const TRVCellLayout& placed : layout.Cells()) {
    const TRVTableCellData& cell = *placed.Cell;
    const QRect r = placed.Box.translated(f.Origin);
    const graphics::TColor dark = cell.BorderColor != graphics::clNone ? cell.BorderColor : t.CellBorderColor;
    const graphics::TColor light = cell.BorderLightColor != graphics::clNone ? cell.BorderLightColor : t.CellBorderLightColor;
    CellFrame(p, r, t, cell, ColorsOf(t.CellBorderStyle, dark, light), SharedEdges(t, placed));
    if (!gridLines) continue;
    const bool none = t.CellBorderWidth <= 0;
    if (none || !cell.VisibleBorders.Top) DottedLine(p, r.topLeft(), r.topRight(), gridColor);
    if (none || !cell.VisibleBorders.Bottom) DottedLine(p, r.bottomLeft(), r.bottomRight(), gridColor);
    if (none || !cell.VisibleBorders.Left) DottedLine(p, r.topLeft(), r.bottomLeft(), gridColor);
    if (none || !cell.VisibleBorders.Right) DottedLine(p, r.topRight(), r.bottomRight(), gridColor);
  }
}

}  // namespace richdoc
