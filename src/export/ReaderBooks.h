#pragma once
// Outputs for today's phones and e-readers, from the same tiles as the phone package:
//
// - a comic-book archive (.cbz): a ZIP of the tiles in reading order with a ComicInfo.xml
//   that carries the title; comic readers on phones and e-readers open it;
// - one self-contained HTML page (.html): the tiles embedded, read like the phone viewer in
//   any browser (continuous scrolling, keys and taps to page, the position remembered by the
//   browser), scaled to the window's width, with the document's text laid over the tiles and
//   a contents list of its headings, with nothing fetched from a network;
// - an EPUB 3 book (.epub): the document itself as reflowable XHTML from its HTML writer,
//   its pictures, and a navigation document from its headings, for e-book readers that
//   size and theme the text themselves (no tiles).
//
// The tiles are written into a fresh temporary folder, packed into one file that replaces
// the target only when complete, and the folder is removed again.
//
//   tiles::BookRequest request{"story.cbz", "Story", grid, options.RowTops, &doc};
//   tiles::WriteBook(request, [&](std::string& prefix, std::vector<std::string>& files) {
//     tiles::ExportTiles(doc, page, prefix, &files, options);
//   });

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/BookContents.h"
#include "export/TileGrid.h"
#include "richdoc/layout/RVTextLines.h"

namespace richdoc {
class TRVDocument;
}

namespace tiles {

enum class BookKind { kComicArchive, kHtmlPage, kEpub };

// The kind a file name asks for by its extension (any case), or none for other names.
std::optional<BookKind> BookKindOf(const std::filesystem::path& target);

struct BookRequest {
  std::filesystem::path target;
  std::string title;
  Grid grid;  // as the tiles will be cut: rows after KeepLinesWhole, if the cuts were moved
  std::vector<int> rowTops;  // TileExportOptions::RowTops of the cut; empty for exact cuts
  // The laid-out document the tiles are painted from: the HTML book's text layer and
  // contents, and the whole EPUB book. Without it the HTML book has tiles only.
  const richdoc::TRVDocument* document = nullptr;
  // The title was chosen by the user (--label); otherwise an EPUB book takes the document's
  // own title before this one (the file name).
  bool titleChosen = false;
};

// Books that are made from tiles (an EPUB book is made from the document alone).
constexpr bool UsesTiles(BookKind kind) { return kind != BookKind::kEpub; }

// What the HTML book shows besides its tiles.
struct HtmlBookText {
  richdoc::TRVPageText page;
  std::vector<BookHeading> contents;
};

// Writes the tiles named from prefix (a path into the temporary folder) and lists them in
// reading order.
using BookTileWriter = std::function<void(std::string& prefix, std::vector<std::string>& files)>;

// Throws std::runtime_error (naming the file and the reason) when the book cannot be
// written; the target then keeps what it held.
void WriteBook(BookKind kind, const BookRequest& request, const BookTileWriter& writeTiles);

// The two formats from tile files already written, for tests and callers with their own tiles.
std::string ComicArchiveBytes(const std::string& title, const std::vector<std::string>& tileFiles);
// The tiles stand at their layout size (grid.TileWidth x grid.TileHeight), whatever their
// pixel size.
std::string HtmlPageBytes(const std::string& title, const Grid& grid, const std::vector<int>& rowTops,
                          const HtmlBookText& text, const std::vector<std::string>& tileFiles);

}  // namespace tiles
