#include "richdoc/paint/RVPaintUtils.h"

#include <QPainter>

namespace richdoc {

QColor ToQColor(graphics::TColor color) {
  const graphics::TColor rgb = graphics::ColorToRGB(color);
  return QColor(graphics::GetRValue(rgb), graphics::GetGValue(rgb), graphics::GetBValue(rgb));
}

void DrawBevel(QPainter& painter, const QRect& rect, graphics::TColor dark, graphics::TColor light) {
  const QColor lightColor = ToQColor(light);
  const QColor darkColor = ToQColor(dark);
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), lightColor);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), lightColor);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), darkColor);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), darkColor);
}

}  // namespace richdoc
