#pragma once
// Pictures Qt reads (BMP, JPEG, icons) as document pictures.

#include <memory>
#include <string>

#include <QImage>

#include "pictures/Picture.h"

namespace pictures {

class QtGraphic : public TGraphic {
 public:
  explicit QtGraphic(QImage image);
  // Raises EInvalidGraphic when Qt cannot read the file.
  static std::unique_ptr<TGraphic> LoadFromFile(const std::string& fileName);

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  bool Transparent() const override { return image_.hasAlphaChannel(); }
  // Stretched to the rectangle; pixels with alpha are blended over the canvas.
  void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const override;
  QImage ToImage() const override { return image_; }

 private:
  QImage image_;
};

}  // namespace pictures
