/*
 * Paint stretches the pixels of ToImage over the target. PaintedImage and DrawPainted go the other
 * way and capture whatever the virtual Paint draws. A class whose ToImage relies on PaintedImage
 * must therefore override Paint, or the two would call each other without end.
 */
#include "pictures/Picture.h"

#include <algorithm>

#include <QPainter>

#include "pictures/QtGraphic.h"

namespace pictures {

void TGraphic::Paint(QPainter& painter, const QRectF& target) const {
  const QImage image = ToImage();
  if (image.isNull() || target.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target, image);
  painter.restore();
}

namespace {
constexpr int kMaxPaintedSide = 8192;
}

QImage TGraphic::PaintedImage(int width, int height) const {
  QImage image(std::clamp(width, 1, kMaxPaintedSide), std::clamp(height, 1, kMaxPaintedSide),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image it draws on is converted.
    QPainter painter(&image);
    Paint(painter, QRectF(0, 0, image.width(), image.height()));
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

void TGraphic::DrawPainted(graphics::Bitmap& canvas, const graphics::TRect& rect) const {
  if (rect.IsEmpty()) return;
  const QImage image = PaintedImage(rect.Width(), rect.Height());
  QtGraphic(image).Draw(canvas, {rect.Left, rect.Top, rect.Left + image.width(), rect.Top + image.height()});
}

}  // namespace pictures
