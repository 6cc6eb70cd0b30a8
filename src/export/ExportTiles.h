#pragma once
// The export: the laid-out page painted, cut into the grid's tiles row by row, left to right,
// and every tile written as prefix + rows "x" columns "_" + row and column + ".png".
//
//   richdoc::TRVDocument& doc = ...;                  // laid out
//   tiles::ApplyPageWidth(doc, 240);
//   const tiles::PageSize page = tiles::CurrentPage(doc);
//   tiles::TileExportOptions options;
//   options.Grid = tiles::GridFromTileSize(page, 240, 320);
//   std::string prefix = tiles::PrefixFromChosenName("out/doc.png");
//   std::vector<std::string> files;
//   tiles::ExportTiles(doc, page, prefix, &files, options);
//   // files: out/doc4x1_0101.png ...; prefix: "out/doc4x1_"
//
// The page is painted one row of tiles at a time (at most kMaxBandRows page rows at once), so
// memory follows the page width times the tile height, not the document's length; tiles are
// encoded on a pool of threads and written in order. The files are byte for byte those of
// painting the whole page at once and encoding on one thread.
//
// Errors: ExportError for settings that cannot be exported (nothing is written), and the PNG
// codec's exceptions (png::EFCreateError "Cannot create file <name>" …) for a tile that cannot
// be written: the export stops there, the tiles before it stay, the prefix is not extended.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/PageGeometry.h"
#include "export/TileExportOptions.h"

#include <QRect>

class QPainter;

namespace richdoc {
class TRVDocument;
}

namespace tiles {

// Page rows painted at once when a tile is taller than this.
inline constexpr int kMaxBandRows = 1024;

// Called after every written tile with the number written so far and the total.
using ExportProgress = std::function<void(std::int64_t written, std::int64_t total)>;

// Paints the part rect of the page (page coordinates) with painter, whose origin is the
// page's top-left corner; smooth says whether text is anti-aliased. When pictures is not
// null, the painter adds the device rectangle of every picture it draws (the areas that
// get error diffusion).
using PagePainter = std::function<void(QPainter& painter, const QRect& rect, bool smooth, std::vector<QRect>* pictures)>;

// Checks what ExportTiles checks before writing anything (an empty page or grid, the
// compression level, more tiles than options.MaxTiles); throws ExportError.
void CheckExport(PageSize page, const TileExportOptions& options);

std::int64_t TileCount(const Grid& grid);

// The grid as the files have it: options.Grid with its tile sizes times options.Scale (what a
// phone decodes).
Grid PaintedGrid(const TileExportOptions& options);

// The tallest page of the given width that CheckExport accepts, with the grid gridFor gives
// a page of that size (taller pages must give taller tiles or more of them): what the layout
// needs to reach before an export can be refused (ApplyPageWidth with maxHeight).
// INT_MAX when no height is refused, or when every one is, for a reason of its own.
int TallestExportablePage(int pageWidth, const TileExportOptions& options, const std::function<Grid(PageSize)>& gridFor);

// The document painted as its window shows it, at page.Width by page.Height pixels.
void ExportTiles(const richdoc::TRVDocument& doc, PageSize page, std::string& prefix,
                 std::vector<std::string>* fileList, const TileExportOptions& options,
                 const ExportProgress& progress = {});

// Any picture: the same cutting and writing for what paint draws.
void ExportTiles(const PagePainter& paint, PageSize page, std::string& prefix, std::vector<std::string>* fileList,
                 const TileExportOptions& options, const ExportProgress& progress = {});

}  // namespace tiles
