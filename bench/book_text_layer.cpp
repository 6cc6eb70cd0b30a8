// What the HTML book's text layer costs: a document laid out at 240 pixels, cut into
// 240 x 320 tiles (lines kept whole, as books are) at 4 bits and the given scale, and the
// book written with and without its text layer and contents. Prints the bytes of both (and
// what they gzip to, for a server that compresses) and the time of each step, best of the
// given number of runs. bench/book_text_layer.sh runs it on the 30-page document. By hand:
//   build/bench/bench_book_text_layer FILE.rtf [--scale S] [--runs N]

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <zlib.h>

#include "export/BookContents.h"
#include "export/ExportTiles.h"
#include "export/LineCuts.h"
#include "export/PageGeometry.h"
#include "export/ReaderBooks.h"
#include "export/TileGrid.h"
#include "richdoc/layout/RVTextLines.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPageWidth = 240;
constexpr int kTileWidth = 240;
constexpr int kTileHeight = 320;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::size_t Gzipped(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> out(size);
  if (compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return 0;
  return size;
}

// The best time of runs calls of step.
template <class Step>
double Best(int runs, Step step) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    step();
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
}

int Run(const std::string& file, double scale, int runs) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  if (rtf::LoadRTF(doc, file) != rtf::rtf_ec_OK) {
    std::fprintf(stderr, "cannot load %s\n", file.c_str());
    return 1;
  }
  tiles::ApplyPageWidth(doc, kPageWidth);
  const tiles::PageSize page = tiles::CurrentPage(doc);
  tiles::TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(page, kTileWidth, kTileHeight);
  options.Scale = scale;
  options.Naming = tiles::TileNaming::kSortable;
  tiles::KeepLinesWhole(doc, page, options);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lt-bench-book";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  const double tileTime = Best(runs, [&] {
    std::string prefix = (folder / "page").string();
    files.clear();
    tiles::ExportTiles(doc, page, prefix, &files, options);
  });

  tiles::HtmlBookText text;
  const double textTime = Best(runs, [&] {
    text.page = richdoc::CollectPageText(doc);
    text.contents = tiles::CollectHeadings(doc);
  });
  std::string withText;
  std::string withoutText;
  const double pageTime =
      Best(runs, [&] { withText = tiles::HtmlPageBytes("bench", options.Grid, options.RowTops, text, files); });
  const double plainTime = Best(
      runs, [&] { withoutText = tiles::HtmlPageBytes("bench", options.Grid, options.RowTops, {}, files); });
  std::filesystem::remove_all(folder);

  std::size_t words = 0;
  for (const richdoc::TRVTextLine& line : text.page.Lines) words += line.Runs.size();
  std::printf("%s at scale %.1f: %zu tiles, %zu lines, %zu words, %zu headings\n", file.c_str(), scale, files.size(),
              text.page.Lines.size(), words, text.contents.size());
  std::printf("  book without text layer: %zu bytes (gzip %zu)\n", withoutText.size(), Gzipped(withoutText));
  std::printf("  book with text layer:    %zu bytes (gzip %zu), +%zu bytes (+%.1f %%)\n", withText.size(),
              Gzipped(withText), withText.size() - withoutText.size(),
              100.0 * static_cast<double>(withText.size() - withoutText.size()) / static_cast<double>(withoutText.size()));
  std::printf("  tiles %.3f s; text from the layout %.4f s; page with text %.4f s, without %.4f s: the text layer adds %.4f s\n",
              tileTime, textTime, pageTime, plainTime, textTime + pageTime - plainTime);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs("usage: bench_book_text_layer FILE.rtf [--scale S] [--runs N]\n", stderr);
    return 2;
  }
  double scale = 1.0;
  int runs = 3;
  for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--scale") scale = std::stod(args[i + 1]);
    if (args[i] == "--runs") runs = std::max(1, std::stoi(args[i + 1]));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return Run(args[0], scale, runs);
}
