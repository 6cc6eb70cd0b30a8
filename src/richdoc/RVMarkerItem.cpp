/*
 * Measures and draws the marker of a list level. Measure and Paint look up the level, build the
 * font and map the text in the same way, so the width reserved by the layout matches what is
 * drawn. A marker whose level cannot be found measures as an empty size and draws nothing.
 */
#include "richdoc/RVMarkerItem.h"

#include <QFontMetrics>
#include <QPainter>

#include "richdoc/RVPaintUtils.h"
#include "richdoc/SymbolMap.h"
#include "richdoc/TRVStyle.h"

namespace richdoc {

namespace {

TFontInfo MarkerFontInfo(const TRVListLevel& level) {
  TFontInfo f;
  f.FontName = level.Font.Name;
  f.Size = level.Font.Size;
  f.Style = level.Font.Style;
  f.Color = level.Font.Color;
  f.Charset = level.Font.Charset;
  // Text in these fonts is treated as symbol text whatever charset the level stores.
  if (f.FontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
      f.FontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
    f.Charset = kSymbolCharset;
  return f;
}

QString ShownText(const TRVMarkerItemInfo& marker, const TFontInfo& font) {
  return font.IsSymbolCharset() ? MapSymbolText(marker.DisplayText, SymbolFontOf(font.FontName))
                                : marker.DisplayText;
}

}  // namespace

const TRVListLevel* TRVMarkerItemInfo::GetLevelInfo(const TRVStyle& style) const {
  if (ListNo < 0 || ListNo >= static_cast<int>(style.ListStyles.size())) return nullptr;
  const auto& levels = style.ListStyles[ListNo].Levels;
  if (levels.empty()) return nullptr;
  // The level is clamped: with 3 levels, Level 5 gives index 2 and a negative one gives index 0.
  // The pointer reaches into the style's own data, so do not keep it across changes to ListStyles.
  return &levels[std::clamp(Level, 0, static_cast<int>(levels.size()) - 1)];
}

TRVItemSize TRVMarkerItemInfo::Measure(const TRVItemContext& ctx) const {
  const TRVListLevel* level = GetLevelInfo(ctx.Style);
  if (!level) return {};
  const TFontInfo info = MarkerFontInfo(*level);
  const QFontMetrics fm(info.MakeQFont(ctx.Antialias));
  return {fm.horizontalAdvance(ShownText(*this, info)), fm.height(), fm.ascent()};
}

void TRVMarkerItemInfo::Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const {
  const TRVListLevel* level = GetLevelInfo(ctx.Style);
  if (!level) return;
  const TFontInfo info = MarkerFontInfo(*level);
  painter.setFont(info.MakeQFont(ctx.Antialias));
  painter.setPen(ToQColor(info.Color));
  painter.drawText(QPoint(box.left(), baseline), ShownText(*this, info));
}

}  // namespace richdoc
