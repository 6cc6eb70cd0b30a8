// Breaking a paragraph's pieces into lines.
//
// Rules: a piece is a word with the blanks after it (or one object). The blanks after the
// last word of a line hang past the right edge and count for neither fitting nor
// alignment. A line ends after the last piece that allows a break (BreakAfter) and still
// fits; when no piece of the line allows one (a word wider than the line), the word is cut
// between grapheme clusters so that each line holds as much of it as fits, at least one
// cluster. A full-width item (break, table) stands alone on its line. Soft hyphens are
// break opportunities by the Unicode rules, but no hyphen is drawn where a line breaks at
// one.

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <cmath>

#include "richdoc/RVMarkerItem.h"
#include "richdoc/RVParagraphFormatter.h"
#include "richdoc/RVTextItems.h"
#include "richdoc/RVTextMeasurer.h"
#include "richdoc/TCustomRVData.h"
#include "richdoc/TRVStyle.h"

namespace richdoc {

namespace {

constexpr float kFitEpsilon = 0.01f;

struct ParaGeometry {
  int Left = 0;        // left edge of lines after the first
  int FirstLeft = 0;   // where the first line starts
  int Right = 0;
  int MarkerTextLeft = -1;  // with a list marker: where the text after it starts at least
};

class LineBreaker {
 public:
  // The pieces are placed in out.Pieces, which starts as a copy of the source pieces;
  // cutting a long word inserts pieces there.
  LineBreaker(const TRVParaFormatInput& in, const TParaInfo& para, const TRVPieceList& pieces, TRVParaLayout& out)
      : in_(in), para_(para), pieces_(out.Pieces), newLine_(pieces.NewLine), out_(out) {
    out.Pieces = pieces.Pieces;
  }

  void Run(const ParaGeometry& geometry);

 private:
  int PlaceLine(int start, int lineNo);
  float TabWidth(int index, float x);
  bool SplitWord(int index, float room);
  void FinishLine(int start, int end, bool lastOfParagraph, int& y);
  void Align(TRVLine& line, bool lastOfParagraph);
  const TRVTextItemInfo& TextItem(int index) const {
    return static_cast<const TRVTextItemInfo&>(*in_.Data.GetItem(in_.FirstItem + pieces_[static_cast<size_t>(index)].ParaItem));
  }

  const TRVParaFormatInput& in_;
  const TParaInfo& para_;
  std::vector<TRVPiece>& pieces_;
  std::vector<std::uint8_t> newLine_;
  TRVParaLayout& out_;
  ParaGeometry geo_;
};

float NextTabStop(const TParaInfo& para, float relX, TRVTabAlign& align, int& tabIndex) {
  for (size_t i = 0; i < para.Tabs.size(); ++i) {
    const TRVTabInfo& tab = para.Tabs[i];
    if (static_cast<float>(tab.Position) > relX + kFitEpsilon) {
      align = tab.Align;
      tabIndex = static_cast<int>(i);
      return static_cast<float>(tab.Position);
    }
  }
  align = rvtaLeft;
  tabIndex = -1;
  return (std::floor(relX / kDefaultTabWidth) + 1) * kDefaultTabWidth;
}

float LineWidthAfter(const std::vector<TRVPiece>& pieces, const std::vector<std::uint8_t>& newLine, int index) {
  float w = 0;
  float pendingBlanks = 0;
  for (size_t i = static_cast<size_t>(index) + 1; i < pieces.size(); ++i) {
    const TRVPiece& p = pieces[i];
    if (p.Kind == TRVPieceKind::Tab || p.Kind == TRVPieceKind::FullWidth || newLine[i]) break;
    w += pendingBlanks + p.Width;
    pendingBlanks = p.SpaceWidth;
  }
  return w;
}

}  // namespace

float LineBreaker::TabWidth(int index, float x) {
  TRVTabAlign align;
  int tabIndex;
  const float relX = x - static_cast<float>(in_.TextLeft);
  const float stop = NextTabStop(para_, relX, align, tabIndex);
  pieces_[static_cast<size_t>(index)].TabIndex = static_cast<std::int16_t>(tabIndex);
  float width = stop - relX;
  if (align != rvtaLeft) {
    const float following = LineWidthAfter(pieces_, newLine_, index);
    width -= align == rvtaRight ? following : following / 2;
  }
  return std::max(width, 0.0f);
}

// Cuts the text piece at index so that its first part fits into room (at least one
// grapheme cluster); the rest becomes a new piece right after it.
bool LineBreaker::SplitWord(int index, float room) {
  TRVPiece& piece = pieces_[static_cast<size_t>(index)];
  const QString text = in_.Measurer.DisplayText(TextItem(index).StyleNo, TextItem(index).Text);
  const QStringView word = QStringView(text).mid(piece.Offset, piece.Length);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word.toString());
  const QFontMetricsF& metrics = in_.Measurer.Font(TextItem(index).StyleNo).Metrics;
  int cut = static_cast<int>(finder.toNextBoundary());
  for (int next = static_cast<int>(finder.toNextBoundary()); next > 0 && next < piece.Length - piece.SpaceLength;
       next = static_cast<int>(finder.toNextBoundary())) {
    if (metrics.horizontalAdvance(word.left(next).toString()) > room + kFitEpsilon) break;
    cut = next;
  }
  if (cut <= 0 || cut >= piece.Length - piece.SpaceLength) return false;
  TRVPiece rest = piece;
  rest.Offset += cut;
  rest.Length -= cut;
  rest.Width = static_cast<float>(metrics.horizontalAdvance(word.mid(cut, piece.Length - cut - piece.SpaceLength).toString()));
  piece.Length = cut;
  piece.SpaceLength = 0;
  piece.SpaceWidth = 0;
  piece.Width = static_cast<float>(metrics.horizontalAdvance(word.left(cut).toString()));
  piece.BreakAfter = true;
  pieces_.insert(pieces_.begin() + index + 1, rest);
  newLine_.insert(newLine_.begin() + index + 1, 0);
  return true;
}

// Places pieces from start on one line; returns the index of the first piece of the next.
int LineBreaker::PlaceLine(int start, int lineNo) {
  float x = static_cast<float>(lineNo == 0 ? geo_.FirstLeft : geo_.Left);
  const float right = static_cast<float>(geo_.Right);
  int lastBreak = -1;
  int j = start;
  for (; j < static_cast<int>(pieces_.size()); ++j) {
    TRVPiece* p = &pieces_[static_cast<size_t>(j)];
    if (j > start && (newLine_[static_cast<size_t>(j)] || p->Kind == TRVPieceKind::FullWidth)) break;
    if (p->Kind == TRVPieceKind::FullWidth) {
      p->X = static_cast<float>(in_.TextLeft);
      p->Width = static_cast<float>(in_.TextWidth);
      return j + 1;
    }
    if (p->Kind == TRVPieceKind::Tab) p->Width = TabWidth(j, x);
    if (x + p->Width > right + kFitEpsilon) {
      if (j > start) return lastBreak >= start ? lastBreak + 1 : j;
      // Cutting inserts a piece, which may move the pieces in memory.
      if (p->Kind == TRVPieceKind::Text && SplitWord(j, right - x)) p = &pieces_[static_cast<size_t>(j)];
    }
    p->X = x;
    x += p->Width + p->SpaceWidth;
    if (p->Kind == TRVPieceKind::Marker && geo_.MarkerTextLeft >= 0)
      x = std::max(x, static_cast<float>(geo_.MarkerTextLeft));
    if (p->BreakAfter) lastBreak = j;
  }
  return j;
}

void LineBreaker::Align(TRVLine& line, bool lastOfParagraph) {
  if (line.PieceCount == 0) return;
  TRVPiece* first = &out_.Pieces[static_cast<size_t>(line.FirstPiece)];
  TRVPiece* last = first + line.PieceCount - 1;
  if (first->Kind == TRVPieceKind::FullWidth) return;
  const float right = static_cast<float>(geo_.Right);
  const float extra = right - (last->X + last->Width);
  float shift = 0;
  switch (para_.Alignment) {
    case rvaLeft: return;
    case rvaRight: shift = extra; break;
    case rvaCenter: shift = extra / 2; break;
    case rvaJustify: {
      if (lastOfParagraph || extra <= 0) return;
      // The gap after a list marker is not a blank between words: it does not stretch.
      auto stretches = [](const TRVPiece* p) { return p->SpaceWidth > 0 && p->Kind != TRVPieceKind::Marker; };
      int gaps = 0;
      for (TRVPiece* p = first; p < last; ++p) gaps += stretches(p) ? 1 : 0;
      if (gaps == 0) return;
      int seen = 0;
      for (TRVPiece* p = first; p <= last; ++p) {
        p->X += extra * static_cast<float>(seen) / static_cast<float>(gaps);
        if (stretches(p) && p < last) ++seen;
      }
      return;
    }
  }
  for (TRVPiece* p = first; p <= last; ++p) p->X += shift;
}

void LineBreaker::FinishLine(int start, int end, bool lastOfParagraph, int& y) {
  TRVLine line;
  line.FirstPiece = start;
  line.PieceCount = end - start;
  int textAscent = 0;
  for (int i = start; i < end; ++i) {
    const TRVPiece& p = pieces_[static_cast<size_t>(i)];
    if (p.Kind == TRVPieceKind::Text || p.Kind == TRVPieceKind::Tab) textAscent = std::max(textAscent, p.Ascent + p.BaselineShift);
  }
  if (textAscent == 0) textAscent = in_.Measurer.Font(0).Ascent;
  int maxAscent = 0;
  int maxDescent = 0;
  for (int i = start; i < end; ++i) {
    TRVPiece& p = pieces_[static_cast<size_t>(i)];
    if (p.Kind == TRVPieceKind::Object && in_.Data.GetItem(in_.FirstItem + p.ParaItem)->VAlign() == rvvaMiddle) {
      const int h = p.Ascent + p.Descent;
      p.Ascent = (h + textAscent + 1) / 2;
      p.Descent = h - p.Ascent;
    }
    maxAscent = std::max(maxAscent, p.Ascent + p.BaselineShift);
    maxDescent = std::max(maxDescent, p.Descent - p.BaselineShift);
  }
  line.Top = y;
  line.Baseline = y + maxAscent;
  line.Height = maxAscent + maxDescent;
  if (para_.LineSpacingType == rvlsPercent && para_.LineSpacing != 100 && para_.LineSpacing > 0)
    line.Height = line.Height * para_.LineSpacing / 100;
  else if (para_.LineSpacingType == rvlsSpaceBetween && !lastOfParagraph)
    line.Height += para_.LineSpacing;
  Align(line, lastOfParagraph);
  const TRVPiece& lastPiece = pieces_[static_cast<size_t>(end) - 1];
  line.Right = lastPiece.X + lastPiece.Width;
  out_.Lines.push_back(line);
  y += line.Height;
}

void LineBreaker::Run(const ParaGeometry& geometry) {
  geo_ = geometry;
  int y = out_.ContentTop;
  int start = 0;
  int lineNo = 0;
  while (start < static_cast<int>(pieces_.size())) {
    const int end = std::max(PlaceLine(start, lineNo), start + 1);
    const bool last = end >= static_cast<int>(pieces_.size()) || newLine_[static_cast<size_t>(end)];
    FinishLine(start, end, last, y);
    start = end;
    ++lineNo;
  }
  out_.ContentBottom = y;
}

namespace {

ParaGeometry Geometry(const TRVParaFormatInput& in, const TParaInfo& para, const TRVPieceList& pieces) {
  ParaGeometry g;
  g.Left = in.TextLeft + para.LeftIndent;
  g.FirstLeft = g.Left + para.FirstIndent;
  g.Right = std::max(in.TextLeft + in.TextWidth - para.RightIndent, g.Left + 1);
  if (!pieces.Pieces.empty() && pieces.Pieces.front().Kind == TRVPieceKind::Marker) {
    const auto& marker = static_cast<const TRVMarkerItemInfo&>(*in.Data.GetItem(in.FirstItem + pieces.Pieces.front().ParaItem));
    if (const TRVListLevel* level = marker.GetLevelInfo(in.Style)) {
      const int w = static_cast<int>(pieces.Pieces.front().Width);
      int markerX = in.TextLeft + level->MarkerIndent;
      if (level->MarkerAlignment == rvmaRight) markerX -= w;
      if (level->MarkerAlignment == rvmaCenter) markerX -= w / 2;
      g.Left = in.TextLeft + level->LeftIndent;
      g.FirstLeft = std::max(markerX, in.TextLeft);
      g.MarkerTextLeft = g.Left + level->FirstIndent;
      g.Right = std::max(in.TextLeft + in.TextWidth - para.RightIndent, g.Left + 1);
    }
  }
  return g;
}

}  // namespace

TRVParaLayout FormatParagraph(const TRVParaFormatInput& in, std::shared_ptr<const TRVPieceList> source) {
  TRVParaLayout out;
  out.FirstItem = in.FirstItem;
  out.ItemCount = in.ItemCount;
  const TCustomRVItemInfo* first = in.Data.GetItem(in.FirstItem);
  const TParaInfo& para = in.Style.ParaStyle(first->ParaNo);
  out.PageBreakBefore = first->PageBreakBefore();
  out.ContentTop = para.SpaceBefore;
  if (!source) source = std::make_shared<const TRVPieceList>(CollectPieces(in));
  const ParaGeometry geometry = Geometry(in, para, *source);
  out.ContentLeft = geometry.Left;
  out.ContentRight = geometry.Right;
  LineBreaker(in, para, *source, out).Run(geometry);
  out.Source = std::move(source);
  out.Height = out.ContentBottom + para.SpaceAfter;
  return out;
}

}  // namespace richdoc
