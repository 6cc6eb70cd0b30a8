#pragma once
// Lays one paragraph out: its items become pieces (words and objects), the pieces are
// broken into lines at the text width, and the lines are aligned.

#include <cstdint>
#include <vector>

#include "richdoc/layout/RVLayoutTypes.h"

namespace richdoc {

class TCustomRVData;
class TRVStyle;
class TRVTextMeasurer;

struct TRVParaFormatInput {
  const TCustomRVData& Data;
  const TRVStyle& Style;
  TRVTextMeasurer& Measurer;
  int FirstItem;
  int ItemCount;
  int TextLeft;   // document x of the text area's left edge (the left margin)
  int TextWidth;  // width of the text area
};

TRVPieceList CollectPieces(const TRVParaFormatInput& in);
// Lays the paragraph out. earlier, when given, is a layout of the same items at another
// width: its pieces are broken into lines again (and taken from it) instead of being
// measured again.
TRVParaLayout FormatParagraph(const TRVParaFormatInput& in, TRVParaLayout* earlier = nullptr);

// Default tab stops stand every this many pixels after the paragraph's own stops.
constexpr int kDefaultTabWidth = 48;

}  // namespace richdoc
