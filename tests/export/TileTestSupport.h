#pragma once
// Reading back the tiles an export wrote: decoding through libpng (an independent decoder),
// walking the chunks, and the reference picture each tile must show.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "export/ExportTiles.h"
#include "graphics/Bitmap.h"

namespace tiletest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& file);

struct DecodedTile {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xAABBGGRR per pixel, rows from the top
  std::uint32_t At(int x, int y) const { return rgba[static_cast<std::size_t>(y) * width + x]; }
};
DecodedTile Decode(const Bytes& file);

// Names of the chunks in file order.
std::vector<std::string> ChunkNames(const Bytes& file);
// The filter type byte of every row of a non-interlaced file.
std::vector<int> RowFilterTypes(const Bytes& file);

// The page as ExportTiles paints it, whole, in 32 bits.
graphics::Bitmap PaintWholePage(const tiles::PagePainter& paint, tiles::PageSize page, bool smooth);
// What tile (row, column) must hold: white, then the page's part, converted to the depth.
graphics::Bitmap ExpectedTile(const graphics::Bitmap& page, const tiles::Grid& grid, tiles::ColorDepth depth, int row,
                              int column);
// 0xAABBGGRR of an opaque colour, as libpng gives it.
std::uint32_t OpaqueRgba(graphics::TColor color);

// A fresh, empty folder that is removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }
  std::string Prefix(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> Files() const;  // file names, sorted

 private:
  fs::path path_;
};

}  // namespace tiletest
