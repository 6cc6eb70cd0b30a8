// Drawing a PNG image onto a canvas bitmap in the three transparency modes, pixel access,
// conversion to a bitmap, and write → read → write round trips.
#include <gtest/gtest.h>

#include "PngFileBuilder.h"
#include "PngTestSupport.h"
#include "png/PNGExceptions.h"
#include "png/Stream.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

using namespace pngtest;
using namespace png;
using graphics::Bitmap;
using graphics::PixelFormat;
using graphics::RGBColor;
using graphics::TColor;

namespace {

// This grey differs from each source colour drawn below, so an untouched pixel is easy to tell
// from a painted one, and it gives all three channels the same background term when blending.
constexpr TColor kCanvasColor = RGBColor(100, 100, 100);

Bitmap Canvas(int width, int height) {
  Bitmap canvas(width, height, PixelFormat::pf32bit);
  canvas.Fill(kCanvasColor);
  return canvas;
}

// 2 × 1 RGB: red, blue.
const FileBytes kTwoPixels = SimplePng(IhdrData(2, 1, 8, COLOR_RGB), {0, 255, 0, 0, 0, 0, 255});

// The right and bottom edges of the rectangle are exclusive: {1, 1, 5, 3} is 4 × 2. Each source
// pixel therefore covers two columns and both rows, while row 0 and columns 0 and 5 keep the
// canvas colour.
TEST(Draw, OpaqueImageIsStretchedToTheRectangle) {
  TPNGObject image;
  Load(image, kTwoPixels);
  Bitmap canvas = Canvas(6, 3);
  image.Draw(canvas, {1, 1, 5, 3});
  const std::vector<TColor> row = {kCanvasColor, graphics::clRed, graphics::clRed, graphics::clBlue,
                                   graphics::clBlue, kCanvasColor};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.Pixel(x, y), y == 0 ? kCanvasColor : row[x]) << x << "," << y;
}

TEST(Draw, SingleColourTransparencyKeepsTheCanvasUnderTheKey) {
  TPNGObject image;
  // For true colour, tRNS holds one 16-bit big-endian sample per channel, so these six bytes name
  // (0, 0, 255), the blue of the second pixel. Such a key is all or nothing, hence ptmBit.
  Load(image, SimplePng(IhdrData(2, 1, 8, COLOR_RGB), {0, 255, 0, 0, 0, 0, 255}, {Chunk("tRNS", {0, 0, 0, 0, 0, 255})}));
  ASSERT_EQ(image.GetTransparencyMode(), ptmBit);
  Bitmap canvas = Canvas(4, 1);
  image.Draw(canvas, {0, 0, 4, 1});
  EXPECT_EQ(canvas.Pixel(0, 0), graphics::clRed);
  EXPECT_EQ(canvas.Pixel(1, 0), graphics::clRed);
  EXPECT_EQ(canvas.Pixel(2, 0), kCanvasColor);
  EXPECT_EQ(canvas.Pixel(3, 0), kCanvasColor);
}

TEST(Draw, AlphaImageIsBlendedAtItsOwnSizeWithRoundingUp) {
  // 2 × 1 RGBA: (200, 0, 255) at alpha 128, then (10, 20, 30) at alpha 0.
  TPNGObject image;
  // The first byte of the row is its filter type, 0; the four-byte pixels follow it.
  Load(image, SimplePng(IhdrData(2, 1, 8, COLOR_RGBALPHA), {0, 200, 0, 255, 128, 10, 20, 30, 0}));
  Bitmap canvas = Canvas(5, 3);
  // The rectangle is 4 × 2 but only its top left corner matters here: the 2 × 1 image lands on
  // columns 1 and 2 of row 1.
  image.Draw(canvas, {1, 1, 5, 3});
  // (128 × 200 + 127 × 100 + 255) / 256 = 150; (127 × 100 + 255) / 256 = 50;
  // (128 × 255 + 127 × 100 + 255) / 256 = 178.
  EXPECT_EQ(canvas.Pixel(1, 1), RGBColor(150, 50, 178));
  // (0 × 10 + 255 × 100 + 255) / 256 = 100. Without the added 255 the quotient would be 99, and a
  // fully clear pixel would darken the canvas.
  EXPECT_EQ(canvas.Pixel(2, 1), RGBColor(100, 100, 100)) << "alpha 0 leaves the canvas";
  EXPECT_EQ(canvas.Pixel(3, 1), kCanvasColor) << "no stretching";
  EXPECT_EQ(canvas.Pixel(1, 2), kCanvasColor) << "no stretching";
}

TEST(Draw, IndexedImageWithPartialTransparencyBlendsEachEntrysAlpha) {
  // Entry 0 (white) is fully clear and entry 1 (black) has alpha 128. A value between 0 and 255
  // cannot be expressed as a key colour, so the mode must be ptmPartial.
  const FileBytes file = SimplePng(IhdrData(2, 1, 8, COLOR_PALETTE), {0, 0, 1},
                                   {Chunk("PLTE", {255, 255, 255, 0, 0, 0}), Chunk("tRNS", {0, 128})});
  TPNGObject image;
  Load(image, file);
  ASSERT_EQ(image.GetTransparencyMode(), ptmPartial);
  Bitmap canvas = Canvas(2, 1);
  image.Draw(canvas, {0, 0, 2, 1});
  EXPECT_EQ(canvas.Pixel(0, 0), kCanvasColor);
  EXPECT_EQ(canvas.Pixel(1, 0), RGBColor(50, 50, 50));  // (127 × 100 + 255) / 256
}

TEST(Draw, ClipsToTheCanvasAndDrawsNothingWithoutHeader) {
  TPNGObject image;
  Bitmap canvas = Canvas(2, 2);
  // This call has to come before Load, while the object still has no header; it must return
  // quietly and leave the canvas as it was.
  image.Draw(canvas, {0, 0, 2, 2});
  EXPECT_EQ(canvas.Pixel(0, 0), kCanvasColor);
  Load(image, kTwoPixels);
  image.Draw(canvas, {-1, -5, 3, 3});  // 4 × 8: column 0 shows blue's half, rows cover the canvas
  // The target starts at -1, so canvas column 0 is target column 1 and takes source column 1 × 2 /
  // 4 = 0, red. Canvas column 1 is target column 2 and takes source column 1, blue.
  EXPECT_EQ(canvas.Pixel(0, 0), graphics::clRed);
  EXPECT_EQ(canvas.Pixel(1, 1), graphics::clBlue);
}

TEST(Pixels, ReadAndWriteByColourType) {
  TPNGObject rgb;
  Load(rgb, kTwoPixels);
  EXPECT_EQ(rgb.GetPixels(1, 0), graphics::clBlue);
  rgb.SetPixels(1, 0, graphics::clLime);
  EXPECT_EQ(rgb.GetPixels(1, 0), graphics::clLime);
  EXPECT_EQ(rgb.GetPixels(2, 0), graphics::clBlack) << "outside reads 0";
  rgb.SetPixels(-1, 0, graphics::clWhite);  // ignored

  TPNGObject grey;
  // At four bits the byte 0x0F holds two samples, 0 (black) on the left and 15 (white) on the
  // right.
  Load(grey, SimplePng(IhdrData(2, 1, 4, COLOR_GRAYSCALE), {0, 0x0F}));
  EXPECT_EQ(grey.GetPixels(1, 0), graphics::clWhite);
  // Ramp levels lie 255 / 15 = 17 apart, so the candidates are 51 and 68. Their summed squared
  // differences from (70, 60, 50) are 443 and 392.
  grey.SetPixels(1, 0, RGBColor(70, 60, 50));  // nearest ramp level 68 = index 4
  EXPECT_EQ(grey.GetHeader().Scanline(0)[0], 0x04);
}

TEST(Pixels, SetPixelsSearchesOnlyThePalettesRealEntries) {
  // 4-bit image with two palette entries (red, white): black is nearest to red among them,
  // although the colour table's unused tail holds black.
  TPNGObject image;
  Load(image, SimplePng(IhdrData(2, 1, 4, COLOR_PALETTE), {0, 0x11}, {Chunk("PLTE", {255, 0, 0, 255, 255, 255})}));
  // Red differs from black in one channel and white in all three, so entry 0 wins. A search that
  // ran into the unused tail would store an index the file's palette does not define.
  image.SetPixels(0, 0, graphics::clBlack);
  // The left pixel sits in the high four bits: 0x11 becomes 0x01.
  EXPECT_EQ(image.GetHeader().Scanline(0)[0], 0x01);
  EXPECT_EQ(image.GetPixels(0, 0), graphics::clRed);
  EXPECT_EQ(image.GetPixels(1, 0), graphics::clWhite) << "the other pixel of the byte is kept";
}

TEST(Pixels, AssignToBitmapKeepsPixelsPaletteAndTransparency) {
  // The packed bytes give indexes 0, 1, 2 and one padding nibble. Only entry 1 is clear; entry 2
  // has no tRNS byte and so counts as opaque.
  const FileBytes file = SimplePng(IhdrData(3, 1, 4, COLOR_PALETTE), {0, 0x01, 0x20},
                                   {Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9}), Chunk("tRNS", {255, 0})});
  TPNGObject image;
  Load(image, file);
  Bitmap bitmap;
  image.AssignTo(bitmap);
  EXPECT_EQ(bitmap.Format(), PixelFormat::pf4bit);
  EXPECT_EQ(bitmap.Pixel(0, 0), RGBColor(1, 2, 3));
  EXPECT_EQ(bitmap.Pixel(1, 0), RGBColor(4, 5, 6));
  EXPECT_EQ(bitmap.Pixel(2, 0), RGBColor(7, 8, 9));
  EXPECT_TRUE(bitmap.Transparent());
  EXPECT_EQ(bitmap.TransparentColor(), RGBColor(4, 5, 6));
  // The table keeps its full size although the file defines three entries, so its size says
  // nothing about how many are real.
  EXPECT_EQ(image.GetPalette().size(), 256u);

  TPNGObject empty;
  EXPECT_THROW(empty.AssignTo(bitmap), EPNGHeaderNotPresent);
}

// Everything the writer produces reads back and is written again byte for byte.
TEST(RoundTrip, WriteReadWriteGivesIdenticalFiles) {
  for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit})
    for (TInterlaceMethod interlace : {imNone, imAdam7})
      for (bool transparent : {false, true}) {
        SCOPED_TRACE(testing::Message() << graphics::BitsPerPixel(format) << " bits, interlace " << interlace
                                        << ", transparent " << transparent);
        TPNGObject written;
        written.Filters = {pfNone, pfSub, pfUp, pfAverage, pfPaeth};
        written.InterlaceMethod = interlace;
        written.Assign(SamplePicture(37, 19, format));
        // The key goes in after Assign, because it applies to the picture the object holds at that
        // moment.
        if (transparent) written.SetTransparentColor(graphics::clWhite);
        written.AddtEXt("Title", "round trip");
        written.AddzTXt("Comment", "compressed text");
        const Bytes first = SaveToBytes(written);
        TPNGObject read;
        Load(read, first);
        // A PNG does not record which filters were allowed, so the second object must be told or
        // it could choose other row filters. The interlace method is not copied, as it has to come
        // back from the file itself.
        read.Filters = written.Filters;
        EXPECT_EQ(SaveToBytes(read), first);
      }
}

}  // namespace
