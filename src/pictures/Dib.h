#pragma once
// Device-independent bitmaps as RTF and metafiles store them: a BITMAPINFO (header and
// colour table) followed by the pixel bits, without the 14-byte file header of a .bmp file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <QImage>

namespace pictures {

inline constexpr std::size_t kBitmapFileHeaderSize = 14;

// Bytes of the BITMAPINFO at the start of `dib` (header, bit masks, colour table), or 0 when
// the header is not one of the known forms or claims an absurd size.
std::size_t DibInfoSize(std::span<const std::uint8_t> dib);

// A .bmp file: the file header (with the real bits offset) followed by info and bits.
std::vector<std::uint8_t> BmpFileFromDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits);

// Decodes a DIB given as its info and its bits; a null image when it cannot be read.
QImage DecodeDib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits);
// The same for a DIB whose bits follow its info directly.
QImage DecodePackedDib(std::span<const std::uint8_t> dib);

// A device-dependent bitmap (RTF \wbitmap): rows of `widthBytes` bytes, top row first, at
// 1, 4, 8, 24 or 32 bits per pixel on one plane. 1 bit is black on white, 4 bits the
// standard 16 colours, 8 bits the halftone palette. Null when the data is too short.
QImage DecodeDdb(std::span<const std::uint8_t> bits, int width, int height, int widthBytes, int bitsPixel,
                 int planes);

}  // namespace pictures
