#pragma once
// QuickDraw pictures (PICT, version 1 and 2), as Mac word processors store the results of
// equation objects and drawings, played by our own player onto a QPainter: lines,
// rectangles, rounded rectangles, ovals, arcs, polygons, regions (as clips and shapes),
// text with its font, size and face, pen and fill patterns, and bitmaps (plain, PackBits
// and direct). Every other opcode is passed over by its length; an opcode whose length
// cannot be known, or data that ends early, ends the drawing with what was drawn so far.

#include <cstdint>
#include <memory>
#include <vector>

#include "pictures/Picture.h"

namespace pictures {

class TPictGraphic : public TGraphic {
 public:
  // Raises EInvalidGraphic ("Invalid picture") unless the bytes begin with a version 1 or 2
  // picture, with or without the 512-byte header of a PICT file in front.
  static std::unique_ptr<TPictGraphic> FromBytes(std::vector<std::uint8_t> bytes);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Transparent() const override { return true; }
  void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const override;
  QImage ToImage() const override;
  void Paint(QPainter& painter, const QRectF& target) const override;

 private:
  TPictGraphic() = default;

  std::size_t start_ = 0;  // where the picture itself begins, after any file header
  int width_ = 1;
  int height_ = 1;
};

}  // namespace pictures
