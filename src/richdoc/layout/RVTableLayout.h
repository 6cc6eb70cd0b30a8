#pragma once
// Laying a table out: column widths from the cells' content, row heights from the cells laid
// out at those widths, and where every cell stands.
//
// Coordinates are relative to the table's top-left corner (the outside of its border):
//
//   ┌─ BorderWidth ─────────────────────────────────────────────┐
//   │  BorderVSpacing                                           │
//   │  BorderHSpacing ┌cell box──────┐ CellHSpacing ┌cell box─┐ │
//   │                 │ CellBorderWidth                        │ │
//   │                 │  CellPadding  content  CellPadding │    │ │
//   │                 └──────────────┘              └────────┘ │
//   │  CellVSpacing (between rows), BorderVSpacing at the end   │
//   └───────────────────────────────────────────────────────────┘
//
// A spacing of 0 or less (RTF tables without cell spacing) collapses neighbouring cell
// borders into one line: the boxes overlap by CellBorderWidth. Column widths are found the
// way browsers do for automatic tables: every column gets at least the widest word of its
// cells (its minimum) and, room permitting, its preferred width (BestWidth of its cells, or
// the width of its longest paragraphs); a cell spanning columns spreads what its columns
// lack over them. A table wider than the available width keeps its minimum widths and
// overflows to the right. A row-spanning cell grows the last row it spans.
//
// The cache keeps, per cell, its minimum and preferred widths and its own TRVDocLayout, and
// the revision and width they were made for: laying the table out again after a change in
// one cell measures and breaks only that cell.

#include <QRect>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "richdoc/layout/TRVDocLayout.h"

namespace richdoc {

class TRVStyle;
class TRVTableItemInfo;
class TRVTableCellData;
class TRVTextMeasurer;

struct TRVWidthRange {
  float Min = 0;  // the widest unbreakable run
  float Max = 0;  // everything on one line per paragraph
};

struct TRVCellLayout {
  const TRVTableCellData* Cell = nullptr;
  int Row = 0;
  int Col = 0;
  QRect Box;             // the cell with its border, table coordinates
  QPoint ContentOrigin;  // where the cell's own layout has (0, 0), table coordinates
  int ContentWidth = 0;
};

class TRVTableLayoutCache {
 public:
  // Lays the table out for an available width (the text width of the data holding it).
  void Format(const TRVTableItemInfo& table, const TRVStyle& style, TRVTextMeasurer& measurer, int availableWidth);
  // The minimum and preferred outer widths of the whole table.
  TRVWidthRange WidthRange(const TRVTableItemInfo& table, const TRVStyle& style, TRVTextMeasurer& measurer);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<int>& ColumnLeft() const { return colX_; }
  const std::vector<int>& ColumnWidth() const { return colW_; }
  const std::vector<int>& RowTop() const { return rowY_; }
  const std::vector<int>& RowHeight() const { return rowH_; }
  // The cells in reading order.
  const std::vector<TRVCellLayout>& Cells() const { return placed_; }
  // The layout of a cell's content; null for a cell this layout does not know.
  const TRVDocLayout* CellLayout(const TRVTableCellData* cell) const;
  // Index into Cells() of the cell under the point (table coordinates), or -1.
  int CellAt(QPoint point) const;
  // Cells laid out (not reused) by the last Format.
  int CellsLaidOut() const { return cellsLaidOut_; }

 private:
  struct CellEntry {
    // A result stands for the cell revision, the style sheet revision and the measurer it was
    // made with: a new style sheet measures anew, and a cell layout keeps a pointer to its
    // measurer, which the document replaces when its style sheet changes.
    std::uint64_t RangeRevision = 0;
    std::uint64_t RangeStyleRevision = 0;
    TRVWidthRange Range;
    std::uint64_t LayoutRevision = 0;
    std::uint64_t LayoutStyleRevision = 0;
    const TRVTextMeasurer* LayoutMeasurer = nullptr;
    int LayoutWidth = -1;
    TRVDocLayout Layout;
    bool Seen = false;
  };
  CellEntry& Entry(const TRVTableCellData& cell);
  const TRVWidthRange& CellRange(const TRVTableCellData& cell, const TRVStyle& style, TRVTextMeasurer& measurer);
  void ColumnRanges(const TRVTableItemInfo& table, const TRVStyle& style, TRVTextMeasurer& measurer,
                    std::vector<float>& mins, std::vector<float>& prefs);

  std::unordered_map<const TRVTableCellData*, std::unique_ptr<CellEntry>> entries_;
  std::vector<TRVCellLayout> placed_;
  std::vector<int> colX_, colW_, rowY_, rowH_;
  int width_ = 0;
  int height_ = 0;
  int cellsLaidOut_ = 0;
};

// The minimum and preferred widths of the content of one data (a cell), indents included.
TRVWidthRange ContentWidthRange(const TCustomRVData& data, const TRVStyle& style, TRVTextMeasurer& measurer);

}  // namespace richdoc
