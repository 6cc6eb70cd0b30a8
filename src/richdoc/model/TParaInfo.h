#pragma once
// One paragraph style of the style sheet, with its border, background and tab stops.

#include <QString>
#include <cstdint>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/model/RVTypes.h"

namespace richdoc {

class TRVBorder {
 public:
  TRVBorderStyle Style = rvbNone;
  int Width = 1;
  int InternalWidth = 1;
  graphics::TColor Color = graphics::clWindowText;
  TRVBooleanRect VisibleBorders;
  TRVRect BorderOffsets;

  // Pixels the border occupies across one side.
  int GetTotalWidth() const;
  bool operator==(const TRVBorder&) const = default;
};

class TRVBackgroundRect {
 public:
  graphics::TColor Color = graphics::clNone;
  TRVRect BorderOffsets;
  bool operator==(const TRVBackgroundRect&) const = default;
};

class TRVTabInfo {
 public:
  int Position = 0;  // pixels from the left edge of the text area
  TRVTabAlign Align = rvtaLeft;
  QString Leader;    // repeated to fill the tab; empty for none
  bool operator==(const TRVTabInfo&) const = default;
};

// Headings go one to nine deep, as in word processors.
inline constexpr int kMaxOutlineLevel = 9;

class TParaInfo {
 public:
  QString StyleName = QStringLiteral("Paragraph Style");
  int FirstIndent = 0;
  int LeftIndent = 0;
  int RightIndent = 0;
  int SpaceBefore = 0;
  int SpaceAfter = 0;
  TRVAlignment Alignment = rvaLeft;
  int LineSpacing = 100;
  TRVLineSpacingType LineSpacingType = rvlsPercent;
  TRVBorder Border;
  TRVBackgroundRect Background;
  std::vector<TRVTabInfo> Tabs;  // kept sorted by Position
  std::uint32_t Options = 0;     // TRVParaOption bits
  TRVBiDiMode BiDiMode = rvbdUnspecified;
  int NextParaNo = -1;
  // The heading level of the paragraph in the document's outline: 1 for the top level, 0 for
  // body text. Books make their contents from it.
  int OutlineLevel = 0;  // 0 to kMaxOutlineLevel
  // The least height of a printed line in pixels, 0 for none: RTF's "at least" line spacing
  // (\slN\slmult0, N > 0), which word processors keep on paper. The editor and the tiles
  // show the paragraph's lines at their own height.
  int PrintedMinLineHeight = 0;
  bool Standard = true;

  void AddTab(int position, TRVTabAlign align, const QString& leader = {});
  bool IsEqual(const TParaInfo& other) const;
};

}  // namespace richdoc
