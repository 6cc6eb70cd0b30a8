#pragma once
// The row definition of a table: what \trowd starts and the row and cell keywords fill in.
// It is group state (a \trowd inside a group is undone when the group closes) and is read
// by the builder at every row end. Lengths in twips unless a field says otherwise.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "rtf/reader/RtfFormatting.h"

namespace rtf {

enum TRVRTFCellMerge : std::uint8_t { rtf_cm_None, rtf_cm_First, rtf_cm_Merged };
enum TRVRTFVAlign : std::uint8_t { rtf_val_Top, rtf_val_Bottom, rtf_val_Center };

class TRVRTFCellProperties {
 public:
  TRVRTFCellProperties() = default;
  TRVRTFCellProperties(const TRVRTFCellProperties& source) { Assign(source); }
  TRVRTFCellProperties& operator=(const TRVRTFCellProperties& source) {
    if (this != &source) Assign(source);
    return *this;
  }

  TRVRTFCellMerge HorzMerge = rtf_cm_None;
  TRVRTFCellMerge VertMerge = rtf_cm_None;
  // Set by \clftsWidth2 only; neither Reset nor Assign touch it.
  bool WidthIsPercent = false;
  // Twips, or fiftieths of a percent stored negated; pixels with \richdoccbw.
  std::int32_t PreferredWidth = 0;
  TColor CellColor = graphics::clNone;
  TRVRTFVAlign VertAlign = rtf_val_Top;
  TRVRTFParaBorder CellBorder;
  TRVRTFSide CellBorderSide = rtf_side_Left;
  std::int32_t RightEdgeTw = 0;
  TColor PatternColor = graphics::clBlack;
  std::int32_t ShadingLevel = 0;  // hundredths of a percent
  std::int32_t PreferredHeight = 0;  // pixels (\richdoccbh)
  // The cell's own padding by TRVRTFSide, overriding the row's where UsePadding is set:
  // by a value (\clpadl ...) or by twips units (\clpadfl3 ...) with or without one (then 0).
  // Word writes the top padding as \clpadl and the left as \clpadt, units alike, and readers
  // of its files take them so: these fields hold the sides as drawn.
  std::array<std::int32_t, 4> PaddingTw{0, 0, 0, 0};
  std::array<bool, 4> UsePadding{false, false, false, false};

  void Reset();
  void Assign(const TRVRTFCellProperties& source);
  // Mixes the shading into CellColor.
  void Finalize();
};

class TRVRTFCellPropsList {
 public:
  TRVRTFCellProperties& AddNew() { return *cells_.emplace_back(std::make_unique<TRVRTFCellProperties>()); }
  TRVRTFCellProperties& Get(std::size_t index) const { return *cells_.at(index); }
  void Put(std::size_t index, const TRVRTFCellProperties& cell) { cells_.at(index)->Assign(cell); }
  std::size_t Count() const { return cells_.size(); }
  void Delete(std::size_t index) { cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index)); }
  void Clear() { cells_.clear(); }
  // Empties the list and appends a copy of every cell of source.
  void AssignItems(const TRVRTFCellPropsList& source);

 private:
  std::vector<std::unique_ptr<TRVRTFCellProperties>> cells_;
};

// The largest width or spacing in pixels that \richdoctb... words give (what RVF keeps too).
constexpr std::int32_t kMaxTableLookPixels = 1000;

// What our own writer says of a table's look beyond RTF's words (\richdoctb...): pixels,
// and colours already looked up in the colour table.
struct TRVRTFTableLook {
  enum TPart : std::uint8_t {
    Color, BorderWidth, BorderHSpacing, BorderVSpacing, CellHSpacing, CellVSpacing, VRuleWidth, HRuleWidth,
    VRuleColor, HRuleColor, kParts
  };
  std::array<std::int64_t, kParts> Value{};  // a TColor for Color, VRuleColor and HRuleColor
  std::array<bool, kParts> Given{};
};

class TRVRTFRowProperties {
 public:
  TRVRTFRowProperties() { Reset(); }

  bool WidthIsPercent = false;
  bool HeaderRow = false;
  std::int32_t GapHTw = 0;
  std::int32_t LeftTw = 0;
  std::int32_t RowHeightTw = 0;
  // Twips, or fiftieths of a percent stored negated; pixels with \richdoctbw.
  std::int32_t TableWidth = 0;
  TRVRTFParaBorder RowBorder;
  TRVRTFSide RowBorderSide = rtf_side_Left;
  // One entry per \cellx, plus the entry being defined (PendingCell) until Finalize.
  TRVRTFCellPropsList Cells;
  bool CellsToFinalize = true;
  bool PendingCell = true;
  bool HasRVSizes = false;
  std::array<std::int32_t, 4> PaddingTw{};  // by TRVRTFSide
  std::array<std::int32_t, 4> SpacingTw{};
  std::array<bool, 4> UsePadding{};  // the value was given in twips (unit 3)
  std::array<bool, 4> UseSpacing{};
  TRVRTFTableLook Look;

  std::int32_t GetPaddingTw(TRVRTFSide side) const { return PaddingTw[side]; }
  std::int32_t GetSpacingTw(TRVRTFSide side) const { return SpacingTw[side]; }
  bool GetUsePadding(TRVRTFSide side) const { return UsePadding[side]; }
  bool GetUseSpacing(TRVRTFSide side) const { return UseSpacing[side]; }
  TRVRTFCellProperties& GetLastCellProp();

  void Reset();
  // Copies everything but WidthIsPercent and HeaderRow.
  void Assign(const TRVRTFRowProperties& source);
  // At \row: drops the cell being defined and mixes every cell's shading, once.
  void Finalize();
};

}  // namespace rtf
