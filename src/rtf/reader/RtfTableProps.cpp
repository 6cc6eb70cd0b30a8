/*
 * Keeps the definition of a table row and its cells while keywords fill it in, and makes it ready
 * for use at the row's end. The last cell in the list is the one being defined until Finalize
 * drops it and has the remaining cells blend their shading. Two flags record which of these steps
 * are still due, and they travel with the cells when a row is copied.
 */
#include "rtf/reader/RtfTableProps.h"

namespace rtf {

void TRVRTFCellProperties::Reset() {
  HorzMerge = rtf_cm_None;
  VertMerge = rtf_cm_None;
  PreferredWidth = 0;
  CellColor = graphics::clNone;
  VertAlign = rtf_val_Top;
  CellBorder.Reset();
  CellBorderSide = rtf_side_Left;
  RightEdgeTw = 0;
  PatternColor = graphics::clBlack;
  ShadingLevel = 0;
  PreferredHeight = 0;
  PaddingTw = {0, 0, 0, 0};
  UsePadding = {false, false, false, false};
}

void TRVRTFCellProperties::Assign(const TRVRTFCellProperties& source) {
  HorzMerge = source.HorzMerge;
  VertMerge = source.VertMerge;
  PreferredWidth = source.PreferredWidth;
  CellColor = source.CellColor;
  VertAlign = source.VertAlign;
  CellBorder.Assign(source.CellBorder);
  CellBorderSide = source.CellBorderSide;
  RightEdgeTw = source.RightEdgeTw;
  PatternColor = source.PatternColor;
  ShadingLevel = source.ShadingLevel;
  PreferredHeight = source.PreferredHeight;
  PaddingTw = source.PaddingTw;
  UsePadding = source.UsePadding;
}

// Blends each colour channel by ShadingLevel, where 10000 is all pattern. At 2500, a white cell
// with a black pattern gives (255 * 7500 + 0 * 2500) / 10000 = 191 per channel.
void TRVRTFCellProperties::Finalize() {
  if (ShadingLevel <= 0) return;
  // Only a shaded cell gets white as its base; an unshaded one returned above and keeps clNone.
  if (CellColor == graphics::clNone) CellColor = graphics::clWhite;
  const TColor cell = graphics::ColorToRGB(CellColor);
  const TColor pattern = graphics::ColorToRGB(PatternColor);
  const auto level = static_cast<std::int64_t>(ShadingLevel);
  TColor mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int64_t c = (cell >> shift) & 0xFF;
    const std::int64_t p = (pattern >> shift) & 0xFF;
    const std::int64_t v = (c * (10000 - level) + p * level) / 10000;
    mixed |= static_cast<TColor>(v & 0xFF) << shift;
  }
  CellColor = mixed;
  // The shading is now part of CellColor, so a second call must not blend it again.
  ShadingLevel = 0;
}

void TRVRTFCellPropsList::AssignItems(const TRVRTFCellPropsList& source) {
  // The source must be another list, as this one is emptied before copying. References to its old
  // cells end here.
  cells_.clear();
  cells_.reserve(source.cells_.size());
  for (const auto& cell : source.cells_) cells_.push_back(std::make_unique<TRVRTFCellProperties>(*cell));
}

TRVRTFCellProperties& TRVRTFRowProperties::GetLastCellProp() {
  if (Cells.Count() == 0) Cells.AddNew();
  return Cells.Get(Cells.Count() - 1);
}

void TRVRTFRowProperties::Reset() {
  WidthIsPercent = false;
  HeaderRow = false;
  GapHTw = 0;
  LeftTw = 0;
  RowHeightTw = 0;
  TableWidth = 0;
  RowBorder.Reset();
  RowBorderSide = rtf_side_Left;
  Cells.Clear();
  // The row starts with a cell to fill in; PendingCell below marks it as not yet completed.
  Cells.AddNew();
  CellsToFinalize = true;
  PendingCell = true;
  HasRVSizes = false;
  PaddingTw.fill(0);
  SpacingTw.fill(0);
  UsePadding.fill(false);
  UseSpacing.fill(false);
  Look = TRVRTFTableLook();
}

void TRVRTFRowProperties::Assign(const TRVRTFRowProperties& source) {
  GapHTw = source.GapHTw;
  LeftTw = source.LeftTw;
  RowHeightTw = source.RowHeightTw;
  TableWidth = source.TableWidth;
  RowBorder.Assign(source.RowBorder);
  RowBorderSide = source.RowBorderSide;
  Cells.AssignItems(source.Cells);
  CellsToFinalize = source.CellsToFinalize;
  PendingCell = source.PendingCell;
  HasRVSizes = source.HasRVSizes;
  PaddingTw = source.PaddingTw;
  SpacingTw = source.SpacingTw;
  UsePadding = source.UsePadding;
  UseSpacing = source.UseSpacing;
  Look = source.Look;
}

void TRVRTFRowProperties::Finalize() {
  // A row with two completed cells holds three entries here and keeps two. Clearing the flag stops
  // a repeated call from removing a real cell.
  if (PendingCell) {
    if (Cells.Count() > 0) Cells.Delete(Cells.Count() - 1);
    PendingCell = false;
  }
  if (CellsToFinalize) {
    for (std::size_t i = 0; i < Cells.Count(); ++i) Cells.Get(i).Finalize();
    CellsToFinalize = false;
  }
}

}  // namespace rtf
