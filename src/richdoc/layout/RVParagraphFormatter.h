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

// A paragraph's key: its items' revisions and their number, mixed so that two different
// paragraphs practically never share a key. A layout is reused by key, so two paragraphs
// with the same key would show one's pieces for the other's items: a weak combination
// (add, shift and xor of the small, nearly consecutive revision numbers) did collide.
inline std::uint64_t MixParagraphKey(std::uint64_t key, std::uint64_t value) {
  std::uint64_t z = key * 0x9E3779B97F4A7C15ull + value + 1;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Default tab stops stand every this many pixels after the paragraph's own stops.
constexpr int kDefaultTabWidth = 48;

}  // namespace richdoc
