// From a point to a place in the document and back.

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/RVCellAddress.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// The first line whose bottom is below y, so a y above the lines gives the first and one below
// them the last. The paragraph must have at least one line.
const TRVLine& LineAtY(const TRVParaLayout& para, int y) {
  for (const TRVLine& line : para.Lines) {
    if (y < para.Top + line.Top + line.Height) return line;
  }
  return para.Lines.back();
}

// The text of the piece as laid out, and the font it was measured with.
struct PieceText {
  QString Text;
  // Borrowed from the measurer, not owned.
  const QFontMetricsF* Metrics;
};

// The piece must be a text piece, since its item is cast without a check. Offsets of pieces count
// in the display text, so that is what gets cut, not the stored text.
PieceText TextOf(const TCustomRVData& doc, const TRVDocLayout& layout, const TRVParaLayout& para, const TRVPiece& piece) {
  const auto& item = static_cast<const TRVTextItemInfo&>(*doc.GetItem(para.FirstItem + piece.ParaItem));
  TRVTextMeasurer& measurer = layout.Measurer();
  return {measurer.DisplayText(item.StyleNo, item.Text).mid(piece.Offset, piece.Length),
          &measurer.Font(item.StyleNo).Metrics};
}

// The character offset in a text piece nearest to x (relative to the piece's left edge).
int OffsetInPiece(const TCustomRVData& doc, const TRVDocLayout& layout, const TRVParaLayout& para, const TRVPiece& piece,
                  float x) {
  const PieceText t = TextOf(doc, layout, para, piece);
  // Stepping by grapheme clusters keeps the result from falling between a letter and its combining
  // marks.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t.Text);
  int best = 0;
  float bestX = 0;
  for (int pos = static_cast<int>(finder.toNextBoundary()); pos > 0; pos = static_cast<int>(finder.toNextBoundary())) {
    const float px = static_cast<float>(t.Metrics->horizontalAdvance(t.Text.left(pos)));
    // With cluster edges at 0, 10 and 20, x = 14 first takes the edge at 10 (distance 4) and
    // rejects the one at 20 (distance 6). On a tie the earlier edge stays.
    if (std::abs(px - x) < std::abs(bestX - x)) {
      best = pos;
      bestX = px;
    }
    // Once an edge lies beyond x, later ones are taken to be farther away, so a long word is not
    // measured to its end.
    if (px > x) break;
  }
  return piece.Offset + best;
}

TRVPosition HitTestLine(const TCustomRVData& data, const TRVDocLayout& layout, const TRVParaLayout& para,
                        const TRVLine& line, int pointX) {
  const float x = static_cast<float>(pointX);
  for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    const TRVPiece& p = para.Pieces[static_cast<size_t>(i)];
    const bool lastPiece = i == line.FirstPiece + line.PieceCount - 1;
    if (x >= p.X + p.Width + p.SpaceWidth && !lastPiece) continue;
    const int itemNo = para.FirstItem + p.ParaItem;
    // An object has two positions, 0 before it and 1 after it; its middle divides them.
    if (p.Kind != TRVPieceKind::Text) return {itemNo, x < p.X + p.Width / 2 ? 0 : 1};
    if (x < p.X) return {itemNo, p.Offset};
    if (x >= p.X + p.Width) {
      // Among the blanks after a word: the nearer of the word's end and the next word.
      const bool nearWord = x < p.X + p.Width + p.SpaceWidth / 2;
      return {itemNo, p.Offset + p.Length - (nearWord && !lastPiece ? p.SpaceLength : 0)};
    }
    return {itemNo, OffsetInPiece(data, layout, para, p, x - p.X)};
  }
  const TRVPiece& last = para.Pieces[static_cast<size_t>(line.FirstPiece + line.PieceCount - 1)];
  return {para.FirstItem + last.ParaItem, last.Kind == TRVPieceKind::Text ? last.Offset + last.Length : 1};
}

// Gives the nearest position for a point in the layout's own coordinates, and an invalid one when
// no paragraph is found at that height. A paragraph without lines answers with the start of its
// first item.
TRVPosition HitTestLayout(const TCustomRVData& data, const TRVDocLayout& layout, QPoint point) {
  const int paraIndex = layout.ParagraphAtY(point.y());
  if (paraIndex < 0) return {};
  const TRVParaLayout& para = layout.Paragraphs()[static_cast<size_t>(paraIndex)];
  if (para.Lines.empty()) return {para.FirstItem, 0};
  return HitTestLine(data, layout, para, LineAtY(para, point.y()), point.x());
}

// Goes down into the table cell under the point, as deep as tables nest.
TRVDeepPosition HitTestDeep(const TCustomRVData& data, const TRVDocLayout& layout, QPoint point, QPoint origin) {
  // point keeps the coordinates of the outermost document at every depth; only origin changes, and
  // it is subtracted here.
  const TRVPosition pos = HitTestLayout(data, layout, point - origin);
  TRVDeepPosition deep{&data, pos, origin};
  // From here on deep is the fallback: whenever no laid out cell with items is found under the
  // point, the answer stays at the table item itself. This check also permits the static_cast to a
  // table below.
  if (!pos.IsValid() || data.GetItem(pos.ItemNo)->StyleNo != rvsTable) return deep;
  const int paraIndex = layout.ParagraphOfItem(pos.ItemNo);
  if (paraIndex < 0) return deep;
  const TRVParaLayout& para = layout.Paragraphs()[static_cast<size_t>(paraIndex)];
  if (para.Lines.empty() || para.Pieces.empty()) return deep;
  const auto& table = static_cast<const TRVTableItemInfo&>(*data.GetItem(pos.ItemNo));
  const TRVTableLayoutCache& cache = table.LayoutCache();
  // With origin (0, 0), a table piece at X 20, paragraph top 100 and line top 5, the table starts
  // at (20, 105). A cell whose ContentOrigin is (4, 4) is then searched from (24, 109), so the
  // point (30, 120) is (6, 11) inside it.
  const QPoint tableOrigin = origin + QPoint(static_cast<int>(para.Pieces.front().X), para.Top + para.Lines.front().Top);
  const int cellIndex = cache.CellAt(point - tableOrigin);
  if (cellIndex < 0) return deep;
  const TRVCellLayout& placed = cache.Cells()[static_cast<size_t>(cellIndex)];
  const TRVDocLayout* cellLayout = cache.CellLayout(placed.Cell);
  if (!cellLayout || placed.Cell->Count() == 0) return deep;
  return HitTestDeep(*placed.Cell, *cellLayout, point, tableOrigin + placed.ContentOrigin);
}

// The item under the point in data laid out with its (0, 0) at origin.
std::optional<TRVDocument::DeepItem> ItemAtDeep(const TCustomRVData& data, const TRVDocLayout& layout, QPoint point,
                                                 QPoint origin) {
  const QPoint local = point - origin;
  const int paraIndex = layout.ParagraphAtY(local.y());
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = layout.Paragraphs()[static_cast<size_t>(paraIndex)];
  for (const TRVLine& line : para.Lines) {
    // Unlike HitTestLayout, this does not settle for the nearest line or piece: a point in the
    // space around them finds no item.
    if (local.y() < para.Top + line.Top || local.y() >= para.Top + line.Top + line.Height) continue;
    for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
      const TRVPiece& p = para.Pieces[static_cast<size_t>(i)];
      // The blanks after a word belong to its item, so a link of several words has no holes.
      if (local.x() < p.X || local.x() >= p.X + p.Width + p.SpaceWidth) continue;
      const int itemNo = para.FirstItem + p.ParaItem;
      const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(itemNo));
      if (!table) return TRVDocument::DeepItem{&data, itemNo};
      const TRVTableLayoutCache& cache = table->LayoutCache();
      const QPoint tableOrigin = origin + QPoint(static_cast<int>(p.X), para.Top + line.Top);
      const int cellIndex = cache.CellAt(point - tableOrigin);
      // On the table but in none of its cells, the table is the item.
      if (cellIndex < 0) return TRVDocument::DeepItem{&data, itemNo};
      const TRVCellLayout& placed = cache.Cells()[static_cast<size_t>(cellIndex)];
      const TRVDocLayout* cellLayout = cache.CellLayout(placed.Cell);
      if (!cellLayout) return TRVDocument::DeepItem{&data, itemNo};
      // The cell's answer is final, so a point on an empty part of a cell gives nullopt and not
      // the table.
      return ItemAtDeep(*placed.Cell, *cellLayout, point, tableOrigin + placed.ContentOrigin);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TRVDocument::DeepItem> TRVDocument::ItemAtDeep(QPoint point) const {
  // The namespace is spelled out because the member of the same name hides the free function.
  return richdoc::ItemAtDeep(*this, Layout(), point, QPoint(0, 0));
}

TRVPosition TRVDocument::HitTest(QPoint point) const { return View().HitTest(point); }

// The layout knows nothing of where it is placed, so the view's origin is taken off first.
TRVPosition TRVDataView::HitTest(QPoint point) const { return HitTestLayout(*Data, *Layout, point - Origin); }

std::optional<TRVPosition> TRVDocument::HitTestAdjacentLine(int x, int lineTop, bool down) const {
  return View().HitTestAdjacentLine(x, lineTop, down);
}

// Finds the position at docX on the line above or below the one whose top is docLineTop, both in
// document coordinates. Gives nullopt when there is no such line in this view; it does not leave a
// cell for the text around the table.
std::optional<TRVPosition> TRVDataView::HitTestAdjacentLine(int docX, int docLineTop, bool down) const {
  const int x = docX - Origin.x();
  const int lineTop = docLineTop - Origin.y();
  const auto& paras = Layout->Paragraphs();
  int paraIndex = Layout->ParagraphAtY(lineTop);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = paras[static_cast<size_t>(paraIndex)];
  int lineIndex = 0;
  while (lineIndex + 1 < static_cast<int>(para.Lines.size()) &&
         para.Top + para.Lines[static_cast<size_t>(lineIndex) + 1].Top <= lineTop)
    ++lineIndex;
  lineIndex += down ? 1 : -1;
  // A paragraph without lines also ends up here, since either step leaves its empty range.
  if (lineIndex < 0 || lineIndex >= static_cast<int>(para.Lines.size())) {
    // Into the next or previous paragraph: its first or last line (an empty one has none).
    paraIndex += down ? 1 : -1;
    if (paraIndex < 0 || paraIndex >= static_cast<int>(paras.size())) return std::nullopt;
    const TRVParaLayout& next = paras[static_cast<size_t>(paraIndex)];
    if (next.Lines.empty()) return TRVPosition{next.FirstItem, 0};
    return HitTestLine(*Data, *Layout, next, down ? next.Lines.front() : next.Lines.back(), x);
  }
  return HitTestLine(*Data, *Layout, para, para.Lines[static_cast<size_t>(lineIndex)], x);
}

// In document coordinates, like the tops GetItemCoords returns. With no paragraphs at all the
// view's origin stands in.
int TRVDataView::FirstLineTop() const {
  const auto& paras = Layout->Paragraphs();
  if (paras.empty()) return Origin.y();
  const TRVParaLayout& para = paras.front();
  return Origin.y() + para.Top + (para.Lines.empty() ? para.ContentTop : para.Lines.front().Top);
}

int TRVDataView::LastLineTop() const {
  const auto& paras = Layout->Paragraphs();
  if (paras.empty()) return Origin.y();
  const TRVParaLayout& para = paras.back();
  return Origin.y() + para.Top + (para.Lines.empty() ? para.ContentTop : para.Lines.back().Top);
}

TRVDeepPosition TRVDocument::HitTestDeep(QPoint point) const {
  return richdoc::HitTestDeep(*this, Layout(), point, QPoint(0, 0));
}

std::optional<TRVCoords> TRVDocument::GetItemCoords(TRVPosition position) const {
  return View().GetItemCoords(position);
}

// The reverse of hit testing: walks the pieces of the item's paragraph until one holds the offset,
// and gives nullopt when none does, as for an offset past the item's end.
std::optional<TRVCoords> TRVDataView::GetItemCoords(TRVPosition position) const {
  const int paraIndex = Layout->ParagraphOfItem(position.ItemNo);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = Layout->Paragraphs()[static_cast<size_t>(paraIndex)];
  for (const TRVLine& line : para.Lines) {
    for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
      const TRVPiece& p = para.Pieces[static_cast<size_t>(i)];
      if (para.FirstItem + p.ParaItem != position.ItemNo) continue;
      // A position between two pieces belongs to the later one, so that the start of a
      // line is found there and not at the end of the line before.
      const bool itemEndsHere = i + 1 == static_cast<int>(para.Pieces.size()) ||
                                para.Pieces[static_cast<size_t>(i) + 1].ParaItem != p.ParaItem;
      const int end = p.Offset + p.Length;
      // For "one two" cut into "one " and "two", offset 4 is the end of the first piece but not of
      // the item, so it is found at the start of "two". Offset 7 ends the item and is accepted in
      // the last piece.
      const bool inPiece = p.Kind != TRVPieceKind::Text || position.Offset < end ||
                           (position.Offset == end && itemEndsHere);
      if (!inPiece) continue;
      float x = p.X;
      if (p.Kind != TRVPieceKind::Text) {
        x += position.Offset > 0 ? p.Width : 0;
      } else if (position.Offset > p.Offset) {
        const PieceText t = TextOf(*Data, *Layout, para, p);
        // The text is measured from the start of the piece, as in OffsetInPiece, so both agree on
        // where a character edge lies.
        x += static_cast<float>(t.Metrics->horizontalAdvance(t.Text.left(position.Offset - p.Offset)));
      }
      // Top and height are those of the whole line, not of the item, so they are equal for small
      // and large text on one line.
      return TRVCoords{Origin.x() + static_cast<int>(std::lround(x)), Origin.y() + para.Top + line.Top, line.Height,
                       Origin.y() + para.Top + line.Baseline};
    }
  }
  return std::nullopt;
}

std::optional<TRVCoords> TRVDataView::CaretCoords(TRVPosition position) const {
  if (auto coords = GetItemCoords(position)) return coords;
  // An empty paragraph has no pieces to measure: its line is the caret's place.
  const int paraIndex = Layout->ParagraphOfItem(position.ItemNo);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = Layout->Paragraphs()[static_cast<size_t>(paraIndex)];
  const int top = Origin.y() + para.Top;
  // Without even a line, the space between the paragraph's margins is used, with its bottom as
  // baseline and a height of at least 1.
  if (para.Lines.empty())
    return TRVCoords{Origin.x() + para.ContentLeft, top + para.ContentTop, std::max(para.ContentBottom - para.ContentTop, 1),
                     top + para.ContentBottom};
  const TRVLine& line = para.Lines.front();
  return TRVCoords{Origin.x() + para.ContentLeft, top + line.Top, line.Height, top + line.Baseline};
}

// Gives a view of one cell, placed in the coordinates of this view's document. It needs a table
// that has been laid out, and returns nullopt for a wrong item, a missing cell or a cell without a
// layout. The view points to the cell and its layout and owns neither.
std::optional<TRVDataView> TRVDataView::CellView(int tableItemNo, int row, int col) const {
  if (tableItemNo < 0 || tableItemNo >= Data->Count()) return std::nullopt;
  const auto* table = dynamic_cast<const TRVTableItemInfo*>(Data->GetItem(tableItemNo));
  const TRVTableCellData* cell = table ? table->GetCells(row, col) : nullptr;
  if (!cell) return std::nullopt;
  const int paraIndex = Layout->ParagraphOfItem(tableItemNo);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = Layout->Paragraphs()[static_cast<size_t>(paraIndex)];
  if (para.Lines.empty() || para.Pieces.empty()) return std::nullopt;
  const TRVTableLayoutCache& cache = table->LayoutCache();
  const TRVDocLayout* layout = cache.CellLayout(cell);
  if (!layout) return std::nullopt;
  // The same sum as in HitTestDeep. The two must stay equal, or a caret would be drawn away from
  // where a click put it.
  const QPoint tableOrigin = Origin + QPoint(static_cast<int>(para.Pieces.front().X), para.Top + para.Lines.front().Top);
  for (const TRVCellLayout& placed : cache.Cells())
    if (placed.Cell == cell) return TRVDataView{cell, layout, tableOrigin + placed.ContentOrigin};
  return std::nullopt;
}

std::optional<TRVDataView> TRVDocument::CellView(const std::vector<TRVCellStep>& path) const {
  // Steps run from the outermost table inwards, each TableItemNo counting in the cell reached so
  // far. An empty path gives the document's own view.
  std::optional<TRVDataView> view = View();
  for (const TRVCellStep& step : path) {
    view = view->CellView(step.TableItemNo, step.Row, step.Col);
    if (!view) return std::nullopt;
  }
  return view;
}

}  // namespace richdoc
