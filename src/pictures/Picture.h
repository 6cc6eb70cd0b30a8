#pragma once
// A picture loaded from a file, whatever its format: what documents hold for an image item.
// It knows its size, draws itself into a canvas bitmap and gives a QImage for Qt painting.

#include <QImage>

#include "graphics/Bitmap.h"
#include "graphics/Rect.h"

namespace pictures {

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Transparent() const = 0;
  // Draws into the canvas rectangle the way the picture's format draws (see each class).
  virtual void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const = 0;
  // The picture in Format_ARGB32 (not premultiplied) or Format_RGB32 when it is opaque.
  virtual QImage ToImage() const = 0;
};

}  // namespace pictures
