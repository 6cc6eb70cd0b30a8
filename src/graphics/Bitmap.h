#pragma once
// An in-memory picture in the forms the export and the PNG codec work with: 1, 4 or 8 bits
// per pixel with a colour table, or 24 / 32 bits of true colour. The memory layout is that of
// a device-independent bitmap, except that rows run from the top:
//   - every row is RowStride() bytes, a multiple of 4;
//   - 1- and 4-bit pixels are packed from the most significant bit (the PNG packing too);
//   - 24-bit pixels are blue, green, red; 32-bit pixels blue, green, red, unused — one
//     little-endian 0x00RRGGBB word, the layout of QImage::Format_RGB32.
// Storing a colour into an indexed bitmap takes the nearest colour of its palette; into a
// 1-bit bitmap only exact white stays white and every other colour becomes black.

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Colors.h"
#include "graphics/Palettes.h"

namespace graphics {

enum class PixelFormat { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf24bit = 24, pf32bit = 32 };

constexpr int BitsPerPixel(PixelFormat format) { return static_cast<int>(format); }
constexpr bool IsIndexed(PixelFormat format) { return BitsPerPixel(format) <= 8; }
// 2, 16 or 256 for the indexed formats, 0 for true colour.
constexpr int PaletteSize(PixelFormat format) { return IsIndexed(format) ? 1 << BitsPerPixel(format) : 0; }
constexpr int RowStrideFor(int width, PixelFormat format) {
  return static_cast<int>(((static_cast<std::int64_t>(width) * BitsPerPixel(format) + 31) / 32) * 4);
}
// The palette a new indexed bitmap of this format starts with (monochrome, the 16-colour
// palette, the halftone palette); empty for true colour.
std::span<const PaletteColor> DefaultPalette(PixelFormat format);

class Bitmap {
 public:
  Bitmap() = default;
  // Pixels start as index 0 (black in the default palettes) or black.
  Bitmap(int width, int height, PixelFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  PixelFormat Format() const { return format_; }
  int RowStride() const { return stride_; }

  // Row 0 is the top row.
  std::uint8_t* ScanLine(int row) { return bits_.data() + static_cast<std::size_t>(row) * stride_; }
  const std::uint8_t* ScanLine(int row) const { return bits_.data() + static_cast<std::size_t>(row) * stride_; }

  std::span<const PaletteColor> Palette() const { return palette_; }
  // Replaces the colour table without touching the indexes; entries beyond the given ones
  // become black, extra ones are ignored. Ignored for true colour.
  void SetPalette(std::span<const PaletteColor> palette);

  // Keeps the pixels of the overlapping top-left part; new pixels are index 0 / black.
  void SetSize(int width, int height);
  // Converts the pixels to the new format (nearest palette colour) and installs the
  // format's default palette.
  void SetPixelFormat(PixelFormat format);
  Bitmap Converted(PixelFormat format) const;

  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);
  void FillRect(int x, int y, int width, int height, TColor color);

  // Copies width × height pixels from source at (srcX, srcY) to (dstX, dstY), converting to
  // this bitmap's format. Parts outside either bitmap are skipped.
  void CopyRect(int dstX, int dstY, const Bitmap& source, int srcX, int srcY, int width, int height);

  // The class library's transparency marks, which a PNG image takes over when assigned.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  TColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TColor color) { transparentColor_ = color; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::pf24bit;
  int stride_ = 0;
  std::vector<std::uint8_t> bits_;
  std::vector<PaletteColor> palette_;
  bool transparent_ = false;
  TColor transparentColor_ = clNone;
};

}  // namespace graphics
