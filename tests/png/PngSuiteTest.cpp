// Every image of PngSuite: the valid ones must decode to libpng's pixels, the corrupt ones
// must be refused with the matching exception.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "PngFileBuilder.h"
#include "png/ArgbReader.h"
#include "png/PNGExceptions.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kSuite = fs::path(LT_TEST_DATA_DIR) / "pngsuite";

// A file that cannot be opened gives an empty vector rather than an error, because the iterator
// over the failed stream starts out at its end.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What libpng reads, with only decompression, unfiltering, de-interlacing and unpacking done:
// one sample per byte for depths below 8, 16-bit samples as two big-endian bytes.
struct RawImage {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colorType = 0, channels = 0;
  Bytes pixels;  // rows of width × channels samples
  std::vector<png_color> palette;
  Bytes paletteAlpha;
  bool hasTransparentSample = false;
  png_color_16 transparentSample{};
  double gamma = 0;  // 0 when there is no gAMA chunk
};

// The cursor that libpng's read callback moves along. It points at the caller's bytes without
// owning them, so they must stay alive until the decode is over.
struct MemoryReader {
  const Bytes* bytes;
  std::size_t pos;
};

// Serves libpng's reads from memory. png_error does not return but jumps back to the setjmp in
// DecodeRaw, so a read past the end never reaches the memcpy.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (reader->pos + count > reader->bytes->size()) png_error(png, "read past end");
  std::memcpy(out, reader->bytes->data() + reader->pos, count);
  reader->pos += count;
}

// Runs libpng over the whole file and copies out what Expected needs. On false the image may be
// partly filled, so callers must not use it.
bool DecodeRaw(const Bytes& file, RawImage& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file, 0};
  std::vector<png_bytep> rows;
  // setjmp returns 0 on the direct call and non-zero when png_error jumps back here, which makes
  // this branch the failure path of the libpng calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  image.depth = png_get_bit_depth(png, info);
  image.colorType = png_get_color_type(png, info);
  image.channels = png_get_channels(png, info);
  // Packing gives each small sample a byte of its own without scaling it: a 2-bit 3 stays 3.
  // Expected does the scaling to 0..255.
  if (image.depth < 8) png_set_packing(png);
  // Has to come before the update below. With it, png_read_image runs the seven passes of an
  // interlaced file itself and fills complete rows.
  png_set_interlace_handling(png);
  // Makes the row size below reflect the unpacking: a 1-bit row of 32 pixels grows from 4 bytes to
  // 32. Asked for earlier, the size would be too small for the buffer.
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  image.pixels.resize(rowBytes * image.height);
  // The row pointers lead into pixels, so the buffer must have its final size before this loop and
  // must not be resized until the image is read.
  for (std::uint32_t y = 0; y < image.height; ++y) rows.push_back(image.pixels.data() + y * rowBytes);
  png_read_image(png, rows.data());
  // Reads on to IEND, so damage behind the image data also ends in the false return.
  png_read_end(png, nullptr);
  png_colorp palette = nullptr;
  int count = 0;
  // The pointers libpng hands out here belong to its info struct, so palette, alpha and key are
  // copied before that struct is destroyed.
  if (png_get_PLTE(png, info, &palette, &count)) image.palette.assign(palette, palette + count);
  png_bytep alpha = nullptr;
  png_color_16p sample = nullptr;
  int alphaCount = 0;
  // tRNS has two forms: a list of alpha values for palette images, and a single colour key for
  // grey and RGB.
  if (png_get_tRNS(png, info, &alpha, &alphaCount, &sample)) {
    if (image.colorType == PNG_COLOR_TYPE_PALETTE)
      image.paletteAlpha.assign(alpha, alpha + alphaCount);
    else {
      image.hasTransparentSample = true;
      image.transparentSample = *sample;
    }
  }
  double gamma = 0;
  if (png_get_gAMA(png, info, &gamma)) image.gamma = gamma;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// The file's gamma lookup: samples are shown as (v / 255)^(1 / (gamma × 2.2)).
std::array<std::uint8_t, 256> GammaTable(double gamma) {
  std::array<std::uint8_t, 256> table{};
  // Gamma 0 keeps the table an identity and avoids a division by zero. With gamma 1.0 the exponent
  // is 1 / 2.2, so 64 becomes 136, while 0 and 255 stay put.
  for (int i = 0; i < 256; ++i)
    table[static_cast<std::size_t>(i)] =
        gamma == 0 || i == 0 ? static_cast<std::uint8_t>(i)
                             : static_cast<std::uint8_t>(std::nearbyint(std::pow(i / 255.0, 1 / (gamma * 2.2)) * 255));
  return table;
}

// The expected 0xAARRGGBB of every pixel: libpng's samples, 8-bit high bytes, grey scaled to
// 0..255, the gamma lookup, and tRNS as the codec applies it (grey keys compared with the high
// bytes of 16-bit samples, which is all an 8-bit picture keeps; RGB keys compared with the raw
// samples, all 16 bits of them, before gamma, as the PNG standard says).
std::vector<std::uint32_t> Expected(const RawImage& raw) {
  const auto gamma = GammaTable(raw.gamma);
  const int bytesPerSample = raw.depth == 16 ? 2 : 1;
  // At 16 bits the high byte comes first, so doubling the index lands on the byte that an 8-bit
  // picture keeps.
  const auto sample = [&](std::size_t index) { return raw.pixels[index * bytesPerSample]; };
  const auto high = [&](std::uint16_t v) { return raw.depth == 16 ? v >> 8 : v; };
  // Joins both bytes of a 16-bit sample: 0x12, 0x34 gives 0x1234.
  const auto full = [&](std::size_t index) -> std::uint16_t {
    return raw.depth == 16 ? static_cast<std::uint16_t>((raw.pixels[2 * index] << 8) | raw.pixels[2 * index + 1])
                           : raw.pixels[index];
  };
  std::vector<std::uint32_t> out;
  for (std::uint32_t y = 0; y < raw.height; ++y)
    for (std::uint32_t x = 0; x < raw.width; ++x) {
      // Counts samples, not bytes. In an RGB image 4 pixels wide, pixel (2, 1) starts at (1 × 4 +
      // 2) × 3 = 18.
      const std::size_t first = (static_cast<std::size_t>(y) * raw.width + x) * raw.channels;
      std::uint32_t r = 0, g = 0, b = 0, a = 255;
      switch (raw.colorType) {
        case PNG_COLOR_TYPE_PALETTE: {
          const std::uint8_t index = sample(first);
          // An index past the palette reads as black, and one past the tRNS list keeps the opaque
          // 255 set above.
          const png_color c = index < raw.palette.size() ? raw.palette[index] : png_color{0, 0, 0};
          r = gamma[c.red], g = gamma[c.green], b = gamma[c.blue];
          if (index < raw.paletteAlpha.size()) a = raw.paletteAlpha[index];
          break;
        }
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA: {
          const std::uint8_t v = sample(first);
          // Stretches the largest sample to 255: the factor is 255 for 1 bit, 85 for 2 bits and 17
          // for 4 bits, so a 2-bit 2 becomes 170.
          const int scale = raw.depth < 8 ? 255 / ((1 << raw.depth) - 1) : 1;
          r = g = b = gamma[static_cast<std::size_t>(v * scale)];
          if (raw.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) a = sample(first + 1);
          // Compares the unscaled sample, because the key is stored in the file's own sample
          // range.
          if (raw.hasTransparentSample && high(raw.transparentSample.gray) == v) a = 0;
          break;
        }
        default: {
          r = gamma[sample(first)], g = gamma[sample(first + 1)], b = gamma[sample(first + 2)];
          if (raw.colorType == PNG_COLOR_TYPE_RGB_ALPHA) a = sample(first + 3);
          const auto& t = raw.transparentSample;
          // At 16 bits, 0x1234 and 0x1235 share a high byte but are different keys, hence the full
          // samples.
          if (raw.colorType == PNG_COLOR_TYPE_RGB && raw.hasTransparentSample && full(first) == t.red &&
              full(first + 1) == t.green && full(first + 2) == t.blue)
            a = 0;
        }
      }
      out.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
  return out;
}

// Puts the decoded rows one after another from the top, the order Expected uses, so both vectors
// can be compared index by index.
std::vector<std::uint32_t> Ours(const png::TPNGObject& image) {
  const png::ArgbReader reader(image);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(reader.Width()) * reader.Height());
  for (std::uint32_t y = 0; y < reader.Height(); ++y) reader.ReadRow(y, out.data() + y * reader.Width());
  return out;
}

// A leading 'x' in the name marks a corrupt image. The list is sorted because directory iteration
// has no specified order.
std::vector<fs::path> SuiteFiles(bool corrupt) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kSuite)) {
    const auto name = entry.path().filename().string();
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(PngSuite, EveryValidImageDecodesToLibpngsPixels) {
  const auto files = SuiteFiles(false);
  // Without a lower bound, a nearly empty test directory would let the loop pass while checking
  // next to nothing.
  ASSERT_GE(files.size(), 160u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const Bytes file = ReadFile(path);
    RawImage raw;
    ASSERT_TRUE(DecodeRaw(file, raw));
    const auto expected = Expected(raw);
    // From the file, the image data is inflated whole; from a stream that cannot go back it
    // is streamed through zlib.
    for (auto road : {pngtest::Road::kWhole, pngtest::Road::kStreamed}) {
      SCOPED_TRACE(pngtest::RoadName(road));
      png::TPNGObject image;
      if (road == pngtest::Road::kWhole)
        ASSERT_NO_THROW(image.LoadFromFile(path.string()));
      else
        ASSERT_NO_THROW(pngtest::Load(image, file, road));
      // The sizes must agree before the pixel loop, which indexes our pixels by the length of the
      // expected ones.
      ASSERT_EQ(image.GetWidth(), static_cast<int>(raw.width));
      ASSERT_EQ(image.GetHeight(), static_cast<int>(raw.height));
      const auto ours = Ours(image);
      std::size_t mismatches = 0, first = 0;
      // The counter goes up on each difference, but its old value is 0 just once, so first keeps
      // the earliest mismatch.
      for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != ours[i] && mismatches++ == 0) first = i;
      EXPECT_EQ(mismatches, 0u) << "first at pixel " << first << ": expected " << std::hex << expected[first]
                                << ", decoded " << ours[first];
    }
  }
}

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing. It also accepts
// classes derived from E.
template <class E>
bool Is(const png::Exception& e) {
  return dynamic_cast<const E*>(&e) != nullptr;
}

struct CorruptCase {
  const char* file;
  std::function<bool(const png::Exception&)> matches;
  const char* expected;
};

TEST(PngSuite, EveryCorruptImageIsRefusedWithTheMatchingException) {
  const std::vector<CorruptCase> cases = {
      {"xs1n0g01.png", Is<png::EPNGInvalidFileHeader>, "signature byte 1 changed"},
      {"xs2n0g01.png", Is<png::EPNGInvalidFileHeader>, "signature byte 2 changed"},
      {"xs4n0g01.png", Is<png::EPNGInvalidFileHeader>, "signature byte 4 changed"},
      {"xs7n0g01.png", Is<png::EPNGInvalidFileHeader>, "signature byte 7 changed"},
      {"xcrn0g04.png", Is<png::EPNGInvalidFileHeader>, "line feeds turned into CR LF"},
      {"xlfn0g04.png", Is<png::EPNGInvalidFileHeader>, "CR LF turned into line feeds"},
      {"xhdn0g08.png", Is<png::EPngInvalidCRC>, "IHDR CRC"},
      {"xcsn0g01.png", Is<png::EPngInvalidCRC>, "IDAT CRC"},
      {"xc1n0g08.png", Is<png::EPngInvalidIHDR>, "colour type 1"},
      {"xc9n2c08.png", Is<png::EPngInvalidIHDR>, "colour type 9"},
      {"xd0n2c08.png", Is<png::EPngInvalidIHDR>, "bit depth 0"},
      {"xd3n2c08.png", Is<png::EPngInvalidIHDR>, "bit depth 3"},
      {"xd9n2c08.png", Is<png::EPngInvalidIHDR>, "bit depth 99"},
      {"xdtn0g01.png", Is<png::EPNGNoImageData>, "no IDAT chunk"},
  };
  // Compares counts alone, so a corrupt file added to the directory fails here until it gets a
  // case.
  ASSERT_EQ(SuiteFiles(true).size(), cases.size()) << "a corrupt image of the suite has no case";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    RawImage raw;
    // libpng has to refuse the file as well, which shows that the damage is in the file and not a
    // limit of our reader.
    EXPECT_FALSE(DecodeRaw(ReadFile(kSuite / c.file), raw)) << "libpng reads it: not a corrupt image";
    png::TPNGObject image;
    try {
      image.LoadFromFile((kSuite / c.file).string());
      ADD_FAILURE() << "loaded without error";
    } catch (const png::Exception& e) {
      EXPECT_TRUE(c.matches(e)) << "wrong exception for " << c.expected << ": " << e.message();
    }
  }
}

}  // namespace
