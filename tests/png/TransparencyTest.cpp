/*
 * Checks how transparency and the ancillary chunks of a PNG image get into and out of its byte
 * form. Tests that write save an image, split the bytes into raw chunks and compare the data;
 * tests that read frame a chunk's data by hand and load it into an image. The transparency mode,
 * transparent colour and gamma tables are then read back from the image itself. libpng and zlib
 * serve as independent judges for the alpha channel and the compressed text.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "PngTestSupport.h"
#include "png/ChunkRegistry.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"
#include "png/TChunkIHDR.h"
#include "png/TChunkgAMA.h"
#include "png/TChunktEXt.h"
#include "png/TChunktIME.h"
#include "png/TChunktRNS.h"

using namespace pngtest;
using namespace png;
using graphics::PixelFormat;

namespace {

// A missing tRNS chunk gives empty data, so callers can test for absence with empty() but cannot
// tell it from a chunk of no bytes.
Bytes TrnsData(TPNGObject& image) {
  const auto chunks = ParseChunks(SaveToBytes(image));
  const RawChunk* trns = FindChunk(chunks, "tRNS");
  return trns ? trns->data : Bytes{};
}

// A stream positioned at the data of a chunk framed as in a file.
TMemoryStream FramedData(const std::string& name, const Bytes& data) {
  TMemoryStream stream;
  Bytes head(8);
  PutBigEndian32(head.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(name.begin(), name.end(), head.begin() + 4);
  stream.Write(head.data(), head.size());
  stream.Write(data.data(), data.size());
  // The CRC covers the name and the data but not the length field, so it is chained over two
  // calls.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), 4);
  crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  Bytes tail(4);
  PutBigEndian32(tail.data(), static_cast<std::uint32_t>(crc));
  stream.Write(tail.data(), 4);
  // Skips four length bytes and four name bytes; the CRC still lies ahead, right after the data.
  stream.SetPosition(8);
  return stream;
}

// The image takes over the chunk, so the returned pointer is valid while the image keeps it. It is
// null when the registry made another class for the name. If loading throws, the chunk is never
// added.
template <class T>
T* LoadChunk(TPNGObject& image, const std::string& name, const Bytes& data) {
  auto chunk = NewChunkForType(&image, MakeChunkName(name));
  TMemoryStream stream = FramedData(name, data);
  chunk->LoadFromStream(stream, chunk->ChunkName, static_cast<std::uint32_t>(data.size()));
  T* typed = dynamic_cast<T*>(chunk.get());
  image.Chunks.AddItem(std::move(chunk));
  return typed;
}

}  // namespace

TEST(Transparency, TrnsContentsFollowThePalettePositionOrTheRgbValue) {
  struct Case {
    PixelFormat format;
    graphics::TColor color;
    Bytes expected;
  };
  // White is entry 15 of the 16-colour palette: 15 opaque bytes, then the 0 for white. Entries
  // after the transparent one are not written, so black at entry 0 needs a single byte.
  Bytes whiteAt15(15, 255);
  whiteAt15.push_back(0);
  const Case cases[] = {
      {PixelFormat::pf4bit, graphics::clWhite, whiteAt15},
      {PixelFormat::pf4bit, graphics::clBlack, {0}},
      {PixelFormat::pf1bit, graphics::clWhite, {255, 0}},
      {PixelFormat::pf24bit, graphics::RGBColor(1, 2, 3), {0, 1, 0, 2, 0, 3}},
      {PixelFormat::pf24bit, graphics::clWindow, {0, 255, 0, 255, 0, 255}},  // system colours resolve
  };
  for (const auto& c : cases) {
    TPNGObject image;
    image.Assign(graphics::Bitmap(2, 2, c.format));
    image.SetTransparentColor(c.color);
    EXPECT_EQ(TrnsData(image), c.expected) << std::hex << c.color;
    EXPECT_EQ(image.GetTransparencyMode(), ptmBit);
    EXPECT_TRUE(image.GetTransparent());
    // The reported colour is the resolved RGB value, so a system colour such as clWindow comes
    // back as white, not as its symbolic code.
    EXPECT_EQ(image.GetTransparentColor(), graphics::ColorToRGB(c.color));
  }
}

TEST(Transparency, SettingTwiceKeepsOneChunkAndRemovingDropsIt) {
  TPNGObject image;
  image.Assign(graphics::Bitmap(2, 2, PixelFormat::pf24bit));
  image.SetTransparentColor(graphics::clRed);
  image.SetTransparentColor(graphics::clBlue);
  int count = 0;
  for (const auto& c : ParseChunks(SaveToBytes(image))) count += c.name == "tRNS";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(image.GetTransparentColor(), graphics::clBlue);
  image.RemoveTransparency();
  EXPECT_EQ(image.GetTransparencyMode(), ptmNone);
  // Without transparency the getter answers black, so the mode has to be asked to tell none from a
  // black transparent colour.
  EXPECT_EQ(image.GetTransparentColor(), graphics::clBlack);
  EXPECT_TRUE(TrnsData(image).empty());
}

TEST(Transparency, BitmapTransparencyMarksCarryOver) {
  graphics::Bitmap tile = SamplePicture(4, 4, PixelFormat::pf8bit);
  tile.SetTransparent(true);
  tile.SetTransparentColor(graphics::clWhite);
  TPNGObject image;
  image.Assign(tile);
  EXPECT_EQ(image.GetTransparentColor(), graphics::clWhite);
  // The palette data ends at the transparent entry, so its last byte must be 0.
  EXPECT_EQ(TrnsData(image).back(), 0);
}

TEST(Transparency, LoadedIndexedTrnsIsBitWhenExactlyOneValueIsNotOpaque) {
  struct Case {
    Bytes data;
    TPNGTransparencyMode mode;
  };
  // The mode follows the number of values other than 255: one gives ptmBit, even at 128; two, as
  // in {0, 128, 255}, or none give ptmPartial.
  const Case cases[] = {{{255, 0, 255}, ptmBit}, {{255, 128, 255}, ptmBit}, {{0, 128, 255}, ptmPartial},
                        {{255, 255}, ptmPartial}};
  for (const auto& c : cases) {
    TPNGObject image;
    image.Assign(graphics::Bitmap(2, 2, PixelFormat::pf4bit));
    auto* trns = LoadChunk<TChunktRNS>(image, "tRNS", c.data);
    ASSERT_NE(trns, nullptr);
    EXPECT_EQ(image.GetTransparencyMode(), c.mode);
    EXPECT_EQ(trns->AlphaValues[c.data.size()], 255) << "entries beyond the data are opaque";
  }
  TPNGObject image;
  image.Assign(graphics::Bitmap(2, 2, PixelFormat::pf4bit));
  EXPECT_THROW(LoadChunk<TChunktRNS>(image, "tRNS", Bytes(257, 0)), EPNGInvalidPalette);
}

TEST(Transparency, AlphaChannelImagesRefuseSingleColourTransparency) {
  TPNGObject image;
  image.Assign(SamplePicture(3, 2, PixelFormat::pf24bit));
  image.SetTransparentColor(graphics::clWhite);
  image.CreateAlpha();
  EXPECT_EQ(image.GetHeader().HeaderFields.ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(image.GetTransparencyMode(), ptmPartial);
  EXPECT_TRUE(TrnsData(image).empty()) << "tRNS is not allowed beside an alpha channel";
  // Row 1, column 2 of a picture 3 wide is pixel 1 * 3 + 2 = 5 in the decoded array, where alpha
  // is the top byte. Pixel 0 stays opaque as CreateAlpha left it.
  image.GetAlphaScanline(1)[2] = 0x40;
  const Decoded decoded = DecodeWithLibpng(SaveToBytes(image));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.rgba[0] >> 24, 255u);
  EXPECT_EQ(decoded.rgba[5] >> 24, 0x40u);
  try {
    image.SetTransparentColor(graphics::clWhite);
    ADD_FAILURE() << "accepted";
  } catch (const EPNGCannotChangeTransparent& e) {
    EXPECT_EQ(e.message(), EPNGCannotChangeTransparentText);
  }

  TPNGObject indexed;
  indexed.Assign(SamplePicture(3, 2, PixelFormat::pf4bit));
  indexed.CreateAlpha();
  // An indexed image keeps its alpha in tRNS, one byte for each of the 16 palette entries.
  EXPECT_EQ(TrnsData(indexed), Bytes(16, 255));
  EXPECT_EQ(indexed.GetTransparencyMode(), ptmPartial);
}

TEST(AncillaryChunks, TimeIsSevenBytesWithABigEndianYear) {
  TPNGObject image;
  TChunktIME time(&image);
  time.Year = 2004;
  time.Month = 12;
  time.Day = 17;
  time.Hour = 10;
  time.Minute = 30;
  time.Second = 0;
  TMemoryStream stream;
  time.SaveToStream(stream);
  const Bytes& bytes = stream.Bytes();
  // The first 8 bytes are length and name and the last 4 the CRC. 2004 is 0x07D4, stored high byte
  // first.
  EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end() - 4), (Bytes{0x07, 0xD4, 0x0C, 0x11, 0x0A, 0x1E, 0x00}));

  auto* loaded = LoadChunk<TChunktIME>(image, "tIME", {0x07, 0xD4, 0x0C, 0x11, 0x0A, 0x1E, 0x00});
  EXPECT_EQ(loaded->Year, 2004);
  EXPECT_EQ(loaded->Minute, 30);
}

TEST(AncillaryChunks, TextChunksRoundTripAndShortOnesLoadEmpty) {
  TPNGObject image;
  image.Assign(graphics::Bitmap(1, 1, PixelFormat::pf24bit));
  image.AddtEXt("Title", "Page one");
  image.AddzTXt("Comment", "");
  const auto chunks = ParseChunks(SaveToBytes(image));
  const Bytes text = FindChunk(chunks, "tEXt")->data;
  // The explicit length 14 keeps the zero separator: 5 + 1 + 8 characters. Without it the string
  // would end after Title.
  EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Title\0Page one", 14));

  const Bytes z = FindChunk(chunks, "zTXt")->data;
  ASSERT_GT(z.size(), 9u);
  // Keyword, its closing zero and the compression method byte make 7 + 1 + 1 = 9 bytes; the zlib
  // stream starts at offset 9.
  EXPECT_EQ(std::string(z.begin(), z.begin() + 9), std::string("Comment\0\0", 9));
  Bytes inflated(16);
  uLongf size = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &size, z.data() + 9, static_cast<uLong>(z.size() - 9)), Z_OK);
  // An empty text is stored as one blank.
  EXPECT_EQ(std::string(inflated.begin(), inflated.begin() + static_cast<long>(size)), " ");

  auto* zLoaded = LoadChunk<TChunkzTXt>(image, "zTXt", z);
  EXPECT_EQ(zLoaded->Keyword, "Comment");
  EXPECT_EQ(zLoaded->Text, " ");
  Bytes broken = z;
  // Leaves 3 bytes of the zlib stream, too few to inflate.
  broken.resize(12);
  auto* damaged = LoadChunk<TChunkzTXt>(image, "zTXt", broken);
  EXPECT_EQ(damaged->Keyword, "Comment");
  EXPECT_EQ(damaged->Text, "") << "text that cannot be inflated loads empty";

  auto* tiny = LoadChunk<TChunktEXt>(image, "tEXt", {'a', 0});
  EXPECT_EQ(tiny->Keyword, "");
  EXPECT_EQ(tiny->Text, "");
}

TEST(AncillaryChunks, GammaRebuildsTheLookupsAndClearChunksResetsThem) {
  TPNGObject image;
  image.Assign(graphics::Bitmap(1, 1, PixelFormat::pf24bit));
  Bytes value(4);
  PutBigEndian32(value.data(), 45455);
  auto* gamma = LoadChunk<TChunkgAMA>(image, "gAMA", value);
  EXPECT_EQ(gamma->GetValue(), 45455u);
  // gAMA holds gamma times 100000, so 45455 is about 1/2.2, which cancels the display exponent;
  // the table may differ from identity by one step of rounding.
  for (int i = 0; i < 256; ++i) EXPECT_LE(std::abs(image.DecodeGamma[static_cast<std::size_t>(i)] - i), 1) << i;

  PutBigEndian32(value.data(), 100000);  // gamma 1.0: exponent 1/2.2 brightens
  LoadChunk<TChunkgAMA>(image, "gAMA", value);
  EXPECT_EQ(image.DecodeGamma[0], 0);
  EXPECT_EQ(image.DecodeGamma[255], 255);
  // For 64 this is (64 / 255)^(1 / 2.2) * 255, about 136, and the encoding table must lead from
  // 136 back to 64.
  EXPECT_EQ(image.DecodeGamma[64], static_cast<int>(std::nearbyint(std::pow(64 / 255.0, 1 / 2.2) * 255)));
  EXPECT_EQ(image.EncodeGamma[image.DecodeGamma[64]], 64);

  // Assigning a new bitmap puts the encoding table back to identity, so gamma from an earlier
  // picture cannot distort the new one.
  image.Assign(graphics::Bitmap(1, 1, PixelFormat::pf24bit));
  for (int i = 0; i < 256; ++i) ASSERT_EQ(image.EncodeGamma[static_cast<std::size_t>(i)], i);

  TChunkgAMA fresh(&image);
  EXPECT_EQ(fresh.GetValue(), 1u);
  EXPECT_THROW(fresh.Assign(TChunktIME(&image)), EPngError);
}
