/*
 * Checks the bitmap class and its palettes across five pixel formats, from 1 to 32 bits.
 * Conversions and copies are compared pixel by pixel with a slow, plain search for the nearest
 * palette colour, which serves as the reference for the cached colour map too. Random pictures and
 * colours come from fixed seeds, so a failure repeats on the next run. Other tests look at raw
 * scan lines, because row padding and the order of bits and bytes are not visible through Pixel.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "graphics/Bitmap.h"
#include "graphics/NearestColorMap.h"

using namespace graphics;

namespace {

constexpr PixelFormat kAllFormats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                       PixelFormat::pf24bit, PixelFormat::pf32bit};

// The strict comparison keeps the lowest index when two entries are equally near, so the code
// under test must settle ties the same way. The starting distance, 1 << 30, lies far above the
// largest possible one, 3 * 255 * 255 = 195075.
int BruteForceNearest(std::span<const PaletteColor> palette, TColor c) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const int dr = GetRValue(c) - palette[i].red;
    const int dg = GetGValue(c) - palette[i].green;
    const int db = GetBValue(c) - palette[i].blue;
    if (dr * dr + dg * dg + db * db < bestDistance) {
      bestDistance = dr * dr + dg * dg + db * db;
      best = i;
    }
  }
  return best;
}

// A 32-bit picture with a spread of colours, including exact and near white.
Bitmap ColourfulPicture(int width, int height) {
  Bitmap picture(width, height, PixelFormat::pf32bit);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, static_cast<TColor>(random() & 0xFFFFFF));
  // These three pixels need a width of at least 3. The middle one is a single step of blue away
  // from white, which tells an exact test for white from a nearest-colour one.
  picture.SetPixel(0, 0, clWhite);
  picture.SetPixel(1, 0, RGBColor(255, 255, 254));
  picture.SetPixel(2, 0, clBlack);
  return picture;
}

}  // namespace

TEST(Palettes, HaveTheirSizesAndKeyColours) {
  EXPECT_EQ(MonochromePalette().size(), 2u);
  EXPECT_EQ(MonochromePalette()[0].ToColor(), clBlack);
  EXPECT_EQ(MonochromePalette()[1].ToColor(), clWhite);
  ASSERT_EQ(StandardPalette16().size(), 16u);
  EXPECT_EQ(StandardPalette16()[0].ToColor(), clBlack);
  EXPECT_EQ(StandardPalette16()[15].ToColor(), clWhite);
  const auto halftone = HalftonePalette();
  ASSERT_EQ(halftone.size(), 256u);
  // A set of colours serves two checks: that no entry repeats, and that each of the 16 standard
  // colours is also in the halftone palette.
  std::set<TColor> distinct;
  for (const auto& c : halftone) distinct.insert(c.ToColor());
  EXPECT_EQ(distinct.size(), 256u) << "the halftone palette wastes entries on duplicates";
  for (const auto& c : StandardPalette16()) EXPECT_TRUE(distinct.count(c.ToColor())) << std::hex << c.ToColor();
}

TEST(NearestColorMap, AgreesWithAFullSearchThroughCacheCollisions) {
  for (auto palette : {StandardPalette16(), HalftonePalette()}) {
    NearestColorMap map(palette);
    std::mt19937 random(1);
    // More colours than cache slots, each asked twice, so hits and evictions both occur.
    for (int round = 0; round < 2; ++round) {
      // Reseeding replays the same 20000 colours in the second round, when the cache is already
      // filled.
      random.seed(1);
      for (int i = 0; i < 20000; ++i) {
        const std::uint32_t rgb = random() & 0xFFFFFF;
        // The map takes the colour with red in the high byte, while the reference search wants a
        // TColor, so the parts are taken out and handed to RGBColor.
        const TColor c = RGBColor(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8) & 0xFF,
                                  static_cast<int>(rgb & 0xFF));
        ASSERT_EQ(map.IndexOf(rgb), BruteForceNearest(palette, c)) << std::hex << rgb;
      }
    }
  }
}

TEST(Bitmap, RowsArePaddedToFourBytesAndPackedFromTheHighBit) {
  struct Case { PixelFormat format; int width; int stride; };
  // Strides round up to 4 bytes: 33 one-bit pixels need 5 bytes and get 8, and 5 pixels of 24 bits
  // need 15 and get 16.
  const Case cases[] = {{PixelFormat::pf1bit, 9, 4},  {PixelFormat::pf1bit, 33, 8}, {PixelFormat::pf4bit, 9, 8},
                        {PixelFormat::pf8bit, 5, 8},  {PixelFormat::pf24bit, 3, 12}, {PixelFormat::pf24bit, 5, 16},
                        {PixelFormat::pf32bit, 3, 12}};
  for (const auto& c : cases) EXPECT_EQ(Bitmap(c.width, 2, c.format).RowStride(), c.stride);

  // Pixels 0 and 8 are the first of their bytes, so each must set the top bit, 0x80.
  Bitmap mono(9, 1, PixelFormat::pf1bit);
  mono.SetPixel(0, 0, clWhite);
  mono.SetPixel(8, 0, clWhite);
  EXPECT_EQ(mono.ScanLine(0)[0], 0x80);
  EXPECT_EQ(mono.ScanLine(0)[1], 0x80);
  // The second pixel of a byte sits in the low four bits. White is entry 15, and the untouched
  // first pixel stays 0, hence 0x0F.
  Bitmap nibbles(2, 1, PixelFormat::pf4bit);
  nibbles.SetPixel(1, 0, clWhite);
  EXPECT_EQ(nibbles.ScanLine(0)[0], 0x0F);
  // 24-bit pixels are stored blue first: byte 0 holds 3 and byte 2 holds 1.
  Bitmap bgr(1, 1, PixelFormat::pf24bit);
  bgr.SetPixel(0, 0, RGBColor(1, 2, 3));
  EXPECT_EQ(bgr.ScanLine(0)[0], 3);
  EXPECT_EQ(bgr.ScanLine(0)[2], 1);
}

TEST(Bitmap, ConversionTakesTheNearestPaletteColourAndOnlyExactWhiteStaysWhite) {
  const Bitmap picture = ColourfulPicture(37, 11);
  for (PixelFormat format : kAllFormats) {
    const Bitmap converted = picture.Converted(format);
    ASSERT_EQ(converted.Format(), format);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const TColor in = picture.Pixel(x, y);
        TColor expected = in;
        // One bit does not go by distance: (255, 255, 254) is nearest to white but must turn
        // black. The other indexed formats take the nearest entry.
        if (format == PixelFormat::pf1bit)
          expected = in == clWhite ? clWhite : clBlack;
        else if (IsIndexed(format))
          expected = DefaultPalette(format)[BruteForceNearest(DefaultPalette(format), in)].ToColor();
        ASSERT_EQ(converted.Pixel(x, y), expected) << BitsPerPixel(format) << " bits at " << x << "," << y;
      }
  }
}

TEST(Bitmap, CopyRectClipsAndConvertsAtOddOffsets) {
  // Wide enough for whole bytes of 1- and 4-bit pixels between the partial ones at each end.
  const Bitmap source = ColourfulPicture(40, 10);
  // An odd and an even left edge, each with an odd number of pixels copied per row.
  for (const int left : {1, 2})
    for (PixelFormat format : kAllFormats) {
      Bitmap tile(29, 8, format);
      tile.Fill(clWhite);
      // Source rectangle runs past the source's right and bottom edges: those pixels stay white.
      tile.CopyRect(left, 3, source, 15, 6, 27, 8);
      // Copying into another format must give the same pixels as converting the whole source
      // first.
      const Bitmap expected = source.Converted(format);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 29; ++x) {
          const bool copied = x >= left && y >= 3 && x - left + 15 < 40 && x - left < 27 && y - 3 + 6 < 10;
          const TColor want = copied ? expected.Pixel(x - left + 15, y - 3 + 6) : clWhite;
          ASSERT_EQ(tile.Pixel(x, y), want) << BitsPerPixel(format) << " bits at " << x << "," << y << " from " << left;
        }
    }
}

TEST(Bitmap, FillRectFillsExactlyItsPixelsAtAnyBitOffset) {
  struct Case { int left; int top; int width; int height; };
  // Edges inside a byte at one end, both or neither; a rectangle inside one byte; one past
  // the bitmap's right and bottom edges.
  const Case cases[] = {{0, 0, 19, 5}, {1, 1, 9, 3}, {3, 0, 2, 4}, {8, 2, 8, 2}, {5, 1, 40, 40}, {17, 0, 1, 5}};
  for (PixelFormat format : kAllFormats)
    for (const Case& c : cases) {
      Bitmap b(19, 5, format);
      b.Fill(clWhite);
      b.FillRect(c.left, c.top, c.width, c.height, clBlack);
      // The whole bitmap is read, not just the rectangle, so a fill that spills into neighbouring
      // bits of a shared byte is caught.
      for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
          const bool inside = x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
          ASSERT_EQ(b.Pixel(x, y), inside ? clBlack : clWhite)
              << BitsPerPixel(format) << " bits, rect from " << c.left << "," << c.top << ", pixel " << x << "," << y;
        }
    }
}

TEST(Bitmap, SetSizeKeepsTheTopLeftAndSetPixelFormatConverts) {
  Bitmap b(4, 4, PixelFormat::pf4bit);
  b.Fill(clRed);
  // Widens and shortens at once: the old columns stay red, the new ones are black, and row 2 no
  // longer exists.
  b.SetSize(6, 2);
  EXPECT_EQ(b.Pixel(3, 1), clRed);
  EXPECT_EQ(b.Pixel(4, 1), clBlack);
  EXPECT_EQ(b.Pixel(0, 2), clNone) << "outside the bitmap";
  b.SetPixelFormat(PixelFormat::pf1bit);
  // Red is not exact white, so one bit turns it black.
  EXPECT_EQ(b.Pixel(0, 0), clBlack);
  EXPECT_EQ(b.Palette().size(), 2u);
  EXPECT_THROW(Bitmap(-1, 2, PixelFormat::pf8bit), std::invalid_argument);
}
