#pragma once
// Everything the export to PNG tiles shows a user or writes into names, in one place: the
// export dialog and lumentile-cli both take their texts from here.

#include <string_view>

namespace tiles {

inline constexpr std::string_view kPngFilter = "Portable Network Graphics (*.png)|*.png";
inline constexpr std::string_view kPngExtension = ".png";

// Rows, columns, then the digits and the number of the tile row and of the tile column (both
// from 1): the grid size comes first.
inline constexpr const char* kTileNameFormat = "%dx%d_%0*d%0*d.png";
// Rows and columns: what the prefix is extended by once every tile is written.
inline constexpr const char* kGridPrefixFormat = "%dx%d_";

inline constexpr std::string_view kPageWidthTooSmall =
    "The page width must be larger than the left and right margins together, which take ";
inline constexpr std::string_view kEmptyPage = "The page has no pixels to export: ";
inline constexpr std::string_view kNoTiles = "The grid needs at least one tile across and one down: ";
inline constexpr std::string_view kEmptyTiles = "Tiles must be at least one pixel wide and high: ";
// The level one step past 9 (png::kMaxEffortCompressionLevel): in the dialog's level box and
// as `--level max`.
inline constexpr std::string_view kMaxEffortLevelName = "max";
inline constexpr std::string_view kBadCompressionLevel = "The compression level must be 0 to 9 or max, not ";
// Written tiles, total tiles.
inline constexpr const char* kExportCancelledFormat = "The export was cancelled: %lld of %lld tiles were written.";
inline constexpr std::string_view kTileTooLarge =
    "A tile may have at most 100000000 pixels; cut the page into more tiles. The tile has ";
// Tile count, then kTooManyTilesLimit and the limit.
inline constexpr std::string_view kTooManyTiles = "The grid has ";
inline constexpr std::string_view kTooManyTilesLimit = " tiles, more than the limit of ";
// The height, then the reason CheckExport gives for a page of the height the layout reached.
inline constexpr std::string_view kPageTooTall = "The page is taller than ";
inline constexpr std::string_view kPageTooTallReason =
    " pixels, more than these tiles can hold (the layout stopped there). At that height: ";
inline constexpr std::string_view kBadScale = "The scale must be 1, 1.5, 2 or 3, not ";
inline constexpr std::string_view kOutOfResources = "Out of system resources: cannot hold a picture of ";

}  // namespace tiles
