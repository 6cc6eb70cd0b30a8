#pragma once
// A table: a grid of cells, each a document of its own. This is the model only; the table
// layout arrives with the table work, until then a table occupies an empty full-width line.

#include <memory>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/TCustomRVData.h"
#include "richdoc/TCustomRVItemInfo.h"

namespace richdoc {

enum TRVTableBorderStyle { rvtbRaised, rvtbLowered, rvtbColor, rvtbRaisedColor, rvtbLoweredColor };
enum TRVCellVAlign { rvcTop, rvcMiddle, rvcBottom, rvcVDefault };
enum TRVTableOption : std::uint32_t { rvtoHideGridLines = 1u << 0 };

class TRVTableCellData : public TCustomRVData {
 public:
  explicit TRVTableCellData(TRVStyle* style) : TCustomRVData(style) {}
  graphics::TColor Color = graphics::clNone;
  graphics::TColor BorderColor = graphics::clNone;
  graphics::TColor BorderLightColor = graphics::clNone;
  int BestWidth = 0;   // pixels when positive, percent when negative
  int BestHeight = 0;
  TRVBooleanRect VisibleBorders;
  TRVCellVAlign VAlign = rvcVDefault;
  int ColSpan = 1;
  int RowSpan = 1;
};

class TRVTableItemInfo : public TCustomRVItemInfo {
 public:
  TRVTableItemInfo(int rows, int cols, TRVStyle* style);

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
  int CellHSpacing = 2;
  int CellVSpacing = 2;
  int BorderHSpacing = 2;
  int BorderVSpacing = 2;
  int BestWidth = 0;
  int HeadingRowCount = 0;
  std::uint32_t Options = 0;

  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColCount() const { return cols_; }
  // The cell at (row, col); null where a merged cell covers the position.
  TRVTableCellData* GetCells(int row, int col) const;

  bool GetBoolValue(TRVItemBoolProperty prop) const override { return prop == rvbpFullWidth; }

 private:
  TRVStyle* style_;
  int cols_;
  std::vector<std::vector<std::unique_ptr<TRVTableCellData>>> cells_;
};

}  // namespace richdoc
