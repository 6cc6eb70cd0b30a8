#include "richdoc/model/RVPictureItems.h"

#include <cmath>

#include <QPainter>

#include "richdoc/model/TRVImageList.h"

namespace richdoc {

namespace {
// Shown for a picture item without image data.
constexpr int kEmptyPictureSize = 32;
}

int TRVGraphicItemInfo::OwnWidth() const {
  if (Graphic) return Graphic->Width();
  return Image.isNull() ? kEmptyPictureSize : Image.width();
}

int TRVGraphicItemInfo::OwnHeight() const {
  if (Graphic) return Graphic->Height();
  return Image.isNull() ? kEmptyPictureSize : Image.height();
}

QSize TRVGraphicItemInfo::DesiredSize() const {
  return {ImageWidth > 0 ? ImageWidth : OwnWidth(), ImageHeight > 0 ? ImageHeight : OwnHeight()};
}

// A picture wider than the text would stick out of the page (and out of every exported
// tile): it is shown at the text width, with its height scaled alike.
QSize TRVGraphicItemInfo::LaidOutSize(int maxWidth) const {
  const QSize desired = DesiredSize();
  if (maxWidth <= 0 || desired.width() <= maxWidth) return desired;
  const int height = static_cast<int>(std::lround(static_cast<double>(desired.height()) * maxWidth / desired.width()));
  return {maxWidth, std::max(1, height)};
}

QImage TRVGraphicItemInfo::Picture() const { return Graphic ? Graphic->ToImage() : Image; }

TRVItemSize TRVGraphicItemInfo::Measure(const TRVItemContext& ctx) const {
  const QSize size = LaidOutSize(ctx.MaxWidth);
  return {size.width(), size.height(), size.height()};
}

void TRVGraphicItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext&) const {
  if (Graphic) {
    // A picture never draws over the text beside it, whatever its data says.
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    // A photograph stays a JPEG in a PDF (the printer asks for pictures without loss).
    if (Graphic->FormatName() == "jpeg") painter.setRenderHint(QPainter::LosslessImageRendering, false);
    Graphic->Paint(painter, QRectF(box));
    painter.restore();
    return;
  }
  if (Image.isNull()) {
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(box, Image);
  painter.restore();
}

const TRVImageList& TRVBulletItemInfo::List() const { return ImageList ? *ImageList : TRVImageList::Default(); }

TRVItemSize TRVBulletItemInfo::Measure(const TRVItemContext&) const {
  const TRVImageList& list = List();
  return {list.Width(), list.Height(), list.Height()};
}

void TRVBulletItemInfo::Paint(QPainter& painter, const QRect& box, int, const TRVItemContext& ctx) const {
  const auto* hotspot = dynamic_cast<const TRVHotspotItemInfo*>(this);
  const QImage& image = List().Image(ctx.Hot && hotspot ? hotspot->HotImageIndex : ImageIndex);
  if (!image.isNull()) painter.drawImage(box.topLeft(), image);
}

}  // namespace richdoc
