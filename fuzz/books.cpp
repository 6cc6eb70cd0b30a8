// The book writers: arbitrary bytes are read as RTF, laid out at a phone's width and written
// as every book: the EPUB book in memory, the comic archive and the HTML page into a folder
// of their own, and the phone package with a stand-in for the Java tool (so what runs is our
// part of packing: the sortable tiles, the contents list, the command line and the delivery
// of the package). The first byte chooses the width, the colour depth, the scale, the theme
// and whether cuts keep lines whole. A writer may refuse with an exception that says why; a
// crash, a sanitizer report or a book that claims success without its file fails.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>


#include "export/BookContents.h"
#include "export/EpubBook.h"
#include "export/ExportTiles.h"
#include "export/LineCuts.h"
#include "export/PackCommand.h"
#include "export/PageGeometry.h"
#include "export/ReaderBooks.h"
#include "export/TileExportOptions.h"
#include "export/TileGrid.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "FuzzGuiApplication.h"

namespace fs = std::filesystem;

namespace {

// Pages taller than this are not painted: a run must stay short for the fuzzer to get far.
constexpr int kMaxPageHeight = 6000;
constexpr int kTileWidth = 240;
constexpr int kTileHeight = 320;

// A folder of this process's own, emptied before every input; it stays after the run with the
// books of the last input, for a look at them.
const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "lumentile-fuzz-books-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

void Empty(const fs::path& folder) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

struct Choice {
  int width;
  tiles::TileExportOptions options;
  bool keepLinesWhole;
};

Choice ChoiceOf(std::uint8_t selector) {
  Choice c;
  constexpr int kWidths[] = {176, 240, 360, 480};
  c.width = kWidths[selector & 3];
  c.options.Bits = tiles::kColorDepths[(selector >> 2) & 3];
  c.options.Scale = (selector & 0x10) ? 1.5 : 1.0;
  c.options.Theme = (selector & 0x20) ? tiles::PageTheme::kDark : tiles::PageTheme::kLight;
  c.options.Threads = 1;
  c.keepLinesWhole = (selector & 0x40) != 0;
  return c;
}

void WriteTileBooks(const richdoc::TRVDocument& doc, tiles::PageSize page, const tiles::TileExportOptions& options) {
  for (const tiles::BookKind kind : {tiles::BookKind::kComicArchive, tiles::BookKind::kHtmlPage}) {
    const fs::path target = WorkFolder() / (kind == tiles::BookKind::kComicArchive ? "book.cbz" : "book.html");
    const tiles::BookRequest request{target, "book", options.Grid, options.RowTops, &doc, false};
    tiles::TileExportOptions sortable = options;
    sortable.Naming = tiles::TileNaming::kSortable;
    try {
      tiles::WriteBook(kind, request, [&](std::string& prefix, std::vector<std::string>& files) {
        tiles::ExportTiles(doc, page, prefix, &files, sortable);
      });
    } catch (const std::exception&) {
      continue;
    }
    if (!fs::is_regular_file(target)) std::abort();
  }
}

void WriteEpub(const richdoc::TRVDocument& doc) {
  try {
    const std::string bytes = tiles::EpubBytes(doc, tiles::EpubInfoFor(doc, std::string(), "book"));
    if (bytes.compare(0, 2, "PK") != 0 || bytes.find("mimetypeapplication/epub+zip") == std::string::npos) std::abort();
  } catch (const std::exception&) {
  }
}

// The package as the tool would leave it: NAME.jar and NAME.jad in the folder it runs in.
pack::CommandOutcome StandInTool(const std::string&) {
  std::ofstream("book.jar") << "jar";
  std::ofstream("book.jad") << "jad";
  return {0, {}};
}

void WritePackage(const richdoc::TRVDocument& doc, tiles::PageSize page, const tiles::TileExportOptions& options) {
  const fs::path packFolder = WorkFolder() / "pack";
  std::error_code ec;
  fs::create_directories(packFolder, ec);
  pack::PackRequest request;
  request.chosenName = (WorkFolder() / "book.jar").string();
  request.places.programFolder = packFolder;
  request.places.isWritable = [](const fs::path&) { return true; };
  request.contents = pack::HeadingsOnTiles(tiles::CollectHeadings(doc), options);
  tiles::TileExportOptions sortable = options;
  sortable.Naming = tiles::TileNaming::kSortable;
  const pack::TileWriter writeTiles = [&](std::string& prefix, std::vector<std::string>& files) {
    tiles::ExportTiles(doc, page, prefix, &files, sortable);
    return true;
  };
  const pack::PackResult result = pack::Pack(request, writeTiles, StandInTool);
  if (result.status == pack::PackStatus::kPacked && (!fs::is_regular_file(result.jar) || !fs::is_regular_file(result.jad)))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::EnsureGuiApplication();
  if (size == 0) return 0;
  Empty(WorkFolder());
  Choice choice = ChoiceOf(data[0]);
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  (void)props.ReadFromString(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), doc);
  try {
    if (tiles::ApplyPageWidth(doc, choice.width, kMaxPageHeight) > kMaxPageHeight) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  const tiles::PageSize page = tiles::CurrentPage(doc);
  choice.options.Grid = tiles::GridFromTileSize(page, kTileWidth, kTileHeight);
  if (choice.keepLinesWhole) tiles::KeepLinesWhole(doc, page, choice.options);
  WriteEpub(doc);
  WriteTileBooks(doc, page, choice.options);
  WritePackage(doc, page, choice.options);
  return 0;
}
