/*
 * Measures the header and colour table of a DIB, then leaves the pixel decoding to Qt by putting a
 * .bmp file header in front. DecodePackedDib splits its block at DibInfoSize and passes both
 * halves to DecodeDib, which checks the info again before it reads further fields. DecodeDdb
 * stands apart: its data has no header, so it unpacks the pixels itself from the dimensions the
 * caller gives.
 */
#include "pictures/Dib.h"

#include <cstring>

#include "graphics/Palettes.h"

namespace pictures {

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestHeaderSize = 124;  // BITMAPV5HEADER
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiJpeg = 4;
constexpr std::uint32_t kBiPng = 5;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// Pictures larger than this are refused rather than decoded into gigabytes.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

// These readers build little-endian values byte by byte, so alignment and host byte order do not
// matter. They check no bounds; callers must test the size first.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

std::size_t DibInfoSize(std::span<const std::uint8_t> dib) {
  if (dib.size() < 4) return 0;
  const std::uint32_t headerSize = U32(dib, 0);
  if (headerSize == kCoreHeaderSize) {
    if (dib.size() < kCoreHeaderSize) return 0;
    const int bits = U16(dib, 10);
    const std::size_t colours = bits <= 8 ? (std::size_t{1} << bits) : 0;
    // Colour entries after a core header have three bytes, not four: 8 bits per pixel gives 12 +
    // 256 × 3 = 780.
    return kCoreHeaderSize + colours * 3;
  }
  if (headerSize < kInfoHeaderSize || headerSize > kLargestHeaderSize || dib.size() < headerSize) return 0;
  // Both are read as signed because a negative height marks rows stored top down. Widening to 64
  // bits first keeps the negation and the product below from overflowing.
  const std::int64_t width = static_cast<std::int32_t>(U32(dib, 4));
  const std::int64_t height = static_cast<std::int32_t>(U32(dib, 8));
  if (width <= 0 || height == 0 || width * (height < 0 ? -height : height) > kMaxPixels) return 0;
  const int bits = U16(dib, 14);
  const std::uint32_t compression = U32(dib, 16);
  std::uint32_t colours = U32(dib, 32);
  // A count of zero means the full table for the depth, so 16 entries at 4 bits.
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  if (colours > 256 && bits <= 8) return 0;
  if (colours > 4096) return 0;
  std::size_t size = headerSize + std::size_t{colours} * 4;
  // Only the 40-byte header has its channel masks behind it, three or four of 4 bytes each; longer
  // headers contain them. With three masks and no colours the result is 40 + 12 = 52.
  if (headerSize == kInfoHeaderSize && compression == kBiBitfields) size += 12;
  if (headerSize == kInfoHeaderSize && compression == kBiAlphaBitfields) size += 16;
  return size;
}

std::vector<std::uint8_t> BmpFileFromDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits) {
  std::vector<std::uint8_t> file(kBitmapFileHeaderSize + info.size() + bits.size());
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  // Tells the reader where the pixels start: a 40-byte header with 256 colours gives 14 + 40 +
  // 1024 = 1078. The reserved bytes before this field stay zero from the vector's initialisation.
  Put32(file, 10, static_cast<std::uint32_t>(kBitmapFileHeaderSize + info.size()));
  if (!info.empty()) std::memcpy(file.data() + kBitmapFileHeaderSize, info.data(), info.size());
  if (!bits.empty()) std::memcpy(file.data() + kBitmapFileHeaderSize + info.size(), bits.data(), bits.size());
  return file;
}

QImage DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits) {
  if (DibInfoSize(info) == 0) return {};
  if (U32(info, 0) >= kInfoHeaderSize) {
    // JPEG and PNG inside a DIB: the bits are a whole file of that format.
    const std::uint32_t compression = U32(info, 16);
    if (compression == kBiJpeg || compression == kBiPng)
      return QImage::fromData(bits.data(), static_cast<int>(bits.size()), compression == kBiJpeg ? "JPEG" : "PNG");
  }
  const std::vector<std::uint8_t> file = BmpFileFromDib(info, bits);
  QImage image;
  if (!image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) return {};
  return image;
}

QImage DecodePackedDib(std::span<const std::uint8_t> dib) {
  const std::size_t infoSize = DibInfoSize(dib);
  // The size is computed from header fields and can exceed the data present; first() and subspan()
  // require that it does not.
  if (infoSize == 0 || infoSize > dib.size()) return {};
  return DecodeDib(dib.first(infoSize), dib.subspan(infoSize));
}

QImage DecodeDdb(std::span<const std::uint8_t> bits, int width, int height, int widthBytes, int bitsPixel,
                 int planes) {
  if (width <= 0 || height <= 0 || planes != 1 || static_cast<std::int64_t>(width) * height > kMaxPixels) return {};
  const std::int64_t minRow = (static_cast<std::int64_t>(width) * bitsPixel + 7) / 8;
  // A missing row length is derived: 17 pixels at 1 bit need 3 bytes, rounded up to 4.
  if (widthBytes <= 0) widthBytes = static_cast<int>((minRow + 1) / 2 * 2);  // rows are word-aligned
  if (widthBytes < minRow || static_cast<std::int64_t>(widthBytes) * height > static_cast<std::int64_t>(bits.size()))
    return {};
  QImage image(width, height, QImage::Format_RGB32);
  const auto palette = bitsPixel == 4 ? graphics::StandardPalette16() : graphics::HalftonePalette();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * widthBytes;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (bitsPixel) {
        case 1: out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
        case 4: {
          // The high half of the byte is the left pixel, so even x takes the upper four bits.
          const auto& c = palette[(x & 1) ? row[x / 2] & 0x0F : row[x / 2] >> 4];
          out[x] = qRgb(c.red, c.green, c.blue);
          break;
        }
        case 8: {
          const auto& c = palette[row[x]];
          out[x] = qRgb(c.red, c.green, c.blue);
          break;
        }
        case 24: out[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        case 32: out[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
        default: return {};
      }
    }
  }
  return image;
}

}  // namespace pictures
