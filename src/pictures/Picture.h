#pragma once
// A picture loaded from a file or a document, whatever its format: what documents hold for
// an image item. It knows its size, draws itself into a canvas bitmap or through a QPainter,
// gives a QImage for Qt painting, and keeps the bytes it was made from so that a document
// file can store it again in its own encoding.

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QRectF>

#include "graphics/Bitmap.h"
#include "graphics/Rect.h"

class QPainter;

namespace pictures {

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  // The picture's own size in screen pixels (96 per inch).
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Transparent() const = 0;
  // Draws into the canvas rectangle the way the picture's format draws (see each class).
  virtual void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const = 0;
  // The picture in Format_ARGB32 (not premultiplied) or Format_RGB32 when it is opaque.
  virtual QImage ToImage() const = 0;
  // Paints the picture stretched to the target with smooth filtering; metafiles play their
  // records at the target's size instead.
  virtual void Paint(QPainter& painter, const QRectF& target) const;

  // The encoding of OriginalData: "png", "jpeg", "gif", "bmp", "dib" (a BITMAPINFO and its
  // bits, as RTF stores it), "ico", "wmf", "emf", "pict"; empty for a picture made from pixels.
  const std::string& FormatName() const { return formatName_; }
  const std::vector<std::uint8_t>& OriginalData() const { return originalData_; }
  void SetOriginal(std::string formatName, std::vector<std::uint8_t> data) {
    formatName_ = std::move(formatName);
    originalData_ = std::move(data);
  }

 protected:
  // For pictures that play drawing commands: what Paint draws at width x height on a
  // transparent image, and the same drawn into a canvas rectangle (each side at most 8192).
  QImage PaintedImage(int width, int height) const;
  void DrawPainted(graphics::Bitmap& canvas, const graphics::TRect& rect) const;

 private:
  std::string formatName_;
  std::vector<std::uint8_t> originalData_;
};

}  // namespace pictures
