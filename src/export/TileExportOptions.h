#pragma once
// Everything ExportTiles needs besides the page: the grid and the PNG settings, with the
// export dialog's defaults on first opening (4 bits, level 8, no filter ticked, no
// interlacing, no transparency).

#include <cstdint>
#include <vector>

#include "export/TileGrid.h"
#include "export/TileNames.h"
#include "graphics/Bitmap.h"
#include "png/PNGShared.h"

namespace tiles {

// Colour depth of the tiles: 1 (black and white), 4 (the 16-colour palette), 8 (the
// halftone palette), 24 (true colour).
enum class ColorDepth { k1 = 1, k4 = 4, k8 = 8, k24 = 24 };
inline constexpr ColorDepth kColorDepths[] = {ColorDepth::k1, ColorDepth::k4, ColorDepth::k8, ColorDepth::k24};

constexpr graphics::PixelFormat PixelFormatOf(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::k1: return graphics::PixelFormat::pf1bit;
    case ColorDepth::k4: return graphics::PixelFormat::pf4bit;
    case ColorDepth::k8: return graphics::PixelFormat::pf8bit;
    case ColorDepth::k24: return graphics::PixelFormat::pf24bit;
  }
  return graphics::PixelFormat::pf24bit;
}

// Anti-aliased text is grey and coloured at its edges; with 2 or 16 colours those edges turn
// into black or coloured blobs. kAuto draws text without anti-aliasing at 1 and 4 bits and
// with it at 8 and 24 bits.
enum class TextSmoothing { kAuto, kOn, kOff };

constexpr bool SmoothText(TextSmoothing smoothing, ColorDepth depth) {
  switch (smoothing) {
    case TextSmoothing::kOn: return true;
    case TextSmoothing::kOff: return false;
    case TextSmoothing::kAuto: return depth == ColorDepth::k8 || depth == ColorDepth::k24;
  }
  return true;
}

// Where tiles of 1, 4 and 8 bits get error diffusion instead of nearest colour: the areas
// where pictures are drawn (text stays crisp), nowhere, or the whole page. True colour needs
// none.
enum class Dithering { kPictures, kNone, kAll };

constexpr bool Diffuses(Dithering dithering, ColorDepth depth) {
  return dithering != Dithering::kNone && depth != ColorDepth::k24;
}

// The page as the document has it, or light text on a dark page (light and dark swapped,
// pictures left as they are) for reading in the dark.
enum class PageTheme { kLight, kDark };

inline constexpr png::TCompressionLevel kDefaultCompressionLevel = 8;

// Pixels painted per layout pixel: 1 for the screens the tiles were first made for, more for
// today's dense phone screens. The layout, its line breaks and the tile grid stay in layout
// pixels; only the painting is finer.
inline constexpr double kScales[] = {1.0, 1.5, 2.0, 3.0};

constexpr bool IsExportScale(double scale) {
  for (const double allowed : kScales)
    if (scale == allowed) return true;
  return false;
}

// More encoder threads than this only cost memory: each holds a tile and its deflate state.
inline constexpr int kMaxThreads = 64;
// An export of more tiles than this is refused unless the caller raises the limit: a 1 x 1
// pixel grid over a long document would start writing hundreds of millions of files.
inline constexpr std::int64_t kDefaultMaxTiles = 100000;

struct TileExportOptions {
  tiles::Grid Grid;
  ColorDepth Bits = ColorDepth::k4;
  png::TCompressionLevel CompressionLevel = kDefaultCompressionLevel;
  // Each filter the user allows; empty writes every row with the None filter.
  png::TFilters Filters;
  png::TInterlaceMethod InterlaceMethod = png::imNone;
  // The colour of the page's top-left pixel becomes transparent in every tile.
  bool Transparent = false;
  TextSmoothing Smoothing = TextSmoothing::kAuto;
  Dithering Dither = Dithering::kPictures;
  // Threads that encode tiles while the page is painted; 0: one per processor, 1: everything
  // on the calling thread; more than kMaxThreads count as kMaxThreads. The files are the same
  // whatever the number.
  int Threads = 0;
  // The most tiles an export may write; 0: no limit.
  std::int64_t MaxTiles = kDefaultMaxTiles;
  // Paint the whole page into one picture as tall as the document before cutting, instead of
  // one row of tiles at a time. Same files, far more memory; kept to check the bands against.
  bool WholePage = false;
  // Where each row of tiles starts on the page, when the cuts were moved to keep lines whole
  // (RowTopsKeepingLines); one entry per row of Grid. Empty: row r starts at r * TileHeight.
  // A row shows the page down to the next row's top and background below that.
  std::vector<int> RowTops;
  // kSortable for tiles that go into a package or a book, whose readers order them by name.
  TileNaming Naming = TileNaming::kSaved;
  // The page is painted at Scale times its layout's pixels (one of kScales): a tile of the
  // grid's TileWidth x TileHeight becomes DevicePixels(TileWidth) x DevicePixels(TileHeight)
  // pixels.
  double Scale = 1.0;
  PageTheme Theme = PageTheme::kLight;
};

// Layout pixels as painted pixels at a scale: the nearest whole pixel (at 1.5 an odd length
// gets the half pixel, so a tile is never smaller than its part of the page).
std::int64_t DevicePixels(std::int64_t layoutPixels, double scale);

}  // namespace tiles
