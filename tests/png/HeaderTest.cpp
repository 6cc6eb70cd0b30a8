/*
 * Checks how a bitmap becomes a PNG header and palette, and which settings belong to the object
 * rather than to the picture it holds. The tests assign a bitmap, save it to memory, then compare
 * single chunks byte for byte or decode the file with libpng and compare pixels. Others query the
 * object directly for row sizes, scanlines and palette entries. Settings such as filters, level
 * and interlace survive a new Assign, while the pixels are replaced by it.
 */
#include <gtest/gtest.h>

#include "PngTestSupport.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TChunkIHDR.h"

using namespace pngtest;
using namespace png;
using graphics::PixelFormat;

TEST(HeaderFromBitmap, EachFormatGivesItsHeaderAndPalette) {
  struct Case {
    PixelFormat format;
    std::uint8_t depth;
    std::uint8_t type;
    int entries;
  };
  // Indexed formats fill the whole palette, 2 to the power of the depth. The 32-bit format expects
  // the same header as the 24-bit one, as its fourth byte is not written.
  const Case cases[] = {{PixelFormat::pf1bit, 1, 3, 2},
                        {PixelFormat::pf4bit, 4, 3, 16},
                        {PixelFormat::pf8bit, 8, 3, 256},
                        {PixelFormat::pf24bit, 8, 2, 0},
                        {PixelFormat::pf32bit, 8, 2, 0}};
  for (const auto& c : cases) {
    TPNGObject image;
    image.Assign(graphics::Bitmap(1, 1, c.format));
    const auto chunks = ParseChunks(SaveToBytes(image));
    EXPECT_EQ(FindChunk(chunks, "IHDR")->data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, c.depth, c.type, 0, 0, 0}));
    const RawChunk* plte = FindChunk(chunks, "PLTE");
    // A file without PLTE counts as 0 bytes, which is what the true colour cases expect.
    EXPECT_EQ(plte ? static_cast<int>(plte->data.size()) : 0, 3 * c.entries);
  }
  TPNGObject mono;
  mono.Assign(graphics::Bitmap(1, 1, PixelFormat::pf1bit));
  EXPECT_EQ(FindChunk(ParseChunks(SaveToBytes(mono)), "PLTE")->data, (Bytes{0, 0, 0, 255, 255, 255}));
}

TEST(HeaderFromBitmap, ThirtyTwoBitPixelsLoseAlphaAndDecodeExactly) {
  const graphics::Bitmap picture = SamplePicture(9, 4, PixelFormat::pf32bit);
  TPNGObject image;
  image.Assign(picture);
  const Decoded decoded = DecodeWithLibpng(SaveToBytes(image));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x)
      ASSERT_EQ(decoded.rgba[static_cast<std::size_t>(y * 9 + x)],
                0xFF000000u | static_cast<std::uint32_t>(picture.Pixel(x, y)));
}

TEST(HeaderFromBitmap, OptionsSurviveAssignmentAndInterlaceComesFromTheObject) {
  TPNGObject image;
  image.Assign(SamplePicture(4, 4, PixelFormat::pf8bit));
  image.Filters = {pfUp, pfPaeth};
  image.CompressionLevel = 2;
  image.InterlaceMethod = imAdam7;
  image.Assign(SamplePicture(3, 3, PixelFormat::pf24bit));
  EXPECT_EQ(image.Filters, (TFilters{pfUp, pfPaeth}));
  EXPECT_EQ(image.CompressionLevel, 2);
  // Assign leaves the header's own field at 0 although the object asks for Adam7; the object's
  // setting reaches IHDR when the file is saved, as the next check shows.
  EXPECT_EQ(image.GetHeader().HeaderFields.InterlaceMethod, 0);
  EXPECT_EQ(FindChunk(ParseChunks(SaveToBytes(image)), "IHDR")->data[12], 1);
}

TEST(HeaderFromBitmap, TwoBitHeaderIsWrittenAsFourBitAndStaysSo) {
  TPNGObject image;
  const graphics::Bitmap picture = SamplePicture(7, 3, PixelFormat::pf4bit);
  image.Assign(picture);
  // The pixels are still stored at four bits; only the header field claims two. Saving must settle
  // on 4 both in the file and in the object, or the rows would be read at the wrong width.
  image.GetHeader().HeaderFields.BitDepth = 2;
  const Bytes file = SaveToBytes(image);
  EXPECT_EQ(FindChunk(ParseChunks(file), "IHDR")->data[8], 4);
  EXPECT_EQ(image.GetHeader().HeaderFields.BitDepth, 4);
  const Decoded decoded = DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  // Pixel 6 is the last of an odd row and sits alone in its byte (7 × 4 bits = 28, so 4 bytes).
  // The mask drops alpha from the comparison.
  EXPECT_EQ(decoded.rgba[6] & 0xFFFFFF, static_cast<std::uint32_t>(picture.Pixel(6, 0)));
}

TEST(HeaderFromBitmap, PixelInfoScanlinesAndPaletteItems) {
  TPNGObject image;
  // Both start at 1 so that the zeros below prove the call wrote them when no header exists.
  std::uint32_t lineSize = 1;
  int offset = 1;
  image.GetPixelInfo(lineSize, offset);
  EXPECT_EQ(lineSize, 0u);
  EXPECT_EQ(offset, 0);

  struct Case {
    PixelFormat format;
    std::uint32_t lineSize;
    int offset;
  };
  // Line sizes round up to whole bytes: 9 pixels take 9 bits = 2 bytes, or 36 bits = 5 bytes. The
  // offset is the bytes per pixel, but never less than 1 for packed formats.
  for (const Case& c : {Case{PixelFormat::pf1bit, 2, 1}, Case{PixelFormat::pf4bit, 5, 1},
                        Case{PixelFormat::pf8bit, 9, 1}, Case{PixelFormat::pf24bit, 27, 3}}) {
    image.Assign(graphics::Bitmap(9, 2, c.format));
    image.GetPixelInfo(lineSize, offset);
    EXPECT_EQ(lineSize, c.lineSize);
    EXPECT_EQ(offset, c.offset);
  }

  graphics::Bitmap picture(3, 2, PixelFormat::pf24bit);
  picture.SetPixel(2, 1, graphics::RGBColor(10, 20, 30));
  image.Assign(picture);
  // Pixel 2 starts at byte 2 × 3 = 6, with blue, green and red at 6, 7 and 8.
  const std::uint8_t* row = image.GetScanline(1);
  EXPECT_EQ(row[6], 30) << "blue first";
  EXPECT_EQ(row[8], 10);
  EXPECT_EQ(image.GetAlphaScanline(1), nullptr);

  image.Assign(graphics::Bitmap(2, 2, PixelFormat::pf4bit));
  EXPECT_EQ(image.GetPaletteItem(15), 0xFFFFFFu);
  EXPECT_EQ(image.GetPaletteItem(1), 0x800000u) << "maroon as 0x00RRGGBB";
  // The message is compared as well as the type, so that another EPngError cannot pass for the
  // range check.
  try {
    image.GetPaletteItem(16);
    ADD_FAILURE() << "entry 16 of 16 was accepted";
  } catch (const EPngError& e) {
    EXPECT_EQ(e.message(), EPNGUnknownPalEntryText);
  }
}

TEST(AssignPNG, CopiesOptionsChunksAndPixels) {
  TPNGObject source;
  source.Filters = {pfAverage};
  source.CompressionLevel = 1;
  source.InterlaceMethod = imAdam7;
  source.SetMaxIdatSize(70000);
  source.Assign(SamplePicture(11, 6, PixelFormat::pf8bit));
  // The key and the texts are added after Assign so that they belong to the picture being copied.
  source.SetTransparentColor(graphics::clWhite);
  source.AddtEXt("Title", "Tile");
  source.AddzTXt("Comment", "packed");

  TPNGObject copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Filters, source.Filters);
  EXPECT_EQ(copy.CompressionLevel, 1);
  EXPECT_EQ(copy.InterlaceMethod, imAdam7);
  EXPECT_EQ(copy.MaxIdatSize(), 70000u);
  EXPECT_EQ(SaveToBytes(copy), SaveToBytes(source));
  // Replacing the source's picture after the copy would show up in the copy's width or its saved
  // file if the two shared pixels.
  source.Assign(SamplePicture(2, 2, PixelFormat::pf24bit));
  EXPECT_EQ(copy.GetWidth(), 11) << "the copy owns its own pixels";
  EXPECT_TRUE(DecodeWithLibpng(SaveToBytes(copy)).ok);
}
