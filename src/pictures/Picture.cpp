/*
 * Stretches a picture's ToImage result over the target, leaving the painter's render hints as the
 * caller set them.
 */
#include "pictures/Picture.h"

#include <QPainter>

namespace pictures {

void TGraphic::Paint(QPainter& painter, const QRectF& target) const {
  const QImage image = ToImage();
  if (image.isNull() || target.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, image);
  painter.restore();
}

}  // namespace pictures
