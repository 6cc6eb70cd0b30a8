#pragma once
// PNG pictures: the codec's TPNGObject as a document picture, and its pixels as a QImage.

#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "pictures/Picture.h"
#include "png/TPNGObject.h"

namespace pictures {

// Colour table, grey ramp, alpha plane and tRNS applied; Format_RGB32 for images without
// transparency, else Format_ARGB32. A null image when the object has no header.
QImage PngToQImage(const png::TPNGObject& image);

class PngGraphic : public TGraphic {
 public:
  // Raises the codec's exceptions (png::Exception) when the file cannot be read.
  static std::unique_ptr<TGraphic> LoadFromFile(const std::string& fileName);
  // Decodes with the program's own codec, keeping the bytes; raises png::Exception.
  static std::unique_ptr<PngGraphic> FromBytes(std::vector<std::uint8_t> bytes);

  int Width() const override { return png_.GetWidth(); }
  int Height() const override { return png_.GetHeight(); }
  bool Transparent() const override { return png_.GetTransparent(); }
  // Stretched for opaque and single-colour images, at its own size for alpha images.
  void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const override { png_.Draw(canvas, rect); }
  QImage ToImage() const override { return PngToQImage(png_); }

  const png::TPNGObject& Png() const { return png_; }

 private:
  png::TPNGObject png_;
};

}  // namespace pictures
