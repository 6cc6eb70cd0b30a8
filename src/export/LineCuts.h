#pragma once
// "Keep lines whole": the horizontal cuts between rows of tiles moved up to gaps between text
// lines, so that a tile looked at on its own never shows half a line.
//
// The page is described by the bands that must not be cut: one per laid-out line (its top and
// bottom in page pixels). A row of tiles starts where the previous one ended; its bottom cut
// goes to the nearest gap at or above the tile's full height. A band taller than a tile
// cannot be kept whole: the cut then stays where the exact cut would be. The part of a tile
// below a moved cut is left as background.
//
//   tiles::KeepLinesWhole(doc, page, options);  // options.Grid as the dialog computed it
//   // options.RowTops now holds every row's top; options.Grid.Rows may have grown

#include <vector>

#include "export/PageGeometry.h"
#include "export/TileExportOptions.h"

namespace richdoc {
class TRVDocument;
}

namespace tiles {

// A stretch of page rows [Top, Bottom) that a cut must not pass through.
struct KeepWhole {
  int Top = 0;
  int Bottom = 0;
};

// Every line of the laid-out document, in page coordinates, sorted by top.
std::vector<KeepWhole> TextLineBands(const richdoc::TRVDocument& doc);

// The top page row of each row of tiles. The first is 0; each next one is the cut below the
// previous row; the list ends when the page is covered. bands must be sorted by Top.
std::vector<int> RowTopsKeepingLines(const std::vector<KeepWhole>& bands, int pageHeight, int tileHeight);

// Moves the cuts of options.Grid for the laid-out document: fills options.RowTops and sets
// the row count to match. Tile size and columns stay.
void KeepLinesWhole(const richdoc::TRVDocument& doc, PageSize page, TileExportOptions& options);

}  // namespace tiles
