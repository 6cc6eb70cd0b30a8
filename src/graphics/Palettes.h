#pragma once
// The fixed palettes that indexed bitmaps start with. They stand in for the desktop's
// 16-colour system palette and its halftone palette, so exported tiles have the same
// colours on every machine.

#include <cstdint>
#include <span>

#include "graphics/Colors.h"

namespace graphics {

// One colour-table entry in the byte order of a device-independent bitmap, so a table of
// them can be copied into a PNG header or a DIB description as it is.
struct PaletteColor {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t reserved = 0;

  constexpr TColor ToColor() const { return RGBColor(red, green, blue); }
  static constexpr PaletteColor FromColor(TColor c) {
    return {GetBValue(c), GetGValue(c), GetRValue(c), 0};
  }
  friend constexpr bool operator==(const PaletteColor& a, const PaletteColor& b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red;
  }
};
static_assert(sizeof(PaletteColor) == 4);

constexpr int kMonochromePaletteSize = 2;
constexpr int kStandardPaletteSize = 16;
constexpr int kHalftonePaletteSize = 256;

// Black, then white: what a monochrome bitmap reports.
std::span<const PaletteColor> MonochromePalette();
// The 16 colours of the classic VGA scheme, in its order (white last).
std::span<const PaletteColor> StandardPalette16();
// 256 colours: a 6×6×6 colour cube (index r×36 + g×6 + b, levels 0, 51, …, 255), then the
// VGA colours the cube lacks, a grey ramp and three desktop pastels.
std::span<const PaletteColor> HalftonePalette();

}  // namespace graphics
