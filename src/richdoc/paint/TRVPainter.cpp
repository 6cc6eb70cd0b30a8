#include "richdoc/paint/TRVPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "richdoc/paint/RVPaintUtils.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/paint/RVTablePaint.h"
#include "richdoc/layout/RVTextMeasurer.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// Ink of a paragraph (borders, italic overhang) may reach this far beyond its own rows.
constexpr int kOverhang = 64;
constexpr int kDash = 4;

// What a painter paints: the document, or one table cell with its own layout.
struct PaintSource {
  const TCustomRVData& Data;
  const TRVDocLayout& Layout;
  std::uint32_t Options;  // the document's TRVOption bits
  int LineLeft;           // where page-break and checkpoint dashes start
};

class DocumentPainter {
 public:
  DocumentPainter(const PaintSource& source, QPainter& painter, const QRect& rect, const TRVPaintOptions& options)
      : doc_(source.Data), layout_(source.Layout), docOptions_(source.Options), lineLeft_(source.LineLeft),
        style_(*source.Data.GetRVStyle()), p_(painter), rect_(rect), options_(options),
        overhang_(options.PaintNeighbours ? kOverhang : 0) {}

  void Run();

 private:
  void PaintParagraph(const TRVParaLayout& para);
  void PaintBackground(const TRVParaLayout& para, const TParaInfo& info);
  void PaintBorder(const TRVParaLayout& para, const TParaInfo& info);
  void PaintLine(const TRVParaLayout& para, const TRVLine& line, const TParaInfo& info);
  void PaintText(const TCustomRVItemInfo& item, const TRVPiece& piece, const TRVItemMetrics& metrics, int baseline,
                 bool lastOnLine, bool hot);
  void PaintTrailingUnderline(const TCustomRVItemInfo& item, const TRVPiece& piece, int baseline, int right);
  void PaintTabLeader(const TCustomRVItemInfo& item, const TRVPiece& piece, int tabIndex, int baseline,
                      const TParaInfo& info);
  void PaintObject(const TCustomRVItemInfo& item, const TRVPiece& piece, const TRVParaLayout& para, const TRVLine& line,
                   int baseline, bool hot);
  void HorizontalDashes(int y, int dash, graphics::TColor color);
  void PaintTable(const TRVTableItemInfo& table, int left, int top);
  void PaintCell(const TRVTableItemInfo& table, const TRVCellLayout& placed, QPoint origin);
  const QFont& FontOf(int styleNo);
  void SetFont(int styleNo);
  void SetPen(graphics::TColor color);
  void AddGlyphs(const QGlyphRun& run, QPointF origin);
  void FlushGlyphs();
  QImage* StampTarget();
  bool StampWord(const TRVPaintCache::ShapedText& shaped, QPointF origin, graphics::TColor color);

  const TCustomRVData& doc_;
  const TRVDocLayout& layout_;
  std::uint32_t docOptions_;
  int lineLeft_;
  const TRVStyle& style_;
  QPainter& p_;
  QRect rect_;
  TRVPaintOptions options_;
  int overhang_;  // how far beyond rect lines are painted
  TRVPaintCache ownFonts_;  // the fonts of a paint without a cache of the caller's
  // The text style whose font the painter holds, -1 when unknown. Setting a font again costs
  // Qt a new lookup of its font engine at the next text drawn, so it is set only on a change.
  int fontStyle_ = -1;
  // Likewise the colour of the painter's pen (a new pen each time it is set); clNone: unknown.
  graphics::TColor penColor_ = graphics::clNone;
  // Glyphs of consecutive words in one font and the pen's colour, drawn as one run: a call of
  // drawGlyphRun costs more than the few glyphs of a word. They are drawn before anything else
  // is painted, so everything is painted in the order it always was, at the same positions.
  struct GlyphBatch {
    QRawFont Font;
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
  };
  GlyphBatch batch_;
  // Where words are set from their stencils instead of through Qt's glyph drawing, which costs
  // more than the few pixels a word sets: a 32-bit picture under a painter that only moves by
  // whole pixels, and text without anti-aliasing. Null where Qt draws every word.
  QImage* stampTarget_ = nullptr;
  uchar* stampBits_ = nullptr;
  qsizetype stampStride_ = 0;
  QPoint stampOffset_;  // the painter's translation
  QRect stampClip_;     // the painter's clip (rect_) and the picture, in its pixels
};

void DocumentPainter::AddGlyphs(const QGlyphRun& run, QPointF origin) {
  if (run.flags() != QGlyphRun::GlyphRunFlags()) {
    FlushGlyphs();
    p_.drawGlyphRun(origin, run);
    return;
  }
  const QRawFont font = run.rawFont();
  if (!batch_.Glyphs.isEmpty() && !(font == batch_.Font)) FlushGlyphs();
  if (batch_.Glyphs.isEmpty()) batch_.Font = font;
  batch_.Glyphs.append(run.glyphIndexes());
  // The sum drawGlyphRun(origin, run) takes for each glyph, so the pixels are those of the run.
  for (const QPointF& position : run.positions()) batch_.Positions.append(origin + position);
}

QImage* DocumentPainter::StampTarget() {
  if (!options_.Cache || options_.Antialias) return nullptr;
  QPaintDevice* device = p_.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32) return nullptr;
  const QTransform transform = p_.deviceTransform();
  if (transform.type() > QTransform::TxTranslate || p_.opacity() != 1.0 ||
      p_.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return nullptr;
  }
  constexpr double kLargestShift = 1 << 24;
  const double dx = transform.dx(), dy = transform.dy();
  if (dx != std::floor(dx) || dy != std::floor(dy) || std::abs(dx) > kLargestShift || std::abs(dy) > kLargestShift)
    return nullptr;
  stampOffset_ = QPoint(static_cast<int>(dx), static_cast<int>(dy));
  stampClip_ = rect_.translated(stampOffset_).intersected(image->rect());
  stampBits_ = image->bits();
  stampStride_ = image->bytesPerLine();
  return image;
}

// A run of up to four pixels by four stores that overlap as the length asks, without a branch
// on the length: most runs of ink across a glyph's row are that short.
constexpr int kShortRun = 4;
void SetShortRun(QRgb* from, int length, QRgb pixel) {
  const int last = length - 1;
  from[0] = pixel;
  from[std::min(1, last)] = pixel;
  from[std::max(last - 1, 0)] = pixel;
  from[last] = pixel;
}

// The pixels of the word are those Qt would set: the stencil was drawn by Qt at the same
// fraction of a pixel, and a translation by whole pixels moves every glyph by as many.
// Glyphs at negative positions are left to Qt, whose rounding may not be the same there.
bool DocumentPainter::StampWord(const TRVPaintCache::ShapedText& shaped, QPointF origin, graphics::TColor color) {
  if (!stampTarget_) return false;
  const double whole = std::floor(origin.x());
  if (whole < 0 || whole + stampOffset_.x() < 0 || whole > std::numeric_limits<int>::max() / 2) return false;
  const QRgb pixel = ToQColor(color).rgba();
  if (qAlpha(pixel) != 255) return false;
  const TRVPaintCache::Stencil* found = options_.Cache->StencilOf(shaped, origin.x() - whole);
  if (!found || !found->Usable) return false;
  const TRVPaintCache::Stencil& stencil = *found;
  const QRect box = stencil.Box.translated(static_cast<int>(whole) + stampOffset_.x(),
                                           static_cast<int>(origin.y()) + stampOffset_.y());
  const int left = box.left() - stencil.Box.left(), baseline = box.top() - stencil.Box.top();
  if (stampClip_.contains(box)) {
    for (const TRVPaintCache::InkRun& run : stencil.Runs) {
      QRgb* from = reinterpret_cast<QRgb*>(stampBits_ + (baseline + run.Dy) * stampStride_) + left + run.Dx;
      if (run.Length <= kShortRun) {
        SetShortRun(from, run.Length, pixel);
      } else {
        std::fill_n(from, run.Length, pixel);
      }
    }
    return true;
  }
  for (const TRVPaintCache::InkRun& run : stencil.Runs) {
    const int y = baseline + run.Dy;
    if (y < stampClip_.top() || y > stampClip_.bottom()) continue;
    const int from = std::max(left + run.Dx, stampClip_.left());
    const int to = std::min(left + run.Dx + run.Length, stampClip_.right() + 1);
    if (from < to) std::fill_n(reinterpret_cast<QRgb*>(stampBits_ + y * stampStride_) + from, to - from, pixel);
  }
  return true;
}

void DocumentPainter::FlushGlyphs() {
  if (batch_.Glyphs.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(batch_.Font);
  run.setGlyphIndexes(batch_.Glyphs);
  run.setPositions(batch_.Positions);
  p_.drawGlyphRun(QPointF(0, 0), run);
  batch_.Glyphs.clear();
  batch_.Positions.clear();
}

const QFont& DocumentPainter::FontOf(int styleNo) {
  return (options_.Cache ? *options_.Cache : ownFonts_).Font(style_, styleNo, options_.Antialias);
}

void DocumentPainter::SetPen(graphics::TColor color) {
  if (color == penColor_ && color != graphics::clNone) return;
  FlushGlyphs();
  p_.setPen(ToQColor(color));
  penColor_ = color;
}

void DocumentPainter::SetFont(int styleNo) {
  if (styleNo == fontStyle_) return;
  p_.setFont(FontOf(styleNo));
  fontStyle_ = styleNo;
}

void DocumentPainter::HorizontalDashes(int y, int dash, graphics::TColor color) {
  FlushGlyphs();
  const QColor c = ToQColor(color);
  const int left = lineLeft_;
  const int right = lineLeft_ + layout_.TextWidth();
  for (int x = left; x < right; x += 2 * dash) p_.fillRect(QRect(x, y, std::min(dash, right - x), 1), c);
}

QRect ContentBox(const TRVParaLayout& para) {
  return QRect(QPoint(para.ContentLeft, para.Top + para.ContentTop),
               QPoint(para.ContentRight - 1, para.Top + para.ContentBottom - 1));
}

QRect Expand(const QRect& r, const TRVRect& by) { return r.adjusted(-by.Left, -by.Top, by.Right, by.Bottom); }

void DocumentPainter::PaintBackground(const TRVParaLayout& para, const TParaInfo& info) {
  if (info.Background.Color == graphics::clNone) return;
  FlushGlyphs();
  p_.fillRect(Expand(ContentBox(para), info.Background.BorderOffsets), ToQColor(info.Background.Color));
}

// The lines of a border from the inside out: distance from the framed rectangle, thickness.
struct BorderLine {
  int Distance;
  int Thickness;
};

std::vector<BorderLine> BorderLines(const TRVBorder& b) {
  const int w = std::max(b.Width, 1);
  const int gap = std::max(b.InternalWidth, 0);
  switch (b.Style) {
    case rvbNone: return {};
    case rvbSingle: return {{0, w}};
    case rvbDouble: return {{0, w}, {w + gap, w}};
    case rvbTriple: return {{0, w}, {w + gap, w}, {2 * (w + gap), w}};
    case rvbThickInside: return {{0, 2 * w}, {2 * w + gap, w}};
    case rvbThickOutside: return {{0, w}, {w + gap, 2 * w}};
    case rvbWavy:
    case rvbEmboss:
    case rvbEngrave:
    case rvbInset:
    case rvbOutset: break;  // one band per side (BandStyle)
  }
  return {};
}

// The frame styles drawn as one band per side, in the cell edges' lines; none for the styles
// of parallel lines.
std::optional<TRVCellEdgeStyle> BandStyle(TRVBorderStyle style) {
  switch (style) {
    case rvbWavy: return rvesWavy;
    case rvbEmboss: return rvesEmboss;
    case rvbEngrave: return rvesEngrave;
    case rvbInset: return rvesInset;
    case rvbOutset: return rvesOutset;
    default: return std::nullopt;
  }
}

void DocumentPainter::PaintBorder(const TRVParaLayout& para, const TParaInfo& info) {
  const TRVBorder& b = info.Border;
  const QRect frame = Expand(ContentBox(para), b.BorderOffsets);
  const QColor color = ToQColor(b.Color);
  FlushGlyphs();
  if (const std::optional<TRVCellEdgeStyle> band = BandStyle(b.Style)) {
    const int t = std::max(b.GetTotalWidth(), 1);
    const QRect outer = frame.adjusted(-(t - 1), -(t - 1), t - 1, t - 1);
    if (b.VisibleBorders.Top) PaintEdgeBand(p_, QRect(outer.left(), outer.top(), outer.width(), t), true, true, *band, color);
    if (b.VisibleBorders.Left) PaintEdgeBand(p_, QRect(outer.left(), outer.top(), t, outer.height()), false, true, *band, color);
    if (b.VisibleBorders.Bottom)
      PaintEdgeBand(p_, QRect(outer.left(), outer.bottom() - t + 1, outer.width(), t), true, false, *band, color);
    if (b.VisibleBorders.Right)
      PaintEdgeBand(p_, QRect(outer.right() - t + 1, outer.top(), t, outer.height()), false, false, *band, color);
    return;
  }
  for (const BorderLine& line : BorderLines(b)) {
    const QRect outer = frame.adjusted(-(line.Distance + line.Thickness - 1), -(line.Distance + line.Thickness - 1),
                                       line.Distance + line.Thickness - 1, line.Distance + line.Thickness - 1);
    const int t = line.Thickness;
    if (b.VisibleBorders.Left) p_.fillRect(QRect(outer.left(), outer.top(), t, outer.height()), color);
    if (b.VisibleBorders.Right) p_.fillRect(QRect(outer.right() - t + 1, outer.top(), t, outer.height()), color);
    if (b.VisibleBorders.Top) p_.fillRect(QRect(outer.left(), outer.top(), outer.width(), t), color);
    if (b.VisibleBorders.Bottom) p_.fillRect(QRect(outer.left(), outer.bottom() - t + 1, outer.width(), t), color);
  }
}

// Underlined blanks at the end of a line are a fill-in rule ("Name: ____"): the line does
// not draw them as text, but their underline is drawn, up to the right edge of the text.
void DocumentPainter::PaintTrailingUnderline(const TCustomRVItemInfo& textItem, const TRVPiece& piece, int baseline,
                                             int right) {
  const auto& item = static_cast<const TRVTextItemInfo&>(textItem);
  const TFontInfo& info = style_.TextStyle(item.StyleNo);
  if ((info.Style & fsUnderline) == 0 || item.Text.isRightToLeft()) return;
  const float from = piece.X + piece.Width;
  const float to = std::min(from + piece.SpaceWidth, static_cast<float>(right));
  if (to <= from) return;
  const QFontMetricsF metrics(FontOf(item.StyleNo));
  const qreal thickness = std::max<qreal>(1.0, metrics.lineWidth());
  FlushGlyphs();
  p_.fillRect(QRectF(from, baseline + metrics.underlinePos() - thickness / 2, to - from, thickness), ToQColor(info.Color));
}

// A hyperlink under the mouse shows its style's hover colours; a style without a hover text
// colour takes the style sheet's.
void DocumentPainter::PaintText(const TCustomRVItemInfo& textItem, const TRVPiece& piece, const TRVItemMetrics& metrics,
                                int baseline, bool lastOnLine, bool hot) {
  const auto& item = static_cast<const TRVTextItemInfo&>(textItem);
  const TFontInfo& info = style_.TextStyle(item.StyleNo);
  const int length = lastOnLine ? piece.Length - piece.SpaceLength : piece.Length;
  graphics::TColor color = info.Color;
  graphics::TColor back = info.BackColor;
  if (hot) {
    color = info.HoverColor != graphics::clNone ? info.HoverColor : style_.HoverColor;
    if (color == graphics::clNone) color = info.Color;
    if (info.HoverBackColor != graphics::clNone) back = info.HoverBackColor;
  }
  if (back != graphics::clNone) {
    const int left = static_cast<int>(std::floor(piece.X));
    const int right = static_cast<int>(std::floor(piece.X + piece.Width + (lastOnLine ? 0 : piece.SpaceWidth)));
    FlushGlyphs();
    p_.fillRect(QRect(left, baseline - metrics.Ascent, right - left, metrics.Ascent + metrics.Descent), ToQColor(back));
  }
  if (length <= 0) return;
  // Not through the layout's measurer: the export paints on another thread than the editor.
  // Character for character, so only the piece's own characters are mapped.
  QString text = DisplayTextOf(info, item.Text.mid(piece.Offset, length));
  // A right-to-left word would be drawn with its trailing blanks on its left, over the gap
  // before it; the word alone stands where the layout put it.
  if (text.isRightToLeft() || piece.RightToLeftBase) text.truncate(std::max(piece.Length - piece.SpaceLength, 0));
  SetPen(color);
  if (options_.Cache && (options_.GlyphRunsWhenScaled || p_.transform().type() <= QTransform::TxTranslate)) {
    if (const TRVPaintCache::ShapedText* shaped =
            options_.Cache->Shaped(style_, item.StyleNo, options_.Antialias, text, p_.device())) {
      const QPointF origin(piece.X, baseline);
      // Words of the lines just outside the area whose glyphs cannot reach into it.
      if (!shaped->Ink.translated(origin).intersects(rect_)) return;
      if (StampWord(*shaped, origin, color)) return;
      for (const QGlyphRun& run : shaped->Runs) AddGlyphs(run, origin);
      return;
    }
  }
  FlushGlyphs();
  SetFont(item.StyleNo);
  // Qt's bidirectional shaping orders and mirrors the word in the direction the layout gave
  // it; left to itself it would take the direction of the word's first letter.
  const Qt::LayoutDirection saved = p_.layoutDirection();
  p_.setLayoutDirection(piece.RightToLeftBase ? Qt::RightToLeft : Qt::LeftToRight);
  p_.drawText(QPointF(piece.X, baseline), text);
  p_.setLayoutDirection(saved);
}

void DocumentPainter::PaintTabLeader(const TCustomRVItemInfo& item, const TRVPiece& piece, int tabIndex, int baseline,
                                     const TParaInfo& info) {
  if (tabIndex < 0 || tabIndex >= static_cast<int>(info.Tabs.size())) return;
  const QString& leader = info.Tabs[static_cast<size_t>(tabIndex)].Leader;
  if (leader.isEmpty() || piece.Width <= 0) return;
  const auto& tab = static_cast<const TRVTabItemInfo&>(item);
  const QFont& font = FontOf(tab.TextStyleNo);
  const float step = static_cast<float>(QFontMetricsF(font).horizontalAdvance(leader));
  if (step <= 0) return;
  FlushGlyphs();
  SetFont(tab.TextStyleNo);
  SetPen(style_.TextStyle(tab.TextStyleNo).Color);
  // Leaders stand on a grid of the leader's width so that leaders of lines above each
  // other line up; only whole leaders inside the tab are drawn.
  for (float x = std::ceil(piece.X / step) * step; x + step <= piece.X + piece.Width; x += step)
    p_.drawText(QPointF(x, baseline), leader);
}

void DocumentPainter::PaintObject(const TCustomRVItemInfo& item, const TRVPiece& piece, const TRVParaLayout& para,
                                  const TRVLine& line, int baseline, bool hot) {
  // Items and tables set fonts and pens of their own.
  FlushGlyphs();
  fontStyle_ = -1;
  penColor_ = graphics::clNone;
  TRVItemContext ctx{style_, options_.Antialias};
  ctx.Hot = hot;
  if (item.StyleNo == rvsTable) {
    PaintTable(static_cast<const TRVTableItemInfo&>(item), static_cast<int>(piece.X), para.Top + line.Top);
    return;
  }
  if (piece.Kind == TRVPieceKind::FullWidth) {
    item.Paint(p_, QRect(static_cast<int>(piece.X), para.Top + line.Top, static_cast<int>(piece.Width), line.Height),
               baseline, ctx);
    return;
  }
  const TRVItemMetrics& metrics = para.Metrics(piece);
  const QRect box(static_cast<int>(std::lround(piece.X)), baseline - metrics.Ascent, static_cast<int>(std::lround(piece.Width)),
                  metrics.Ascent + metrics.Descent);
  item.Paint(p_, box, baseline, ctx);
  if (options_.PictureBoxes && (item.StyleNo == rvsPicture || item.StyleNo == rvsHotPicture)) {
    options_.PictureBoxes->push_back(p_.transform().mapRect(box));
  }
}

void DocumentPainter::PaintLine(const TRVParaLayout& para, const TRVLine& line, const TParaInfo& info) {
  const int lineBaseline = para.Top + line.Baseline;
  for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    const TRVPiece& piece = para.Pieces[static_cast<size_t>(i)];
    const TRVItemMetrics& metrics = para.Metrics(piece);
    const int baseline = lineBaseline - metrics.BaselineShift;
    const int itemNo = para.FirstItem + piece.ParaItem;
    const TCustomRVItemInfo& item = *doc_.GetItem(itemNo);
    const bool hot = options_.HoverData == &doc_ && options_.HoverItemNo == itemNo;
    if ((docOptions_ & rvoShowCheckpoints) && item.Checkpoint && piece.Offset == 0)
      HorizontalDashes(para.Top + line.Top, 1, style_.CheckpointColor);
    switch (piece.Kind) {
      case TRVPieceKind::Text: {
        const bool last = i == line.FirstPiece + line.PieceCount - 1;
        PaintText(item, piece, metrics, baseline, last, hot);
        if (last && piece.SpaceLength > 0) PaintTrailingUnderline(item, piece, baseline, para.ContentRight);
        break;
      }
      case TRVPieceKind::Tab: PaintTabLeader(item, piece, metrics.TabIndex, baseline, info); break;
      default: PaintObject(item, piece, para, line, baseline, hot); break;
    }
  }
}

void DocumentPainter::PaintParagraph(const TRVParaLayout& para) {
  const TParaInfo& info = style_.ParaStyle(doc_.GetItem(para.FirstItem)->ParaNo);
  PaintBackground(para, info);
  PaintBorder(para, info);
  if (para.PageBreakBefore && (docOptions_ & rvoShowPageBreaks)) HorizontalDashes(para.Top, kDash, style_.PageBreakColor);
  for (const TRVLine& line : para.Lines) {
    const int top = para.Top + line.Top;
    if (top > rect_.bottom() + overhang_ || top + line.Height <= rect_.top() - overhang_) continue;
    PaintLine(para, line, info);
  }
}

// Cells are painted from their own layouts, each with the painter moved to the cell's
// content origin and clipped to the part of the cell inside the area being painted.
void DocumentPainter::PaintTable(const TRVTableItemInfo& table, int left, int top) {
  const TRVTableLayoutCache& cache = table.LayoutCache();
  const QRect box(left, top, cache.Width(), cache.Height());
  if (!box.intersects(rect_.adjusted(-overhang_, -overhang_, overhang_, overhang_))) return;
  TRVTableFrame frame{table, cache, QPoint(left, top), options_.ShowTableGridLines};
  PaintTableBackground(p_, frame);
  for (const TRVCellLayout& placed : cache.Cells()) {
    const QRect cellBox = placed.Box.translated(left, top);
    if (cellBox.top() > rect_.bottom() || cellBox.bottom() < rect_.top()) continue;
    PaintCell(table, placed, QPoint(left, top));
  }
  PaintTableLines(p_, frame);
}

void DocumentPainter::PaintCell(const TRVTableItemInfo& table, const TRVCellLayout& placed, QPoint origin) {
  const TRVDocLayout* layout = table.LayoutCache().CellLayout(placed.Cell);
  if (!layout) return;
  const QPoint content = placed.ContentOrigin + origin;
  const int frame = std::max(table.CellBorderWidth, 0);
  const QRect inside = placed.Box.translated(origin).adjusted(frame, frame, -frame, -frame);
  const QRect visible = inside.intersected(rect_);
  if (visible.isEmpty()) return;
  p_.save();
  p_.translate(content);
  TRVPaintOptions cellOptions = options_;
  cellOptions.FillBackground = false;
  DocumentPainter(PaintSource{*placed.Cell, *layout, docOptions_, 0}, p_, visible.translated(-content), cellOptions).Run();
  p_.restore();
}

void DocumentPainter::Run() {
  p_.save();
  p_.setClipRect(rect_);
  p_.setRenderHint(QPainter::TextAntialiasing, options_.Antialias);
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  stampTarget_ = StampTarget();
  if (options_.FillBackground) p_.fillRect(rect_, ToQColor(style_.Color));
  const auto& paras = layout_.Paragraphs();
  const int first = layout_.ParagraphAtY(rect_.top() - overhang_);
  for (int i = std::max(first, 0); i < static_cast<int>(paras.size()); ++i) {
    if (paras[static_cast<size_t>(i)].Top > rect_.bottom() + overhang_) break;
    PaintParagraph(paras[static_cast<size_t>(i)]);
  }
  FlushGlyphs();
  p_.restore();
}

// Qt draws glyphs of this pixel size and larger as outlines, by other routines for text and
// for glyph runs; smaller ones come from its glyph cache either way.
constexpr int kLargestCachedGlyphs = 63;
// Words kept before the cache starts afresh, so a document of very many distinct words keeps
// its memory bounded (a few hundred bytes a word).
constexpr qsizetype kMaxWords = 100000;
constexpr int kInkMargin = 2;

// Text that Qt lays out exactly as QPainter::drawText does with a left-to-right painter: no
// right-to-left characters (their order depends on the direction given), no line or paragraph
// separators or control characters (a layout breaks or replaces them), no object marks.
bool ShapesAsDrawn(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0xFFFC) return false;
    if (u < 0x0590) continue;
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI: return false;
      default: break;
    }
  }
  return true;
}

// Qt takes a glyph's position in 64ths of a pixel, cut off towards zero (QFixed::fromReal), and
// places and renders the glyph from that alone. A word's glyphs stand at whole 64ths from its
// origin (DrawStencil checks it), so every origin of one pixel's 64th puts each glyph of the
// word on the same pixels, as long as all positions are positive.
constexpr std::size_t kFractionClasses = 64;
std::size_t FractionClass(double fraction) {
  return static_cast<std::size_t>(std::clamp(static_cast<int>(fraction * static_cast<double>(kFractionClasses)), 0, static_cast<int>(kFractionClasses) - 1));
}

// Stencils kept before the cache starts them afresh (each some hundred bytes).
constexpr std::size_t kMaxStencils = 50000;

constexpr QRgb kStencilPaper = 0xFFFFFFFF;
constexpr QRgb kStencilInk = 0xFF000000;

}  // namespace

TRVPaintCache::StyleFont& TRVPaintCache::StyleFontOf(const TRVStyle& style, int styleNo, bool antialias) {
  if (style_ != &style || styleRevision_ != style.Revision() || antialias_ != antialias) {
    style_ = &style;
    styleRevision_ = style.Revision();
    antialias_ = antialias;
    fonts_.clear();
    ForgetWords();
  }
  const int count = static_cast<int>(style.TextStyles.size());
  if (styleNo < 0 || styleNo >= count) styleNo = 0;
  if (static_cast<int>(fonts_.size()) < std::max(count, 1)) fonts_.resize(static_cast<size_t>(std::max(count, 1)));
  auto& slot = fonts_[static_cast<size_t>(styleNo)];
  if (!slot) {
    QFont font = style.TextStyle(styleNo).MakeQFont(antialias);
    // Lines over or through text are drawn by different routines for text and for glyph runs.
    const bool glyphs = !font.underline() && !font.strikeOut() && !font.overline() &&
                        font.pixelSize() > 0 && font.pixelSize() <= kLargestCachedGlyphs;
    slot = StyleFont{std::move(font), glyphs};
  }
  return *slot;
}

const QFont& TRVPaintCache::Font(const TRVStyle& style, int styleNo, bool antialias) {
  return StyleFontOf(style, styleNo, antialias).Font;
}

const TRVPaintCache::ShapedText* TRVPaintCache::Shaped(const TRVStyle& style, int styleNo, bool antialias,
                                                       const QString& text, const QPaintDevice* device) {
  const StyleFont& font = StyleFontOf(style, styleNo, antialias);
  if (!font.Glyphs) return nullptr;
  const std::pair<int, QString> key(styleNo, text);
  if (const auto it = words_.constFind(key); it != words_.cend()) return &it.value();
  if (!ShapesAsDrawn(text)) return nullptr;
  if (words_.size() >= kMaxWords) ForgetWords();

  QTextLayout layout(text, font.Font, const_cast<QPaintDevice*>(device));
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) return nullptr;
  line.setLineWidth(1e6);
  layout.endLayout();
  line.setPosition(QPointF(0, 0));
  QList<QGlyphRun> runs = line.glyphRuns();
  // From the line's top-left corner to the start of its baseline.
  const QPointF origin(0, line.ascent());
  QRectF ink;
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    for (qsizetype i = 0; i < positions.size(); ++i) {
      positions[i] -= origin;
      if (i < glyphs.size()) ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
    }
    run.setPositions(positions);
  }
  // The glyph boxes are those of glyphs drawn at whole pixels; a glyph drawn at a fraction of a
  // pixel, made bold or slanted may reach a little further.
  const qreal margin = kInkMargin + font.Font.pixelSize() / 4;
  ink.adjust(-margin, -margin, margin, margin);
  return &words_.insert(key, ShapedText{std::move(runs), ink, nextWordId_++}).value();
}

void TRVPaintCache::ForgetWords() {
  words_.clear();
  nextWordId_ = 0;
  slotBlocks_.clear();
  stencilSlots_.clear();
  stencils_.clear();
}

const TRVPaintCache::Stencil* TRVPaintCache::StencilOf(const ShapedText& shaped, double fraction) {
  constexpr std::int32_t kNotSeen = -1, kSeenOnce = -2;
  if (stencils_.size() >= kMaxStencils) {
    slotBlocks_.clear();
    stencilSlots_.clear();
    stencils_.clear();
  }
  const auto word = static_cast<std::size_t>(shaped.Id);
  if (slotBlocks_.size() <= word) slotBlocks_.resize(word + 1, -1);
  if (slotBlocks_[word] < 0) {
    slotBlocks_[word] = static_cast<std::int32_t>(stencilSlots_.size() / kFractionClasses);
    stencilSlots_.resize(stencilSlots_.size() + kFractionClasses, kNotSeen);
  }
  std::int32_t& slot = stencilSlots_[static_cast<std::size_t>(slotBlocks_[word]) * kFractionClasses +
                                     FractionClass(fraction)];
  if (slot == kNotSeen) {
    slot = kSeenOnce;
    return nullptr;
  }
  if (slot == kSeenOnce) {
    slot = static_cast<std::int32_t>(stencils_.size());
    stencils_.push_back(DrawStencil(shaped, fraction));
  }
  return &stencils_[static_cast<std::size_t>(slot)];
}

// Lets Qt draw the word in black on white, as DocumentPainter draws it, and reads back the
// pixels it set. The area reaches beyond the word's ink box (which holds every pixel the word
// can set) by as much again; a glyph that still touches its edge, or a pixel of any other
// colour than the pen's, leaves the word to Qt. One picture serves every word, so that Qt
// keeps its paint engine for it.
TRVPaintCache::Stencil TRVPaintCache::DrawStencil(const ShapedText& shaped, double fraction) {
  Stencil stencil;
  if (shaped.Runs.isEmpty()) return stencil;
  // A glyph between two 64ths, or left of the origin, is not moved along with it pixel for
  // pixel; nor is a baseline between two pixels as the word moves up and down.
  for (const QGlyphRun& run : shaped.Runs) {
    for (const QPointF& position : run.positions()) {
      const double x64 = position.x() * static_cast<double>(kFractionClasses);
      if (position.x() < 0 || x64 != std::floor(x64) || position.y() != std::floor(position.y())) return stencil;
    }
  }
  const QRect ink = shaped.Ink.toAlignedRect();
  const int margin = 2 + static_cast<int>(std::ceil(shaped.Ink.height() / 4));
  const QRect area = ink.adjusted(-margin, -margin, margin, margin);
  constexpr int kLargest = 4096;
  if (area.width() > kLargest || area.height() > kLargest) return stencil;
  if (scratch_.width() < area.width() || scratch_.height() < area.height()) {
    scratch_ = QImage(std::max(area.width(), scratch_.width()), std::max(area.height(), scratch_.height()),
                      QImage::Format_RGB32);
  }
  const int width = area.width(), height = area.height();
  const QPoint origin = -area.topLeft();  // the word's whole-pixel origin in the picture
  for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<QRgb*>(scratch_.scanLine(y)), width, kStencilPaper);
  {
    QPainter painter(&scratch_);
    painter.setClipRect(QRect(0, 0, width, height));
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(QColor(Qt::black));
    for (const QGlyphRun& run : shaped.Runs) painter.drawGlyphRun(QPointF(origin.x() + fraction, origin.y()), run);
  }
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (row[x] == kStencilPaper) continue;
      if (row[x] != kStencilInk || x == 0 || x == width - 1 || y == 0 || y == height - 1) return stencil;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  stencil.Usable = true;
  if (right < 0) return stencil;  // a word without ink (its blanks)
  const QRect box(QPoint(left, top), QPoint(right, bottom));
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch_.constScanLine(y));
    for (int x = box.left(); x <= box.right();) {
      if (row[x] != kStencilInk) {
        ++x;
        continue;
      }
      int end = x;
      while (end <= box.right() && row[end] == kStencilInk) ++end;
      stencil.Runs.push_back({static_cast<std::int16_t>(y - origin.y()), static_cast<std::int16_t>(x - origin.x()),
                              static_cast<std::int16_t>(end - x)});
      x = end;
    }
  }
  stencil.Box = box.translated(-origin);
  return stencil;
}

void TRVPainter::Paint(const TRVDocument& doc, QPainter& painter, const QRect& rect, const TRVPaintOptions& options) {
  DocumentPainter({doc, doc.Layout(), doc.Options, doc.LeftMargin}, painter, rect, options).Run();
}

}  // namespace richdoc
