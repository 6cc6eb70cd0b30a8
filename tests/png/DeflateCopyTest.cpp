// The copy of libdeflate's compressor that the PNG writer is built with: asked for upstream's
// rule it must write exactly what the system's libdeflate writes (the writer's sizes for
// indexed images, and the level table, rest on that); asked for shorter matches it differs only
// where the change is meant to act (the greedy and lazy levels), and inflates back to the input.

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <ltdeflate.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Rows of a 4-bit text tile without filtering: a filter byte, then mostly white (0xFF) with
// short runs of a few ink values, as rendered words give. Few distinct byte values is what
// makes upstream ask for matches longer than 3 bytes.
std::vector<std::uint8_t> TextLikeRows() {
  constexpr int kRows = 320;
  constexpr int kRowBytes = 120;
  const std::uint8_t ink[] = {0x00, 0x0F, 0xF0, 0x07, 0x70, 0x77, 0x8F, 0xF8};
  std::vector<std::uint8_t> data;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int y = 0; y < kRows; ++y) {
    data.push_back(0);
    const bool textRow = (y % 16) < 11;
    for (int x = 0; x < kRowBytes;) {
      if (textRow && next() % 4 == 0) {
        const int run = 1 + static_cast<int>(next() % 3);
        for (int i = 0; i < run && x < kRowBytes; ++i, ++x) data.push_back(ink[next() % 8]);
      } else {
        data.push_back(0xFF);
        ++x;
      }
    }
  }
  return data;
}

struct FreeSystem {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct FreeCopy {
  void operator()(libdeflate_compressor* c) const { ltdeflate_free_compressor(c); }
};

std::vector<std::uint8_t> SystemCompress(int level, const std::vector<std::uint8_t>& in) {
  std::unique_ptr<libdeflate_compressor, FreeSystem> c(libdeflate_alloc_compressor(level));
  std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(c.get(), in.size()));
  out.resize(libdeflate_zlib_compress(c.get(), in.data(), in.size(), out.data(), out.size()));
  return out;
}

std::vector<std::uint8_t> CopyCompress(int level, bool shorterMatches, const std::vector<std::uint8_t>& in) {
  std::unique_ptr<libdeflate_compressor, FreeCopy> c(ltdeflate_alloc_compressor_ex(level, shorterMatches ? 1 : 0));
  std::vector<std::uint8_t> out(ltdeflate_zlib_compress_bound(c.get(), in.size()));
  out.resize(ltdeflate_zlib_compress(c.get(), in.data(), in.size(), out.data(), out.size()));
  return out;
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& zlibData, std::size_t size) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::vector<std::uint8_t> out(size);
  std::size_t actual = 0;
  const auto result = libdeflate_zlib_decompress(d, zlibData.data(), zlibData.size(), out.data(), size, &actual);
  libdeflate_free_decompressor(d);
  if (result != LIBDEFLATE_SUCCESS) return {};
  out.resize(actual);
  return out;
}

TEST(DeflateCopy, WritesWhatTheSystemLibraryWritesUnlessAskedForShorterMatches) {
  const std::vector<std::uint8_t> data = TextLikeRows();
  for (int level = 0; level <= 12; ++level) {
    SCOPED_TRACE(level);
    const std::vector<std::uint8_t> system = SystemCompress(level, data);
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(CopyCompress(level, false, data), system);
    const std::vector<std::uint8_t> shorter = CopyCompress(level, true, data);
    EXPECT_EQ(Inflate(shorter, data.size()), data);
    // Only the greedy and lazy parsers (levels 2-9) take the shorter matches.
    if (level >= 2 && level <= 9)
      EXPECT_NE(shorter, system);
    else
      EXPECT_EQ(shorter, system);
  }
}

}  // namespace
