// Error diffusion of painted bands to a tile palette.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/Dither.h"
#include "graphics/Bitmap.h"

namespace {

using graphics::Bitmap;
using graphics::PixelFormat;

// Red grows from 0 to 255 from left to right and green from top to bottom. Both sides must be at
// least 2, as the divisors are width - 1 and height - 1.
Bitmap Gradient(int width, int height) {
  Bitmap b(width, height, PixelFormat::pf32bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, graphics::RGBColor((x * 255) / (width - 1), (y * 255) / (height - 1), 128));
  return b;
}

TEST(ErrorDiffusionTest, FlatGreyAtOneBitBecomesHalfWhite) {
  // Nearest colour makes 50 % grey all black at 1 bit; diffusion keeps its brightness.
  Bitmap grey(64, 64, PixelFormat::pf32bit);
  grey.Fill(graphics::RGBColor(128, 128, 128));
  tiles::ErrorDiffusion(PixelFormat::pf1bit).Apply(grey, 0, grey.Height(), nullptr);
  int white = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const graphics::TColor c = grey.Pixel(x, y);
      ASSERT_TRUE(c == graphics::clWhite || c == graphics::clBlack) << x << "," << y;
      white += c == graphics::clWhite;
    }
  }
  // Half of the 4096 pixels is 2048, and the tolerance is 4096 / 20 = 204 pixels, about 5 % of the
  // area.
  EXPECT_NEAR(white, 64 * 64 / 2, 64 * 64 / 20);
}

// The pixels of a grey picture diffused to black and white, rows separated by "/".
std::string Diffused(const std::vector<std::vector<int>>& greys) {
  const int height = static_cast<int>(greys.size()), width = static_cast<int>(greys[0].size());
  Bitmap b(width, height, PixelFormat::pf32bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int g = greys[static_cast<size_t>(y)][static_cast<size_t>(x)];
      b.SetPixel(x, y, graphics::RGBColor(g, g, g));
    }
  tiles::ErrorDiffusion(PixelFormat::pf1bit).Apply(b, 0, height, nullptr);
  std::string rows;
  for (int y = 0; y < height; ++y) {
    if (y > 0) rows += '/';
    for (int x = 0; x < width; ++x) rows += b.Pixel(x, y) == graphics::clWhite ? 'W' : 'B';
  }
  return rows;
}

TEST(ErrorDiffusionTest, ErrorSpreadsWithTheWeightsSevenThreeFiveOne) {
  // 25 % grey, worked by hand (error in 1/16 units, truncated on the way back): row 0 takes
  // 64, 64+28, 64+40, 64+45, all below half, so all black; the error they leave brings row 1
  // to 101, 160, 81, 140: black, white, black, white.
  EXPECT_EQ(Diffused({{64, 64, 64, 64}, {64, 64, 64, 64}}), "BBBB/BWBW");
  // Worked the same way; any other order of the four weights, or a weight moved by one
  // sixteenth to a neighbour, gives other pixels for this picture.
  EXPECT_EQ(Diffused({{160, 192, 32, 64}, {192, 160, 96, 160}, {32, 160, 32, 96}}), "WWBB/WBWB/BWBW");
}

TEST(ErrorDiffusionTest, BandsCarryTheirErrorAndGiveThePixelsOfOnePass) {
  for (const PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit}) {
    Bitmap whole = Gradient(40, 30);
    tiles::ErrorDiffusion(format).Apply(whole, 0, 30, nullptr);
    Bitmap source = Gradient(40, 30);
    // One object serves all bands because it carries the error of the last rows over to the next
    // Apply. The bands must therefore come from top to bottom; a new object for each band would
    // lose that error at every border.
    tiles::ErrorDiffusion banded(format);
    Bitmap band(40, 7, PixelFormat::pf32bit);
    for (int top = 0; top < 30; top += 7) {
      const int rows = std::min(7, 30 - top);
      // Apply changes the band in place, so each one is filled afresh from the untouched source.
      // The last band starts at row 28 and has only 2 rows; the rows below them still hold older
      // pixels and are not compared.
      band.CopyRect(0, 0, source, 0, top, 40, rows);
      banded.Apply(band, top, rows, nullptr);
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_EQ(band.Pixel(x, y), whole.Pixel(x, top + y)) << static_cast<int>(format) << " bits at " << x << "," << top + y;
    }
  }
}

TEST(ErrorDiffusionTest, OnlyTheAreasChangeAndTheyTakePaletteColours) {
  const Bitmap original = Gradient(50, 20);
  Bitmap b = original;
  // QRect takes x, y, width and height, so the second area runs to column 69 and row 47 of a 50 x
  // 20 bitmap and has to be clipped.
  const std::vector<QRect> areas{QRect(5, 2, 10, 10), QRect(30, 8, 40, 40)};  // the second reaches past the band
  tiles::ErrorDiffusion(PixelFormat::pf4bit).Apply(b, 0, 20, &areas);
  const auto palette = graphics::DefaultPalette(PixelFormat::pf4bit);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool inside = areas[0].contains(x, y) || areas[1].contains(x, y);
      if (!inside) {
        ASSERT_EQ(b.Pixel(x, y), original.Pixel(x, y)) << x << "," << y;
        continue;
      }
      bool isPaletteColour = false;
      for (const auto& p : palette) isPaletteColour |= p.ToColor() == b.Pixel(x, y);
      ASSERT_TRUE(isPaletteColour) << x << "," << y;
    }
  }
}

}  // namespace
