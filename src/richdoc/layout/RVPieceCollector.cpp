/*
 * Turns a paragraph's range of items into a flat list of pieces with measured widths and permitted
 * line breaks, without deciding where the lines end. CollectPieces walks the items in order and
 * sends each one to the text or the object routine, both of which append to the same list. Either
 * routine adds exactly one metrics entry per item, so a piece's ParaItem is also the index of its
 * metrics in Items.
 */
#include <algorithm>
#include <vector>

#include "richdoc/layout/RVLineBreakRules.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/layout/RVTextMeasurer.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); }

// Counts backwards from to and stops at from, so a range of nothing but blanks gives its full
// length: "ab  " over 0 to 4 gives 2.
int TrailingBlanks(const QString& text, int from, int to) {
  int n = 0;
  while (to - n > from && IsBlank(text[to - n - 1])) ++n;
  return n;
}

// Whether a line may end between the last character of a text item and the next item.
bool BreakAtItemEnd(const TCustomRVData& data, int itemNo, int lastItem, int trailingBlanks) {
  if (trailingBlanks > 0 || itemNo >= lastItem) return true;
  const TCustomRVItemInfo* next = data.GetItem(itemNo + 1);
  // An object or an item that starts its own line permits the break. Between two texts a blank
  // must meet the boundary, so a word split over two items, "wo" and "rd", stays together.
  if (!next->IsText() || next->BR()) return true;
  const QString nextText = static_cast<const TRVTextItemInfo*>(next)->Text;
  return nextText.isEmpty() || IsBlank(nextText[0]);
}

void AddTextPieces(const TRVParaFormatInput& in, int itemNo, const TRVTextItemInfo& item, TRVPieceList& out) {
  TRVStyleFont& font = in.Measurer.Font(item.StyleNo);
  TRVPiece proto;
  proto.ParaItem = itemNo - in.FirstItem;
  // The offsets and lengths of the pieces count characters of this display text, not of item.Text.
  const QString text = in.Measurer.DisplayText(item.StyleNo, item.Text);
  TRVItemMetrics metrics{font.Ascent, font.Descent, font.BaselineShift, -1};
  in.Measurer.GrowForFallbackFonts(item.StyleNo, text, metrics.Ascent, metrics.Descent);
  out.Items.push_back(metrics);
  const int lastItem = in.FirstItem + in.ItemCount - 1;
  // Empty text still yields one piece, which can carry the item's NewLine flag.
  if (text.isEmpty()) {
    out.Pieces.push_back(proto);
    out.Pieces.back().BreakAfter = BreakAtItemEnd(in.Data, itemNo, lastItem, 0);
    return;
  }
  const std::vector<int> breaks = LineBreakOpportunities(text);
  // Room for the item's words at once (growing as a vector does over many items), so a
  // paragraph's pieces are not copied again and again as they are added.
  const size_t needed = out.Pieces.size() + breaks.size();
  if (needed > out.Pieces.capacity()) out.Pieces.reserve(std::max(needed, 2 * out.Pieces.capacity()));
  int from = 0;
  for (const int to : breaks) {
    const int blanks = TrailingBlanks(text, from, to);
    TRVPiece piece = proto;
    piece.Offset = from;
    piece.Length = to - from;
    piece.SpaceLength = blanks;
    // Trailing blanks are kept out of Width and go into SpaceWidth: "ab  " has Length 4,
    // SpaceLength 2 and the width of "ab" alone.
    piece.Width = blanks == piece.Length ? 0 : in.Measurer.WordWidth(item.StyleNo, QStringView(text).mid(from, to - from - blanks));
    piece.SpaceWidth = font.SpaceWidth * static_cast<float>(blanks);
    // Only the piece that reaches the end of the text depends on the next item.
    piece.BreakAfter = to < text.size() || BreakAtItemEnd(in.Data, itemNo, lastItem, blanks);
    out.Pieces.push_back(piece);
    from = to;
  }
}

void AddObjectPiece(const TRVParaFormatInput& in, int itemNo, const TCustomRVItemInfo& item, TRVPieceList& out) {
  TRVPiece piece;
  piece.ParaItem = itemNo - in.FirstItem;
  piece.Length = 1;
  const TRVItemSize size = item.Measure(TRVItemContext{in.Style, true, in.TextWidth});
  piece.Width = static_cast<float>(size.Width);
  // The descent is the height left below the ascent: height 20 with ascent 15 gives 5.
  TRVItemMetrics metrics{size.Ascent, size.Height - size.Ascent, 0, -1};
  if (item.GetBoolValue(rvbpFullWidth)) {
    piece.Kind = TRVPieceKind::FullWidth;
  } else if (item.StyleNo == rvsListMarker) {
    piece.Kind = TRVPieceKind::Marker;
    piece.BreakAfter = false;
    // The text after a marker keeps at least this distance from it.
    piece.SpaceWidth = static_cast<float>(static_cast<const TRVMarkerItemInfo&>(item).GapWidth(TRVItemContext{in.Style}));
  } else if (item.StyleNo == rvsTab) {
    piece.Kind = TRVPieceKind::Tab;
    // A tab takes its ascent and descent from the font of its text style, replacing the measured
    // ones.
    const TRVStyleFont& font = in.Measurer.Font(static_cast<const TRVTabItemInfo&>(item).TextStyleNo);
    metrics.Ascent = font.Ascent;
    metrics.Descent = font.Descent;
  } else {
    piece.Kind = TRVPieceKind::Object;
  }
  out.Pieces.push_back(piece);
  out.Items.push_back(metrics);
}

}  // namespace

TRVPieceList CollectPieces(const TRVParaFormatInput& in) {
  TRVPieceList out;
  out.Items.reserve(static_cast<size_t>(in.ItemCount));
  for (int i = in.FirstItem; i < in.FirstItem + in.ItemCount; ++i) {
    const TCustomRVItemInfo* item = in.Data.GetItem(i);
    const size_t before = out.Pieces.size();
    if (item->IsText()) {
      AddTextPieces(in, i, static_cast<const TRVTextItemInfo&>(*item), out);
    } else {
      AddObjectPiece(in, i, *item, out);
    }
    // The flag goes on the item's first piece only. The paragraph's first item is skipped because
    // it begins a line anyway.
    if (item->BR() && i > in.FirstItem && before < out.Pieces.size()) out.Pieces[before].NewLine = true;
  }
  return out;
}

}  // namespace richdoc
