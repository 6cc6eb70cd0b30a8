/*
 * Paints a fixed set of small marker pictures in code and serves them by index. Each shape is a
 * function that only issues paint calls; Draw gives it a cleared canvas and a painter, and
 * BuildDefault collects the results. The list is built on the first request and shared from then
 * on.
 */
#include "richdoc/model/TRVImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace richdoc {

namespace {

constexpr int kSize = 23;

QImage Draw(const std::function<void(QPainter&)>& paint) {
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  // A QImage made from a size starts with undefined pixels, so the area around the shape must be
  // cleared first.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  paint(p);
  return image;
}

void RoundBullet(QPainter& p) {
  p.setPen(QPen(QColor(0, 0, 128), 1));
  p.setBrush(QColor(64, 96, 224));
  // The half-pixel offset puts the 1-pixel outline on whole pixels and centres the shape: 6.5 + 10
  // / 2 = 11.5, half of 23.
  p.drawEllipse(QRectF(6.5, 6.5, 10, 10));
}

void SquareBullet(QPainter& p) {
  p.setPen(QPen(QColor(128, 0, 0), 1));
  p.setBrush(QColor(224, 64, 64));
  p.drawRect(QRectF(7.5, 7.5, 8, 8));
}

void ArrowBullet(QPainter& p) {
  QPainterPath arrow;
  arrow.moveTo(6, 5);
  arrow.lineTo(17, 11.5);
  arrow.lineTo(6, 18);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(0, 96, 0), 1));
  p.setBrush(QColor(64, 192, 64));
  p.drawPath(arrow);
}

// A hot spot looks like a small sign; its hot look swaps to brighter colours.
void Globe(QPainter& p, bool hot) {
  p.setPen(QPen(hot ? QColor(255, 0, 0) : QColor(0, 64, 128), 1.5));
  p.setBrush(hot ? QColor(255, 255, 160) : QColor(160, 208, 255));
  p.drawEllipse(QRectF(2.5, 2.5, 18, 18));
  p.drawLine(QPointF(2.5, 11.5), QPointF(20.5, 11.5));
  p.drawEllipse(QRectF(7.5, 2.5, 8, 18));
}

void Star(QPainter& p, bool hot) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart. As y grows
    // downwards, the start at -90 degrees is the top tip, (11.5, 1.5).
    const double r = (i % 2 == 0) ? 10.5 : 4.5;
    const double a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(11.5 + r * std::cos(a), 12 + r * std::sin(a));
    if (i == 0) star.moveTo(pt); else star.lineTo(pt);
  }
  star.closeSubpath();
  p.setPen(QPen(hot ? QColor(255, 0, 0) : QColor(128, 96, 0), 1));
  p.setBrush(hot ? QColor(255, 128, 0) : QColor(255, 208, 0));
  p.drawPath(star);
}

TRVImageList BuildDefault() {
  TRVImageList list(kSize, kSize);
  // Add appends, so the order of these calls fixes the indexes; a picture put in between would
  // shift the later ones.
  list.Add(Draw(RoundBullet));
  list.Add(Draw(SquareBullet));
  list.Add(Draw(ArrowBullet));
  list.Add(Draw([](QPainter& p) { Globe(p, false); }));
  list.Add(Draw([](QPainter& p) { Star(p, false); }));
  list.Add(Draw([](QPainter& p) { Globe(p, true); }));
  list.Add(Draw([](QPainter& p) { Star(p, true); }));
  return list;
}

}  // namespace

const QImage& TRVImageList::Image(int index) const {
  // Static because the method returns a reference, which must outlive the call.
  static const QImage kNull;
  return index >= 0 && index < Count() ? images_[index] : kNull;
}

const TRVImageList& TRVImageList::Default() {
  static const TRVImageList list = BuildDefault();
  return list;
}

}  // namespace richdoc
