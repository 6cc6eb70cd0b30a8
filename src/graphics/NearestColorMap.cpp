/*
 * Answers the cache misses of IndexOf with a linear scan of the palette, which the constructor
 * copies so that the caller's span need not outlive the map.
 */
#include "graphics/NearestColorMap.h"

#include <limits>

namespace graphics {

// The slots start with key 0, which lacks the valid bit, so even black misses on its first lookup.
NearestColorMap::NearestColorMap(std::span<const PaletteColor> palette)
    : palette_(palette.begin(), palette.end()), cache_(std::size_t{1} << kCacheBits) {}

std::uint8_t NearestColorMap::Search(std::uint32_t rgb) const {
  const int r = static_cast<int>((rgb >> 16) & 0xFF);
  const int g = static_cast<int>((rgb >> 8) & 0xFF);
  const int b = static_cast<int>(rgb & 0xFF);
  // An empty palette gives index 0.
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const int dr = r - palette_[i].red;
    const int dg = g - palette_[i].green;
    const int db = b - palette_[i].blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
      if (distance == 0) break;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace graphics
