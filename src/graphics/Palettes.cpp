#include "graphics/Palettes.h"

#include <array>

namespace graphics {

namespace {

constexpr PaletteColor Rgb(int r, int g, int b) {
  return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
}

constexpr std::array<PaletteColor, kMonochromePaletteSize> kMonochrome = {Rgb(0, 0, 0), Rgb(255, 255, 255)};

constexpr std::array<PaletteColor, kStandardPaletteSize> kStandard16 = {
    Rgb(0x00, 0x00, 0x00), Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x80, 0x80, 0x00),
    Rgb(0x00, 0x00, 0x80), Rgb(0x80, 0x00, 0x80), Rgb(0x00, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0),
    Rgb(0x80, 0x80, 0x80), Rgb(0xFF, 0x00, 0x00), Rgb(0x00, 0xFF, 0x00), Rgb(0xFF, 0xFF, 0x00),
    Rgb(0x00, 0x00, 0xFF), Rgb(0xFF, 0x00, 0xFF), Rgb(0x00, 0xFF, 0xFF), Rgb(0xFF, 0xFF, 0xFF),
};

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;

// The VGA half-intensity colours and silver, which the cube's levels miss.
constexpr std::array<PaletteColor, 8> kHalftoneExtras = {
    Rgb(0x80, 0x00, 0x00), Rgb(0x00, 0x80, 0x00), Rgb(0x80, 0x80, 0x00), Rgb(0x00, 0x00, 0x80),
    Rgb(0x80, 0x00, 0x80), Rgb(0x00, 0x80, 0x80), Rgb(0xC0, 0xC0, 0xC0), Rgb(0x80, 0x80, 0x80),
};
// Money green, sky blue and cream of the desktop's static colours.
constexpr std::array<PaletteColor, 3> kHalftonePastels = {
    Rgb(0xC0, 0xDC, 0xC0), Rgb(0xA6, 0xCA, 0xF0), Rgb(0xFF, 0xFB, 0xF0)};
// Grey levels in steps of 8, skipping 128 and 192 which the extras already hold; anti-aliased
// black text on white lands on these.
constexpr int kGreyStep = 8;

constexpr std::array<PaletteColor, kHalftonePaletteSize> BuildHalftone() {
  std::array<PaletteColor, kHalftonePaletteSize> table{};
  int n = 0;
  for (int r = 0; r < kCubeLevels; ++r)
    for (int g = 0; g < kCubeLevels; ++g)
      for (int b = 0; b < kCubeLevels; ++b) table[n++] = Rgb(r * kCubeStep, g * kCubeStep, b * kCubeStep);
  for (const PaletteColor& c : kHalftoneExtras) table[n++] = c;
  for (int level = kGreyStep; level < 256; level += kGreyStep)
    if (level != 0x80 && level != 0xC0) table[n++] = Rgb(level, level, level);
  for (const PaletteColor& c : kHalftonePastels) table[n++] = c;
  return table;
}

constexpr std::array<PaletteColor, kHalftonePaletteSize> kHalftone = BuildHalftone();

}  // namespace

std::span<const PaletteColor> MonochromePalette() { return kMonochrome; }
std::span<const PaletteColor> StandardPalette16() { return kStandard16; }
std::span<const PaletteColor> HalftonePalette() { return kHalftone; }

}  // namespace graphics
