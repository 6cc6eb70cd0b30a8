/*
 * Scores how near two numbers or two colours are, higher being nearer, without keeping any state,
 * so that a search can add the results up across criteria.
 */
#include "rtf/builder/RVStyleCompare.h"

#include <cmath>
#include <cstdlib>

namespace rtf {
namespace {

constexpr int kBrightChannel = 64;

bool HasBrightChannel(graphics::TColor rgb) {
  return graphics::GetRValue(rgb) > kBrightChannel || graphics::GetGValue(rgb) > kBrightChannel ||
         graphics::GetBValue(rgb) > kBrightChannel;
}

}  // namespace

int RV_CompareInts(int a, int b, int weight) {
  // Relative difference when a gives a scale; a zero a leaves only the absolute one.
  if (a != 0) {
    // Not symmetric, as a sets the scale: with weight 100, a 10 and b 15 give 50, but swapped they
    // give 67. Working in double keeps a - b from overflowing.
    const double relative = 1.0 - std::abs(static_cast<double>(a) - b) / std::abs(static_cast<double>(a));
    return static_cast<int>(std::lround(relative * weight));
  }
  // With weight 10, b 0 gives 10, b 1 gives 0 and b 3 gives -20.
  return (1 - std::abs(b)) * weight;
}

int RV_CompareColors(graphics::TColor color1, graphics::TColor color2, int weight, int bonus) {
  const bool none1 = color1 == graphics::clNone;
  const bool none2 = color2 == graphics::clNone;
  if (none1 || none2) return none1 && none2 ? 3 * weight + bonus : 0;
  const graphics::TColor rgb1 = graphics::ColorToRGB(color1);
  const graphics::TColor rgb2 = graphics::ColorToRGB(color2);
  // Each channel is truncated by itself, so at weight 100 a difference of 2 in all three costs
  // nothing (200 / 255 is 0).
  const int penalty = std::abs(graphics::GetRValue(rgb1) - graphics::GetRValue(rgb2)) * weight / 255 +
                      std::abs(graphics::GetGValue(rgb1) - graphics::GetGValue(rgb2)) * weight / 255 +
                      std::abs(graphics::GetBValue(rgb1) - graphics::GetBValue(rgb2)) * weight / 255;
  const int agreement = HasBrightChannel(rgb1) == HasBrightChannel(rgb2) ? bonus : 0;
  return agreement - penalty;
}

}  // namespace rtf
