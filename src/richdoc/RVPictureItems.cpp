/*
 * Sizes and draws pictures and image-list bullets. Both report an ascent equal to their height, so
 * nothing hangs below the baseline. A picture is scaled to its box, while a bullet is drawn
 * unscaled from the box's top left corner.
 */
#include "richdoc/RVPictureItems.h"

#include <QPainter>

#include "richdoc/TRVImageList.h"

namespace richdoc {

namespace {
// Shown for a picture item without image data.
constexpr int kEmptyPictureSize = 32;
}

TRVItemSize TRVGraphicItemInfo::Measure(const TRVItemContext&) const {
  // Each axis is decided by itself: ImageWidth 100 and ImageHeight 0 on a 50 by 40 image give 100
  // by 40.
  const int w = ImageWidth > 0 ? ImageWidth : (Image.isNull() ? kEmptyPictureSize : Image.width());
  const int h = ImageHeight > 0 ? ImageHeight : (Image.isNull() ? kEmptyPictureSize : Image.height());
  return {w, h, h};
}

void TRVGraphicItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext&) const {
  if (Image.isNull()) {
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    // The outline drawn is one pixel larger than the rectangle, hence the shrinking.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
    return;
  }
  painter.drawImage(box, Image);
}

const TRVImageList& TRVBulletItemInfo::List() const { return ImageList ? *ImageList : TRVImageList::Default(); }

TRVItemSize TRVBulletItemInfo::Measure(const TRVItemContext&) const {
  const TRVImageList& list = List();
  return {list.Width(), list.Height(), list.Height()};
}

void TRVBulletItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext&) const {
  const QImage& image = List().Image(ImageIndex);
  if (!image.isNull()) painter.drawImage(box.topLeft(), image);
}

}  // namespace richdoc
