/*
 * Turns the stored pixels of a decoded PNG into ARGB words, one row at a time. The constructor
 * reduces the tRNS chunk to an alpha per palette index or to one transparent RGB value, and
 * ReadRow combines that with the pixel memory. An alpha plane comes first, then for RGB the key
 * mask left by the decoder, then the single value. The reader keeps a reference to the header, so
 * the image must outlive it.
 */
#include "png/ArgbReader.h"

#include "png/TChunkIHDR.h"
#include "png/TChunktRNS.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::uint8_t kTransparent = 0;
constexpr int kGray2Scale = 5;

std::uint32_t Argb(std::uint8_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (std::uint32_t{alpha} << 24) | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

std::uint8_t IndexAt(const std::uint8_t* line, std::uint32_t x, int bits) {
  switch (bits) {
    case 1: return (line[x >> 3] >> (7 - (x & 7))) & 1;
    // The high nibble is the left pixel: x = 3 reads the low half of byte 1.
    case 4: return (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    default: return line[x];
  }
}

std::uint16_t Sample16(const TChunktRNS& trns, int index) {
  // Samples are stored high byte first: 0x01 0x2C is 300.
  return static_cast<std::uint16_t>((trns.AlphaValues[static_cast<std::size_t>(2 * index)] << 8) |
                                    trns.AlphaValues[static_cast<std::size_t>(2 * index + 1)]);
}

// The pixel-memory value a tRNS sample stands for, or -1 when no pixel can hold it.
int HeldValue(std::uint16_t sample, int bitDepth) {
  // Examples: 0x1234 at 16 bits gives 0x12; at 2 bits, sample 2 gives 10 and sample 4 is out of
  // range.
  if (bitDepth == 16) return sample >> 8;
  if (sample >= (1u << bitDepth)) return -1;
  return bitDepth == 2 ? sample * kGray2Scale : sample;
}

}  // namespace

ArgbReader::ArgbReader(const TPNGObject& image)
    : header_(image.GetHeader()), width_(header_.HeaderFields.Width), height_(header_.HeaderFields.Height) {
  indexAlpha_.fill(kOpaque);
  // With no usable pixel layout the image counts as empty, so a loop up to Height() asks for no
  // rows.
  if (header_.DibBitsPerPixel() == 0) width_ = height_ = 0;
  PrepareTransparency(image);
}

void ArgbReader::PrepareTransparency(const TPNGObject& image) {
  const auto* trns = image.Chunks.ItemFromClass<TChunktRNS>();
  if (!trns) return;
  const TIHDRData& fields = header_.HeaderFields;
  switch (fields.ColorType) {
    case COLOR_PALETTE:
      for (std::uint32_t i = 0; i < trns->DataSize() && i < indexAlpha_.size(); ++i)
        indexAlpha_[i] = trns->AlphaValues[i];
      break;
    case COLOR_GRAYSCALE: {
      if (trns->DataSize() < 2) break;
      const int held = HeldValue(Sample16(*trns, 0), fields.BitDepth);
      if (held >= 0) indexAlpha_[static_cast<std::size_t>(held)] = kTransparent;
      break;
    }
    case COLOR_RGB: {
      if (trns->DataSize() < 6) break;
      // The pixel memory holds gamma-corrected values, so the key must pass through the same table
      // to match.
      const auto& gamma = image.DecodeGamma;
      std::uint32_t rgb = 0;
      for (int c = 0; c < 3; ++c) {
        const int held = HeldValue(Sample16(*trns, c), fields.BitDepth);
        // A sample out of range matches no pixel; transparentRgb_ stays ~0, which cannot equal a
        // value whose top byte is 0.
        if (held < 0) return;
        rgb = (rgb << 8) | gamma[static_cast<std::size_t>(held)];
      }
      transparentRgb_ = rgb;
      break;
    }
    default: break;
  }
}

void ArgbReader::ReadRow(std::uint32_t row, std::uint32_t* out) const {
  const std::uint8_t* line = header_.Scanline(row);
  const std::uint8_t* alpha = header_.AlphaScanline(row);
  if (header_.Indexed()) {
    const int bits = header_.DibBitsPerPixel();
    for (std::uint32_t x = 0; x < width_; ++x) {
      const std::uint8_t index = IndexAt(line, x, bits);
      const graphics::PaletteColor& c = header_.ColorTable[index];
      out[x] = Argb(alpha ? alpha[x] : indexAlpha_[index], c.red, c.green, c.blue);
    }
    return;
  }
  const std::vector<bool>& keyed = header_.KeyMask;
  const std::size_t rowStart = std::size_t{row} * width_;
  for (std::uint32_t x = 0; x < width_; ++x, line += 3) {
    // Pixel bytes lie in the order blue, green, red.
    const std::uint32_t rgb = Argb(0, line[2], line[1], line[0]);
    std::uint8_t a = kOpaque;
    if (alpha) {
      a = alpha[x];
    } else if (!keyed.empty()) {
      // The mask has one flag per pixel, row after row. It replaces the value test because
      // different raw colours can end up as the same stored pixel.
      a = keyed[rowStart + x] ? kTransparent : kOpaque;
    } else if (rgb == transparentRgb_) {
      a = kTransparent;
    }
    out[x] = rgb | (std::uint32_t{a} << 24);
  }
}

}  // namespace png
