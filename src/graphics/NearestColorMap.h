#pragma once
// Maps RGB colours to the index of the nearest entry of a palette (squared RGB distance,
// ties to the lower index). Tiles of rendered text hold few distinct colours, so the answers
// are kept in a small direct-mapped cache and the palette is searched only on a miss; the
// result is always the exact nearest entry.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Palettes.h"

namespace graphics {

class NearestColorMap {
 public:
  explicit NearestColorMap(std::span<const PaletteColor> palette);

  // rgb is 0x00RRGGBB (the layout of a 32-bit pixel read as one little-endian word).
  std::uint8_t IndexOf(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    Slot& slot = cache_[Hash(rgb)];
    if (slot.key != (rgb | kValidBit)) {
      slot.key = rgb | kValidBit;
      slot.index = Search(rgb);
    }
    return slot.index;
  }

 private:
  static constexpr std::uint32_t kValidBit = 0x80000000u;
  static constexpr int kCacheBits = 12;

  struct Slot {
    std::uint32_t key = 0;
    std::uint8_t index = 0;
  };

  static std::uint32_t Hash(std::uint32_t rgb) {
    return (rgb * 2654435761u) >> (32 - kCacheBits);
  }
  std::uint8_t Search(std::uint32_t rgb) const;

  std::vector<PaletteColor> palette_;
  std::vector<Slot> cache_;
};

}  // namespace graphics
