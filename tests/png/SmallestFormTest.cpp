// Level max: the smallest form of an image. Every file must decode, through libpng, to exactly
// the pixels of the bitmap; the form (colour type, bit depth, palette, transparency) may
// change, and the file is never larger than at level 9.

#include <gtest/gtest.h>

#include <functional>

#include "PngTestSupport.h"
#include "png/PNGShared.h"
#include "png/TPNGObject.h"

using namespace pngtest;
using graphics::Bitmap;
using graphics::PixelFormat;

namespace {

// At 61 pixels wide, rows of 1-bit or 4-bit samples end inside a byte (61 bits are 7 bytes and 5
// bits), so the padding at row ends is tested too.
constexpr int kWidth = 61;
constexpr int kHeight = 45;

// Black text-like strokes on white.
Bitmap TwoColours(PixelFormat format) {
  // The strokes start at x = 2 and y = 1, so pixel (0,0) stays white. Save and ExpectPixels take
  // that corner as the transparent colour, which makes the whole background clear.
  Bitmap b(kWidth, kHeight, format);
  b.Fill(graphics::clWhite);
  for (int y = 3; y < kHeight; y += 9) b.FillRect(2, y, kWidth - 9, 2, graphics::clBlack);
  for (int x = 5; x < kWidth; x += 7) b.FillRect(x, 1, 1, kHeight - 2, graphics::clBlack);
  return b;
}

Bitmap Greys(int step) {
  Bitmap b(kWidth, kHeight, PixelFormat::pf24bit);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Rounds down to a multiple of step after wrapping at 256. Step 17 gives only 0, 17, ...
      // 255, the 16 levels that 4-bit grey holds exactly: x = 15, y = 0 gives 255, and x = 16
      // gives 272 % 256 = 16, rounded to 0. Step 3 gives 86 levels, too many for 4 bits.
      const int g = ((x + 2 * y) * step) % 256 / step * step;
      b.SetPixel(x, y, graphics::RGBColor(g, g, g));
    }
  return b;
}

Bitmap FewColours() {
  Bitmap b(kWidth, kHeight, PixelFormat::pf24bit);
  const graphics::TColor colours[] = {graphics::RGBColor(200, 30, 30), graphics::RGBColor(30, 200, 30),
                                      graphics::RGBColor(30, 30, 200), graphics::RGBColor(250, 250, 240),
                                      graphics::RGBColor(10, 10, 10)};
  // Blocks of 6 x 5 pixels cycle through the colours. Five entries need 3 bits, and PNG palettes
  // come in 1, 2, 4 or 8, hence the expected depth of 4.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) b.SetPixel(x, y, colours[(x / 6 + y / 5) % 5]);
  return b;
}

Bitmap Photo() { return SamplePicture(kWidth, kHeight, PixelFormat::pf24bit); }

// Callers reuse one image, so every setting is written again on each call. An opaque save may
// follow a transparent one, and the tRNS check then fails if the earlier transparent colour
// survives Assign.
Bytes Save(png::TPNGObject& image, const Bitmap& bitmap, int level, png::TInterlaceMethod interlace, bool transparent) {
  image.CompressionLevel = level;
  image.Filters = {png::pfSub, png::pfUp, png::pfAverage, png::pfPaeth};
  image.InterlaceMethod = interlace;
  image.Assign(bitmap);
  if (transparent) image.SetTransparentColor(bitmap.Pixel(0, 0));
  return SaveToBytes(image);
}

// A failed ASSERT here leaves only this helper; the calling test carries on with its own checks.
void ExpectPixels(const Bytes& file, const Bitmap& bitmap, bool transparent) {
  const Decoded decoded = DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.width, kWidth);
  ASSERT_EQ(decoded.height, kHeight);
  const graphics::TColor clear = bitmap.Pixel(0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const graphics::TColor c = bitmap.Pixel(x, y);
      // Every pixel of the corner's colour must be clear, wherever it lies, and must still keep
      // its colour: transparent white is expected as 0x00FFFFFF, opaque black as 0xFF000000.
      const std::uint32_t alpha = transparent && c == clear ? 0 : 255;
      ASSERT_EQ(decoded.rgba[static_cast<std::size_t>(y * kWidth + x)], (alpha << 24) | static_cast<std::uint32_t>(c))
          << "pixel " << x << "," << y;
    }
}

struct Case {
  const char* what;
  std::function<Bitmap()> bitmap;
  bool transparent;
  png::TInterlaceMethod interlace;
  int colorType;  // -1: grey or palette, whichever is smaller
  int bitDepth;
};

TEST(SmallestForm, PixelsStayTheFormShrinks) {
  const Case cases[] = {
      {"a 16-colour tile using two colours", [] { return TwoColours(PixelFormat::pf4bit); }, false, png::imNone, -1, 1},
      {"the same, interlaced", [] { return TwoColours(PixelFormat::pf4bit); }, false, png::imAdam7, -1, 1},
      {"the same, its background transparent", [] { return TwoColours(PixelFormat::pf4bit); }, true, png::imNone, -1, 1},
      {"a true-colour tile of black and white", [] { return TwoColours(PixelFormat::pf24bit); }, false, png::imNone, -1, 1},
      {"a 256-colour tile of two colours", [] { return TwoColours(PixelFormat::pf8bit); }, false, png::imNone, -1, 1},
      {"true colour holding greys of a 16-step ramp", [] { return Greys(17); }, false, png::imNone, png::COLOR_GRAYSCALE, 4},
      {"true colour holding any greys", [] { return Greys(3); }, false, png::imNone, -1, 8},
      {"true colour of five colours", FewColours, false, png::imNone, png::COLOR_PALETTE, 4},
      {"five colours, one transparent", FewColours, true, png::imAdam7, png::COLOR_PALETTE, 4},
      {"a photograph keeps true colour", Photo, false, png::imNone, png::COLOR_RGB, 8},
      {"a photograph with a transparent colour", Photo, true, png::imNone, png::COLOR_RGB, 8},
  };
  png::TPNGObject image;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bitmap bitmap = c.bitmap();
    // The level 9 file serves only as the size limit; its pixels are not decoded.
    const Bytes nine = Save(image, bitmap, png::kMaxCompressionLevel, c.interlace, c.transparent);
    const Bytes max = Save(image, bitmap, png::kMaxEffortCompressionLevel, c.interlace, c.transparent);
    ExpectPixels(max, bitmap, c.transparent);
    EXPECT_LE(max.size(), nine.size());
    const auto chunks = ParseChunks(max);
    const Bytes& ihdr = FindChunk(chunks, "IHDR")->data;
    // IHDR holds width and height in bytes 0-7, then bit depth at 8, colour type at 9 and the
    // interlace method at 12.
    EXPECT_EQ(ihdr[8], c.bitDepth);
    if (c.colorType >= 0) {
      EXPECT_EQ(ihdr[9], c.colorType);
    } else {
      EXPECT_TRUE(ihdr[9] == png::COLOR_GRAYSCALE || ihdr[9] == png::COLOR_PALETTE) << int{ihdr[9]};
    }
    EXPECT_EQ(ihdr[12], c.interlace);
    // A palette must be present exactly when the colour type uses one, so a leftover PLTE in a
    // grey or true-colour file fails.
    EXPECT_EQ(FindChunk(chunks, "PLTE") != nullptr, ihdr[9] == png::COLOR_PALETTE);
    EXPECT_EQ(FindChunk(chunks, "tRNS") != nullptr, c.transparent);
  }
}

TEST(SmallestForm, TextChunksKeepTheirPlaces) {
  png::TPNGObject image;
  const Bitmap bitmap = TwoColours(PixelFormat::pf4bit);
  image.CompressionLevel = png::kMaxEffortCompressionLevel;
  image.Assign(bitmap);
  image.AddtEXt("Title", "Chapter one");
  image.AddzTXt("Comment", "Made by a test");
  // PLTE and tRNS are left out because the form may differ between levels. All other chunks, IDAT
  // included, must match in number and order.
  const auto names = [](const Bytes& file) {
    std::vector<std::string> out;
    for (const RawChunk& c : ParseChunks(file))
      if (c.name != "PLTE" && c.name != "tRNS") out.push_back(c.name);
    return out;
  };
  const Bytes max = SaveToBytes(image);
  image.CompressionLevel = png::kMaxCompressionLevel;
  EXPECT_EQ(names(max), names(SaveToBytes(image)));
  ExpectPixels(max, bitmap, false);
  const RawChunk* text = FindChunk(ParseChunks(max), "tEXt");
  ASSERT_NE(text, nullptr);
  // The length is given because the literal contains a zero byte between keyword and text: 5 + 1 +
  // 11 = 17. Without it the string would end at "Title".
  EXPECT_EQ(std::string(text->data.begin(), text->data.end()), std::string("Title\0Chapter one", 17));
}

}  // namespace
