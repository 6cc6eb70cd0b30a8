#pragma once
// Items that show an image: pictures (plain and hypertext), bullets and hot spots.

#include <QImage>

#include "richdoc/TCustomRVItemInfo.h"

namespace richdoc {

class TRVImageList;

class TRVGraphicItemInfo : public TCustomRVItemInfo {
 public:
  TRVGraphicItemInfo(QImage image, TRVVAlign align = rvvaBaseline, bool hypertext = false)
      : TCustomRVItemInfo(hypertext ? rvsHotPicture : rvsPicture), Image(std::move(image)), Align(align) {}
  QImage Image;
  int ImageWidth = 0;   // 0: the image's own width
  int ImageHeight = 0;  // 0: the image's own height
  TRVVAlign Align;

  TRVVAlign VAlign() const override { return Align; }
  TRVItemSize Measure(const TRVItemContext& ctx) const override;
  void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const override;
};

class TRVBulletItemInfo : public TCustomRVItemInfo {
 public:
  TRVBulletItemInfo(int imageIndex, const TRVImageList* imageList, int styleNo = rvsBullet)
      : TCustomRVItemInfo(styleNo), ImageIndex(imageIndex), ImageList(imageList) {}
  int ImageIndex;
  const TRVImageList* ImageList;  // not owned; the default list when null

  TRVItemSize Measure(const TRVItemContext& ctx) const override;
  void Paint(QPainter& painter, const QRect& box, int baseline, const TRVItemContext& ctx) const override;

 protected:
  const TRVImageList& List() const;
};

// A bullet that is a hyperlink; HotImageIndex is shown while the mouse is over it.
class TRVHotspotItemInfo : public TRVBulletItemInfo {
 public:
  TRVHotspotItemInfo(int imageIndex, int hotImageIndex, const TRVImageList* imageList)
      : TRVBulletItemInfo(imageIndex, imageList, rvsHotspot), HotImageIndex(hotImageIndex) {}
  int HotImageIndex;
};

}  // namespace richdoc
