#pragma once
// Outputs for today's phones and e-readers, from the same tiles as the phone package:
//
// - a comic-book archive (.cbz): a ZIP of the tiles in reading order with a ComicInfo.xml
//   that carries the title; comic readers on phones and e-readers open it;
// - one self-contained HTML page (.html): the tiles embedded, read like the phone viewer in
//   any browser (continuous scrolling, keys and taps to page, the position remembered by the
//   browser), with nothing fetched from a network.
//
// The tiles are written into a fresh temporary folder, packed into one file that replaces
// the target only when complete, and the folder is removed again.
//
//   tiles::BookRequest request{"story.cbz", "Story", grid};
//   tiles::WriteBook(request, [&](std::string& prefix, std::vector<std::string>& files) {
//     tiles::ExportTiles(doc, page, prefix, &files, options);
//   });

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "export/TileGrid.h"

namespace tiles {

enum class BookKind { kComicArchive, kHtmlPage };

// The kind a file name asks for by its extension (any case), or none for other names.
std::optional<BookKind> BookKindOf(const std::filesystem::path& target);

struct BookRequest {
  std::filesystem::path target;
  std::string title;
  Grid grid;  // as the tiles will be cut: rows after KeepLinesWhole, if the cuts were moved
};

// Writes the tiles named from prefix (a path into the temporary folder) and lists them in
// reading order.
using BookTileWriter = std::function<void(std::string& prefix, std::vector<std::string>& files)>;

// Throws std::runtime_error (naming the file and the reason) when the book cannot be
// written; the target then keeps what it held.
void WriteBook(BookKind kind, const BookRequest& request, const BookTileWriter& writeTiles);

// The two formats from tile files already written, for tests and callers with their own tiles.
std::string ComicArchiveBytes(const std::string& title, const std::vector<std::string>& tileFiles);
std::string HtmlPageBytes(const std::string& title, int rows, int columns, const std::vector<std::string>& tileFiles);

}  // namespace tiles
