/*
 * Takes written PNG files apart and decodes them a second way, so tests can judge the writer
 * without relying on the reader under test. ParseChunks splits a file into chunks, and
 * InflateImageData joins and inflates their IDAT data. FilterTypes builds on both and walks the
 * inflated rows by the sizes IHDR gives. DecodeWithLibpng goes from file to pixels through libpng
 * alone. Damage found while walking or inflating is reported as a test failure, and the functions
 * still return what they have.
 */
#include "PngTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

#include "png/PNGShared.h"
#include "png/Stream.h"

namespace pngtest {

Bytes SaveToBytes(png::TPNGObject& image) {
  png::TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes();
}

std::vector<RawChunk> ParseChunks(const Bytes& file) {
  std::vector<RawChunk> chunks;
  EXPECT_GE(file.size(), 8u);
  if (file.size() < 8 || std::memcmp(file.data(), png::kPngSignature.data(), 8) != 0) {
    ADD_FAILURE() << "no PNG signature";
    return chunks;
  }
  std::size_t pos = 8;
  while (pos < file.size()) {
    // 12 bytes are the smallest chunk: length, name and CRC of 4 bytes each, with no data.
    if (file.size() - pos < 12) {
      ADD_FAILURE() << "truncated chunk at " << pos;
      break;
    }
    const std::uint32_t length = png::GetBigEndian32(&file[pos]);
    // The check above keeps this subtraction from wrapping, and subtracting here avoids adding a
    // huge length from the file to pos.
    if (file.size() - pos - 12 < length) {
      ADD_FAILURE() << "chunk runs past the end at " << pos;
      break;
    }
    RawChunk chunk;
    chunk.name.assign(reinterpret_cast<const char*>(&file[pos + 4]), 4);
    chunk.data.assign(file.begin() + static_cast<long>(pos + 8), file.begin() + static_cast<long>(pos + 8 + length));
    chunk.crc = png::GetBigEndian32(&file[pos + 8 + length]);
    // The CRC covers name and data but not the length field, hence length + 4 bytes from the name
    // on. A mismatch fails the test, yet the chunk is still returned.
    const uLong crc = crc32(0, &file[pos + 4], static_cast<uInt>(length + 4));
    EXPECT_EQ(chunk.crc, crc) << "CRC of " << chunk.name;
    chunks.push_back(std::move(chunk));
    pos += 12 + length;
  }
  return chunks;
}

// Gives the first chunk of that name, or null. The pointer leads into the caller's vector and is
// valid only as long as that is unchanged.
const RawChunk* FindChunk(const std::vector<RawChunk>& chunks, const std::string& name) {
  for (const auto& c : chunks)
    if (c.name == name) return &c;
  return nullptr;
}

Bytes InflateImageData(const std::vector<RawChunk>& chunks) {
  Bytes compressed;
  for (const auto& c : chunks)
    if (c.name == "IDAT") compressed.insert(compressed.end(), c.data.begin(), c.data.end());
  Bytes out(1 << 16);
  z_stream z{};
  inflateInit(&z);
  z.next_in = compressed.data();
  z.avail_in = static_cast<uInt>(compressed.size());
  std::size_t produced = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    // Doubling keeps room for output. With none left, inflate would return Z_BUF_ERROR and end the
    // loop early. A truncated stream ends the loop by that same code, which the check below
    // reports.
    if (produced == out.size()) out.resize(out.size() * 2);
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(out.size() - produced);
    result = inflate(&z, Z_NO_FLUSH);
    produced = out.size() - z.avail_out;
  }
  inflateEnd(&z);
  EXPECT_EQ(result, Z_STREAM_END) << "image data is not one complete zlib stream";
  out.resize(produced);
  return out;
}

std::vector<int> FilterTypes(const Bytes& file) {
  const auto chunks = ParseChunks(file);
  const RawChunk* ihdr = FindChunk(chunks, "IHDR");
  if (!ihdr) return {};
  const std::uint32_t width = png::GetBigEndian32(&ihdr->data[0]);
  const std::uint32_t height = png::GetBigEndian32(&ihdr->data[4]);
  const std::uint8_t depth = ihdr->data[8];
  const std::uint8_t type = ihdr->data[9];
  const bool interlaced = ihdr->data[12] == 1;
  const Bytes data = InflateImageData(chunks);
  std::vector<int> types;
  std::size_t pos = 0;
  const auto readRows = [&](std::uint32_t pixels, std::uint32_t rows) {
    const std::size_t rowBytes = png::RowByteCount(pixels, type, depth);
    // An Adam7 pass without pixels has no rows in the stream, not even filter bytes.
    if (rowBytes == 0) return;
    for (std::uint32_t r = 0; r < rows && pos < data.size(); ++r) {
      types.push_back(data[pos]);
      pos += rowBytes + 1;
    }
  };
  if (!interlaced) {
    readRows(width, height);
  } else {
    for (int p = 0; p < png::kAdam7Passes; ++p) {
      const auto cs = static_cast<std::uint32_t>(png::kColumnStart[p]);
      const auto ci = static_cast<std::uint32_t>(png::kColumnIncrement[p]);
      const auto rs = static_cast<std::uint32_t>(png::kRowStart[p]);
      const auto ri = static_cast<std::uint32_t>(png::kRowIncrement[p]);
      // Rounds up the number of columns the pass touches. For the pass starting at column 4 in
      // steps of 8, width 5 gives (5 - 4 + 7) / 8 = 1. The comparison keeps the unsigned
      // subtraction from wrapping when the image ends before the first column.
      const std::uint32_t pw = width > cs ? (width - cs + ci - 1) / ci : 0;
      const std::uint32_t ph = height > rs ? (height - rs + ri - 1) / ri : 0;
      readRows(pw, ph);
    }
  }
  // Catches missing rows, surplus data and a last row cut short, where pos has stepped past the
  // end.
  EXPECT_EQ(pos, data.size()) << "image data length does not match the rows";
  return types;
}

Decoded DecodeWithLibpng(const Bytes& file) {
  Decoded result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    result.error = image.message;
    return result;
  }
  // Set between begin and finish, so libpng converts whatever the file holds to four bytes per
  // pixel, the size of one rgba element.
  image.format = PNG_FORMAT_RGBA;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgba.resize(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr)) {
    result.error = image.message;
    png_image_free(&image);
    return result;
  }
  result.ok = true;
  return result;
}

graphics::Bitmap SamplePicture(int width, int height, graphics::PixelFormat format) {
  using namespace graphics;
  // Drawn at 32 bits and converted last, so each format starts from the same picture. Later
  // SetPixel calls win: the red diagonal lies over the gradient, and that over the strokes.
  Bitmap picture(width, height, PixelFormat::pf32bit);
  picture.Fill(clWhite);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (y % 7 == 3 && x % 5 != 0) picture.SetPixel(x, y, clBlack);  // "text" strokes
      if (x > width / 2 && y > height / 2) picture.SetPixel(x, y, RGBColor(x * 9, y * 13, (x ^ y) * 5));
      if (x == y) picture.SetPixel(x, y, clRed);
    }
  return picture.Converted(format);
}

}  // namespace pngtest
