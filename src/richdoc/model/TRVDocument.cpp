/*
 * Holds the main document's page data, lays its items out for a window width and answers where
 * items and checkpoints stand. Format goes through FormatWithin, which passes the margins and text
 * width to layout_ and stores the resulting height, width and revision. The geometry queries read
 * that stored layout, so they describe the last formatting and not later edits. Separate helpers
 * convert between item positions and paragraph-and-offset places, and bring page setups read from
 * files into range.
 */
#include "richdoc/model/TRVDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "richdoc/model/TRVStyle.h"

namespace richdoc {

TRVPageSetup SanePageSetup(TRVPageSetup setup) {
  const TRVPageSetup defaults;
  constexpr int kMinPaperTw = 1440, kMaxPaperTw = 200 * 1440, kMinTextTw = 1440, kMaxPageNumber = 32767;
  auto paper = [](int tw, int fallback) { return tw >= kMinPaperTw && tw <= kMaxPaperTw ? tw : fallback; };
  // The paper size is settled first, because the margin, header and footer limits below are
  // computed from it.
  setup.PaperWidthTw = paper(setup.PaperWidthTw, defaults.PaperWidthTw);
  setup.PaperHeightTw = paper(setup.PaperHeightTw, defaults.PaperHeightTw);
  // Margins are judged as a pair: on paper 12240 wide they may total 10800, so 6000 and 5000 both
  // fall back to 1800. The sum is taken in long long because two large values could overflow an
  // int.
  auto margins = [](int& a, int& b, int paperTw, int defaultA, int defaultB) {
    if (a < 0 || b < 0 || static_cast<long long>(a) + b > paperTw - kMinTextTw) {
      a = defaultA;
      b = defaultB;
    }
  };
  margins(setup.MarginLeftTw, setup.MarginRightTw, setup.PaperWidthTw, defaults.MarginLeftTw, defaults.MarginRightTw);
  margins(setup.MarginTopTw, setup.MarginBottomTw, setup.PaperHeightTw, defaults.MarginTopTw, defaults.MarginBottomTw);
  setup.HeaderDistanceTw = std::clamp(setup.HeaderDistanceTw, 0, setup.PaperHeightTw / 2);
  setup.FooterDistanceTw = std::clamp(setup.FooterDistanceTw, 0, setup.PaperHeightTw / 2);
  setup.PageNumberStart = std::clamp(setup.PageNumberStart, 0, kMaxPageNumber);
  return setup;
}

TRVDocument::~TRVDocument() = default;

// Margins, text width limits and options survive, and the stored height and width stay those of
// the last layout until the document is formatted again.
void TRVDocument::Clear() {
  TCustomRVData::Clear();
  PageSetup.reset();
  Info = {};
  Header.reset();
  Footer.reset();
  Notes.clear();
  Columns.clear();
  ColumnBreaks.clear();
  SectionPages.clear();
}

namespace {

// Characters a place counts for an item: its text, or one for anything else.
int PlaceLength(const TCustomRVData& data, int itemNo) {
  return data.GetItem(itemNo)->IsText() ? static_cast<int>(data.GetItemText(itemNo).size()) : 1;
}

}  // namespace

// First finds the item that starts the paragraph, then uses up the offset item by item. A
// paragraph number that is never reached, negative ones included, gives the document's end.
TRVPosition ParagraphPlaceToPosition(const TCustomRVData& data, int paragraph, int offset) {
  if (data.Count() == 0) return {};
  int para = -1;
  int item = 0;
  for (; item < data.Count(); ++item) {
    if (data.IsParaStart(item) && ++para == paragraph) break;
  }
  if (item == data.Count()) return {data.Count() - 1, PlaceLength(data, data.Count() - 1)};
  for (int left = std::max(offset, 0);; ++item) {
    const int length = PlaceLength(data, item);
    const bool last = item + 1 == data.Count() || data.IsParaStart(item + 1);
    // A place on the border of two items belongs to the later one: with texts of 3 and 4
    // characters, offset 3 gives the second item at 0, while 7 or more gives its end.
    if (left <= length && (left < length || last)) return {item, left};
    if (last) return {item, length};
    left -= length;
  }
}

// Counts from the document's start, so the cost grows with itemNo; numbers past the last item are
// taken as the last. After items of 3 and 4 characters in the first paragraph the result is {0,
// 7}.
std::pair<int, int> PlaceAfterItem(const TCustomRVData& data, int itemNo) {
  if (itemNo < 0 || data.Count() == 0) return {0, 0};
  itemNo = std::min(itemNo, data.Count() - 1);
  int paragraph = -1;
  int offset = 0;
  for (int i = 0; i <= itemNo; ++i) {
    if (data.IsParaStart(i)) {
      ++paragraph;
      offset = 0;
    }
    offset += PlaceLength(data, i);
  }
  return {paragraph, offset};
}

int TRVDocument::TextWidthFor(int clientWidth) const {
  int width = clientWidth - LeftMargin - RightMargin;
  // The minimum is applied last and so wins over a smaller maximum: limits of 600 and 500 give
  // 600.
  if (MaxTextWidth > 0 && width > MaxTextWidth) width = MaxTextWidth;
  if (MinTextWidth > 0 && width < MinTextWidth) width = MinTextWidth;
  return std::max(width, 1);
}

TRVLayoutStats TRVDocument::Format(int clientWidth) {
  return FormatWithin(clientWidth, std::numeric_limits<int>::max());
}

TRVLayoutStats TRVDocument::FormatWithin(int clientWidth, int maxHeight) {
  clientWidth_ = clientWidth;
  RecalcMarkers();
  const int textWidth = TextWidthFor(clientWidth);
  // The layout's bottom excludes BottomMargin, which is added to the height below, so it comes off
  // the limit here. The largest int means no limit and is passed on unchanged.
  const int stopBelow = maxHeight == std::numeric_limits<int>::max() ? maxHeight : maxHeight - BottomMargin;
  layout_.SetLineGaps(LineGaps);
  const TRVLayoutStats stats =
      layout_.Update(*this, *GetRVStyle(), LeftMargin, textWidth, TopMargin, nullptr, stopBelow);
  // A partial layout is not the document's: the next Format lays out again.
  formattedRevision_ = stats.Stopped ? 0 : Revision();
  documentHeight_ = layout_.Bottom() + BottomMargin;
  // Content wider than the text area, such as a large picture, widens the document beyond the
  // requested width.
  formattedWidth_ = std::max(layout_.MaxRight(), LeftMargin + textWidth) + RightMargin;
  return stats;
}

int TRVDocument::PageWidth(int newWidth) {
  MinTextWidth = MaxTextWidth = newWidth - (LeftMargin + RightMargin);
  return PageWidth();
}

int TRVDocument::PageWidth() const {
  return MaxTextWidth != 0 ? MaxTextWidth + LeftMargin + RightMargin : formattedWidth_;
}

std::optional<QRect> TRVDocument::GetItemRect(int itemNo) const { return View().GetItemRect(itemNo); }

// Unites the item's pieces on the first line that holds any, so text wrapped over several lines
// gives only its first part. The result is empty when the item has no piece in the layout.
std::optional<QRect> TRVDataView::GetItemRect(int itemNo) const {
  const int paraIndex = Layout->ParagraphOfItem(itemNo);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = Layout->Paragraphs()[static_cast<size_t>(paraIndex)];
  std::optional<QRect> rect;
  for (const TRVLine& line : para.Lines) {
    for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
      const TRVPiece& p = para.Pieces[static_cast<size_t>(i)];
      if (para.FirstItem + p.ParaItem != itemNo) continue;
      const TRVItemMetrics& m = para.Metrics(p);
      const int baseline = para.Top + line.Baseline - m.BaselineShift;
      // Rounds outwards so that the box covers fractional edges: X 10.4 with width 5.2 spans 10 to
      // 16.
      const QRect box(static_cast<int>(std::floor(p.X)), baseline - m.Ascent,
                      static_cast<int>(std::ceil(p.X + p.Width)) - static_cast<int>(std::floor(p.X)),
                      m.Ascent + m.Descent);
      rect = rect ? rect->united(box) : box;
    }
    if (rect) return rect->translated(Origin);
  }
  return rect;
}

// Gives the left edge of the checkpoint's item and the top of its line; nothing for a number out
// of range or an item without coordinates.
std::optional<QPoint> TRVDocument::GetCheckpointXY(int checkpointNo) const {
  const std::vector<int> items = CheckpointItems();
  if (checkpointNo < 0 || checkpointNo >= static_cast<int>(items.size())) return std::nullopt;
  const auto coords = GetItemCoords({items[static_cast<size_t>(checkpointNo)], 0});
  if (!coords) return std::nullopt;
  return QPoint(coords->X, coords->LineTop);
}

// Returns 0 also when the checkpoint has no place; GetCheckpointXY tells the two cases apart.
int TRVDocument::GetCheckpointY(int checkpointNo) const {
  const auto xy = GetCheckpointXY(checkpointNo);
  return xy ? xy->y() : 0;
}

}  // namespace richdoc
