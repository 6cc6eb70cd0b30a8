/*
 * Lets the export tests judge written tiles by other means than the exporter's own. Files are read
 * into bytes, then either decoded by libpng into pixels or walked chunk by chunk to expose chunk
 * names and row filters. The expected side paints the whole page once and cuts each tile out of
 * that picture. ScratchFolder supplies the place the files are written to and removes it
 * afterwards.
 */
#include "TileTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "png/PNGShared.h"

namespace tiletest {

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kChunkFrame = 12;  // length, type, CRC

// A view, not a copy: data points into the vector given to Chunks, which must outlive the chunk
// and stay unchanged.
struct Chunk {
  std::string name;
  const std::uint8_t* data;
  std::uint32_t length;
};

std::vector<Chunk> Chunks(const Bytes& file) {
  std::vector<Chunk> chunks;
  std::size_t at = kSignatureSize;
  // Stops when fewer than 12 bytes remain, since not even an empty chunk would fit.
  while (at + kChunkFrame <= file.size()) {
    const std::uint32_t length = png::GetBigEndian32(&file[at]);
    // Tested before the chunk is stored, so callers do not get a range that reaches beyond the
    // file.
    if (at + kChunkFrame + length > file.size()) {
      ADD_FAILURE() << "chunk runs past the end of the file";
      break;
    }
    // The four length bytes are followed by the name at 4 and the data at 8; the CRC behind the
    // data is skipped and not checked.
    chunks.push_back({std::string(reinterpret_cast<const char*>(&file[at + 4]), 4), &file[at + 8], length});
    at += kChunkFrame + length;
  }
  return chunks;
}

}  // namespace

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DecodedTile Decode(const Bytes& file) {
  DecodedTile tile;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return tile;
  // Asking for RGBA makes libpng convert whatever colour type the file has, so the tests compare
  // one layout for every depth.
  image.format = PNG_FORMAT_RGBA;
  tile.width = static_cast<int>(image.width);
  tile.height = static_cast<int>(image.height);
  tile.rgba.resize(static_cast<std::size_t>(tile.width) * tile.height);
  // A row stride of 0 means tightly packed rows, which matches the size given to the vector.
  tile.ok = png_image_finish_read(&image, nullptr, tile.rgba.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return tile;
}

std::vector<std::string> ChunkNames(const Bytes& file) {
  std::vector<std::string> names;
  for (const Chunk& c : Chunks(file)) names.push_back(c.name);
  return names;
}

std::vector<int> RowFilterTypes(const Bytes& file) {
  Bytes compressed;
  std::uint32_t width = 0, height = 0;
  std::uint8_t bitDepth = 0, colorType = 0;
  for (const Chunk& c : Chunks(file)) {
    if (c.name == "IHDR") {
      width = png::GetBigEndian32(c.data);
      height = png::GetBigEndian32(c.data + 4);
      bitDepth = c.data[8];
      colorType = c.data[9];
    } else if (c.name == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at arbitrary points, so the
      // pieces are joined before inflating.
      compressed.insert(compressed.end(), c.data, c.data + c.length);
    }
  }
  // One byte more than the pixels need, because each row starts with its filter type.
  const std::size_t rowBytes = png::RowByteCount(width, colorType, bitDepth) + 1;
  Bytes raw(rowBytes * height);
  // Holds the buffer's capacity going in and the number of bytes written coming out.
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()), Z_OK);
  std::vector<int> types;
  for (std::size_t row = 0; row < height; ++row) types.push_back(raw[row * rowBytes]);
  return types;
}

graphics::Bitmap PaintWholePage(const tiles::PagePainter& paint, tiles::PageSize page, bool smooth) {
  graphics::Bitmap pixels(page.Width, page.Height, graphics::PixelFormat::pf32bit);
  pixels.Fill(graphics::clWhite);
  // Wraps the bitmap's memory without copying, so whatever the painter draws lands directly in
  // pixels.
  QImage image(pixels.ScanLine(0), page.Width, page.Height, pixels.RowStride(), QImage::Format_RGB32);
  QPainter painter(&image);
  paint(painter, QRect(0, 0, page.Width, page.Height), smooth, nullptr);
  return pixels;
}

graphics::Bitmap ExpectedTile(const graphics::Bitmap& page, const tiles::Grid& grid, tiles::ColorDepth depth, int row,
                              int column) {
  graphics::Bitmap tile(grid.TileWidth, grid.TileHeight, tiles::PixelFormatOf(depth));
  // Tiles at the edge may reach past the page. With a width of 240 and tiles of 35, the seventh
  // starts at 210 and finds 30 columns; the other 5 stay white.
  tile.Fill(graphics::clWhite);
  tile.CopyRect(0, 0, page, column * grid.TileWidth, row * grid.TileHeight, grid.TileWidth, grid.TileHeight);
  return tile;
}

std::uint32_t OpaqueRgba(graphics::TColor color) {
  // Red ends up in the lowest byte: RGB (1, 2, 3) gives 0xFF030201.
  return 0xFF000000u | (std::uint32_t{graphics::GetBValue(color)} << 16) |
         (std::uint32_t{graphics::GetGValue(color)} << 8) | graphics::GetRValue(color);
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "lumentile-tiles-XXXXXX").string();
  // mkdtemp replaces the X characters in this very buffer, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken away write permission, which would block the removal. The error_code
  // forms keep the destructor from throwing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tiletest
