/*
 * Turns PICT bytes into a graphic that is played afresh at each paint. FromBytes checks the
 * header, takes the pixel size from its frame and hands the bytes to SetOriginal. Paint then reads
 * the header again from those bytes, starting at start_, and plays the opcodes into the target.
 */
#include "pictures/Pict.h"

#include <algorithm>
#include <cmath>

#include "pictures/PictPlayer.h"
#include "pictures/PictureFormats.h"
#include "pictures/PicturesTexts.h"

namespace pictures {

namespace {

// The header of a PICT file, which documents leave out and files keep.
constexpr std::size_t kFileHeaderSize = 512;
constexpr double kPointsToPixels = 96.0 / 72.0;
// A damaged frame cannot ask for a picture of gigabytes.
constexpr int kMaxSide = 8192;

// The result is at least 1, so a tiny frame still has a size.
int ClampSide(double pixels) { return std::clamp(static_cast<int>(std::lround(std::abs(pixels))), 1, kMaxSide); }

std::span<const std::uint8_t> From(const std::vector<std::uint8_t>& bytes, std::size_t start) {
  return std::span<const std::uint8_t>(bytes).subspan(start);
}

}  // namespace

std::unique_ptr<TPictGraphic> TPictGraphic::FromBytes(std::vector<std::uint8_t> bytes) {
  std::unique_ptr<TPictGraphic> p(new TPictGraphic());
  std::optional<pict::PictHeader> header = pict::ReadPictHeader(bytes);
  // The bare picture is tried first; only when that fails is the header sought at byte 512.
  if (!header && bytes.size() > kFileHeaderSize) {
    header = pict::ReadPictHeader(From(bytes, kFileHeaderSize));
    p->start_ = kFileHeaderSize;
  }
  if (!header) throw EInvalidGraphic(std::string(kInvalidPictText));
  // A frame 144 units wide gives 144 * 96 / 72 = 192 pixels.
  p->width_ = ClampSide(header->frame.width() * kPointsToPixels);
  p->height_ = ClampSide(header->frame.height() * kPointsToPixels);
  p->SetOriginal("pict", std::move(bytes));
  return p;
}

void TPictGraphic::Paint(QPainter& painter, const QRectF& target) const {
  if (target.isEmpty()) return;
  const auto picture = From(OriginalData(), start_);
  if (const auto header = pict::ReadPictHeader(picture)) pict::PlayPict(painter, target, picture, *header);
}

QImage TPictGraphic::ToImage() const { return PaintedImage(width_, height_); }

void TPictGraphic::Draw(graphics::Bitmap& canvas, const graphics::TRect& rect) const { DrawPainted(canvas, rect); }

}  // namespace pictures
