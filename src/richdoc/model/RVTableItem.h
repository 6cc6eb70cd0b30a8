#pragma once
// A table item (style number -60): a grid of cells, each a document of its own.
//
// The grid has RowCount() rows of ColCount() positions. A cell occupies the rectangle from
// its own position over ColSpan columns and RowSpan rows; the other positions of that
// rectangle hold no cell (GetCells gives null there) and GetMainCell leads back to it. Every
// field below is public and plain so that the file writers and the editor read and set
// them directly; a change to a field needs Changed() (or a change to a cell's items) before
// the next layout.
//
// Sizes are pixels. BestWidth: pixels when positive, percent of the available width when
// negative, 0 for "from the content". Layout lives in RVTableLayout.h.

#include <QString>
#include <memory>
#include <vector>

#include <array>
#include <cstdint>

#include "graphics/Colors.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

class TRVTableItemInfo;
class TRVTableLayoutCache;

// Tables nest at most this deep: a table in the document is level 1, a table in one of its
// cells level 2, and so on. Word processors stop far below it. The readers refuse (RVF) or
// flatten (RTF, whose reader holds the same number) deeper nesting, so layout, painting,
// hit testing and the writers, which go one call deeper per level, stay on a small stack.
constexpr int kMaxTableNesting = 64;

enum TRVTableBorderStyle { rvtbRaised, rvtbLowered, rvtbColor, rvtbRaisedColor, rvtbLoweredColor };

// The colours of a frame's top-left and bottom-right sides. Raised frames are light above
// and on the left, lowered frames the other way round; the "Color" styles use the given
// colour (dark) and light colour instead of the system's 3D colours.
struct TRVFrameColors {
  graphics::TColor TopLeft;
  graphics::TColor BottomRight;
};
constexpr TRVFrameColors FrameColorsOf(TRVTableBorderStyle style, graphics::TColor color, graphics::TColor light) {
  switch (style) {
    case rvtbRaised: return {graphics::clBtnHighlight, graphics::clBtnShadow};
    case rvtbLowered: return {graphics::clBtnShadow, graphics::clBtnHighlight};
    case rvtbColor: return {color, color};
    case rvtbRaisedColor: return {light, color};
    case rvtbLoweredColor: return {color, light};
  }
  return {color, color};
}
enum TRVCellVAlign { rvcTop, rvcMiddle, rvcBottom, rvcVDefault };
enum TRVTableOption : std::uint32_t { rvtoHideGridLines = 1u << 0 };

// The line of one cell edge. Stored by number in RVF: new kinds go at the end. A wavy edge's
// width holds the whole wave; the relief kinds shade the edge light and dark as if it stood
// out of the page (emboss: a ridge, outset: a raised frame) or were cut into it (engrave: a
// groove, inset: a sunken frame).
enum TRVCellEdgeStyle : std::uint8_t {
  rvesSolid, rvesDouble, rvesTriple, rvesDotted, rvesDashed, rvesDotDash,
  rvesWavy, rvesDoubleWavy, rvesEmboss, rvesEngrave, rvesInset, rvesOutset,
};
constexpr TRVCellEdgeStyle kLastCellEdgeStyle = rvesOutset;

class TRVTableCellData : public TCustomRVData {
 public:
  explicit TRVTableCellData(TRVStyle* style) : TCustomRVData(style) {}

  graphics::TColor Color = graphics::clNone;
  // clNone: the table's CellBorderColor / CellBorderLightColor.
  graphics::TColor BorderColor = graphics::clNone;
  graphics::TColor BorderLightColor = graphics::clNone;
  int BestWidth = 0;   // pixels when positive, percent when negative, 0: from the content
  int BestHeight = 0;  // pixels, 0: from the content
  TRVBooleanRect VisibleBorders;
  // Each visible edge's own width in pixels and colour, by side (left, top, right, bottom);
  // -1 and clNone: the table's CellBorderWidth and the colours above.
  std::array<int, 4> SideWidths{-1, -1, -1, -1};
  std::array<graphics::TColor, 4> SideColors{graphics::clNone, graphics::clNone, graphics::clNone, graphics::clNone};
  // How each edge is drawn within its width; a double edge's width holds both lines and the
  // gap between them.
  std::array<TRVCellEdgeStyle, 4> SideStyles{rvesSolid, rvesSolid, rvesSolid, rvesSolid};
  // The cell's own padding in pixels by side (left, top, right, bottom); -1: the table's
  // (CellPadding on the left and right, CellVPadding above and below).
  std::array<int, 4> Padding{-1, -1, -1, -1};
  TRVCellVAlign VAlign = rvcVDefault;
  // Set by the table's merge operations; 1 for an ordinary cell.
  int ColSpan = 1;
  int RowSpan = 1;

  // Copies the look of source (colours, borders, alignment, height; the width too with
  // includeWidth, divided by divColSpan, and the height divided by divRowSpan).
  void AssignAttributesFrom(const TRVTableCellData& source, bool includeWidth, int divColSpan, int divRowSpan);
  // True when the cell holds nothing or one empty text paragraph.
  bool IsEmpty() const;
};

// The row list of a table: the operations that work on the grid without the editor's
// checks.
class TRVTableRows {
 public:
  explicit TRVTableRows(TRVTableItemInfo& table) : table_(table) {}
  int Count() const;
  // Positions in row (merged positions included).
  int CellCount(int row) const;
  void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC, bool useUndo);
  TRVTableCellData* GetMainCell(int row, int col, int& mainRow, int& mainCol) const;
  // A fresh grid of rows x cols empty cells.
  void Reset(int rows, int cols);

 private:
  TRVTableItemInfo& table_;
};

class TRVTableItemInfo : public TCustomRVItemInfo {
 public:
  TRVTableItemInfo(int rows, int cols, TRVStyle* style);
  ~TRVTableItemInfo() override;

  // ---- properties (pixels) ----
  graphics::TColor Color = graphics::clNone;
  TRVTableBorderStyle BorderStyle = rvtbRaised;
  TRVTableBorderStyle CellBorderStyle = rvtbLowered;
  graphics::TColor BorderColor = graphics::clWindowText;
  graphics::TColor BorderLightColor = graphics::clBtnHighlight;
  graphics::TColor CellBorderColor = graphics::clWindowText;
  graphics::TColor CellBorderLightColor = graphics::clBtnHighlight;
  int BorderWidth = 0;
  int CellBorderWidth = 0;
  int CellPadding = 1;
  // Padding above and below every cell's content; -1: CellPadding, as on the left and right.
  int CellVPadding = -1;
  // Space between neighbouring cells; -1 counts as 0 (RTF tables without spacing).
  int CellHSpacing = 2;
  int CellVSpacing = 2;
  // Space between the table's border and its outer cells; -1 counts as 0.
  int BorderHSpacing = 2;
  int BorderVSpacing = 2;
  // Lines drawn in the middle of the spacing between columns / rows.
  int VRuleWidth = 0;
  int HRuleWidth = 0;
  graphics::TColor VRuleColor = graphics::clWindowText;
  graphics::TColor HRuleColor = graphics::clWindowText;
  int BestWidth = 0;  // pixels when positive, percent when negative, 0: from the content
  int HeadingRowCount = 0;
  std::uint32_t Options = 0;  // TRVTableOption bits

  TRVTableRows Rows{*this};

  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColCount() const { return cols_; }
  // The cell at (row, col); null where a merged cell covers the position or outside the grid.
  TRVTableCellData* GetCells(int row, int col) const;
  TRVTableCellData* GetMainCell(int row, int col, int& mainRow, int& mainCol) const {
    return Rows.GetMainCell(row, col, mainRow, mainCol);
  }
  // Calls f(row, col, cell) for every cell in reading order (row by row, left to right).
  template <typename F>
  void ForEachCell(F&& f) const {
    for (int r = 0; r < RowCount(); ++r)
      for (int c = 0; c < cols_; ++c)
        if (TRVTableCellData* cell = cells_[static_cast<size_t>(r)][static_cast<size_t>(c)].get()) f(r, c, *cell);
  }

  // ---- grid operations (copyIndex -1: new cells are empty; otherwise they copy the look of
  // that row / column) ----
  void InsertRows(int index, int count, int copyIndex, bool allowMerged = true);
  void InsertCols(int index, int count, int copyIndex, bool allowMerged = true);
  void DeleteRows(int index, int count, bool decreaseHeight = false);
  void DeleteCols(int index, int count, bool decreaseWidth = false);
  // Rows (columns) in which every position is covered by a cell of an earlier row (column).
  void DeleteEmptyRows();
  void DeleteEmptyCols();
  // Merges the rectangle into its top-left cell; a rectangle that cuts merged cells grows to
  // hold them whole. The other cells' content is appended to the top-left cell's.
  void MergeCells(int topRow, int leftCol, int colSpan, int rowSpan, bool allowMergeRC);

  // After changing a property directly: the next layout takes it into account.
  void Changed();

  // ---- the editor's cell selection (RVTableEditing.cpp) ----
  // Cells are selected from an anchor position to a current position; the rectangle between
  // them, grown until it holds every merged cell it touches whole, is the selection. A cell
  // can be edited (the caret stands in it) with no cells selected.
  void SelectCells(int anchorRow, int anchorCol, int row, int col);
  // No cells selected (the edited cell stays).
  void DeselectCells();
  bool HasSelectedCells() const { return selAnchorRow_ >= 0; }
  // The cell holding (row, col) becomes the edited one; -1 for none.
  void SetEditedCell(int row, int col);
  // The edited cell and its position, or null.
  TRVTableCellData* GetEditedCell(int& row, int& col) const;
  // The anchor and current positions of the cell selection; false when none.
  bool GetSelectionEnds(int& anchorRow, int& anchorCol, int& row, int& col) const;
  // The selected rectangle; with includeEditedCell and no cells selected, the edited cell's
  // rectangle. False when neither gives one.
  bool GetNormalizedSelectionBounds(bool includeEditedCell, int& topRow, int& leftCol, int& colSpan,
                                    int& rowSpan) const;
  // True when the selection holds two cells or more. Without allowMergeRC, a merge that would
  // leave a row or a column where no cell starts is refused.
  bool CanMergeSelectedCells(bool allowMergeRC) const;

  // ---- cell operations on the selection (or the edited cell) ----
  // New rows / columns copy the look of the row / column they are put beside; a merged cell
  // that the new ones cut through grows across them.
  void InsertRowsAbove(int count);
  void InsertRowsBelow(int count);
  void InsertColsLeft(int count);
  void InsertColsRight(int count);
  // Removes the rows (columns) of the selection; a merged cell reaching out of them keeps
  // its other part. Nothing is removed when that would leave no row (column): deleting the
  // whole table is the editor's business.
  void DeleteSelectedRows();
  void DeleteSelectedCols();
  void MergeSelectedCells(bool allowMergeRC);
  // Every merged cell of the selection is cut back into one cell per row and/or column; the
  // first keeps the content, the others are empty with the same look.
  void UnmergeSelectedCells(bool unmergeRows, bool unmergeCols);
  // Every selected cell becomes count cells side by side (vertically) or one above the other
  // (horizontally). A merged cell wide (tall) enough is divided along its own columns (rows);
  // otherwise columns (rows) are added after it, and the cells beside it in those columns
  // (rows) grow across them. A count below 2 changes nothing.
  void SplitSelectedCellsVertically(int count);
  void SplitSelectedCellsHorizontally(int count);

  // Every cell that holds no items gets one empty paragraph (text style 0, paragraph style 0),
  // so that its row has the height of a line and a caret has a place in it. The editor does
  // this for the tables it inserts and changes; files keep their cells as they are.
  // Returns whether a cell changed.
  bool FillEmptyCells();

  // Empty when every position of the grid is covered by exactly one cell lying inside the
  // grid, every span is at least 1 and the grid has rows and columns; otherwise what is wrong.
  QString CheckGrid() const;
  // A deep copy: properties, the grid with its cells' look and items, the selection.
  std::unique_ptr<TRVTableItemInfo> Clone() const;

  bool GetBoolValue(TRVItemBoolProperty prop) const override { return prop == rvbpFullWidth; }
  void AttachTo(TCustomRVData* data) override;
  TCustomRVData* Container() const { return container_; }
  TRVStyle* Style() const { return style_; }

  // Laid-out state kept with the table so that a change inside one cell re-lays out only
  // that cell (see RVTableLayout.h); owned here, built and read by the layout.
  TRVTableLayoutCache& LayoutCache() const;

 private:
  friend class TRVTableRows;
  std::unique_ptr<TRVTableCellData> NewCell();
  std::unique_ptr<TRVTableCellData>& Slot(int row, int col) {
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  }
  void MergeRect(int top, int left, int colSpan, int rowSpan);
  void DeleteOneCol(int col);
  void DeleteOneRow(int row);
  // Inserts count grid columns (rows) at boundary index; the cells ending at or running
  // across the boundary grow over them, so no new cell is made.
  void WidenAcrossCols(int index, int count);
  void WidenAcrossRows(int index, int count);
  // Where a cell of the grid stands; false when it is not in the grid.
  bool FindCell(const TRVTableCellData* cell, int& row, int& col) const;
  // The main cells whose positions lie in the normalized selection, in reading order.
  std::vector<TRVTableCellData*> SelectedCells() const;
  void GrowToMergedCells(int& top, int& left, int& bottom, int& right) const;
  void SplitCell(TRVTableCellData* cell, int count, bool vertically);
  // Moves the selection and the edited cell back into the grid after its shape changed.
  void KeepSelectionValid();

  int selAnchorRow_ = -1, selAnchorCol_ = -1, selRow_ = -1, selCol_ = -1;
  int editedRow_ = -1, editedCol_ = -1;

  TRVStyle* style_;
  TCustomRVData* container_ = nullptr;
  int cols_;
  std::vector<std::vector<std::unique_ptr<TRVTableCellData>>> cells_;
  mutable std::unique_ptr<TRVTableLayoutCache> layoutCache_;
};

// How deep tables nest in an item: 0 for an item that is no table, 1 for a table with no
// table in its cells, 2 for one with such a table in a cell, and so on. For data, the
// deepest of its items. What the editor checks before it puts items into a cell, so that no
// edit makes a document deeper than kMaxTableNesting (which the readers would refuse).
int TableNestingDepth(const TCustomRVItemInfo& item);
int TableNestingDepth(const TCustomRVData& data);

}  // namespace richdoc
