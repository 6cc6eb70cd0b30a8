#pragma once
// Drawing a picture in a test and looking at its pixels.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "pictures/Picture.h"

namespace pictures::test {

// The picture drawn over a white image of w x h pixels.
inline QImage Render(const TGraphic& picture, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  picture.Paint(painter, QRectF(0, 0, w, h));
  return image;
}

// Whether a pixel is within tolerance of a colour in each channel (anti-aliased edges).
inline bool Near(QRgb pixel, QColor want, int tolerance = 40) {
  return std::abs(qRed(pixel) - want.red()) <= tolerance && std::abs(qGreen(pixel) - want.green()) <= tolerance &&
         std::abs(qBlue(pixel) - want.blue()) <= tolerance;
}

}  // namespace pictures::test
