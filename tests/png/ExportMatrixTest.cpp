// Every combination the export can produce must decode, through libpng, to exactly the
// tile's pixels, with the header, palette, transparency and filter bytes the format fixes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PngTestSupport.h"
#include "png/TPNGObject.h"

using namespace pngtest;
using graphics::PixelFormat;

namespace {

// Three indexed formats and one RGB format. The file count at the end of the test has this array's
// length, 4, written into it, so both must change together.
constexpr PixelFormat kExportFormats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                          PixelFormat::pf24bit};
// Bit i of the test's mask selects entry i, and the loops are written for four entries and 16
// masks. pfNone is not listed; mask 0 stands for it by leaving the filter set empty.
constexpr png::TFilter kTickable[] = {png::pfSub, png::pfUp, png::pfAverage, png::pfPaeth};
// Odd sizes leave partial bytes of packed pixels and partial Adam7 passes.
constexpr int kWidth = 23;
// Both sizes must stay below 256, because ExpectedIhdr writes each one as a single low byte. At 1
// bit, 23 pixels fill 3 bytes with one bit left over; at 4 bits they fill 11.5 bytes, so half a
// byte is padding.
constexpr int kHeight = 17;

// One set of export settings. When transparent is set, the colour of the tile's top-left pixel
// becomes the transparent one, here and in the checks below.
struct Combination {
  PixelFormat format;
  int level;
  png::TFilters filters;
  png::TInterlaceMethod interlace;
  bool transparent;
};

std::string Describe(const Combination& c) {
  return std::to_string(graphics::BitsPerPixel(c.format)) + " bits, level " + std::to_string(c.level) +
         ", filters 0x" + std::to_string(c.filters.Bits()) + (c.interlace == png::imAdam7 ? ", Adam7" : "") +
         (c.transparent ? ", transparent" : "");
}

// The 13 data bytes are width, height, bit depth, colour type, compression, filter method and
// interlace. A pf4bit tile expects depth 4 and type 3 (palette), a pf24bit tile depth 8 and type 2
// (RGB). The last cast relies on the interlace enumerators having the values PNG stores.
Bytes ExpectedIhdr(const Combination& c) {
  const bool indexed = graphics::IsIndexed(c.format);
  return {0, 0, 0, kWidth, 0, 0, 0, kHeight,
          static_cast<std::uint8_t>(indexed ? graphics::BitsPerPixel(c.format) : 8),
          static_cast<std::uint8_t>(indexed ? 3 : 2), 0, 0, static_cast<std::uint8_t>(c.interlace)};
}

// An RGB tile needs three 16-bit samples, each with a zero high byte. An indexed tile needs one
// alpha byte per palette entry up to the transparent one; later entries are opaque by default in
// PNG and are left out. For index 2 the result is 255, 255, 0.
Bytes ExpectedTrns(const graphics::Bitmap& tile, graphics::TColor color) {
  if (!graphics::IsIndexed(tile.Format()))
    return {0, graphics::GetRValue(color), 0, graphics::GetGValue(color), 0, graphics::GetBValue(color)};
  const auto palette = tile.Palette();
  // If the palette holds the colour twice, the first entry is the one expected. The colour has to
  // be in the palette, or the index would be one past its end.
  const auto index = std::find(palette.begin(), palette.end(), graphics::PaletteColor::FromColor(color)) - palette.begin();
  Bytes trns(static_cast<std::size_t>(index), 255);
  trns.push_back(0);
  return trns;
}

// The header, palette, transparency and filter bytes that levels 0-9 write for the tile.
void CheckLayout(const Bytes& file, const graphics::Bitmap& tile, const Combination& c) {
  const auto chunks = ParseChunks(file);
  std::vector<std::string> names;
  // A run of IDAT chunks counts as one name, since the writer may split the image data. Any other
  // repeated chunk, or IDAT chunks with another chunk between them, stay in the list and fail the
  // comparison.
  for (const auto& chunk : chunks)
    if (names.empty() || names.back() != chunk.name || chunk.name != "IDAT") names.push_back(chunk.name);
  std::vector<std::string> expectedNames = {"IHDR"};
  if (graphics::IsIndexed(c.format)) expectedNames.push_back("PLTE");
  if (c.transparent) expectedNames.push_back("tRNS");
  expectedNames.insert(expectedNames.end(), {"IDAT", "IEND"});
  // This has to be fatal: the FindChunk results below are dereferenced without a null check, which
  // is sound once the names are known to match.
  ASSERT_EQ(names, expectedNames);

  EXPECT_EQ(FindChunk(chunks, "IHDR")->data, ExpectedIhdr(c));
  if (graphics::IsIndexed(c.format)) {
    Bytes plte;
    for (const auto& entry : tile.Palette()) plte.insert(plte.end(), {entry.red, entry.green, entry.blue});
    EXPECT_EQ(FindChunk(chunks, "PLTE")->data, plte);
  }
  const graphics::TColor clear = tile.Pixel(0, 0);
  if (c.transparent) {
    EXPECT_EQ(FindChunk(chunks, "tRNS")->data, ExpectedTrns(tile, clear));
  }

  const std::vector<int> types = FilterTypes(file);
  // With no filter bytes the loop below would check nothing and still pass.
  ASSERT_FALSE(types.empty());
  const std::uint8_t bits = c.filters.Bits();
  for (int type : types) {
    if (bits == 0) {
      ASSERT_EQ(type, png::pfNone);
    } else if ((bits & (bits - 1)) == 0) {
      // A set with one bit has no bits in common with itself minus one. Each filter's bit sits at
      // its type number, so Paeth alone, type 4, gives bits 16, and 1 << 4 matches it.
      ASSERT_EQ(1 << type, bits) << "a single allowed filter is used on every row";
    } else {
      // With several filters allowed, a row may still be written unfiltered although pfNone was
      // never ticked.
      ASSERT_TRUE(type == png::pfNone || c.filters.Contains(static_cast<png::TFilter>(type))) << type;
    }
  }
}

void CheckFile(const Bytes& file, const graphics::Bitmap& tile, const Combination& c) {
  SCOPED_TRACE(Describe(c));
  // Level max chooses the form and the filters itself; only the pixels are fixed there.
  if (c.level <= png::kMaxCompressionLevel) {
    CheckLayout(file, tile, c);
    // A fatal assertion leaves just the function it stands in, so the caller has to ask whether
    // one failed before going on.
    if (::testing::Test::HasFatalFailure()) return;
  }
  const graphics::TColor clear = tile.Pixel(0, 0);

  const Decoded decoded = DecodeWithLibpng(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.width, kWidth);
  ASSERT_EQ(decoded.height, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const graphics::TColor color = tile.Pixel(x, y);
      // Transparency goes by colour, so each pixel that shares the corner's colour is expected to
      // be clear, wherever it lies in the tile. Its colour bytes must still be right; the alpha
      // alone drops to 0.
      const std::uint32_t alpha = c.transparent && color == clear ? 0 : 255;
      ASSERT_EQ(decoded.rgba[static_cast<std::size_t>(y * kWidth + x)],
                (alpha << 24) | static_cast<std::uint32_t>(color))
          << "pixel " << x << "," << y;
    }
}

}  // namespace

TEST(ExportMatrix, EveryCombinationDecodesToTheTilePixels) {
  png::TPNGObject image;  // one object for all tiles, as the export uses it
  int files = 0;
  for (PixelFormat format : kExportFormats) {
    const graphics::Bitmap tile = SamplePicture(kWidth, kHeight, format);
    for (int level = png::kMinCompressionLevel; level <= png::kMaxEffortCompressionLevel; ++level)
      for (int mask = 0; mask < 16; ++mask) {
        png::TFilters filters;
        // Mask 5, for example, has bits 0 and 2 set and so allows pfSub and pfAverage.
        for (int i = 0; i < 4; ++i)
          if (mask & (1 << i)) filters.Include(kTickable[i]);
        for (auto interlace : {png::imNone, png::imAdam7})
          for (bool transparent : {false, true}) {
            const Combination c{format, level, filters, interlace, transparent};
            // Each setting is written on each pass, so none depends on what the previous
            // combination left in the shared object. An opaque tile often follows a transparent
            // one here, and a tRNS chunk left behind would show up in CheckLayout's list of names.
            image.Filters = filters;
            image.CompressionLevel = level;
            image.InterlaceMethod = interlace;
            image.Assign(tile);
            if (transparent) image.SetTransparentColor(tile.Pixel(0, 0));
            CheckFile(SaveToBytes(image), tile, c);
            if (::testing::Test::HasFatalFailure()) return;
            ++files;
          }
      }
  }
  // 4 formats, 11 levels, 16 filter masks, 2 interlace methods and 2 transparency choices make
  // 2816 files. The fixed product catches a loop range that shrinks unnoticed.
  EXPECT_EQ(files, 4 * 11 * 16 * 2 * 2);
}
