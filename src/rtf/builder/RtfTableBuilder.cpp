// Tables from RTF. The reader tells the builder where a table starts, where each cell and
// row ends and where the table ends; the row definition (cell edges, merges, widths,
// borders, colours) arrives only at the row end. So the content of the current row is
// collected in a one-row scratch table, one cell per RTF cell, and moved into the real grid
// when the row ends. The grid has one column per interval between distinct cell edges of
// all rows; an RTF cell over several intervals becomes a merged cell.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace rtf {

using richdoc::TCustomRVData;
using richdoc::TCustomRVItemInfo;
using richdoc::TRVTableCellData;
using richdoc::TRVTableItemInfo;

static_assert(kMaxTableNesting == richdoc::kMaxTableNesting, "the reader flattens tables at the depth the document allows");

namespace {

// A row's padding on one side in twips. \trgaph is the padding on the left and right wherever
// the row gives none of its own (\trpaddl, \trpaddr), as word processors read it: a table of
// \trgaph108 alone has 7 px beside its text, not none. Above and below it stays 0.
std::int32_t RowPaddingTw(const TRVRTFRowProperties& r, TRVRTFSide side) {
  if (r.GetUsePadding(side)) return r.GetPaddingTw(side);
  return side == rtf_side_Left || side == rtf_side_Right ? std::max(r.GapHTw, 0) : 0;
}

}  // namespace

namespace {

constexpr TRVRTFSide kSides[] = {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom};

bool HasType(const TRVRTFParaBorder& border, TRVRTFSide side) {
  const TRVRTFBorderSide* s = border.Sides(side);
  return s && s->LineKind != rtf_brdr_None;
}

// The colour of the first of two sides that has a border, else none.
bool SideColor(const TRVRTFParaBorder& border, TRVRTFSide first, TRVRTFSide second, graphics::TColor& color) {
  if (HasType(border, first)) {
    color = border.Sides(first)->LineColor;
    return true;
  }
  if (HasType(border, second)) {
    color = border.Sides(second)->LineColor;
    return true;
  }
  return false;
}

// Index of the first boundary at or right of x, edges within the grid tolerance counting as
// the same; bounds.size() when x is right of every boundary.
int FirstBoundaryAtOrAfter(const std::vector<int>& bounds, int x) {
  const auto it = std::lower_bound(bounds.begin(), bounds.end(), x - RV_TableGridEps);
  return static_cast<int>(it - bounds.begin());
}

bool FarFrom(int a, int b) { return std::abs(a - b) > RV_TableGridEps; }

richdoc::TRVAlignment ToAlignment(TRVRTFAlignment a) {
  switch (a) {
    case rtf_al_Right: return richdoc::rvaRight;
    case rtf_al_Center: return richdoc::rvaCenter;
    case rtf_al_Justify: return richdoc::rvaJustify;
    case rtf_al_Left: break;
  }
  return richdoc::rvaLeft;
}

richdoc::TRVCellVAlign ToVAlign(TRVRTFVAlign a) {
  switch (a) {
    case rtf_val_Bottom: return richdoc::rvcBottom;
    case rtf_val_Center: return richdoc::rvcMiddle;
    case rtf_val_Top: break;
  }
  return richdoc::rvcTop;
}

// Pascal's div: truncates toward zero, so -2500 (fifty percent) div 50 gives -50.
int Div50(int value) { return value / 50; }

}  // namespace

int TRVRTFReaderProperties::PixelsOf(double twips) const { return static_cast<int>(std::lround(twips * pixelsPerTwip_)); }

void TRVRTFReaderProperties::ReaderTable(TRVRTFReader& sender, TRVRTFTableEventKind whatHappens) {
  switch (whatHappens) {
    case rvf_tbl_TableStart: TableStart(); break;
    // A note holds no tables of its own (the reader opens none there), so the open tables
    // are the body's, whose place the note's end puts back: a \cell or \row in a note used
    // to end a cell or row of the body's table from inside it, and the body then went on in
    // a cell that was gone.
    case rvf_tbl_CellEnd: if (!tables_.empty() && !inNote_) TableCellEnd(sender); break;
    case rvf_tbl_RowEnd: if (!tables_.empty() && !inNote_) TableRowEnd(); break;
    case rvf_tbl_TableEnd: if (!tables_.empty()) TableEnd(); break;
  }
}

void TRVRTFReaderProperties::TableStart() {
  auto info = std::make_unique<TTableInfo>();
  info->Table = std::make_unique<TRVTableItemInfo>(0, 0, style_);
  TRVTableItemInfo& t = *info->Table;
  info->StartsPage = TakeSectionBreak();
  if (tables_.empty() && pagesDocument_ && work_.target == pagesDocument_ && !inNote_ && !inPart_) {
    tableSection_ = SectionAtTable{CurrentPageSetup(), CurrentColumns()};
  }
  if (work_.pageBreakPending && work_.pageBreakContainer == work_.container) {
    t.SetPageBreakBefore(true);
    work_.pageBreakPending = false;
  }
  t.Color = graphics::clNone;
  t.BorderStyle = richdoc::rvtbRaisedColor;
  t.CellBorderStyle = richdoc::rvtbLoweredColor;
  t.CellBorderColor = t.BorderColor = t.BorderLightColor = t.CellBorderLightColor = graphics::clWindowText;
  info->Scratch = std::make_unique<TRVTableItemInfo>(1, 1, style_);
  info->SavedCol = work_.currentCol;
  work_.currentCol = 0;
  work_.container = info->Scratch->GetCells(0, 0);
  work_.container->Clear();
  tables_.push_back(std::move(info));
}

void TRVRTFReaderProperties::TableCellEnd(TRVRTFReader& sender) {
  TTableInfo& info = *tables_.back();
  TRVTableItemInfo& scratch = *info.Scratch;
  TRVTableCellData* cell = scratch.GetCells(0, work_.currentCol);
  if (cell && cell->Count() == 0) {
    work_.container = cell;
    NewReaderText(sender, std::string(), rtf_ts_NewPara);
    ReaderUpdateMarker(sender);
  }
  work_.currentCol += 1;
  if (scratch.ColCount() == work_.currentCol) scratch.InsertCols(work_.currentCol, 1, -1, true);
  work_.container = scratch.GetCells(0, work_.currentCol);
  work_.container->Clear();
}

void TRVRTFReaderProperties::TableRowEnd() {
  TTableInfo& info = *tables_.back();
  AssignRowProperties(info, reader_->CurrentState().GetRowProps());
  info.RowEnded = true;
  work_.currentCol = 0;
  info.Scratch->Rows.Reset(1, 1);
  work_.container = info.Scratch->GetCells(0, 0);
}

// ---- one row into the grid ----

void TRVRTFReaderProperties::AssignRowProperties(TTableInfo& info, const TRVRTFRowProperties& r) {
  TRVTableItemInfo& t = *info.Table;
  // The table counts its own rows. A count kept in the builder's place (which a header or a
  // note swaps out and back) once went out of step with the table: a row was placed as a
  // later row of a table that had no first row, whose cell edges were still unknown.
  const int row = t.RowCount();
  t.InsertRows(t.RowCount(), 1, -1, true);
  if (t.ColCount() < info.Scratch->ColCount()) {
    const int oldCols = t.ColCount();
    const int added = info.Scratch->ColCount() + 1 - oldCols;
    t.InsertCols(oldCols, added, -1, true);
    if (row > 1) {
      t.Rows.MergeCells(0, oldCols, added, row, true, false);
      ResetCell(t, 0, oldCols);
    }
  }
  if (r.HeaderRow) t.HeadingRowCount = t.RowCount();

  // Spacing between cells, and between the cells and the table's border.
  std::array<bool, 4> used = r.UseSpacing;
  if (used[rtf_side_Top]) {
    if (row == 0) {
      info.TopSpacing = r.GetSpacingTw(rtf_side_Top);
    } else {
      info.VSpacingSum += r.GetSpacingTw(rtf_side_Top);
    }
  }
  info.VSpacingSum += info.BottomSpacing;
  info.HasHSpacing |= used[rtf_side_Left] || used[rtf_side_Right];
  info.HasVSpacing |= used[rtf_side_Top] || used[rtf_side_Bottom];
  for (const TRVRTFSide side : kSides) {
    if (r.GetSpacingTw(side) < 0) used[side] = false;
  }
  if (used[rtf_side_Bottom]) info.BottomSpacing = r.GetSpacingTw(rtf_side_Bottom);
  for (const TRVRTFSide side : {rtf_side_Left, rtf_side_Right}) {
    info.HSpacingSum += used[side] ? r.GetSpacingTw(side)
                                   : r.GapHTw - (r.GetUsePadding(side) ? r.GetPaddingTw(side) : 0);
  }

  for (const TRVRTFSide side : kSides) {
    if (HasType(r.RowBorder, side)) {
      info.RowBorderWidthSum += r.RowBorder.Sides(side)->LineWidthTw;
      info.RowBorderSides += 1;
    }
    const bool vertical = side == rtf_side_Top || side == rtf_side_Bottom;
    (vertical ? info.VPaddingSum : info.PaddingSum) += RowPaddingTw(r, side);
    (vertical ? info.VPaddingSamples : info.PaddingSamples) += 1;
  }

  for (size_t part = 0; part < TRVRTFTableLook::kParts; ++part) {
    if (!r.Look.Given[part]) continue;
    info.Look.Value[part] = r.Look.Value[part];
    info.Look.Given[part] = true;
  }

  // The widest twips width wins, a larger percentage replaces a smaller one; twips and
  // percentages do not replace each other.
  if (r.HasRVSizes) {
    info.TableWidth = r.TableWidth;
    info.PixelSizes = true;
  } else if ((info.TableWidth <= 0 && info.TableWidth > r.TableWidth) ||
             (info.TableWidth >= 0 && info.TableWidth < r.TableWidth)) {
    info.TableWidth = r.TableWidth;
  }

  graphics::TColor color;
  if (SideColor(r.RowBorder, rtf_side_Left, rtf_side_Top, color)) t.BorderLightColor = color;
  if (SideColor(r.RowBorder, rtf_side_Right, rtf_side_Bottom, color)) t.BorderColor = color;

  if (row == 0) {
    PlaceFirstRow(info, r);
  } else {
    PlaceLaterRow(info, r);
  }
}

void TRVRTFReaderProperties::PlaceFirstRow(TTableInfo& info, const TRVRTFRowProperties& r) {
  TRVTableItemInfo& t = *info.Table;
  const int n = static_cast<int>(r.Cells.Count());
  info.Bounds.clear();
  info.Bounds.push_back(r.LeftTw);
  for (int i = 0; i < n; ++i) info.Bounds.push_back(r.Cells.Get(static_cast<std::size_t>(i)).RightEdgeTw);
  for (int i = 0; i < n && i < t.ColCount(); ++i) {
    const TRVRTFCellProperties& p = r.Cells.Get(static_cast<std::size_t>(i));
    // A continuation without a cell on its left has nothing to continue: it stays a cell.
    if (p.HorzMerge == rtf_cm_Merged && i > 0) {
      int mr, mc;
      if (t.GetMainCell(0, i - 1, mr, mc)) t.Rows.MergeCells(mr, mc, i - mc + 1, 1, true, false);
    }
    if (TRVTableCellData* cell = t.GetCells(0, i)) {
      AssignCellProperties(info, r, p, *cell, i, i + 1);
      MoveScratchContent(info, i, *cell);
    }
  }
}

void TRVRTFReaderProperties::PlaceLaterRow(TTableInfo& info, const TRVRTFRowProperties& r) {
  TRVTableItemInfo& t = *info.Table;
  std::vector<int>& b = info.Bounds;
  const int row = t.RowCount() - 1;
  const int left = r.LeftTw;
  int start = 0;
  int k = FirstBoundaryAtOrAfter(b, left);
  if (k == 0) {
    if (FarFrom(b[0], left)) {
      // The row starts left of the table: a new first column, empty in the rows above.
      b.insert(b.begin(), left);
      t.InsertCols(0, 1, -1, true);
      if (TRVTableCellData* cell = t.GetCells(row, 0)) {
        cell->Clear();
        if (const TRVTableCellData* next = t.GetCells(row, 1)) cell->AssignAttributesFrom(*next, true, 1, 1);
      }
      t.Rows.MergeCells(0, 0, 1, row, true, false);
      ResetCell(t, 0, 0);
    }
  } else if (k == static_cast<int>(b.size())) {
    // The row starts right of the whole table.
    b.push_back(left);
    t.InsertCols(k - 1, 2, -1, true);
    t.Rows.MergeCells(0, k, 1, row, true, false);
    ResetCell(t, 0, k);
    SplitRepair(t, k - 1);
    t.Rows.MergeCells(row, 0, k, 1, true, false);
    ResetCell(t, row, 0);
    // A gap wider than the cell leaves it no width of its own (a negative one would read as
    // a percentage).
    if (TRVTableCellData* cell = t.GetCells(row, 0))
      cell->BestWidth = std::max(0, PixelsOf(b[static_cast<size_t>(k)] - b[0] - 2 * r.GapHTw));
    start = k;
  } else {
    if (FarFrom(b[static_cast<size_t>(k)], left)) {
      b.insert(b.begin() + k, left);
      t.InsertCols(k - 1, 1, -1, true);
      ResetCell(t, row, k - 1);
      SplitRepair(t, k - 1);
    }
    t.Rows.MergeCells(row, 0, k, 1, true, false);
    if (k > 0) ResetCell(t, row, 0);
    start = k;
  }

  const int n = static_cast<int>(r.Cells.Count());
  std::vector<std::pair<int, int>> mains(static_cast<size_t>(t.ColCount() + n), {-1, -1});
  std::pair<int, int> lastPlaced{-1, -1};
  for (int i = 0; i < n; ++i) {
    const TRVRTFCellProperties& p = r.Cells.Get(static_cast<std::size_t>(i));
    int x = p.RightEdgeTw;
    const bool hasNext = i + 1 < n;
    const int nextEdge = hasNext ? r.Cells.Get(static_cast<std::size_t>(i) + 1).RightEdgeTw : x;
    if (p.HorzMerge == rtf_cm_First) {
      if (start < static_cast<int>(b.size()) - 1) {
        x = b[static_cast<size_t>(start) + 1];
        if (hasNext) x = std::min(x, nextEdge);
      } else if (hasNext) {
        x = nextEdge;
      }
    }
    k = FirstBoundaryAtOrAfter(b, x);
    if (k == static_cast<int>(b.size())) {
      t.InsertCols(k - 1, 1, -1, true);
      b.push_back(x);
      t.Rows.MergeCells(0, k - 1, 1, row, true, false);
      ResetCell(t, 0, k - 1);
    } else if (FarFrom(b[static_cast<size_t>(k)], x)) {
      b.insert(b.begin() + k, x);
      t.InsertCols(k - 1, 1, -1, true);
      SplitRepair(t, k - 1);
    }
    // An edge left of where the row has got to (edges out of order) gives the cell no room:
    // its content goes with the scratch row.
    if (k <= start) continue;
    t.Rows.MergeCells(row, start, k - start, 1, true, false);
    std::pair<int, int> placed{row, start};
    if (start > 0 && p.HorzMerge == rtf_cm_Merged) {
      int mr, mc;
      if (CoveringCell(t, lastPlaced, row, start - 1, mr, mc)) {
        t.Rows.MergeCells(mr, mc, k - mc, row - mr + 1, true, false);
        placed = {mr, mc};
      }
    }
    if (p.VertMerge == rtf_cm_Merged) {
      int mr, mc;
      const std::pair<int, int> hint = static_cast<size_t>(start) < info.LastRowMains.size()
                                           ? info.LastRowMains[static_cast<size_t>(start)]
                                           : std::pair<int, int>{-1, -1};
      if (const TRVTableCellData* above = CoveringCell(t, hint, row - 1, start, mr, mc)) {
        t.Rows.MergeCells(mr, mc, std::max(k - mc, above->ColSpan), row - mr + 1, true, false);
        placed = {mr, mc};
      }
    }
    lastPlaced = placed;
    if (static_cast<size_t>(start) < mains.size()) mains[static_cast<size_t>(start)] = placed;
    if (TRVTableCellData* cell = t.GetCells(row, start)) {
      AssignCellProperties(info, r, p, *cell, start, k);
      MoveScratchContent(info, i, *cell);
    }
    start = k;
  }
  for (int c = start; c < t.ColCount(); ++c) ResetCell(t, row, c);
  info.LastRowMains = std::move(mains);
}

// The cell that covers a position: the hinted one (where a cell was just placed) when it
// still covers it, else searched. Searching a position of a cell merged down over many rows
// walks all of them, so the builder keeps hints and a long merged column stays linear.
const TRVTableCellData* TRVRTFReaderProperties::CoveringCell(const TRVTableItemInfo& t, std::pair<int, int> hint,
                                                              int row, int col, int& mainRow, int& mainCol) {
  const auto [mr, mc] = hint;
  const TRVTableCellData* cell = mr >= 0 && mc >= 0 ? t.GetCells(mr, mc) : nullptr;
  if (cell && mr <= row && mr + cell->RowSpan > row && mc <= col && mc + cell->ColSpan > col) {
    mainRow = mr;
    mainCol = mc;
    return cell;
  }
  return t.GetMainCell(row, col, mainRow, mainCol);
}

void TRVRTFReaderProperties::MoveScratchContent(TTableInfo& info, int scratchCol, TRVTableCellData& cell) {
  cell.Clear();
  if (TRVTableCellData* source = info.Scratch->GetCells(0, scratchCol)) cell.DrainFrom(*source);
}

namespace {

struct EdgeLine {
  richdoc::TRVCellEdgeStyle Style;
  int Width;  // pixels, all lines and gaps of the edge
};

// An RTF border line as a cell edge: \brdrw is the width of one line, so a double edge holds
// two lines and a gap as wide, a triple one three lines and two gaps; \brdrth is twice as
// thick. A wave swings over three times its line's width (two waves over six), so that it
// reads as one; an embossed or engraved edge is at least 2 px, its light and dark halves.
// Striped lines are dot-dashed.
EdgeLine EdgeLineOf(TRVRTFBorderType kind, int width) {
  const int w = std::max(width, 1);
  switch (kind) {
    case rtf_brdr_DoubleThickness: return {richdoc::rvesSolid, 2 * w};
    case rtf_brdr_Hairline: return {richdoc::rvesSolid, 1};
    case rtf_brdr_Double:
    case rtf_brdr_ThickThinSmall: case rtf_brdr_ThinThickSmall: case rtf_brdr_ThickThinMed:
    case rtf_brdr_ThinThickMed: case rtf_brdr_ThickThinLarge: case rtf_brdr_ThinThickLarge:
      return {richdoc::rvesDouble, 3 * w};
    case rtf_brdr_Triple: case rtf_brdr_ThinThickThinSmall: case rtf_brdr_ThinThickThinMed:
    case rtf_brdr_ThinThickThinLarge:
      return {richdoc::rvesTriple, 5 * w};
    case rtf_brdr_Dot: return {richdoc::rvesDotted, width};
    case rtf_brdr_Dash: case rtf_brdr_DashSmall: return {richdoc::rvesDashed, width};
    case rtf_brdr_DotDash: case rtf_brdr_DotDotDash: case rtf_brdr_Striped: return {richdoc::rvesDotDash, width};
    case rtf_brdr_Wavy: return {richdoc::rvesWavy, std::max(3 * width, 3)};
    case rtf_brdr_DoubleWavy: return {richdoc::rvesDoubleWavy, std::max(6 * width, 6)};
    case rtf_brdr_Emboss: return {richdoc::rvesEmboss, std::max(width, 2)};
    case rtf_brdr_Engrave: return {richdoc::rvesEngrave, std::max(width, 2)};
    case rtf_brdr_Inset: return {richdoc::rvesInset, width};
    case rtf_brdr_Outset: return {richdoc::rvesOutset, width};
    default: return {richdoc::rvesSolid, width};
  }
}

}  // namespace

void TRVRTFReaderProperties::AssignCellProperties(TTableInfo& info, const TRVRTFRowProperties& r,
                                                  const TRVRTFCellProperties& p, TRVTableCellData& cell, int startCol,
                                                  int endCol) {
  cell.Color = p.CellColor == graphics::clWindowText ? graphics::clNone : p.CellColor;
  if (r.HasRVSizes) {
    cell.BestHeight = p.PreferredHeight;
  } else if (r.RowHeightTw > 0) {
    // A negative \trrh is an exact height, which the cell's content may not fit: not taken.
    cell.BestHeight = TwipsToPixels(r.RowHeightTw);
  }
  for (const TRVRTFSide side : kSides) {
    if (!HasType(p.CellBorder, side)) continue;
    info.CellBorderSides += 1;
    info.CellBorderWidthSum += p.CellBorder.Sides(side)->LineWidthTw;
  }
  // Each edge keeps its own width and colour; the table's cell border width is their average.
  for (const TRVRTFSide side : kSides) {
    if (!HasType(p.CellBorder, side)) continue;
    const TRVRTFBorderSide& s = *p.CellBorder.Sides(side);
    int width = PixelsOf(s.LineWidthTw);
    if (width == 0 && s.LineWidthTw >= 5) width = 1;
    const EdgeLine line = EdgeLineOf(s.LineKind, width);
    cell.SideWidths[side] = line.Width;
    info.CellEdgeWidths[line.Width] += 1;
    cell.SideStyles[side] = line.Style;
    // An automatic colour is the text colour, not the colour of the cell's other edges: a cell
    // with a red left edge drew its black top, right and bottom red.
    cell.SideColors[side] = s.LineColor == graphics::clNone ? graphics::clWindowText : s.LineColor;
  }
  // The cell's own padding (\clpad...) overrides the row's on its sides.
  for (const TRVRTFSide side : kSides) cell.Padding[side] = p.UsePadding[side] ? std::max(PixelsOf(p.PaddingTw[side]), 0) : -1;
  // The table has one padding for the left and right; a row with two different ones gives
  // them to its cells (\trpaddl60 beside a \trgaph300: 4 px on the left, 20 px on the right).
  const std::int32_t left = RowPaddingTw(r, rtf_side_Left), right = RowPaddingTw(r, rtf_side_Right);
  if (left != right) {
    if (!p.UsePadding[rtf_side_Left]) cell.Padding[rtf_side_Left] = std::max(PixelsOf(left), 0);
    if (!p.UsePadding[rtf_side_Right]) cell.Padding[rtf_side_Right] = std::max(PixelsOf(right), 0);
  }
  cell.VisibleBorders.Left = HasType(p.CellBorder, rtf_side_Left);
  cell.VisibleBorders.Top = HasType(p.CellBorder, rtf_side_Top);
  cell.VisibleBorders.Right = HasType(p.CellBorder, rtf_side_Right);
  cell.VisibleBorders.Bottom = HasType(p.CellBorder, rtf_side_Bottom);
  graphics::TColor color = graphics::clNone;
  cell.BorderColor = SideColor(p.CellBorder, rtf_side_Left, rtf_side_Top, color) ? color : graphics::clNone;
  cell.BorderLightColor = SideColor(p.CellBorder, rtf_side_Right, rtf_side_Bottom, color) ? color : graphics::clNone;
  if (cell.BorderColor != cell.BorderLightColor && cell.BorderColor != graphics::clNone &&
      cell.BorderLightColor != graphics::clNone) {
    info.UniformCellBorderColors = false;
  }
  if (r.HasRVSizes) {
    cell.BestWidth = p.PreferredWidth;
  } else {
    info.HasCellWidths |= p.PreferredWidth != 0;
    if (!info.HasCellWidths) {
      cell.BestWidth = TwipsToPixels(info.Bounds[static_cast<size_t>(endCol)] - info.Bounds[static_cast<size_t>(startCol)]);
    } else {
      cell.BestWidth = p.PreferredWidth > 0 ? TwipsToPixels(p.PreferredWidth) : Div50(p.PreferredWidth);
    }
  }
  cell.VAlign = ToVAlign(p.VertAlign);
}

void TRVRTFReaderProperties::ResetCell(TRVTableItemInfo& table, int row, int col) {
  TRVTableCellData* cell = table.GetCells(row, col);
  if (!cell) return;
  cell->VisibleBorders.SetAll(false);
  cell->Clear();
  cell->AddNL(QString(), GetEmptyStyleNo(), GetEmptyParaNo(richdoc::rvaLeft));
}

// After a column was inserted at col to split an old column, the rows above join the two
// halves again, so they look as before the split.
void TRVRTFReaderProperties::SplitRepair(TRVTableItemInfo& table, int col) {
  if (col >= table.ColCount() - 2) return;
  for (int r = 0; r + 1 < table.RowCount(); ++r) {
    TRVTableCellData* cell = table.GetCells(r, col);
    if (!cell) continue;
    cell->Clear();
    const TRVTableCellData* next = table.GetCells(r, col + 1);
    if (!next) continue;
    cell->AssignAttributesFrom(*next, true, 1, 1);
    table.Rows.MergeCells(r, col, next->ColSpan + 1, next->RowSpan, true, false);
  }
}

// ---- the end of a table ----

namespace {

// Our own writer's words for what RTF cannot say (the table's background, its border width
// and spacing apart from the cells', the rules between columns and rows) replace what the
// builder made of RTF's words.
void ApplyOwnLook(const TRVRTFTableLook& look, TRVTableItemInfo& t) {
  const auto given = [&](TRVRTFTableLook::TPart part, auto& field) {
    if (look.Given[part]) field = static_cast<std::remove_reference_t<decltype(field)>>(look.Value[part]);
  };
  given(TRVRTFTableLook::Color, t.Color);
  given(TRVRTFTableLook::BorderWidth, t.BorderWidth);
  given(TRVRTFTableLook::BorderHSpacing, t.BorderHSpacing);
  given(TRVRTFTableLook::BorderVSpacing, t.BorderVSpacing);
  given(TRVRTFTableLook::CellHSpacing, t.CellHSpacing);
  given(TRVRTFTableLook::CellVSpacing, t.CellVSpacing);
  given(TRVRTFTableLook::VRuleWidth, t.VRuleWidth);
  given(TRVRTFTableLook::HRuleWidth, t.HRuleWidth);
  given(TRVRTFTableLook::VRuleColor, t.VRuleColor);
  given(TRVRTFTableLook::HRuleColor, t.HRuleColor);
}

}  // namespace

void TRVRTFReaderProperties::FinishTable(TTableInfo& info) {
  TRVTableItemInfo& t = *info.Table;
  if (info.UniformCellBorderColors) t.CellBorderStyle = richdoc::rvtbColor;
  if (t.BorderColor == t.BorderLightColor) t.BorderStyle = richdoc::rvtbColor;
  t.CellPadding = info.PaddingSamples > 0 ? PixelsOf(static_cast<double>(info.PaddingSum) / info.PaddingSamples) : 0;
  t.CellVPadding = info.VPaddingSamples > 0 ? PixelsOf(static_cast<double>(info.VPaddingSum) / info.VPaddingSamples) : 0;
  t.ForEachCell([&](int, int, TRVTableCellData& cell) {
    const int sides = (cell.Padding[rtf_side_Left] >= 0 ? cell.Padding[rtf_side_Left] : t.CellPadding) +
                      (cell.Padding[rtf_side_Right] >= 0 ? cell.Padding[rtf_side_Right] : t.CellPadding);
    if (!info.PixelSizes && cell.BestWidth > sides) cell.BestWidth -= sides;
    if (cell.Count() == 0) cell.AddNL(QString(), GetEmptyStyleNo(), GetEmptyParaNo(richdoc::rvaLeft));
  });
  const int rows = t.RowCount();
  if (info.HasVSpacing) {
    if (rows >= 2) t.CellVSpacing = PixelsOf(static_cast<double>(info.VSpacingSum) / (rows - 1));
    t.BorderVSpacing = TwipsToPixels(info.TopSpacing + info.BottomSpacing);
  } else {
    t.CellVSpacing = -1;
    t.BorderVSpacing = -1;
  }
  t.CellHSpacing = info.HasHSpacing && rows > 0 ? PixelsOf(static_cast<double>(info.HSpacingSum) / rows) : -1;
  t.BorderHSpacing = t.CellHSpacing;
  if (info.PixelSizes) {
    t.BestWidth = info.TableWidth;
  } else if (info.TableWidth > 0) {
    t.BestWidth = info.RowBorderSides > 0
                      ? PixelsOf(info.TableWidth - static_cast<double>(info.RowBorderWidthSum) / info.RowBorderSides)
                      : TwipsToPixels(info.TableWidth);
  } else if (info.TableWidth < 0) {
    t.BestWidth = Div50(info.TableWidth);
  }
  // A thin border stays visible: at least one pixel when its twips average is 5 or more.
  const auto averageWidth = [&](long long sum, long long sides, int& width) {
    if (sides <= 0) return;
    const double twips = static_cast<double>(sum) / sides;
    width = PixelsOf(twips);
    if (width == 0 && std::lround(twips) >= 5) width = 1;
  };
  averageWidth(info.CellBorderWidthSum, info.CellBorderSides, t.CellBorderWidth);
  averageWidth(info.RowBorderWidthSum, info.RowBorderSides, t.BorderWidth);
  if (!info.HasHSpacing && !info.HasVSpacing && t.BorderWidth == t.CellBorderWidth) {
    t.BorderWidth = 0;
    t.BorderHSpacing = 0;
    t.BorderVSpacing = 0;
  }
  // Every edge keeps its own width; the table's is the one most of them have (the narrower
  // on a tie), which touching cells share. An average made a table of thin lines with a few
  // 3 pt edges share 2 px, and an RTF save, which writes a 1 px edge as 15 twips instead of
  // the file's 10, moved every cell by the difference.
  long long most = 0;
  for (const auto& [width, count] : info.CellEdgeWidths) {
    if (count > most) most = count, t.CellBorderWidth = width;
  }
  ApplyOwnLook(info.Look, t);
  if (AutoHideTableGridLines) t.Options |= richdoc::rvtoHideGridLines;
}

void TRVRTFReaderProperties::TableEnd() {
  std::unique_ptr<TTableInfo> info = std::move(tables_.back());
  tables_.pop_back();
  TCustomRVData* outer =
      tables_.empty() ? work_.target : tables_.back()->Scratch->GetCells(0, std::max(info->SavedCol, 0));
  FinishTable(*info);

  // A page break asked for inside the table goes to whatever follows it outside; one
  // pending outside waits until the table and its trailing content are placed.
  bool breakInTable = false;
  for (int c = 0; c < info->Scratch->ColCount(); ++c) breakInTable |= work_.pageBreakContainer == info->Scratch->GetCells(0, c);
  if (work_.pageBreakPending && breakInTable) work_.pageBreakContainer = outer;
  const bool savedPending = work_.pageBreakPending;
  TCustomRVData* const savedBreakContainer = work_.pageBreakContainer;
  work_.pageBreakPending = false;
  work_.container = outer;
  work_.currentCol = info->SavedCol;

  TRVTableItemInfo& t = *info->Table;
  const int realCols = static_cast<int>(info->Bounds.size()) - 1;
  if (realCols >= 0 && t.ColCount() > realCols) t.DeleteCols(realCols, t.ColCount() - realCols, false);
  t.ParaNo = GetEmptyParaNo(reader_->RowAlignSet() ? ToAlignment(reader_->RowAlign()) : richdoc::rvaLeft);
  if (info->StartsPage) {
    // A section that starts with the table starts a page, as formatting (not shown in the
    // editor and the tiles) where this read adds styles.
    const int paraNo = PageStartParaNo(t.ParaNo);
    if (paraNo >= 0) {
      t.ParaNo = paraNo;
    } else {
      t.SetPageBreakBefore(true);
    }
  }
  if (t.RowCount() > 0 && t.ColCount() > 0) {
    t.DeleteEmptyRows();
    QString text;
    InsertItem(text, std::move(info->Table), rtf_ts_NewPara);
  }

  if (!info->RowEnded) {
    if (TRVTableCellData* rest = info->Scratch->GetCells(0, 0)) {
      // Removing a paragraph's first item hands its start to the next item; each moved
      // item keeps the flags it had in the cell.
      std::vector<std::uint32_t> options;
      for (int i = 0; i < rest->Count(); ++i) options.push_back(rest->GetItem(i)->ItemOptions);
      SetMovingCellContent(true);
      for (const std::uint32_t itemOptions : options) {
        QString text = rest->GetItemText(0);
        std::unique_ptr<TCustomRVItemInfo> item = rest->RemoveItem(0);
        item->ItemOptions = itemOptions;
        InsertItem(text, std::move(item), rtf_ts_NewPara);
      }
      SetMovingCellContent(false);
    }
  }
  work_.pageBreakPending = savedPending;
  work_.pageBreakContainer = savedBreakContainer;
}

}  // namespace rtf
