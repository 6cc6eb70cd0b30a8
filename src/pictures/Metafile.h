#pragma once
// Windows metafiles (WMF) and enhanced metafiles (EMF), played by our own player onto a
// QPainter. The player draws the records real documents use — lines, polygons, rectangles,
// ellipses, arcs and pies, text, pens, brushes, fonts, bitmaps, clipping, window/viewport
// mapping, saved DCs — and passes over everything else. EMF+ records inside comments are
// skipped in favour of the plain EMF records every dual file carries. A malformed record is
// skipped: the player never reads outside a record and never fails on one.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pictures/Picture.h"

namespace pictures {

// What RTF says of a Windows metafile: its mapping mode and extents (\wmetafileN, \picw,
// \pich). For the isotropic and anisotropic modes the extents are in 0.01 mm.
struct MetafilePict {
  int mm = 8;
  int xExt = 0;
  int yExt = 0;
};

class TMetafile : public TGraphic {
 public:
  // Raises EInvalidGraphic ("Invalid metafile") when the bytes do not start like a
  // metafile of the kind.
  static std::unique_ptr<TMetafile> FromEmf(std::vector<std::uint8_t> bytes);
  static std::unique_ptr<TMetafile> FromWmf(std::vector<std::uint8_t> bytes, const MetafilePict& pict = {});

  bool Enhanced() const { return enhanced_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Transparent() const override { return true; }
  void Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const override;
  QImage ToImage() const override;
  void Paint(QPainter& painter, const QRectF& target) const override;

  // The one bitmap this metafile only wraps: its records are a single bitmap drawing
  // (StretchDIBits, SetDIBitsToDevice and their WMF forms) among records that only set up
  // the drawing (mapping, colours, saved DCs, object selection, comments, clipping).
  // None when it draws anything else or more than one bitmap.
  std::optional<QImage> SingleBitmap() const;

 private:
  TMetafile() = default;
  const std::vector<std::uint8_t>& Bytes() const { return OriginalData(); }

  bool enhanced_ = false;
  int width_ = 1;
  int height_ = 1;
  // The logical rectangle (WMF) or device rectangle (EMF) that fills the target.
  double frameLeft_ = 0, frameTop_ = 0, frameWidth_ = 1, frameHeight_ = 1;
  // EMF reference device: pixels per millimetre, for the metric mapping modes.
  double devicePxPerMmX_ = 96 / 25.4, devicePxPerMmY_ = 96 / 25.4;
};

}  // namespace pictures
