/*
 * Sizes and draws the horizontal line item. Measure reserves the line's thickness plus the padding
 * on both sides, and Paint sets the line back in by the same padding, so both must use the same
 * constant.
 */
#include "richdoc/model/RVTextItems.h"

#include <QPainter>

#include "richdoc/paint/RVPaintUtils.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {
constexpr int kBreakPadding = 5;  // blank pixels above and below the line
}

TRVItemSize TRVBreakItemInfo::Measure(const TRVItemContext&) const {
  // A LineWidth of 1 gives 1 + 2 * 5 = 11 pixels.
  const int h = LineWidth + 2 * kBreakPadding;
  return {0, h, h};
}

void TRVBreakItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext& ctx) const {
  const graphics::TColor c = Color == graphics::clNone ? ctx.Style.TextStyle(0).Color : Color;
  // A LineWidth of 0 still draws one pixel.
  const QRect line(box.left(), box.top() + kBreakPadding, box.width(), std::max(1, LineWidth));
  if (BreakStyle == rvbs3d) {
    DrawBevel(painter, line, graphics::clBtnShadow, graphics::clBtnHighlight);
  } else if (BreakStyle == rvbsRectangle) {
    painter.setPen(ToQColor(c));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so shrinking by
    // one keeps it inside line.
    painter.drawRect(line.adjusted(0, 0, -1, -1));
  } else {
    painter.fillRect(line, ToQColor(c));
  }
}

}  // namespace richdoc
