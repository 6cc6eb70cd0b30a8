#pragma once
// Lays one paragraph out: its items become pieces (words and objects), the pieces are
// broken into lines at the text width, and the lines are aligned.

#include <cstdint>
#include <vector>

#include "richdoc/RVLayoutTypes.h"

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

// Pieces of the paragraph's items in order, before line breaking. NewLine[i] is set for a
// piece that must start a line (the first piece of an item with rvioBR).
struct TRVPieceList {
  std::vector<TRVPiece> Pieces;
  std::vector<std::uint8_t> NewLine;
};

TRVPieceList CollectPieces(const TRVParaFormatInput& in);
TRVParaLayout FormatParagraph(const TRVParaFormatInput& in);

// Default tab stops stand every this many pixels after the paragraph's own stops.
constexpr int kDefaultTabWidth = 48;

}  // namespace richdoc
