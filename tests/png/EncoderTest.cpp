#include <gtest/gtest.h>

#include "PngTestSupport.h"
#include "png/IdatEncoder.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/RowFilters.h"
#include "png/Stream.h"

using namespace pngtest;
using namespace png;
using graphics::PixelFormat;

namespace {

graphics::Bitmap IndexedRows(const std::vector<Bytes>& rows) {
  graphics::Bitmap bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), PixelFormat::pf8bit);
  for (std::size_t y = 0; y < rows.size(); ++y)
    std::copy(rows[y].begin(), rows[y].end(), bitmap.ScanLine(static_cast<int>(y)));
  return bitmap;
}

std::vector<std::uint32_t> IdatSizes(const Bytes& file) {
  std::vector<std::uint32_t> sizes;
  for (const auto& c : ParseChunks(file))
    if (c.name == "IDAT") sizes.push_back(static_cast<std::uint32_t>(c.data.size()));
  return sizes;
}

std::uint64_t Total(const std::vector<std::uint32_t>& sizes) {
  std::uint64_t total = 0;
  for (auto s : sizes) total += s;
  return total;
}

}  // namespace

TEST(FilterChoice, MostRepeatsWinsTiesKeepTheEarlierTypeAndZeroScoresGiveNone) {
  // Rows of 8 indexes, filters Sub and Up; the comment gives the Sub and Up repeat scores.
  const std::vector<Bytes> rows = {
      {0, 10, 20, 30, 40, 50, 60, 70},       // 6 / 0: Sub
      {7, 17, 27, 37, 47, 57, 67, 77},       // 6 / 6: tie keeps Sub
      {3, 200, 17, 91, 41, 250, 128, 66},    // 0 / 0: None, although None is not allowed
      {6, 203, 20, 94, 44, 253, 131, 69},    // 0 / 6: Up
      {9, 140, 33, 201, 77, 12, 180, 95},    // 0 / 0: None
  };
  TPNGObject image;
  image.Filters = {pfSub, pfUp};
  image.Assign(IndexedRows(rows));
  EXPECT_EQ(FilterTypes(SaveToBytes(image)), (std::vector<int>{1, 1, 0, 2, 0}));
}

TEST(RowFilters, FastFormsGiveTheBytesOfTheByteByByteOnes) {
  // Rows from 0 to 70 bytes (the 16-byte blocks, their tails and rows shorter than a pixel),
  // every pixel offset the encoder uses, random bytes and bytes from a small set that make
  // Paeth's distances tie and the sums wrap.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, static_cast<std::uint8_t>(seed >> 16); };
  const std::uint8_t few[] = {0, 1, 2, 127, 128, 254, 255};
  for (bool tied : {false, true})
    for (std::size_t offset : {1u, 2u, 3u, 4u, 6u, 8u})
      for (std::size_t count = 0; count <= 70; ++count) {
        SCOPED_TRACE(testing::Message() << "offset " << offset << " count " << count << " tied " << tied);
        Bytes raw(count), prior(count);
        for (std::size_t i = 0; i < count; ++i) {
          raw[i] = tied ? few[next() % 7] : next();
          prior[i] = tied ? few[next() % 7] : next();
        }
        Bytes fast(count + 1, 0xAA), slow(count + 1, 0xAA);  // the byte past the row stays
        FilterSubRow(raw.data(), count, offset, fast.data());
        reference::FilterSubRow(raw.data(), count, offset, slow.data());
        EXPECT_EQ(fast, slow) << "Sub";
        FilterUpRow(raw.data(), prior.data(), count, fast.data());
        reference::FilterUpRow(raw.data(), prior.data(), count, slow.data());
        EXPECT_EQ(fast, slow) << "Up";
        FilterAverageRow(raw.data(), prior.data(), count, offset, fast.data());
        reference::FilterAverageRow(raw.data(), prior.data(), count, offset, slow.data());
        EXPECT_EQ(fast, slow) << "Average";
        FilterPaethRow(raw.data(), prior.data(), count, offset, fast.data());
        reference::FilterPaethRow(raw.data(), prior.data(), count, offset, slow.data());
        EXPECT_EQ(fast, slow) << "Paeth";
        EXPECT_EQ(RepeatScore(raw.data(), count), reference::RepeatScore(raw.data(), count));
      }
  // A long run: the score's byte counters are added up before they can overflow.
  const Bytes run(70000, 9);
  EXPECT_EQ(RepeatScore(run.data(), run.size()), 69998);
}

TEST(FilterChoice, RowsOfOneOrTwoBytesAlwaysGetNone) {
  for (int width : {8, 16}) {
    graphics::Bitmap bitmap(width, 4, PixelFormat::pf1bit);
    for (int y = 0; y < 4; ++y) bitmap.SetPixel(y, y, graphics::clWhite);
    TPNGObject image;
    image.Filters = {pfSub, pfUp, pfAverage, pfPaeth};
    image.Assign(bitmap);
    EXPECT_EQ(FilterTypes(SaveToBytes(image)), (std::vector<int>(4, 0))) << width;
  }
}

TEST(Adam7, TinyImagesWriteOnlyThePassesThatHavePixels) {
  struct Case {
    int width;
    int height;
    std::size_t rows;  // rows in the stream, each one byte of pixels plus the filter byte
  };
  // 1 × 1: pass 1 only. 1 × 5: passes 1, 3, 5, 7 (rows 0; 4; 2; 1 and 3).
  for (const Case& c : {Case{1, 1, 1}, Case{1, 5, 5}}) {
    TPNGObject image;
    image.InterlaceMethod = imAdam7;
    image.Assign(SamplePicture(c.width, c.height, PixelFormat::pf8bit));
    const Bytes file = SaveToBytes(image);
    EXPECT_EQ(InflateImageData(ParseChunks(file)).size(), 2 * c.rows);
    EXPECT_EQ(FilterTypes(file).size(), c.rows);
    EXPECT_TRUE(DecodeWithLibpng(file).ok);
  }
}

TEST(Adam7, PackedPassRowsEndInZeroBits) {
  graphics::Bitmap white(10, 1, PixelFormat::pf1bit);
  white.Fill(graphics::clWhite);
  TPNGObject image;
  image.Filters = {};
  image.InterlaceMethod = imAdam7;
  image.Assign(white);
  // Passes 1, 2, 4 and 6 hold columns {0, 8}, {4}, {2, 6} and {1, 3, 5, 7, 9}.
  EXPECT_EQ(InflateImageData(ParseChunks(SaveToBytes(image))), (Bytes{0, 0xC0, 0, 0x80, 0, 0xC0, 0, 0xF8}));
}

TEST(IdatChunks, CutAtMaxIdatSizeAndNeverEmpty) {
  // Stored blocks (level 0) make the compressed size follow the width; find the widths whose
  // stream is exactly 65535 and 65536 bytes.
  TPNGObject image;
  image.CompressionLevel = 0;
  image.Filters = {};
  std::vector<std::uint32_t> at65535;
  std::vector<std::uint32_t> at65536;
  for (int width = 65480; width < 65540 && (at65535.empty() || at65536.empty()); ++width) {
    image.Assign(graphics::Bitmap(width, 1, PixelFormat::pf8bit));
    const auto sizes = IdatSizes(SaveToBytes(image));
    if (Total(sizes) == 65535) at65535 = sizes;
    if (Total(sizes) == 65536) at65536 = sizes;
  }
  EXPECT_EQ(at65535, (std::vector<std::uint32_t>{65535}));
  EXPECT_EQ(at65536, (std::vector<std::uint32_t>{65535, 1}));

  image.SetMaxIdatSize(100000);
  image.Assign(graphics::Bitmap(300, 1000, PixelFormat::pf8bit));
  const auto sizes = IdatSizes(SaveToBytes(image));
  ASSERT_EQ(sizes.size(), 4u);
  EXPECT_EQ(sizes[0], 100000u);
  EXPECT_EQ(sizes[2], 100000u);
}

namespace {

// Accepts a few bytes and then fails like a full disk.
class ShortStream : public TStream {
 public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  void Write(const void*, std::size_t count) override {
    if (count > room_) RaiseError<EWriteError>(SWriteErrorText);
    room_ -= count;
  }

 private:
  std::size_t room_ = 100;
};

Bytes SaveFresh(const graphics::Bitmap& bitmap, int level, TFilters filters, TInterlaceMethod interlace) {
  TPNGObject image;
  image.CompressionLevel = level;
  image.Filters = filters;
  image.InterlaceMethod = interlace;
  image.Assign(bitmap);
  return SaveToBytes(image);
}

}  // namespace

TEST(EncoderReuse, AnObjectThatSavedOtherImagesWritesTheSameBytesAsAFreshOne) {
  // Large enough that at level 0 the first IDAT chunk, and so the failure, comes mid-stream.
  const graphics::Bitmap big = SamplePicture(200, 120, PixelFormat::pf24bit);
  const graphics::Bitmap small = SamplePicture(9, 5, PixelFormat::pf4bit);
  TPNGObject image;
  const struct {
    const graphics::Bitmap* bitmap;
    int level;
    TFilters filters;
    TInterlaceMethod interlace;
  } steps[] = {{&big, 9, {pfSub, pfUp, pfAverage, pfPaeth}, imAdam7},
               {&small, 1, {pfPaeth}, imNone},
               {&big, 0, {}, imNone},
               {&small, 6, {pfUp, pfAverage}, imAdam7},
               {&big, 9, {pfSub, pfUp, pfAverage, pfPaeth}, imAdam7}};
  for (const auto& step : steps) {
    image.CompressionLevel = step.level;
    image.Filters = step.filters;
    image.InterlaceMethod = step.interlace;
    image.Assign(*step.bitmap);
    EXPECT_EQ(SaveToBytes(image), SaveFresh(*step.bitmap, step.level, step.filters, step.interlace))
        << "level " << step.level;
    ShortStream failing;  // a save broken off midway must not spoil the next one
    EXPECT_THROW(image.SaveToStream(failing), EWriteError);
  }
}

// Each depth takes its own road through the levels (true colour goes through the copy of
// libdeflate that takes shorter matches; packed pixels take a higher libdeflate level at 6
// and 7; level 9 depends on the image's size), so every depth is checked at every level.
TEST(Levels, HigherLevelsWriteNoLargerFilesAndLevelZeroStores) {
  for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit, PixelFormat::pf24bit}) {
    SCOPED_TRACE(graphics::BitsPerPixel(format));
    const graphics::Bitmap picture = SamplePicture(240, 320, format);
    TPNGObject image;
    image.Filters = {pfSub, pfUp, pfAverage, pfPaeth};
    std::uint64_t previous = UINT64_MAX;
    std::uint64_t previousFile = UINT64_MAX;
    for (int level = kMinCompressionLevel; level <= kMaxEffortCompressionLevel; ++level) {
      SCOPED_TRACE(level);
      image.CompressionLevel = level;
      image.Assign(picture);
      const Bytes file = SaveToBytes(image);
      const auto chunks = ParseChunks(file);
      const Bytes data = [&] {
        Bytes all;
        for (const auto& c : chunks)
          if (c.name == "IDAT") all.insert(all.end(), c.data.begin(), c.data.end());
        return all;
      }();
      ASSERT_GT(data.size(), 2u);
      // The first block header follows the two zlib bytes: type 00 is a stored block.
      EXPECT_EQ(((data[2] >> 1) & 3) == 0, level == 0);
      // max may store the pixels in another form, so there the whole file is what shrinks.
      if (level < kMaxEffortCompressionLevel) {
        EXPECT_LE(data.size(), previous);
      }
      EXPECT_LE(file.size(), previousFile);
      previous = data.size();
      previousFile = file.size();
      const Decoded decoded = DecodeWithLibpng(file);
      ASSERT_TRUE(decoded.ok) << decoded.error;
    }
  }
}

TEST(IdatChunks, ImagesTooLargeToHoldWholeAreStreamedAndCutTheSameWay) {
  // Just past the size compressed in one piece: this image goes through zlib's stream.
  constexpr int kWidth = 4096;
  constexpr int kRowBytes = kWidth * 3 + 1;
  constexpr int kHeight = static_cast<int>(IdatEncoder::kWholeBufferLimit / kRowBytes) + 1;
  graphics::Bitmap bitmap(kWidth, kHeight, PixelFormat::pf24bit);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* line = bitmap.ScanLine(y);
    for (int i = 0; i < kWidth * 3; ++i) line[i] = static_cast<std::uint8_t>((i / 7) ^ y);
  }
  TPNGObject image;
  image.CompressionLevel = 1;
  image.Filters = {};
  image.Assign(bitmap);
  const Bytes file = SaveToBytes(image);
  const auto sizes = IdatSizes(file);
  ASSERT_GT(sizes.size(), 1u);
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) ASSERT_EQ(sizes[i], kDefaultMaxIdatSize) << i;
  Bytes expected(static_cast<std::size_t>(kRowBytes) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = expected.data() + static_cast<std::size_t>(y) * kRowBytes;
    const std::uint8_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < kWidth; ++x) {  // filter type 0, then red, green, blue of blue, green, red
      row[1 + 3 * x] = line[3 * x + 2];
      row[2 + 3 * x] = line[3 * x + 1];
      row[3 + 3 * x] = line[3 * x];
    }
  }
  EXPECT_TRUE(InflateImageData(ParseChunks(file)) == expected);
}
