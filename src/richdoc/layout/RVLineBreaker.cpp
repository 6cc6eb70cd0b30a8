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
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/layout/RVTextMeasurer.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

constexpr float kFitEpsilon = 0.01f;
// Characters of an overlong word first searched for a cut when its width says nothing;
// doubled while all of them fit.
constexpr int kFirstCutWindow = 256;
constexpr int kMinCutWindow = 16;
// A rest of a cut word longer than this gets its width as the word's minus the cut part:
// it is far wider than any line and is cut again, so its exact width does not matter.
constexpr int kMeasuredRestLength = 4096;

struct ParaGeometry {
  int Left = 0;        // left edge of lines after the first
  int FirstLeft = 0;   // where the first line starts
  int Right = 0;
  int MarkerTextLeft = -1;  // with a list marker: where the text after it starts at least
};

class LineBreaker {
 public:
  // The pieces are placed in out.Pieces, which takes them over from the list; cutting a
  // long word inserts pieces there (and keeps the pieces as they were in out.Source first).
  LineBreaker(const TRVParaFormatInput& in, const TParaInfo& para, TRVPieceList pieces, TRVParaLayout& out)
      : in_(in), para_(para), pieces_(out.Pieces), out_(out) {
    out.Pieces = std::move(pieces.Pieces);
    out.Items = std::move(pieces.Items);
  }

  void Run(const ParaGeometry& geometry);

 private:
  int PlaceLine(int start, int lineNo);
  float TabWidth(int index, float x);
  bool SplitWord(int index, float room);
  const QString& DisplayText(int index);
  void FinishLine(int start, int end, bool lastOfParagraph, int& y);
  void Align(TRVLine& line, bool lastOfParagraph);
  bool HasRightToLeftText() const;
  void ReorderRightToLeft(const TRVLine& line);
  const TRVTextItemInfo& TextItem(int index) const {
    return static_cast<const TRVTextItemInfo&>(*in_.Data.GetItem(in_.FirstItem + pieces_[static_cast<size_t>(index)].ParaItem));
  }

  const TRVParaFormatInput& in_;
  const TParaInfo& para_;
  std::vector<TRVPiece>& pieces_;
  TRVParaLayout& out_;
  ParaGeometry geo_;
  int displayItem_ = -1;
  QString displayText_;
  bool bidi_ = false;  // the paragraph has right-to-left text or base direction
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

float LineWidthAfter(const std::vector<TRVPiece>& pieces, int index) {
  float w = 0;
  float pendingBlanks = 0;
  for (size_t i = static_cast<size_t>(index) + 1; i < pieces.size(); ++i) {
    const TRVPiece& p = pieces[i];
    if (p.Kind == TRVPieceKind::Tab || p.Kind == TRVPieceKind::FullWidth || p.NewLine) break;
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
  float stop = NextTabStop(para_, relX, align, tabIndex);
  out_.Items[static_cast<size_t>(pieces_[static_cast<size_t>(index)].ParaItem)].TabIndex = tabIndex;
  // A right (or decimal) stop set for a wider page than this one stops at the right edge of
  // the text, as in word processors: a table of contents keeps its page numbers on the line.
  const float rightEdge = static_cast<float>(geo_.Right - in_.TextLeft);
  if (align == rvtaRight && stop > rightEdge) stop = std::max(rightEdge, relX);
  float width = stop - relX;
  if (align != rvtaLeft) {
    const float following = LineWidthAfter(pieces_, index);
    width -= align == rvtaRight ? following : following / 2;
  }
  return std::max(width, 0.0f);
}

// Cuts the text piece at index so that its first part fits into room (at least one
// grapheme cluster); the rest becomes a new piece right after it.
//
// A word of a million characters (a base64 blob, a list of links) is cut into thousands of
// lines, so each cut costs what one line holds, not what the word holds: the clusters are
// looked for in a window at the word's start that grows only while all of it fits, the fit
// is found by bisection, and a long rest gets its width by subtraction instead of being
// measured again.
bool LineBreaker::SplitWord(int index, float room) {
  const TRVPiece& whole = pieces_[static_cast<size_t>(index)];
  const QString& text = DisplayText(index);
  const int wordLength = whole.Length - whole.SpaceLength;
  const QStringView word = QStringView(text).mid(whole.Offset, whole.Length);
  const QFontMetricsF& metrics = in_.Measurer.Font(TextItem(index).StyleNo).Metrics;
  const auto fits = [&](int length) {
    return metrics.horizontalAdvance(word.left(length).toString()) <= room + kFitEpsilon;
  };
  // Twice what the word's average character width lets fit, as a start.
  const float averageWidth = whole.Width / static_cast<float>(std::max(wordLength, 1));
  const int estimate = averageWidth > 0 ? static_cast<int>(std::min(2 * room / averageWidth, 1e6f)) : kFirstCutWindow;
  std::vector<int> boundaries;  // cluster ends inside the window, before the word's end
  for (int window = std::max(estimate, kMinCutWindow);; window *= 2) {
    const int length = std::min(window, wordLength);
    // A window that ends inside the word may end inside a cluster: its last boundary is
    // only trusted when the window reaches the word's end.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word.left(length).toString());
    boundaries.clear();
    for (qsizetype next = finder.toNextBoundary(); next > 0 && next < length; next = finder.toNextBoundary())
      boundaries.push_back(static_cast<int>(next));
    if (length == wordLength || boundaries.empty() || !fits(boundaries.back())) break;
  }
  if (boundaries.empty()) return false;
  // The first cluster always stays on the line; after it, the longest prefix that fits.
  const auto firstTooLong = std::partition_point(boundaries.begin() + 1, boundaries.end(), fits);
  const int cut = *(firstTooLong - 1);
  if (cut <= 0 || cut >= wordLength) return false;
  // The first cut keeps the pieces as they were, to break them again at another width: so
  // far only places (and tab widths) changed, which breaking sets anew.
  if (!out_.Source) out_.Source = std::make_shared<const TRVPieceList>(TRVPieceList{pieces_, out_.Items});
  TRVPiece& piece = pieces_[static_cast<size_t>(index)];
  const float wholeWidth = piece.Width;
  TRVPiece rest = piece;
  rest.NewLine = false;
  rest.Offset += cut;
  rest.Length -= cut;
  piece.Length = cut;
  piece.SpaceLength = 0;
  piece.SpaceWidth = 0;
  piece.Width = static_cast<float>(metrics.horizontalAdvance(word.left(cut).toString()));
  piece.BreakAfter = true;
  const int restLength = wordLength - cut;
  rest.Width = restLength > kMeasuredRestLength
                   ? std::max(wholeWidth - piece.Width, 0.0f)
                   : static_cast<float>(metrics.horizontalAdvance(word.mid(cut, restLength).toString()));
  pieces_.insert(pieces_.begin() + index + 1, rest);
  return true;
}

// The item's text as it is drawn, kept for the item whose word is being cut.
const QString& LineBreaker::DisplayText(int index) {
  const int item = pieces_[static_cast<size_t>(index)].ParaItem;
  if (item != displayItem_) {
    displayText_ = in_.Measurer.DisplayText(TextItem(index).StyleNo, TextItem(index).Text);
    displayItem_ = item;
  }
  return displayText_;
}

// Places pieces from start on one line; returns the index of the first piece of the next.
int LineBreaker::PlaceLine(int start, int lineNo) {
  float x = static_cast<float>(lineNo == 0 ? geo_.FirstLeft : geo_.Left);
  const float right = static_cast<float>(geo_.Right);
  int lastBreak = -1;
  int j = start;
  for (; j < static_cast<int>(pieces_.size()); ++j) {
    TRVPiece* p = &pieces_[static_cast<size_t>(j)];
    if (j > start && (p->NewLine || p->Kind == TRVPieceKind::FullWidth)) break;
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

namespace {

enum class Direction : std::uint8_t { Neutral, Left, Right, Number };

bool IsRightToLeft(QChar c) {
  const QChar::Direction d = c.direction();
  return d == QChar::DirR || d == QChar::DirAL;
}

// The direction of a word: that of its first strong letter; a word of digits is a number.
Direction WordDirection(QStringView word) {
  bool digits = false;
  for (const QChar c : word) {
    switch (c.direction()) {
      case QChar::DirL: return Direction::Left;
      case QChar::DirR:
      case QChar::DirAL: return Direction::Right;
      case QChar::DirEN:
      case QChar::DirAN: digits = true; break;
      default: break;
    }
  }
  return digits ? Direction::Number : Direction::Neutral;
}

}  // namespace

bool LineBreaker::HasRightToLeftText() const {
  if (para_.BiDiMode == rvbdRightToLeft) return true;
  for (int i = in_.FirstItem; i < in_.FirstItem + in_.ItemCount; ++i) {
    const TCustomRVItemInfo* item = in_.Data.GetItem(i);
    if (!item->IsText()) continue;
    // Hebrew is the first right-to-left script of Unicode: nothing below it needs a look.
    for (const QChar c : static_cast<const TRVTextItemInfo&>(*item).Text) {
      if (c.unicode() >= 0x0590 && IsRightToLeft(c)) return true;
    }
  }
  return false;
}

// The Unicode bidirectional algorithm at the level of words (each word keeps its own
// order, which the text shaper gives it): words get embedding levels from their strong
// direction, digits and blanks resolve by their neighbours, and runs of words are
// reversed from the highest level down. The words then take the line's places left to
// right in their new order, each gap staying with the words it stood between.
void LineBreaker::ReorderRightToLeft(const TRVLine& line) {
  const int n = line.PieceCount;
  if (n < 1) return;
  TRVPiece* first = &pieces_[static_cast<size_t>(line.FirstPiece)];
  const bool rtlBase = para_.BiDiMode == rvbdRightToLeft;
  for (int i = 0; i < n; ++i) first[i].RightToLeftBase = rtlBase;
  if (first->Kind == TRVPieceKind::FullWidth) return;
  std::vector<Direction> dirs(static_cast<size_t>(n), Direction::Neutral);
  for (int i = 0; i < n; ++i) {
    const TRVPiece& p = first[i];
    if (p.Kind != TRVPieceKind::Text) continue;
    const TRVTextItemInfo& item = TextItem(line.FirstPiece + i);
    const QString text = in_.Measurer.DisplayText(item.StyleNo, item.Text);
    dirs[static_cast<size_t>(i)] = WordDirection(QStringView(text).mid(p.Offset, p.Length));
  }
  // Digits after right-to-left letters (or at the start of a right-to-left paragraph) read
  // as a number inside that text; otherwise as left-to-right text.
  Direction previousStrong = rtlBase ? Direction::Right : Direction::Left;
  for (Direction& d : dirs) {
    if (d == Direction::Number && previousStrong == Direction::Left) d = Direction::Left;
    if (d == Direction::Left || d == Direction::Right) previousStrong = d;
  }
  // Neutrals between two words of one direction take it (numbers count as right to left);
  // others take the paragraph's.
  const Direction base = rtlBase ? Direction::Right : Direction::Left;
  const auto strongOf = [](Direction d) { return d == Direction::Number ? Direction::Right : d; };
  for (int i = 0; i < n;) {
    if (dirs[static_cast<size_t>(i)] != Direction::Neutral) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && dirs[static_cast<size_t>(j)] == Direction::Neutral) ++j;
    const Direction before = i > 0 ? strongOf(dirs[static_cast<size_t>(i) - 1]) : base;
    const Direction after = j < n ? strongOf(dirs[static_cast<size_t>(j)]) : base;
    const Direction resolved = before == after ? before : base;
    for (int k = i; k < j; ++k) dirs[static_cast<size_t>(k)] = resolved;
    i = j;
  }
  // A right-to-left word next to right-to-left text is shaped right to left; elsewhere in a
  // left-to-right paragraph its leading and trailing neutrals belong to the paragraph's
  // direction, as the bidirectional algorithm resolves them.
  for (int i = 0; i < n && !rtlBase; ++i) {
    if (dirs[static_cast<size_t>(i)] != Direction::Right || first[i].Kind != TRVPieceKind::Text) continue;
    const bool before = i > 0 && strongOf(dirs[static_cast<size_t>(i) - 1]) == Direction::Right;
    const bool after = i + 1 < n && strongOf(dirs[static_cast<size_t>(i) + 1]) == Direction::Right;
    first[i].RightToLeftBase = before || after;
  }
  if (n < 2) return;
  std::vector<int> levels(static_cast<size_t>(n));
  bool anyOdd = false;
  for (int i = 0; i < n; ++i) {
    const Direction d = dirs[static_cast<size_t>(i)];
    const int level = d == Direction::Right ? 1 : d == Direction::Number ? 2 : (rtlBase ? 2 : 0);
    levels[static_cast<size_t>(i)] = level;
    anyOdd = anyOdd || level == 1;
  }
  if (!anyOdd && !rtlBase) return;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  for (int level = 2; level >= 1; --level) {
    for (int i = 0; i < n;) {
      if (levels[static_cast<size_t>(order[static_cast<size_t>(i)])] < level) {
        ++i;
        continue;
      }
      int j = i;
      while (j < n && levels[static_cast<size_t>(order[static_cast<size_t>(j)])] >= level) ++j;
      std::reverse(order.begin() + i, order.begin() + j);
      i = j;
    }
  }
  // Gaps between logical neighbours, alignment and justification included.
  std::vector<float> gapAfter(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i + 1 < n; ++i) gapAfter[static_cast<size_t>(i)] = first[i + 1].X - (first[i].X + first[i].Width);
  float x = first[0].X;
  for (int k = 0; k < n; ++k) {
    const int i = order[static_cast<size_t>(k)];
    first[i].X = x;
    x += first[i].Width;
    if (k + 1 < n) x += gapAfter[static_cast<size_t>(std::min(i, order[static_cast<size_t>(k) + 1]))];
  }
}

void LineBreaker::FinishLine(int start, int end, bool lastOfParagraph, int& y) {
  TRVLine line;
  line.FirstPiece = start;
  line.PieceCount = end - start;
  int textAscent = 0;
  for (int i = start; i < end; ++i) {
    const TRVPiece& p = pieces_[static_cast<size_t>(i)];
    if (p.Kind == TRVPieceKind::Text || p.Kind == TRVPieceKind::Tab) {
      const TRVItemMetrics& m = out_.Metrics(p);
      textAscent = std::max(textAscent, m.Ascent + m.BaselineShift);
    }
  }
  if (textAscent == 0) textAscent = in_.Measurer.Font(0).Ascent;
  int maxAscent = 0;
  int maxDescent = 0;
  for (int i = start; i < end; ++i) {
    const TRVPiece& p = pieces_[static_cast<size_t>(i)];
    TRVItemMetrics& m = out_.Items[static_cast<size_t>(p.ParaItem)];
    // Only the object's height counts here, so placing it again (at another width) gives
    // the same result.
    if (p.Kind == TRVPieceKind::Object && in_.Data.GetItem(in_.FirstItem + p.ParaItem)->VAlign() == rvvaMiddle) {
      const int h = m.Ascent + m.Descent;
      m.Ascent = (h + textAscent + 1) / 2;
      m.Descent = h - m.Ascent;
    }
    maxAscent = std::max(maxAscent, m.Ascent + m.BaselineShift);
    maxDescent = std::max(maxDescent, m.Descent - m.BaselineShift);
  }
  line.Top = y;
  line.Baseline = y + maxAscent;
  line.Height = maxAscent + maxDescent;
  // "At least" spacing on paper: the room a line lacks goes above its text, as word
  // processors place it.
  if (in_.Measurer.LineGaps() && para_.PrintedMinLineHeight > line.Height) {
    line.Baseline += para_.PrintedMinLineHeight - line.Height;
    line.Height = para_.PrintedMinLineHeight;
  }
  if (para_.LineSpacingType == rvlsPercent && para_.LineSpacing != 100 && para_.LineSpacing > 0)
    line.Height = line.Height * para_.LineSpacing / 100;
  else if (para_.LineSpacingType == rvlsSpaceBetween && !lastOfParagraph)
    line.Height += para_.LineSpacing;
  Align(line, lastOfParagraph);
  if (bidi_) ReorderRightToLeft(line);
  const TRVPiece& lastPiece = pieces_[static_cast<size_t>(end) - 1];
  line.Right = lastPiece.X + lastPiece.Width;
  for (int i = start; i < end; ++i) {
    const TRVPiece& p = pieces_[static_cast<size_t>(i)];
    line.Right = std::max(line.Right, p.X + p.Width);
  }
  out_.Lines.push_back(line);
  y += line.Height;
}

void LineBreaker::Run(const ParaGeometry& geometry) {
  geo_ = geometry;
  bidi_ = HasRightToLeftText();
  int y = out_.ContentTop;
  int start = 0;
  int lineNo = 0;
  while (start < static_cast<int>(pieces_.size())) {
    const int end = std::max(PlaceLine(start, lineNo), start + 1);
    const bool last = end >= static_cast<int>(pieces_.size()) || pieces_[static_cast<size_t>(end)].NewLine;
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

namespace {

// A table stands alone in its paragraph: one line as high as the table, placed by the
// paragraph's alignment. A table wider than the text width keeps its width and overflows to
// the right.
void FormatTable(const TRVParaFormatInput& in, const TParaInfo& para, TRVParaLayout& out) {
  const auto& table = static_cast<const TRVTableItemInfo&>(*in.Data.GetItem(in.FirstItem));
  const int left = in.TextLeft + std::max(para.LeftIndent, 0);
  const int width = std::max(in.TextWidth - std::max(para.LeftIndent, 0) - std::max(para.RightIndent, 0), 1);
  TRVTableLayoutCache& cache = table.LayoutCache();
  cache.Format(table, in.Style, in.Measurer, width);
  TRVPiece piece;
  piece.Kind = TRVPieceKind::FullWidth;
  piece.Width = static_cast<float>(cache.Width());
  const int extra = std::max(width - cache.Width(), 0);
  piece.X = static_cast<float>(left + (para.Alignment == rvaRight ? extra : para.Alignment == rvaCenter ? extra / 2 : 0));
  out.Pieces.push_back(piece);
  out.Items.push_back({cache.Height(), 0, 0, -1});
  TRVLine line;
  line.Top = out.ContentTop;
  line.Height = cache.Height();
  line.Baseline = line.Top + line.Height;
  line.PieceCount = 1;
  line.Right = piece.X + piece.Width;
  out.Lines.push_back(line);
  out.ContentLeft = left;
  out.ContentRight = left + width;
  out.ContentBottom = line.Top + line.Height;
}

}  // namespace

TRVParaLayout FormatParagraph(const TRVParaFormatInput& in, TRVParaLayout* earlier) {
  TRVParaLayout out;
  out.FirstItem = in.FirstItem;
  out.ItemCount = in.ItemCount;
  const TCustomRVItemInfo* first = in.Data.GetItem(in.FirstItem);
  const TParaInfo& para = in.Style.ParaStyle(first->ParaNo);
  out.PageBreakBefore = first->PageBreakBefore();
  out.StartsPage = out.PageBreakBefore || (para.Options & rvpaoPageBreakBefore) != 0;
  out.ContentTop = para.SpaceBefore;
  if (first->StyleNo == rvsTable) {
    FormatTable(in, para, out);
    out.Height = out.ContentBottom + para.SpaceAfter;
    return out;
  }
  TRVPieceList pieces;
  if (earlier && earlier->Source) {
    pieces = *earlier->Source;
    out.Source = std::move(earlier->Source);
  } else if (earlier && !earlier->Pieces.empty()) {
    pieces.Pieces = std::move(earlier->Pieces);
    pieces.Items = std::move(earlier->Items);
  } else {
    pieces = CollectPieces(in);
  }
  const ParaGeometry geometry = Geometry(in, para, pieces);
  // A hanging first line (or a list marker) belongs inside the paragraph's border and
  // background too.
  out.ContentLeft = std::min(geometry.Left, geometry.FirstLeft);
  out.ContentRight = geometry.Right;
  LineBreaker(in, para, std::move(pieces), out).Run(geometry);
  // Cutting inserts pieces: without a cut at this width the pieces are their own source again.
  if (out.Source && out.Source->Pieces.size() == out.Pieces.size()) out.Source.reset();
  // Kept for as long as the paragraph is: no room held beyond what it uses.
  out.Pieces.shrink_to_fit();
  out.Lines.shrink_to_fit();
  out.Height = out.ContentBottom + para.SpaceAfter;
  return out;
}

}  // namespace richdoc
