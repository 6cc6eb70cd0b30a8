/*
 * Replaces pixels by palette colours and passes each rounding error on to neighbours still to
 * come. Apply marks which pixels of a row take part, and Row swaps the two error buffers so that
 * what one row pushed down becomes the next row's input. Bands must follow each other down the
 * page for the error to cross their edges.
 */
#include "export/Dither.h"

#include <algorithm>

namespace tiles {

// nearest_ is built from palette_, so its indexes fit palette_; the class must keep declaring
// palette_ first.
ErrorDiffusion::ErrorDiffusion(graphics::PixelFormat format)
    : palette_(graphics::DefaultPalette(format).begin(), graphics::DefaultPalette(format).end()), nearest_(palette_) {}

void ErrorDiffusion::Apply(graphics::Bitmap& band, int pageTop, int rows, const std::vector<QRect>* areas) {
  const int width = band.Width();
  const std::size_t size = static_cast<std::size_t>(width + 2) * 3;
  // Starts from zero error unless this band continues the last one at the same width: after 256
  // rows from page row 0, only pageTop 256 carries on.
  if (pageTop != carriedRow_ || below_.size() != size) below_.assign(size, 0);
  std::vector<std::uint8_t> inside(static_cast<std::size_t>(width), areas ? 0 : 1);
  for (int y = 0; y < rows; ++y) {
    if (areas) {
      std::fill(inside.begin(), inside.end(), 0);
      for (const QRect& area : *areas) {
        if (y < area.top() || y > area.bottom()) continue;
        // QRect's right and bottom are inclusive, hence width - 1 and the <= below.
        const int left = std::max(area.left(), 0), right = std::min(area.right(), width - 1);
        for (int x = left; x <= right; ++x) inside[static_cast<std::size_t>(x)] = 1;
      }
    }
    Row(reinterpret_cast<std::uint32_t*>(band.ScanLine(y)), width, inside);
  }
  carriedRow_ = pageTop + rows;
}

void ErrorDiffusion::Row(std::uint32_t* pixels, int width, const std::vector<std::uint8_t>& inside) {
  current_.swap(below_);
  below_.assign(current_.size(), 0);
  int* here = current_.data() + 3;  // pixel x at here[3 * x]
  int* next = below_.data() + 3;
  for (int x = 0; x < width; ++x) {
    // A pixel outside the areas stays as it is, and error pushed onto it is dropped.
    if (!inside[static_cast<std::size_t>(x)]) continue;
    const std::uint32_t pixel = pixels[x];
    const int wanted[3] = {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                           static_cast<int>(pixel & 0xFF)};
    int value[3];
    // Errors are stored times 16: 100 wanted with 40 carried gives 100 + 40 / 16 = 102.
    for (int c = 0; c < 3; ++c) value[c] = std::clamp(wanted[c] + here[3 * x + c] / 16, 0, 255);
    const std::uint32_t rgb = static_cast<std::uint32_t>(value[0]) << 16 | static_cast<std::uint32_t>(value[1]) << 8 |
                              static_cast<std::uint32_t>(value[2]);
    const graphics::PaletteColor& chosen = palette_[nearest_.IndexOf(rgb)];
    pixels[x] = (pixel & 0xFF000000u) | static_cast<std::uint32_t>(chosen.red) << 16 |
                static_cast<std::uint32_t>(chosen.green) << 8 | chosen.blue;
    const int got[3] = {chosen.red, chosen.green, chosen.blue};
    const bool rightInside = x + 1 < width && inside[static_cast<std::size_t>(x + 1)];
    for (int c = 0; c < 3; ++c) {
      const int error = value[c] - got[c];
      if (rightInside) here[3 * (x + 1) + c] += error * 7;
      // At x = 0 this lands in the left margin pixel, so the edges need no test.
      next[3 * (x - 1) + c] += error * 3;
      next[3 * x + c] += error * 5;
      next[3 * (x + 1) + c] += error * 1;
    }
  }
}

}  // namespace tiles
