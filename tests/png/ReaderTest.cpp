// Reading PNG files built byte by byte: what each damaged file raises, and the edge cases of
// the reader (skipped and kept chunks, split image data, filter bytes, packed grey, Adam7,
// gamma).
#include <gtest/gtest.h>

#include <functional>

#include "PngFileBuilder.h"
#include "PngTestSupport.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"
#include "png/TChunkIHDR.h"
#include "png/TChunktEXt.h"
#include "png/TPNGObject.h"

using namespace pngtest;
using namespace png;

namespace {

// A 2 × 2 RGB image: red, green / blue, white, filter type 0.
const FileBytes kRgbRows = {0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255};
// Just the 13 data bytes of the header; Chunk adds the length, type and CRC. With kRgbRows it
// forms the smallest complete image most tests start from: two rows of one filter byte and six
// colour bytes.
const FileBytes kRgbHeader = IhdrData(2, 2, 8, COLOR_RGB);

// The chunks as the loaded image holds them, which can differ from those in the file: image data
// split over several IDAT chunks appears here as one.
std::vector<std::string> ChunkNames(const TPNGObject& image) {
  std::vector<std::string> names;
  for (int i = 0; i < image.Chunks.Count(); ++i) names.push_back(image.Chunks.GetItem(i)->GetChunkName());
  return names;
}

// Turns an exception class into a plain function that a table row can store. The cast also accepts
// classes derived from E, so the message comparison in the test is what tells related errors
// apart.
template <class E>
bool Is(const Exception& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

// One broken file and the error it must raise. The message is the text without its place; PlaceOf
// works out the rest from the file and the index, so no offsets need to be written by hand.
struct DamagedCase {
  const char* what;
  FileBytes file;
  std::function<bool(const Exception&)> matches;
  std::string_view message;
  // The chunk the error is placed at: its index in the file (-1: before the first chunk, at
  // the signature).
  int at;
};

// The place a load error names: the chunk's type and where it starts, or only the offset where
// the file ended before a whole chunk header.
std::string PlaceOf(const FileBytes& file, int at) {
  if (at < 0) return " at byte 0";
  std::size_t offset = 8;
  // A chunk takes its data length plus 12 bytes for length, type and CRC. Starting after the 8
  // signature bytes, a 13-byte IHDR puts chunk 1 at 8 + 12 + 13 = 33. The chunks before the wanted
  // one must be whole, as their length fields are read from the file.
  for (int i = 0; i < at; ++i) offset += 12 + GetBigEndian32(&file[offset]);
  const std::string byte = " at byte " + std::to_string(offset);
  // A chunk's type can be named when its 8 header bytes are there. A file that is just the
  // signature has offset 8 and size 8, so its error reads " at byte 8" with no chunk name.
  if (offset + 8 > file.size()) return byte;
  return " in chunk " + std::string(file.begin() + offset + 4, file.begin() + offset + 8) + byte;
}

// IhdrData has no parameter for the filter method and leaves byte 11 at zero, so it is set here on
// a copy of the header.
FileBytes WithFilterMethod(FileBytes ihdr, std::uint8_t method) {
  ihdr[11] = method;
  return ihdr;
}

// The count must not exceed the file's size, as the subtraction is unsigned and would wrap.
FileBytes WithoutTail(FileBytes file, std::size_t count) {
  file.resize(file.size() - count);
  return file;
}

// Each file is read on both roads, and both must raise the same exception with the same message
// and place. The road that inflates the data whole may therefore not report damage differently
// from the streaming one.
TEST(Reader, DamagedFilesRaiseTheirException) {
  const FileBytes deflated = Compress(kRgbRows);
  FileBytes garbage = deflated;
  garbage[2] ^= 0xFF;  // first deflate block header: an invalid block type
  // The first row alone, one filter byte and six colour bytes. Compressed, it is a valid zlib
  // stream that simply ends before the second row the header promises.
  const FileBytes shortRows(kRgbRows.begin(), kRgbRows.begin() + 7);
  // zlib header asking for a preset dictionary (FDICT), which PNG never uses.
  const FileBytes dictionary = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
  // Damage found while decoding is placed at the IDAT chunk where the image data began, even if
  // the reader has already run into IEND. Without any IDAT, the error is placed at IEND itself.
  // The tails are cut by byte count: 12 + 4 + 3 takes away IEND, the CRC of IDAT and three data
  // bytes, and 6 takes the CRC of IHDR and two data bytes. The 32768 x 32768 file fails on its
  // pixel count, which has a different text from a side that is too long.
  const std::vector<DamagedCase> cases = {
      {"signature only", PngFile({}), Is<EPngUnexpectedEnd>, EPNGUnexpectedEndText, 0},
      {"no signature", {1, 2, 3}, Is<EPNGInvalidFileHeader>, EPNGInvalidFileHeaderText, -1},
      {"gAMA first", PngFile({Gama(45455), Chunk("IHDR", kRgbHeader)}), Is<EPNGIHDRNotFirst>,
       EPNGIHDRNotFirstText, 0},
      {"cHRM first", PngFile({Chunk("cHRM", FileBytes(32)), Chunk("IHDR", kRgbHeader)}), Is<EPNGIHDRNotFirst>,
       EPNGIHDRNotFirstText, 0},
      {"IHDR CRC", PngFile({Chunk("IHDR", kRgbHeader, 1)}), Is<EPngInvalidCRC>, EPngInvalidCRCText, 0},
      {"IDAT CRC", PngFile({Chunk("IHDR", kRgbHeader), Chunk("IDAT", deflated, 0x100), Chunk("IEND", {})}),
       Is<EPngInvalidCRC>, EPngInvalidCRCText, 1},
      {"IHDR of 12 bytes", PngFile({Chunk("IHDR", WithoutTail(kRgbHeader, 1))}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 0},
      {"width 65536", PngFile({Chunk("IHDR", IhdrData(65536, 1, 8, COLOR_RGB))}), Is<EPNGSizeExceeds>,
       EPNGSizeExceedsText, 0},
      {"height 70000", PngFile({Chunk("IHDR", IhdrData(1, 70000, 8, COLOR_RGB))}), Is<EPNGSizeExceeds>,
       EPNGSizeExceedsText, 0},
      {"compression 1", PngFile({Chunk("IHDR", IhdrData(2, 2, 8, COLOR_RGB, 0, 1))}), Is<EPNGUnknownCompression>,
       EPNGUnknownCompressionText, 0},
      {"interlace 2", PngFile({Chunk("IHDR", IhdrData(2, 2, 8, COLOR_RGB, 2))}), Is<EPNGUnknownInterlace>,
       EPNGUnknownInterlaceText, 0},
      {"RGB of 4 bits", PngFile({Chunk("IHDR", IhdrData(2, 2, 4, COLOR_RGB))}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 0},
      {"indexed of 16 bits", PngFile({Chunk("IHDR", IhdrData(2, 2, 16, COLOR_PALETTE))}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 0},
      {"width 0", PngFile({Chunk("IHDR", IhdrData(0, 2, 8, COLOR_RGB))}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 0},
      {"second IHDR", PngFile({Chunk("IHDR", kRgbHeader), Chunk("IHDR", kRgbHeader)}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 1},
      {"PLTE of 10 bytes", PngFile({Chunk("IHDR", IhdrData(2, 2, 8, COLOR_PALETTE)), Chunk("PLTE", FileBytes(10))}),
       Is<EPNGInvalidPalette>, EPNGInvalidPaletteText, 1},
      {"PLTE of 257 entries",
       PngFile({Chunk("IHDR", IhdrData(2, 2, 8, COLOR_PALETTE)), Chunk("PLTE", FileBytes(3 * 257))}),
       Is<EPNGInvalidPalette>, EPNGInvalidPaletteText, 1},
      {"tRNS of 257 bytes",
       PngFile({Chunk("IHDR", IhdrData(2, 2, 8, COLOR_PALETTE)), Chunk("PLTE", FileBytes(6)),
                Chunk("tRNS", FileBytes(257))}),
       Is<EPNGInvalidPalette>, EPNGInvalidPaletteText, 2},
      {"unknown critical chunk", PngFile({Chunk("IHDR", kRgbHeader), Chunk("QUUX", {1, 2})}),
       Is<EPNGUnknownCriticalChunk>, EPNGUnknownCriticalChunkText, 1},
      {"image data runs into IEND",
       PngFile({Chunk("IHDR", kRgbHeader), Chunk("IDAT", FileBytes(deflated.begin(), deflated.begin() + 5)),
                Chunk("IEND", {})}),
       Is<EPNGMissingMultipleIDAT>, EPNGMissingMultipleIDATText, 1},
      {"compressed stream ends early", SimplePng(kRgbHeader, shortRows), Is<EPNGMissingMultipleIDAT>,
       EPNGMissingMultipleIDATText, 1},
      {"no IDAT", PngFile({Chunk("IHDR", kRgbHeader), Chunk("IEND", {})}), Is<EPNGNoImageData>,
       EPNGNoImageDataText, 1},
      {"file ends inside IDAT", WithoutTail(SimplePng(kRgbHeader, kRgbRows), 12 + 4 + 3), Is<EPngUnexpectedEnd>,
       EPNGUnexpectedEndText, 1},
      {"file ends inside a chunk", WithoutTail(PngFile({Chunk("IHDR", kRgbHeader)}), 6), Is<EPngUnexpectedEnd>,
       EPNGUnexpectedEndText, 0},
      {"no IEND", WithoutTail(SimplePng(kRgbHeader, kRgbRows), 12), Is<EPngUnexpectedEnd>, EPNGUnexpectedEndText, 2},
      {"32768 x 32768 pixels", PngFile({Chunk("IHDR", IhdrData(32768, 32768, 8, COLOR_RGB))}), Is<EPNGSizeExceeds>,
       EPNGPixelLimitText, 0},
      {"IHDR filter method 1", PngFile({Chunk("IHDR", WithFilterMethod(kRgbHeader, 1))}), Is<EPngInvalidIHDR>,
       EPNGInvalidIHDRText, 0},
      {"filter type 5", SimplePng(IhdrData(2, 1, 8, COLOR_GRAYSCALE), {5, 10, 20}), Is<EPNGUnknownFilter>,
       EPNGUnknownFilterText, 1},
      {"palette image without PLTE", SimplePng(IhdrData(2, 1, 8, COLOR_PALETTE), {0, 0, 0}), Is<EPNGMissingPalette>,
       EPNGMissingPaletteText, 1},
      {"PLTE after IDAT",
       PngFile({Chunk("IHDR", kRgbHeader), Chunk("IDAT", deflated), Chunk("PLTE", FileBytes(6)), Chunk("IEND", {})}),
       Is<EPNGInvalidPalette>, EPNGInvalidPaletteText, 2},
  };
  for (const auto& c : cases)
    for (Road road : {Road::kWhole, Road::kStreamed}) {
      SCOPED_TRACE(std::string(c.what) + ", " + RoadName(road));
      TPNGObject image;
      try {
        Load(image, c.file, road);
        ADD_FAILURE() << "loaded without error";
      } catch (const Exception& e) {
        // Catching the base class lets an exception of the wrong type be reported with its
        // message, next to the name of the case.
        EXPECT_TRUE(c.matches(e)) << e.message();
        EXPECT_EQ(e.message(), std::string(c.message) + PlaceOf(c.file, c.at));
      }
    }
  // These cases stand apart because their message also carries zlib's own description, between the
  // fixed text and the place.
  struct ZlibCase {
    const char* what;
    FileBytes data;
    std::string description;
  };
  FileBytes wrongAdler = deflated;
  // The last four bytes of a zlib stream are its Adler-32, so this flips one bit of the checksum
  // and leaves the compressed rows intact.
  wrongAdler.back() ^= 1;
  for (const ZlibCase& c : {ZlibCase{"invalid deflate block", garbage, "data error (-3)"},
                            ZlibCase{"wrong Adler-32", wrongAdler, "data error (-3)"},
                            ZlibCase{"preset dictionary", dictionary, "need dictionary (2)"}})
    for (Road road : {Road::kWhole, Road::kStreamed}) {
      SCOPED_TRACE(std::string(c.what) + ", " + RoadName(road));
      TPNGObject image;
      try {
        // Chunk computes the CRC over the damaged bytes, so the CRC check passes and the error has
        // to come from zlib.
        Load(image, PngFile({Chunk("IHDR", kRgbHeader), Chunk("IDAT", c.data), Chunk("IEND", {})}), road);
        ADD_FAILURE() << "loaded without error";
      } catch (const EPNGZLIBError& e) {
        // IDAT starts at byte 33: 8 for the signature, 12 for the framing of IHDR and 13 for its
        // data.
        EXPECT_EQ(e.message(), std::string(EPNGZLIBErrorText) + c.description + " in chunk IDAT at byte 33");
      }
    }
}

TEST(Reader, AFailedLoadKeepsTheChunksReadSoFar) {
  TPNGObject image;
  // The missing image data comes to light at IEND, after the header and the text chunk were taken
  // in. The image keeps them, and IEND too, so a caller can still look at a file that failed to
  // load.
  EXPECT_THROW(Load(image, PngFile({Chunk("IHDR", kRgbHeader), Chunk("tEXt", {'a', 0, 'b'}), Chunk("IEND", {})})),
               EPNGNoImageData);
  EXPECT_EQ(ChunkNames(image), (std::vector<std::string>{"IHDR", "tEXt", "IEND"}));
  EXPECT_EQ(image.GetWidth(), 2);
}

TEST(Reader, ChrmIsDroppedAndUnknownAncillaryChunksAreKept) {
  // The bKGD chunk has the form for an RGB image, three 16-bit samples. The reader has no need to
  // understand it, just to carry its bytes through to the saved file.
  const FileBytes file = SimplePng(kRgbHeader, kRgbRows, {Chunk("cHRM", FileBytes(32, 7)), Chunk("bKGD", {0, 1, 0, 2, 0, 3})});
  TPNGObject image;
  Load(image, file);
  EXPECT_EQ(ChunkNames(image), (std::vector<std::string>{"IHDR", "bKGD", "IDAT", "IEND"}));
  // Checking the saved file as well as the list shows that the unknown chunk is written back with
  // its bytes unchanged, and that cHRM does not return.
  const auto saved = ParseChunks(SaveToBytes(image));
  EXPECT_EQ(FindChunk(saved, "cHRM"), nullptr);
  const RawChunk* background = FindChunk(saved, "bKGD");
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->data, (FileBytes{0, 1, 0, 2, 0, 3}));
}

TEST(Reader, ImageDataSplitOverManyChunksDecodesAsOne) {
  // 5 × 4 RGB rows with every filter type, so the split cuts through filtered data.
  FileBytes rows;
  for (int y = 0; y < 4; ++y) {
    rows.push_back(static_cast<std::uint8_t>(y + 1));
    // Filter bytes run from 1 to 4, one for each row, followed by 15 bytes for five RGB pixels.
    // The values wrap at 256: for y = 0 and i = 7 the sum 259 is stored as 3.
    for (int i = 0; i < 15; ++i) rows.push_back(static_cast<std::uint8_t>(i * 37 + y * 11));
  }
  const FileBytes header = IhdrData(5, 4, 8, COLOR_RGB);
  const FileBytes deflated = Compress(rows);
  // The reference comes from the same reader, so this test shows that splitting changes nothing;
  // it does not check the colours themselves.
  TPNGObject whole;
  Load(whole, SimplePng(header, rows));
  // With pieces of one byte even the two-byte zlib header is spread over two chunks, with an empty
  // chunk between them.
  for (std::size_t piece : {1u, 2u, 7u}) {
    SCOPED_TRACE(piece);
    std::vector<FileBytes> chunks{Chunk("IHDR", header)};
    for (std::size_t at = 0; at < deflated.size(); at += piece) {
      // The last piece is cut off at the end of the data. A stream of 20 bytes in pieces of 7
      // would give 7, 7 and 6.
      const auto end = deflated.begin() + static_cast<long>(std::min(at + piece, deflated.size()));
      chunks.push_back(Chunk("IDAT", FileBytes(deflated.begin() + static_cast<long>(at), end)));
      // Chunks without data inside the image data are passed over.
      if (at == 0) chunks.push_back(Chunk("IDAT", {}));
    }
    chunks.push_back(Chunk("IEND", {}));
    for (Road road : {Road::kWhole, Road::kStreamed}) {
      SCOPED_TRACE(RoadName(road));
      TPNGObject split;
      Load(split, PngFile(chunks), road);
      // However many IDAT chunks the file has, the image holds a single one after loading.
      EXPECT_EQ(ChunkNames(split), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(split.GetPixels(x, y), whole.GetPixels(x, y)) << x << "," << y;
    }
  }
}

TEST(Reader, DataThatOnlyStreamingAcceptsLoadsOnBothRoads) {
  // Inflating whole asks for more than streaming does: nothing past the image, and no damage
  // after it. The reader falls back to streaming, so these files load as they always did.
  const FileBytes deflated = Compress(kRgbRows);
  // The header asks for 14 bytes of rows, and this stream inflates to 21.
  FileBytes longer = kRgbRows;
  longer.insert(longer.end(), {0, 9, 9, 9, 9, 9, 9});  // a third row the header does not have
  const FileBytes header = Chunk("IHDR", kRgbHeader);
  // In the second file the wrong CRC is harmless because the first IDAT already completes the
  // image. The same damage on an IDAT that holds the pixels raises EPngInvalidCRC, as
  // DamagedFilesRaiseTheirException checks.
  const struct {
    const char* what;
    FileBytes file;
  } cases[] = {
      {"more rows than the image", SimplePng(kRgbHeader, longer)},
      {"stray IDAT with a wrong CRC after the image",
       PngFile({header, Chunk("IDAT", deflated), Chunk("IDAT", {1, 2, 3}, 0x55), Chunk("IEND", {})})},
  };
  TPNGObject reference;
  Load(reference, SimplePng(kRgbHeader, kRgbRows));
  for (const auto& c : cases)
    for (Road road : {Road::kWhole, Road::kStreamed}) {
      SCOPED_TRACE(std::string(c.what) + ", " + RoadName(road));
      TPNGObject image;
      // Fatal, because comparing pixels after a failed load would add nothing but noise.
      ASSERT_NO_THROW(Load(image, c.file, road));
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(image.GetPixels(x, y), reference.GetPixels(x, y)) << x << "," << y;
      EXPECT_EQ(ChunkNames(image), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    }
}


// Ancillary chunks that are damaged, repeated, out of place or too large are passed over as
// libpng passes over them; the image loads as if they were not there.
TEST(Reader, BadAncillaryChunksAreSkipped) {
  const FileBytes indexed = IhdrData(2, 1, 8, COLOR_PALETTE);
  const FileBytes palette = Chunk("PLTE", {10, 20, 30, 40, 50, 60});
  // One row of two pixels: filter byte 0, then palette indexes 0 and 1.
  const FileBytes indexRows = {0, 0, 1};
  // One byte over the limit, so the test also pins where the limit lies.
  const FileBytes bigText(kMaxAncillaryChunkBytes + 1, 'x');
  FileBytes bomb(kMaxAncillaryChunkBytes + 1, 'a');
  // A zTXt chunk holds the keyword, a zero byte, the compression method (0) and then a zlib
  // stream. A single repeated letter compresses to very little, so the chunk itself stays under
  // the limit and it is the inflated text that goes over.
  FileBytes zText = {'k', 0, 0};
  const FileBytes deflatedBomb = Compress(bomb);
  zText.insert(zText.end(), deflatedBomb.begin(), deflatedBomb.end());
  struct Case {
    const char* what;
    FileBytes file;
    std::vector<std::string> chunks;
  };
  // Each row gives the chunks that must be left after loading. A tRNS chunk needs a palette before
  // it, may have no more entries than that palette, and takes 6 bytes for RGB. Of two gAMA chunks
  // the first one stays.
  const Case cases[] = {
      {"gAMA of 3 bytes", SimplePng(indexed, indexRows, {Chunk("gAMA", {0, 1, 2}), palette}), {"IHDR", "PLTE", "IDAT", "IEND"}},
      {"second gAMA", SimplePng(indexed, indexRows, {Gama(45455), Gama(100000), palette}),
       {"IHDR", "gAMA", "PLTE", "IDAT", "IEND"}},
      {"tRNS before PLTE", SimplePng(indexed, indexRows, {Chunk("tRNS", {0}), palette}), {"IHDR", "PLTE", "IDAT", "IEND"}},
      {"tRNS longer than the palette", SimplePng(indexed, indexRows, {palette, Chunk("tRNS", {0, 0, 0})}),
       {"IHDR", "PLTE", "IDAT", "IEND"}},
      {"tRNS of 4 bytes for RGB", SimplePng(kRgbHeader, kRgbRows, {Chunk("tRNS", {0, 1, 0, 2})}), {"IHDR", "IDAT", "IEND"}},
      {"tEXt over the size limit", SimplePng(kRgbHeader, kRgbRows, {Chunk("tEXt", bigText)}), {"IHDR", "IDAT", "IEND"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPNGObject image;
    Load(image, c.file);
    EXPECT_EQ(ChunkNames(image), c.chunks);
    // A tRNS chunk that is passed over must not switch transparency on either.
    EXPECT_EQ(image.GetTransparencyMode(), ptmNone);
  }
  TPNGObject plain;
  Load(plain, SimplePng(indexed, indexRows, {palette}));
  TPNGObject badGamma;
  Load(badGamma, SimplePng(indexed, indexRows, {Chunk("gAMA", {0, 1, 2}), palette}));
  EXPECT_EQ(badGamma.GetPixels(1, 0), plain.GetPixels(1, 0)) << "a damaged gAMA changes no colour";
  TPNGObject twice;
  Load(twice, SimplePng(indexed, indexRows, {Gama(45455), Gama(100000), palette}));
  // The gAMA value is the gamma times 100000, and 0.45455 x 2.2 is about 1, so the first chunk
  // leaves the colours as they are. Applying the second would raise the red of 40 to about 110,
  // and the comparison with the plain image would fail.
  EXPECT_EQ(twice.GetPixels(1, 0), plain.GetPixels(1, 0)) << "the second gAMA is not applied";

  // A small zTXt chunk whose text inflates past the limit loads with an empty text.
  TPNGObject zipped;
  Load(zipped, SimplePng(kRgbHeader, kRgbRows, {Chunk("zTXt", zText)}));
  const auto* text = zipped.Chunks.ItemFromClass<TChunkzTXt>();
  // Unlike the oversized tEXt above, this chunk stays in the list with its keyword; the text alone
  // is given up.
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Keyword, "k");
  EXPECT_TRUE(text->Text.empty());
}

// The PNG standard compares a tRNS colour with the raw samples: gamma that makes 254 read as
// 255 must not make a 254 pixel transparent.
TEST(Reader, TransparentColourIsComparedBeforeGamma) {
  const FileBytes header = IhdrData(2, 1, 8, COLOR_RGB);
  // Two pixels, 254 and 255 in each channel. With gamma 1.0 the first becomes (254 / 255)^(1 /
  // 2.2) x 255 = 254.5, which rounds to 255, so after gamma both are white.
  const FileBytes rows = {0, 254, 254, 254, 255, 255, 255};
  const FileBytes whiteKey = Chunk("tRNS", {0, 255, 0, 255, 0, 255});
  TPNGObject image;
  Load(image, SimplePng(header, rows, {Gama(100000), whiteKey}));
  ASSERT_EQ(image.GetTransparencyMode(), ptmBit);
  EXPECT_EQ(image.GetPixels(0, 0), graphics::clWhite) << "gamma reads 254 as 255";
  graphics::Bitmap canvas(2, 1, graphics::PixelFormat::pf32bit);
  // GetPixels returns white for both pixels and cannot tell them apart. Drawing on blue can: the
  // background shows through where a pixel is transparent.
  canvas.Fill(graphics::clBlue);
  image.Draw(canvas, {0, 0, 2, 1});
  EXPECT_EQ(canvas.Pixel(0, 0), graphics::clWhite) << "raw 254 is not the key";
  EXPECT_EQ(canvas.Pixel(1, 0), graphics::clBlue) << "raw 255 is the key";

  // At 16 bits the low bytes count too.
  const FileBytes deepRows = {0, 255, 0, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255};
  TPNGObject deep;
  // Both pixels have 255 as the high byte of each sample and so look white at 8 bits. The first is
  // 0xFF00 and the second 0xFFFF, and the key 0xFFFF must match the second alone.
  Load(deep, SimplePng(IhdrData(2, 1, 16, COLOR_RGB), deepRows, {Chunk("tRNS", {255, 255, 255, 255, 255, 255})}));
  // The canvas still holds the result of the previous drawing, so it has to be filled again before
  // blue can mean transparent.
  canvas.Fill(graphics::clBlue);
  deep.Draw(canvas, {0, 0, 2, 1});
  EXPECT_EQ(canvas.Pixel(0, 0), graphics::clWhite);
  EXPECT_EQ(canvas.Pixel(1, 0), graphics::clBlue);
}

TEST(Reader, TwoBitGreyThreeIsRampIndexFifteenAndWhite) {
  TPNGObject image;
  // The byte holds the greys 0, 1, 2 and 3, leftmost pixel in the highest bits. They are stored as
  // 4-bit indexes into a ramp of 16 greys, so each value is multiplied by 5, as 15 / 3 = 5. Grey 1
  // becomes index 5, which reads as 5 x 17 = 85.
  Load(image, SimplePng(IhdrData(4, 1, 2, COLOR_GRAYSCALE), {0, 0b00011011}));
  const std::uint8_t* line = image.GetHeader().Scanline(0);
  EXPECT_EQ(line[0], 0x05);  // grey 0, 1 as indexes 0, 5
  EXPECT_EQ(line[1], 0xAF);  // grey 2, 3 as indexes 10, 15
  EXPECT_EQ(image.GetPixels(3, 0), graphics::clWhite);
  EXPECT_EQ(image.GetPixels(1, 0), graphics::RGBColor(85, 85, 85));
  graphics::Bitmap canvas(4, 1, graphics::PixelFormat::pf32bit);
  image.Draw(canvas, {0, 0, 4, 1});
  // Drawing has to turn index 15 into full white just as GetPixels does.
  EXPECT_EQ(canvas.Pixel(3, 0), graphics::clWhite);
}

TEST(Reader, InterlacedOneByOneDecodesFromPassOne) {
  // Passes 2 to 7 have no pixels; a stream holding only pass 1 is the whole image.
  TPNGObject image;
  // One filter byte and one RGB pixel, four bytes in all. A reader that expected filter bytes for
  // the empty passes would find this stream too short.
  Load(image, SimplePng(IhdrData(1, 1, 8, COLOR_RGB, 1), {0, 1, 2, 3}));
  EXPECT_EQ(image.InterlaceMethod, imAdam7);
  EXPECT_EQ(image.GetPixels(0, 0), graphics::RGBColor(1, 2, 3));
}

TEST(Reader, GammaBeforePaletteChangesItsColoursAfterItDoesNot) {
  const FileBytes header = IhdrData(1, 1, 8, COLOR_PALETTE);
  // Mid-range values, a different one for each channel, make the gamma visible in all three and
  // show a swapped channel; 0 and 255 would map to themselves.
  const FileBytes palette = Chunk("PLTE", {64, 128, 192});
  const FileBytes rows = {0, 0};
  TPNGObject before;
  Load(before, SimplePng(header, rows, {Gama(100000), palette}));
  TPNGObject after;
  // The same chunks with the last two exchanged, so any difference between the two images comes
  // from the order alone.
  Load(after, SimplePng(header, rows, {palette, Gama(100000)}));
  EXPECT_EQ(after.GetPixels(0, 0), graphics::RGBColor(64, 128, 192));
  // (64 / 255)^(1 / 2.2) × 255 = 136, (128 / 255)^(1 / 2.2) × 255 = 186, (192 / 255)^(1 / 2.2) × 255 = 224
  EXPECT_EQ(before.GetPixels(0, 0), graphics::RGBColor(136, 186, 224));
}

TEST(Reader, LoadReplacesThePreviousImage) {
  TPNGObject image;
  // This first file leaves gamma-corrected decoding, a larger size and a gAMA chunk behind, each
  // of which the second load has to clear.
  Load(image, SimplePng(kRgbHeader, kRgbRows, {Gama(100000)}));
  Load(image, SimplePng(IhdrData(1, 1, 8, COLOR_GRAYSCALE), {0, 64}));
  EXPECT_EQ(ChunkNames(image), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // The second file has no gAMA, so the table must be back to mapping each value to itself. With
  // the first file's table still in place, 64 would read as 136.
  EXPECT_EQ(image.DecodeGamma[64], 64);
  EXPECT_EQ(image.GetPixels(0, 0), graphics::RGBColor(64, 64, 64));
}

TEST(Reader, MissingFileRaisesOpenError) {
  TPNGObject image;
  // The path must not exist on the machine that runs the tests; the error then comes from opening
  // the file, before any PNG data is read.
  EXPECT_THROW(image.LoadFromFile("/nonexistent/picture.png"), EFOpenError);
}

}  // namespace
