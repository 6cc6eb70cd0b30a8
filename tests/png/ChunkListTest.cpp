/*
 * Checks the PNG object's chunks from the bytes up: the CRC against zlib, the framing of single
 * chunks, the class chosen for a type name, and the rules of the chunk list. Most list tests first
 * assign a small picture, because an empty object has no header and refuses additions. The helpers
 * turn the list into names that can be compared as a whole, and check both the type and the text
 * of an exception.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "PngTestSupport.h"
#include "png/ChunkRegistry.h"
#include "png/Crc.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"
#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TChunkgAMA.h"
#include "png/TChunktEXt.h"
#include "png/TChunktRNS.h"

using namespace pngtest;
using namespace png;

namespace {

// Gives the names in list order, so one comparison covers both which chunks there are and where
// they stand.
std::vector<std::string> Names(const TPNGObject& image) {
  std::vector<std::string> names;
  for (int i = 0; i < image.Chunks.Count(); ++i) names.push_back(image.Chunks.GetItem(i)->GetChunkName());
  return names;
}

void AssignSmall(TPNGObject& image, graphics::PixelFormat format) {
  image.Assign(SamplePicture(5, 3, format));
}

// Fails if nothing is thrown or if the text differs. An exception that is neither E nor derived
// from it passes through and fails the test at the caller.
template <class E>
void ExpectRaises(const std::function<void()>& action, std::string_view text) {
  try {
    action();
    ADD_FAILURE() << "nothing raised, expected: " << text;
  } catch (const E& e) {
    EXPECT_EQ(e.message(), text);
  }
}

}  // namespace

TEST(Crc, MatchesZlibOverEveryTailLength) {
  std::mt19937 random(3);
  Bytes buffer(300);
  for (auto& b : buffer) b = static_cast<std::uint8_t>(random());
  // Steps of 7 from 0 to 294 reach each remainder modulo 4 and 8. update_crc returns the running
  // value, so it must be inverted before it equals zlib's finished CRC.
  for (std::size_t length = 0; length < buffer.size(); length += 7)
    EXPECT_EQ(~update_crc(kCrcStart, buffer.data(), length), crc32(0, buffer.data(), static_cast<uInt>(length)))
        << length;
}

TEST(PngObject, EmptyObjectWritesOnlyTheSignatureAndHasNoHeader) {
  TPNGObject image;
  EXPECT_TRUE(image.GetEmpty());
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetHeight(), 0);
  EXPECT_EQ(SaveToBytes(image), Bytes(kPngSignature.begin(), kPngSignature.end()));
  ExpectRaises<EPNGHeaderNotPresent>([&] { image.GetHeader(); }, EPNGHeaderNotPresentText);
  // An empty object has no size to change. The 8-bit picture below refuses as well, even for the
  // height of 3 it already has.
  ExpectRaises<EPngError>([&] { image.SetWidth(10); }, EPNGCannotChangeSizeText);
  AssignSmall(image, graphics::PixelFormat::pf8bit);
  ExpectRaises<EPngError>([&] { image.SetHeight(3); }, EPNGCannotChangeSizeText);
  EXPECT_EQ(image.GetWidth(), 5);
}

TEST(PngObject, DefaultsAndMaxIdatSizeFloor) {
  TPNGObject image;
  EXPECT_EQ(image.Filters, TFilters{pfSub});
  // The set is a bit mask, and pfSub alone sets bit 1: 1 << 1 = 2.
  EXPECT_EQ(image.Filters.Bits(), 2);
  EXPECT_EQ(image.CompressionLevel, 7);
  EXPECT_EQ(image.InterlaceMethod, imNone);
  EXPECT_EQ(image.MaxIdatSize(), 65535u);
  // 65535 is the floor: 1000 is raised to it, while 100000 is kept as given.
  image.SetMaxIdatSize(1000);
  EXPECT_EQ(image.MaxIdatSize(), 65535u);
  image.SetMaxIdatSize(100000);
  EXPECT_EQ(image.MaxIdatSize(), 100000u);
}

TEST(ChunkFraming, IendAndEmptyChunksAreTwelveBytes) {
  TPNGObject image;
  TMemoryStream stream;
  TChunkIEND end(&image);
  end.SaveToStream(stream);
  // Four bytes each of length, type and CRC, with no data between them. The CRC covers the type
  // and data but not the length, so for IEND it is the same in each PNG.
  EXPECT_EQ(stream.Bytes(), (Bytes{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));

  stream.Clear();
  auto plain = NewChunkForType(&image, MakeChunkName("abCD"));
  plain->SaveToStream(stream);
  ASSERT_EQ(stream.Bytes().size(), 12u);
  const std::uint8_t type[] = {'a', 'b', 'C', 'D'};
  // With no data the CRC starts at byte 8 and covers just the four letters.
  EXPECT_EQ(GetBigEndian32(&stream.Bytes()[8]), crc32(0, type, 4));
}

TEST(ChunkFraming, UnknownChunkKeepsItsRawDataAndACorrectCrc) {
  TPNGObject image;
  const Bytes file = {0, 0, 0, 3, 'b', 'K', 'G', 'D', 7, 8, 9};
  TMemoryStream in;
  in.Write(file.data(), file.size());
  const std::uint8_t crcInput[] = {'b', 'K', 'G', 'D', 7, 8, 9};
  Bytes crc(4);
  PutBigEndian32(crc.data(), static_cast<std::uint32_t>(crc32(0, crcInput, 7)));
  in.Write(crc.data(), 4);
  // Skips length and type, which LoadFromStream expects its caller to have read: it gets them as
  // arguments and reads on with the data and the CRC.
  in.SetPosition(8);

  auto chunk = NewChunkForType(&image, MakeChunkName("bKGD"));
  EXPECT_EQ(chunk->GetName(), "") << "bKGD has no class of its own";
  ASSERT_TRUE(chunk->LoadFromStream(in, chunk->ChunkName, 3));
  TMemoryStream out;
  chunk->SaveToStream(out);
  Bytes expected = file;
  expected.insert(expected.end(), crc.begin(), crc.end());
  EXPECT_EQ(out.Bytes(), expected);

  // One changed data byte must fail the CRC check.
  Bytes damaged = expected;
  // Byte 9 is the second data byte, after 4 of length and 4 of type; 8 becomes 9 while the stored
  // CRC stays the same.
  damaged[9] ^= 1;
  TMemoryStream bad;
  bad.Write(damaged.data(), damaged.size());
  bad.SetPosition(8);
  ExpectRaises<EPngInvalidCRC>([&] { chunk->LoadFromStream(bad, chunk->ChunkName, 3); }, EPngInvalidCRCText);
}

TEST(ChunkRegistry, KnownTypesGetTheirClassesCaseSensitively) {
  TPNGObject image;
  EXPECT_NE(dynamic_cast<TChunkzTXt*>(NewChunkForType(&image, MakeChunkName("zTXt")).get()), nullptr);
  EXPECT_NE(dynamic_cast<TChunkIHDR*>(NewChunkForType(&image, MakeChunkName("IHDR")).get()), nullptr);
  // Case is part of a PNG type name, so this is an unknown chunk that keeps its name, not a
  // header.
  const auto lower = NewChunkForType(&image, MakeChunkName("ihdr"));
  EXPECT_EQ(dynamic_cast<TChunkIHDR*>(lower.get()), nullptr);
  EXPECT_EQ(lower->GetChunkName(), "ihdr");
}

TEST(ChunkList, AddRefusesCriticalAndDuplicateChunksAndLeavesTheListAlone) {
  TPNGObject image;
  // Even a text chunk, allowed later, is refused while the image is empty, and with a different
  // message from the one for a forbidden chunk.
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunktEXt>(); }, EPNGCannotAddInvalidImageText);
  AssignSmall(image, graphics::PixelFormat::pf24bit);
  const auto before = Names(image);
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunkIEND>(); }, EPNGCannotAddChunkText);
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunkIHDR>(); }, EPNGCannotAddChunkText);
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunkPLTE>(); }, EPNGCannotAddChunkText);
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunkIDAT>(); }, EPNGCannotAddChunkText);
  // A refused Add must leave nothing behind, not even a chunk at the end of the list.
  EXPECT_EQ(Names(image), before);
  // tRNS and gAMA may each be added, but just once.
  image.Chunks.Add<TChunktRNS>();
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunktRNS>(); }, EPNGCannotAddChunkText);
  image.Chunks.Add<TChunkgAMA>();
  ExpectRaises<EPngError>([&] { image.Chunks.Add<TChunkgAMA>(); }, EPNGCannotAddChunkText);
}

TEST(ChunkList, AddPlacesEachKindWhereItBelongs) {
  struct Case {
    graphics::PixelFormat format;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {graphics::PixelFormat::pf24bit, {"IHDR", "gAMA", "tRNS", "IDAT", "tEXt", "zTXt", "IEND"}},
      {graphics::PixelFormat::pf4bit, {"IHDR", "gAMA", "PLTE", "tRNS", "IDAT", "tEXt", "zTXt", "IEND"}},
  };
  for (const auto& c : cases) {
    TPNGObject image;
    AssignSmall(image, c.format);
    // Added in mixed order so that the result cannot come from plain appending. PNG wants gAMA
    // before PLTE, and tRNS after PLTE but before IDAT; the texts go before IEND. The 4-bit
    // picture brings the palette that the 24-bit one lacks.
    image.AddtEXt("Title", "x");
    image.Chunks.Add<TChunktRNS>();
    image.AddzTXt("Comment", "y");
    image.Chunks.Add<TChunkgAMA>();
    EXPECT_EQ(Names(image), c.expected);
  }
}

TEST(ChunkList, InsertRemoveAndItemFromClass) {
  TPNGObject image;
  AssignSmall(image, graphics::PixelFormat::pf24bit);
  const int count = image.Chunks.Count();
  // Valid positions end at Count - 1. The chunk was handed over with its unique_ptr, so it is
  // destroyed here although the list did not take it.
  image.Chunks.Insert(std::make_unique<TChunktEXt>(&image), count);
  EXPECT_EQ(image.Chunks.Count(), count) << "inserting at Count inserts nothing";
  EXPECT_EQ(image.Chunks.GetItem(count), nullptr);
  EXPECT_EQ(image.Chunks.GetItem(-1), nullptr);

  image.AddzTXt("k", "v");
  // The lookup also matches derived classes. The tEXt above was never inserted, so the zTXt is
  // what it finds.
  EXPECT_NE(image.Chunks.ItemFromClass<TChunktEXt>(), nullptr) << "a zTXt is also a tEXt";
  TChunk* idat = image.Chunks.ItemFromClass<TChunkIDAT>();
  EXPECT_EQ(idat->GetIndex(), 1);
  // Remove hands the ownership to the caller, and a chunk outside the list reports index -1. While
  // taken lives, idat stays a valid pointer, so the second Remove can be asked about it and finds
  // nothing.
  auto taken = image.Chunks.Remove(idat);
  EXPECT_EQ(taken.get(), idat);
  EXPECT_EQ(taken->GetIndex(), -1);
  EXPECT_EQ(image.Chunks.Remove(idat), nullptr);
}
