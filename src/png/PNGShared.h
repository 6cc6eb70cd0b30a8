#pragma once
// Constants of the PNG format shared by the encoder and the decoder, each table written once.

#include <array>
#include <cstdint>

namespace png {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Limits of the reader, checked before anything is allocated. An ancillary chunk (text,
// gamma, transparency, any unknown one) of more bytes than this is skipped, and a zTXt text
// that inflates to more loads empty, as libpng does by default.
constexpr std::uint32_t kMaxAncillaryChunkBytes = 8000000;
// An image of more pixels than this is refused (EPNGSizeExceeds): at 24 bits with an alpha
// plane it would already take 400 MB.
constexpr std::uint64_t kMaxImagePixels = 100000000;

// IHDR colour types.
enum TColorType : std::uint8_t {
  COLOR_GRAYSCALE = 0,
  COLOR_RGB = 2,
  COLOR_PALETTE = 3,
  COLOR_GRAYSCALEALPHA = 4,
  COLOR_RGBALPHA = 6,
};

// The ordinal is the filter type byte that starts every row of image data.
enum TFilter : std::uint8_t { pfNone = 0, pfSub = 1, pfUp = 2, pfAverage = 3, pfPaeth = 4 };
constexpr int kFilterCount = 5;

// A set of filters in one byte, member n in bit n.
class TFilters {
 public:
  constexpr TFilters() = default;
  constexpr TFilters(std::initializer_list<TFilter> filters) {
    for (TFilter f : filters) Include(f);
  }
  constexpr void Include(TFilter f) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << f)); }
  constexpr void Exclude(TFilter f) { bits_ = static_cast<std::uint8_t>(bits_ & ~(1u << f)); }
  constexpr bool Contains(TFilter f) const { return (bits_ >> f) & 1u; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  friend constexpr bool operator==(TFilters a, TFilters b) { return a.bits_ == b.bits_; }

 private:
  static constexpr std::uint8_t kAllBits = 0x1F;
  std::uint8_t bits_ = 0;
};

// The ordinal is the interlace byte of IHDR.
enum TInterlaceMethod : std::uint8_t { imNone = 0, imAdam7 = 1 };

using TCompressionLevel = int;
constexpr TCompressionLevel kMinCompressionLevel = 0;
constexpr TCompressionLevel kMaxCompressionLevel = 9;
// One step past zlib's 9: the whole-buffer compressor's slowest and smallest setting, for the
// smallest packages a phone can hold. Where image data is streamed through zlib it means 9.
constexpr TCompressionLevel kMaxEffortCompressionLevel = 10;

// The seven Adam7 passes: first row, first column, row step, column step.
constexpr int kAdam7Passes = 7;
constexpr std::array<int, kAdam7Passes> kRowStart = {0, 0, 4, 0, 2, 0, 1};
constexpr std::array<int, kAdam7Passes> kColumnStart = {0, 4, 0, 2, 0, 1, 0};
constexpr std::array<int, kAdam7Passes> kRowIncrement = {8, 8, 8, 4, 4, 2, 2};
constexpr std::array<int, kAdam7Passes> kColumnIncrement = {8, 8, 4, 4, 2, 2, 1};

constexpr std::uint32_t kDefaultMaxIdatSize = 65535;
constexpr std::size_t kChunkNameSize = 4;
constexpr int kIhdrDataSize = 13;
constexpr int kMaxPaletteEntries = 256;

// The bit depths the PNG standard allows for each colour type.
constexpr bool BitDepthAllowed(std::uint8_t colorType, std::uint8_t bitDepth) {
  switch (colorType) {
    case COLOR_GRAYSCALE: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case COLOR_PALETTE: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return bitDepth == 8 || bitDepth == 16;
    default: return false;
  }
}

// PNG byte count of a row of `pixels` pixels.
constexpr std::uint64_t RowByteCount(std::uint64_t pixels, std::uint8_t colorType, std::uint8_t bitDepth) {
  switch (colorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE: return (pixels * bitDepth + 7) / 8;
    case COLOR_RGB: return pixels * bitDepth * 3 / 8;
    case COLOR_GRAYSCALEALPHA: return pixels * bitDepth * 2 / 8;
    case COLOR_RGBALPHA: return pixels * bitDepth * 4 / 8;
    default: return 0;
  }
}

// Width of Adam7 pass `pass` of an image `width` pixels wide, and its number of rows.
constexpr std::uint32_t Adam7PassWidth(int pass, std::uint32_t width) {
  const auto start = static_cast<std::uint32_t>(kColumnStart[static_cast<std::size_t>(pass)]);
  const auto step = static_cast<std::uint32_t>(kColumnIncrement[static_cast<std::size_t>(pass)]);
  return width > start ? (width - start + step - 1) / step : 0;
}
constexpr std::uint32_t Adam7PassHeight(int pass, std::uint32_t height) {
  const auto start = static_cast<std::uint32_t>(kRowStart[static_cast<std::size_t>(pass)]);
  const auto step = static_cast<std::uint32_t>(kRowIncrement[static_cast<std::size_t>(pass)]);
  return height > start ? (height - start + step - 1) / step : 0;
}

// Bytes of the whole image data before deflate: every row (of every Adam7 pass that has
// columns) with its filter type byte.
constexpr std::uint64_t ImageDataByteCount(std::uint32_t width, std::uint32_t height, std::uint8_t colorType,
                                           std::uint8_t bitDepth, TInterlaceMethod interlace) {
  if (interlace != imAdam7) return (RowByteCount(width, colorType, bitDepth) + 1) * height;
  std::uint64_t total = 0;
  for (int pass = 0; pass < kAdam7Passes; ++pass) {
    const std::uint64_t rowBytes = RowByteCount(Adam7PassWidth(pass, width), colorType, bitDepth);
    if (rowBytes > 0) total += (rowBytes + 1) * Adam7PassHeight(pass, height);
  }
  return total;
}

// Distance in bytes between a byte and the matching byte of the pixel to its left, as the
// row filters use it (1 for packed pixels below 8 bits).
constexpr int PixelOffset(std::uint8_t colorType, std::uint8_t bitDepth) {
  switch (colorType) {
    case COLOR_GRAYSCALE: return bitDepth == 16 ? 2 : 1;
    case COLOR_PALETTE: return 1;
    case COLOR_RGB: return bitDepth * 3 / 8;
    case COLOR_GRAYSCALEALPHA: return bitDepth / 4;
    case COLOR_RGBALPHA: return bitDepth / 2;
    default: return 0;
  }
}

constexpr std::uint32_t ByteSwap(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
constexpr std::uint16_t ByteSwap16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 8) | (v << 8)); }

// Whether a gamma lookup leaves every sample as it is (no gAMA chunk was read).
inline bool IsIdentity(const std::array<std::uint8_t, 256>& table) {
  for (int i = 0; i < 256; ++i)
    if (table[static_cast<std::size_t>(i)] != i) return false;
  return true;
}

inline void PutBigEndian32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
}
inline std::uint32_t GetBigEndian32(const std::uint8_t* in) {
  return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

// Stores a palette index of `bits` bits (1, 4 or 8) at column x of a top-down pixel row,
// packed from the high bit as the bitmap rows are.
inline void PutIndex(std::uint8_t* line, std::uint32_t x, int bits, std::uint8_t value) {
  switch (bits) {
    case 1: {
      const int shift = 7 - static_cast<int>(x & 7);
      line[x >> 3] = static_cast<std::uint8_t>((line[x >> 3] & ~(1 << shift)) | ((value & 1) << shift));
      break;
    }
    case 4:
      if (x & 1)
        line[x >> 1] = static_cast<std::uint8_t>((line[x >> 1] & 0xF0) | (value & 0x0F));
      else
        line[x >> 1] = static_cast<std::uint8_t>((line[x >> 1] & 0x0F) | (value << 4));
      break;
    default: line[x] = value;
  }
}

}  // namespace png
