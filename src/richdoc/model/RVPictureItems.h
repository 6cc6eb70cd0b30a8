#pragma once
// Items that show an image: pictures (plain and hypertext), bullets and hot spots.

#include <memory>

#include <QImage>

#include "pictures/Picture.h"
#include "richdoc/model/TCustomRVItemInfo.h"

namespace richdoc {

class TRVImageList;

// A picture item holds either a picture of a known format (Graphic, which keeps the bytes
// it was read from, so document files save it in its own encoding) or plain pixels (Image).
class TRVGraphicItemInfo : public TCustomRVItemInfo {
 public:
  TRVGraphicItemInfo(QImage image, TRVVAlign align = rvvaBaseline, bool hypertext = false)
      : TCustomRVItemInfo(hypertext ? rvsHotPicture : rvsPicture), Image(std::move(image)), Align(align) {}
  TRVGraphicItemInfo(std::shared_ptr<const pictures::TGraphic> graphic, TRVVAlign align = rvvaBaseline,
                     bool hypertext = false)
      : TCustomRVItemInfo(hypertext ? rvsHotPicture : rvsPicture), Graphic(std::move(graphic)), Align(align) {}
  std::shared_ptr<const pictures::TGraphic> Graphic;
  QImage Image;         // used when there is no Graphic
  int ImageWidth = 0;   // 0: the picture's own width
  int ImageHeight = 0;  // 0: the picture's own height
  TRVVAlign Align;
  bool Valid = true;    // false: the placeholder of a picture that could not be read

  // The picture's own size, before ImageWidth/ImageHeight and the layout apply.
  int OwnWidth() const;
  int OwnHeight() const;
  // The size the item asks for: ImageWidth/ImageHeight or the own size.
  QSize DesiredSize() const;
  // The desired size, scaled down keeping its aspect ratio to fit maxWidth (when > 0).
  QSize LaidOutSize(int maxWidth) const;
  // The pixels of the picture at its own size.
  QImage Picture() const;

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
