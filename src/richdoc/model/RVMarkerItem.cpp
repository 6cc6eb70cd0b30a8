/*
 * Turns the list level behind a marker into what stands on the page: a picture, a piece of text,
 * or both side by side. Measuring, painting and the text lookup resolve the level through
 * GetLevelInfo first, and without a level they show nothing and take no room. The text comes from
 * DisplayText, so RecalcMarkers has to run before a layout. Measure and Paint must agree on the
 * order picture, then text, or the marker would leave its box.
 */
#include "richdoc/model/RVMarkerItem.h"

#include <QFontMetrics>
#include <QPainter>

#include "richdoc/paint/RVPaintUtils.h"
#include "richdoc/model/SymbolMap.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

TFontInfo MarkerFontInfo(const TRVListLevel& level) {
  TFontInfo f;
  f.FontName = level.Font.Name;
  f.Size = level.Font.Size;
  f.Style = level.Font.Style;
  f.Color = level.Font.Color;
  f.Charset = level.Font.Charset;
  // The font name outranks the stored charset: "Wingdings 2" matches by its prefix, while Symbol
  // must match in full, both in either case. Without this, ShownText would leave the symbol codes
  // unmapped.
  if (f.FontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
      f.FontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
    f.Charset = kSymbolCharset;
  return f;
}

QString ShownText(const TRVMarkerItemInfo& marker, const TFontInfo& font) {
  return font.IsSymbolCharset() ? MapSymbolText(marker.DisplayText, SymbolFontOf(font.FontName))
                                : marker.DisplayText;
}

// The picture of a picture or image-list level; null for the other list types.
QImage MarkerImage(const TRVListLevel& level) {
  switch (level.ListType) {
    case rvlstPicture: return level.Picture;
    case rvlstImageList:
    case rvlstImageListCounter: return TRVImageList::Default().Image(level.ImageIndex);
    default: return {};
  }
}

bool IsPictureLevel(const TRVListLevel& level) {
  // An image list counter is left out on purpose: it has a picture and a number, so its text must
  // still be measured and drawn.
  return level.ListType == rvlstPicture || level.ListType == rvlstImageList;
}

}  // namespace

QString TRVMarkerItemInfo::GetShownText(const TRVStyle& style) const {
  const TRVListLevel* level = GetLevelInfo(style);
  if (!level || IsPictureLevel(*level)) return {};
  return ShownText(*this, MarkerFontInfo(*level));
}

const TRVListLevel* TRVMarkerItemInfo::GetLevelInfo(const TRVStyle& style) const {
  if (ListNo < 0 || ListNo >= static_cast<int>(style.ListStyles.size())) return nullptr;
  const auto& levels = style.ListStyles[ListNo].Levels;
  if (levels.empty()) return nullptr;
  // A level out of range is pulled to the nearest one: level 5 of a list with 3 levels uses index
  // 2, and -1 uses 0.
  return &levels[std::clamp(Level, 0, static_cast<int>(levels.size()) - 1)];
}

int TRVMarkerItemInfo::GapWidth(const TRVItemContext& ctx) const {
  const TRVListLevel* level = GetLevelInfo(ctx.Style);
  if (!level) return 0;
  return QFontMetrics(MarkerFontInfo(*level).MakeQFont(ctx.Antialias)).horizontalAdvance(QLatin1Char(' '));
}

TRVItemSize TRVMarkerItemInfo::Measure(const TRVItemContext& ctx) const {
  const TRVListLevel* level = GetLevelInfo(ctx.Style);
  if (!level) return {};
  const TFontInfo info = MarkerFontInfo(*level);
  const QFontMetrics fm(info.MakeQFont(ctx.Antialias));
  const QImage image = MarkerImage(*level);
  // A counter of an image list stands after its picture.
  const int textWidth = IsPictureLevel(*level) ? 0 : fm.horizontalAdvance(ShownText(*this, info));
  if (image.isNull()) return {textWidth, fm.height(), fm.ascent()};
  const int height = std::max(image.height(), fm.height());
  // A picture stands on the baseline, so its whole height counts as ascent: 8 pixels beside a font
  // of height 15 and ascent 12 give 15 and 12.
  return {image.width() + textWidth, height, std::max(image.height(), fm.ascent())};
}

void TRVMarkerItemInfo::Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const {
  const TRVListLevel* level = GetLevelInfo(ctx.Style);
  if (!level) return;
  const TFontInfo info = MarkerFontInfo(*level);
  int x = box.left();
  const QImage image = MarkerImage(*level);
  if (!image.isNull()) {
    painter.drawImage(QPoint(x, baseline - image.height()), image);
    x += image.width();
  }
  if (IsPictureLevel(*level)) return;
  painter.setFont(info.MakeQFont(ctx.Antialias));
  painter.setPen(ToQColor(info.Color));
  painter.drawText(QPoint(x, baseline), ShownText(*this, info));
}

}  // namespace richdoc
