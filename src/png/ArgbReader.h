#pragma once
// Reads a PNG image's pixels as they are shown: 0xAARRGGBB words (the layout of
// QImage::Format_ARGB32), with the colour table or grey ramp, the alpha plane and the tRNS
// transparency applied:
//   - indexed images take the alpha of each palette entry from tRNS (entries beyond its data
//     are opaque), so single-colour and partial transparency follow one rule;
//   - grey and RGB images are transparent exactly where the pixel holds the tRNS sample
//     value (16-bit images compare the high bytes, which is all the pixel memory keeps);
//   - colour types 4 and 6 take the alpha plane.

#include <array>
#include <cstdint>

namespace png {

class TChunkIHDR;
class TPNGObject;

class ArgbReader {
 public:
  // Raises EPNGHeaderNotPresent when the image has no header.
  explicit ArgbReader(const TPNGObject& image);

  std::uint32_t Width() const { return width_; }
  std::uint32_t Height() const { return height_; }
  // Row 0 is the top row; out receives Width() words.
  void ReadRow(std::uint32_t row, std::uint32_t* out) const;

 private:
  void PrepareTransparency(const TPNGObject& image);

  const TChunkIHDR& header_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  // Alpha per colour-table index (indexed DIBs).
  std::array<std::uint8_t, 256> indexAlpha_{};
  // A 24-bit pixel of this 0x00RRGGBB value is transparent; ~0 when none is.
  std::uint32_t transparentRgb_ = ~0u;
};

}  // namespace png
