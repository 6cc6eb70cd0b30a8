#include "richdoc/layout/RVTableLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QMargins>

#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// The spacing between neighbouring cell boxes: a spacing of 0 or less shares one border
// line between the two cells.
int CellGap(int spacing, int cellBorder) { return spacing > 0 ? spacing : -cellBorder; }

struct Geometry {
  int Border;      // table border width
  int HSpace;      // between the border and the outer cells
  int VSpace;
  int HGap;        // between cells
  int VGap;
  int CellFrame;   // cell border plus padding, on the left and right
  int CellFrameV;  // cell border plus padding, above and below
};

Geometry GeometryOf(const TRVTableItemInfo& t) {
  Geometry g;
  g.Border = std::max(t.BorderWidth, 0);
  g.HSpace = std::max(t.BorderHSpacing, 0);
  g.VSpace = std::max(t.BorderVSpacing, 0);
  g.HGap = CellGap(t.CellHSpacing, std::max(t.CellBorderWidth, 0));
  g.VGap = CellGap(t.CellVSpacing, std::max(t.CellBorderWidth, 0));
  g.CellFrame = std::max(t.CellBorderWidth, 0) + std::max(t.CellPadding, 0);
  g.CellFrameV = std::max(t.CellBorderWidth, 0) + std::max(t.CellVPadding >= 0 ? t.CellVPadding : t.CellPadding, 0);
  return g;
}

// Border plus padding on each side of one cell's content: the cell's own padding where it has
// one, and the width of its own edge where that is wider than the table's, so a wide edge
// does not cover the text.
QMargins CellInsets(const Geometry& g, const TRVTableItemInfo& t, const TRVTableCellData& cell) {
  const int border = std::max(t.CellBorderWidth, 0);
  const int table[4] = {g.CellFrame - border, g.CellFrameV - border, g.CellFrame - border, g.CellFrameV - border};
  const bool visible[4] = {cell.VisibleBorders.Left, cell.VisibleBorders.Top, cell.VisibleBorders.Right,
                           cell.VisibleBorders.Bottom};
  int inset[4];
  for (size_t s = 0; s < 4; ++s) {
    const int pad = cell.Padding[s] >= 0 ? cell.Padding[s] : table[s];
    const int edge = visible[s] ? std::max(border, cell.SideWidths[s]) : border;
    inset[s] = pad + edge;
  }
  return QMargins(inset[0], inset[1], inset[2], inset[3]);
}

// What a cell of a given width takes beside its content: its padding and the table's cell
// border on the left and right, less the border it shares with its neighbour where cells
// touch, so that touching cells stand exactly their widths plus padding apart (the distance
// of their edges in the file). An edge of its own wider than the table's border is not
// counted: it takes its room from the content.
float PaddedFrame(const Geometry& g, const TRVTableItemInfo& t, const TRVTableCellData& cell) {
  const int border = std::max(t.CellBorderWidth, 0);
  const int table = g.CellFrame - border;
  const int left = cell.Padding[0] >= 0 ? cell.Padding[0] : table;
  const int right = cell.Padding[2] >= 0 ? cell.Padding[2] : table;
  const int shared = g.HGap < 0 ? -g.HGap : 0;
  return static_cast<float>(left + right + 2 * border - shared);
}

// Width of the columns [first, first + span) as one box, gaps between them included.
float SpanSum(const std::vector<float>& w, int first, int span, int gap) {
  float sum = 0;
  for (int c = first; c < first + span; ++c) sum += w[static_cast<size_t>(c)];
  return sum + static_cast<float>((span - 1) * gap);
}

// Spreads what the columns [first, first + span) lack of need over them, in proportion to
// what they have (evenly when they have nothing).
void Spread(std::vector<float>& w, int first, int span, int gap, float need) {
  const float lack = need - SpanSum(w, first, span, gap);
  if (lack <= 0) return;
  const float have = SpanSum(w, first, span, 0);
  for (int c = first; c < first + span; ++c) {
    float& col = w[static_cast<size_t>(c)];
    col += have > 0 ? lack * col / have : lack / static_cast<float>(span);
  }
}

// Shares inner among the columns of `which`: every column gets at least its minimum, then
// up to its preferred width in proportion to what it lacks, and room beyond that goes in
// proportion to the preferred widths.
void ShareWidth(const std::vector<float>& mins, const std::vector<float>& prefs, const std::vector<size_t>& which,
                float inner, std::vector<float>& widths) {
  float sumMin = 0, sumPref = 0;
  for (size_t c : which) sumMin += mins[c], sumPref += prefs[c];
  for (size_t c : which) {
    if (inner <= sumMin || sumPref <= 0) {
      widths[c] = mins[c];
    } else if (inner <= sumPref) {
      const float room = sumPref - sumMin;
      widths[c] = mins[c] + (room > 0 ? (prefs[c] - mins[c]) * (inner - sumMin) / room : 0);
    } else {
      widths[c] = prefs[c] * inner / sumPref;
    }
  }
}

// The percentage of the table a column asks for: the largest of its one-column cells whose
// best width is a percentage (negative); 0 when none does.
std::vector<float> PercentColumns(const TRVTableItemInfo& table) {
  std::vector<float> pct(static_cast<size_t>(std::max(table.ColCount(), 0)), 0.0f);
  table.ForEachCell([&](int, int c, const TRVTableCellData& cell) {
    if (cell.BestWidth < 0 && std::min(cell.ColSpan, table.ColCount() - c) <= 1)
      pct[static_cast<size_t>(c)] = std::max(pct[static_cast<size_t>(c)], static_cast<float>(std::min(-cell.BestWidth, 100)));
  });
  return pct;
}

// Column widths for a table whose columns have inner pixels between them. Columns with a
// percentage take their share of inner first (scaled down when the shares pass 100 %),
// never less than their minimum; the other columns share the rest by their own widths. When
// every column has a percentage, what the shares leave over goes to them in proportion.
std::vector<float> ColumnWidths(const std::vector<float>& mins, const std::vector<float>& prefs,
                                const std::vector<float>& pct, float inner) {
  const size_t n = mins.size();
  std::vector<float> widths(n, 0.0f);
  std::vector<size_t> sized, free;
  float pctSum = 0;
  for (size_t c = 0; c < n; ++c) {
    (pct[c] > 0 ? sized : free).push_back(c);
    pctSum += pct[c];
  }
  if (sized.empty()) {
    ShareWidth(mins, prefs, free, inner, widths);
    return widths;
  }
  const float scale = pctSum > 100 ? 100 / pctSum : 1;
  float freeMin = 0;
  for (size_t c : free) freeMin += mins[c];
  // The percentage columns give way down to their minimums when the others need the room.
  float want = 0, wantMin = 0;
  for (size_t c : sized) {
    widths[c] = std::max(mins[c], inner * pct[c] * scale / 100);
    want += widths[c];
    wantMin += mins[c];
  }
  const float room = std::max(inner - freeMin, wantMin);
  if (want > room && want > wantMin) {
    const float keep = (room - wantMin) / (want - wantMin);
    want = 0;
    for (size_t c : sized) {
      widths[c] = mins[c] + (widths[c] - mins[c]) * keep;
      want += widths[c];
    }
  }
  if (!free.empty()) {
    ShareWidth(mins, prefs, free, inner - want, widths);
  } else if (want < inner && want > 0) {
    for (size_t c : sized) widths[c] *= inner / want;
  }
  return widths;
}

bool IsTable(const TCustomRVItemInfo& item) { return item.StyleNo == rvsTable; }

}  // namespace

TRVWidthRange ContentWidthRange(const TCustomRVData& data, const TRVStyle& style, TRVTextMeasurer& measurer) {
  TRVWidthRange range;
  for (int first = 0; first < data.Count();) {
    const int last = data.GetLastParaItem(first);
    const TCustomRVItemInfo& head = *data.GetItem(first);
    const TParaInfo& para = style.ParaStyle(head.ParaNo);
    const float indents = static_cast<float>(std::max(para.LeftIndent, 0) + std::max(para.RightIndent, 0));
    if (IsTable(head)) {
      const auto& table = static_cast<const TRVTableItemInfo&>(head);
      const TRVWidthRange inner = table.LayoutCache().WidthRange(table, style, measurer);
      range.Min = std::max(range.Min, inner.Min + indents);
      range.Max = std::max(range.Max, inner.Max + indents);
    } else {
      const TRVPieceList pieces = CollectPieces({data, style, measurer, first, last - first + 1, 0, 1 << 20});
      const float firstIndent = static_cast<float>(std::max(para.FirstIndent, 0));
      float run = firstIndent;   // the unbreakable run being measured
      float line = firstIndent;  // the whole line
      for (size_t i = 0; i < pieces.Pieces.size(); ++i) {
        const TRVPiece& p = pieces.Pieces[i];
        if (p.NewLine) line = 0, run = 0;
        const float w = p.Kind == TRVPieceKind::Tab ? static_cast<float>(kDefaultTabWidth) : p.Width;
        run += w;
        range.Min = std::max(range.Min, run + indents);
        line += w + p.SpaceWidth;
        range.Max = std::max(range.Max, line - p.SpaceWidth + indents);
        run = p.BreakAfter ? 0 : run + p.SpaceWidth;
      }
    }
    first = last + 1;
  }
  range.Min = std::ceil(range.Min);
  range.Max = std::max(std::ceil(range.Max), range.Min);
  return range;
}

TRVTableLayoutCache::CellEntry& TRVTableLayoutCache::Entry(const TRVTableCellData& cell) {
  auto& slot = entries_[&cell];
  if (!slot) slot = std::make_unique<CellEntry>();
  slot->Seen = true;
  return *slot;
}

const TRVWidthRange& TRVTableLayoutCache::CellRange(const TRVTableCellData& cell, const TRVStyle& style,
                                                     TRVTextMeasurer& measurer) {
  CellEntry& e = Entry(cell);
  if (e.RangeRevision != cell.Revision() || e.RangeStyleRevision != style.Revision()) {
    e.Range = ContentWidthRange(cell, style, measurer);
    e.RangeRevision = cell.Revision();
    e.RangeStyleRevision = style.Revision();
  }
  return e.Range;
}

void TRVTableLayoutCache::ColumnRanges(const TRVTableItemInfo& table, const TRVStyle& style, TRVTextMeasurer& measurer,
                                       std::vector<float>& mins, std::vector<float>& prefs) {
  const Geometry g = GeometryOf(table);
  const size_t n = static_cast<size_t>(table.ColCount());
  mins.assign(n, 0);
  prefs.assign(n, 0);
  struct Spanned {
    int Col, Span;
    float Min, Pref;
  };
  std::vector<Spanned> spanned;
  table.ForEachCell([&](int, int c, const TRVTableCellData& cell) {
    const TRVWidthRange& range = CellRange(cell, style, measurer);
    const QMargins insets = CellInsets(g, table, cell);
    const float frame = static_cast<float>(insets.left() + insets.right());
    const float min = range.Min + frame;
    float pref = range.Max + frame;
    // A cell's own width is the width of its content; its padding and the table's cell border
    // come on top. An edge wider than that border takes its room from the content, as word
    // processors keep a cell at the width the file gives it: an RTF cell with a 3 pt edge is
    // as wide as its neighbours, its text narrower.
    if (cell.BestWidth > 0) pref = static_cast<float>(cell.BestWidth) + PaddedFrame(g, table, cell);
    pref = std::max(pref, min);
    const int span = std::min(cell.ColSpan, table.ColCount() - c);
    if (span <= 1) {
      mins[static_cast<size_t>(c)] = std::max(mins[static_cast<size_t>(c)], min);
      prefs[static_cast<size_t>(c)] = std::max(prefs[static_cast<size_t>(c)], pref);
    } else {
      spanned.push_back({c, span, min, pref});
    }
  });
  std::stable_sort(spanned.begin(), spanned.end(), [](const Spanned& a, const Spanned& b) { return a.Span < b.Span; });
  for (const Spanned& s : spanned) {
    Spread(mins, s.Col, s.Span, g.HGap, s.Min);
    Spread(prefs, s.Col, s.Span, g.HGap, s.Pref);
  }
  for (size_t c = 0; c < n; ++c) prefs[c] = std::max(prefs[c], mins[c]);
}

TRVWidthRange TRVTableLayoutCache::WidthRange(const TRVTableItemInfo& table, const TRVStyle& style,
                                              TRVTextMeasurer& measurer) {
  std::vector<float> mins, prefs;
  ColumnRanges(table, style, measurer, mins, prefs);
  const Geometry g = GeometryOf(table);
  const int n = table.ColCount();
  const float outer = static_cast<float>(2 * (g.Border + g.HSpace) + std::max(n - 1, 0) * g.HGap);
  TRVWidthRange range;
  range.Min = std::accumulate(mins.begin(), mins.end(), 0.0f) + outer;
  range.Max = std::accumulate(prefs.begin(), prefs.end(), 0.0f) + outer;
  if (table.BestWidth > 0) range.Max = std::max(range.Min, static_cast<float>(table.BestWidth));
  return range;
}

void TRVTableLayoutCache::Format(const TRVTableItemInfo& table, const TRVStyle& style, TRVTextMeasurer& measurer,
                                 int availableWidth) {
  for (auto& [cell, entry] : entries_) entry->Seen = false;
  cellsLaidOut_ = 0;
  const Geometry g = GeometryOf(table);
  const int rows = table.RowCount();
  const int cols = table.ColCount();

  // Column widths.
  std::vector<float> mins, prefs;
  ColumnRanges(table, style, measurer, mins, prefs);
  const float outer = static_cast<float>(2 * (g.Border + g.HSpace) + std::max(cols - 1, 0) * g.HGap);
  const float sumMin = std::accumulate(mins.begin(), mins.end(), 0.0f);
  const float sumPref = std::accumulate(prefs.begin(), prefs.end(), 0.0f);
  const float avail = static_cast<float>(std::max(availableWidth, 1));
  float target = std::min(sumPref + outer, avail);
  if (table.BestWidth > 0) target = std::min(static_cast<float>(table.BestWidth), avail);
  if (table.BestWidth < 0) target = avail * static_cast<float>(std::min(-table.BestWidth, 100)) / 100.0f;
  const float inner = std::max(target - outer, sumMin);
  const std::vector<float> widths = ColumnWidths(mins, prefs, PercentColumns(table), inner);
  colW_.assign(static_cast<size_t>(cols), 0);
  colX_.assign(static_cast<size_t>(cols), 0);
  // Whole pixels, the rounding carried along so that the columns add up to the width.
  float exact = static_cast<float>(g.Border + g.HSpace);
  for (int c = 0; c < cols; ++c) {
    const int left = static_cast<int>(std::lround(exact));
    exact += widths[static_cast<size_t>(c)];
    colX_[static_cast<size_t>(c)] = left;
    colW_[static_cast<size_t>(c)] = std::max(static_cast<int>(std::lround(exact)) - left, 1);
    exact += static_cast<float>(g.HGap);
  }
  width_ = cols > 0 ? colX_.back() + colW_.back() + g.HSpace + g.Border : 2 * g.Border;

  // Cells laid out at their widths.
  placed_.clear();
  table.ForEachCell([&](int r, int c, const TRVTableCellData& cell) {
    const int span = std::min(cell.ColSpan, cols - c);
    TRVCellLayout placed;
    placed.Cell = &cell;
    placed.Row = r;
    placed.Col = c;
    const int boxWidth = colX_[static_cast<size_t>(c + span - 1)] + colW_[static_cast<size_t>(c + span - 1)] -
                         colX_[static_cast<size_t>(c)];
    placed.Box = QRect(colX_[static_cast<size_t>(c)], 0, boxWidth, 0);
    const QMargins insets = CellInsets(g, table, cell);
    placed.ContentWidth = std::max(boxWidth - insets.left() - insets.right(), 1);
    CellEntry& e = Entry(cell);
    if (e.LayoutRevision != cell.Revision() || e.LayoutWidth != placed.ContentWidth ||
        e.LayoutStyleRevision != style.Revision() || e.LayoutMeasurer != &measurer) {
      e.Layout.Update(cell, style, 0, placed.ContentWidth, 0, &measurer);
      e.LayoutRevision = cell.Revision();
      e.LayoutStyleRevision = style.Revision();
      e.LayoutMeasurer = &measurer;
      e.LayoutWidth = placed.ContentWidth;
      ++cellsLaidOut_;
    }
    placed_.push_back(placed);
  });

  // Row heights: single-row cells first, then each spanning cell grows its last row.
  rowH_.assign(static_cast<size_t>(rows), 0);
  auto boxHeight = [&](const TRVCellLayout& p) {
    const int content = entries_[p.Cell]->Layout.Bottom();
    const QMargins insets = CellInsets(g, table, *p.Cell);
    return std::max(content + insets.top() + insets.bottom(), p.Cell->BestHeight);
  };
  for (const TRVCellLayout& p : placed_) {
    if (p.Cell->RowSpan <= 1) rowH_[static_cast<size_t>(p.Row)] = std::max(rowH_[static_cast<size_t>(p.Row)], boxHeight(p));
  }
  for (const TRVCellLayout& p : placed_) {
    const int span = std::min(p.Cell->RowSpan, rows - p.Row);
    if (span <= 1) continue;
    int have = (span - 1) * g.VGap;
    for (int r = p.Row; r < p.Row + span; ++r) have += rowH_[static_cast<size_t>(r)];
    const int need = boxHeight(p) - have;
    if (need > 0) rowH_[static_cast<size_t>(p.Row + span - 1)] += need;
  }
  rowY_.assign(static_cast<size_t>(rows), 0);
  int y = g.Border + g.VSpace;
  for (int r = 0; r < rows; ++r) {
    rowY_[static_cast<size_t>(r)] = y;
    y += rowH_[static_cast<size_t>(r)] + g.VGap;
  }
  height_ = rows > 0 ? rowY_.back() + rowH_.back() + g.VSpace + g.Border : 2 * g.Border;

  for (TRVCellLayout& p : placed_) {
    const int span = std::min(p.Cell->RowSpan, rows - p.Row);
    const int top = rowY_[static_cast<size_t>(p.Row)];
    const int bottom = rowY_[static_cast<size_t>(p.Row + span - 1)] + rowH_[static_cast<size_t>(p.Row + span - 1)];
    p.Box.setTop(top);
    p.Box.setHeight(bottom - top);
    const QMargins insets = CellInsets(g, table, *p.Cell);
    const int free = p.Box.height() - insets.top() - insets.bottom() - entries_[p.Cell]->Layout.Bottom();
    int shift = 0;
    if (p.Cell->VAlign == rvcMiddle) shift = std::max(free, 0) / 2;
    if (p.Cell->VAlign == rvcBottom) shift = std::max(free, 0);
    p.ContentOrigin = QPoint(p.Box.left() + insets.left(), top + insets.top() + shift);
  }

  // Forget cells that are gone.
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->second->Seen ? std::next(it) : entries_.erase(it);
  }
}

const TRVDocLayout* TRVTableLayoutCache::CellLayout(const TRVTableCellData* cell) const {
  auto it = entries_.find(cell);
  return it == entries_.end() ? nullptr : &it->second->Layout;
}

int TRVTableLayoutCache::CellAt(QPoint point) const {
  for (size_t i = 0; i < placed_.size(); ++i) {
    if (placed_[i].Box.contains(point)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace richdoc
