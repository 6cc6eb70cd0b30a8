#pragma once
// Pictures Qt reads (BMP, JPEG, icons) as document pictures, and bitmaps RTF stores as
// device-independent or device-dependent bits.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "pictures/Picture.h"

namespace pictures {

class QtGraphic : public TGraphic {
 public:
  explicit QtGraphic(QImage image);
  // Raises EInvalidGraphic when Qt cannot read the file.
  static std::unique_ptr<TGraphic> LoadFromFile(const std::string& fileName);
  // `qtFormat` names Qt's reader ("JPEG", "BMP", "ICO"); `formatName` is what the picture
  // reports as its FormatName. Raises EInvalidGraphic when the bytes cannot be read.
  static std::unique_ptr<QtGraphic> FromBytes(std::vector<std::uint8_t> bytes, const char* qtFormat,
                                              std::string formatName);
  // A DIB as RTF stores it: BITMAPINFO and bits, no file header. Raises EInvalidGraphic.
  static std::unique_ptr<QtGraphic> FromDib(std::vector<std::uint8_t> dib);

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
