// The export as a user runs it on long documents: RTF loaded, laid out at 240 pixels, cut into
// 240 x 320 tiles at 4 bits. bench/export_tiles.sh runs it on documents of about 1, 30 and 300
// pages under /usr/bin/time -v (time and peak memory), beside the pipeline of LibreOffice to
// PDF, pdftoppm and ImageMagick on the same files. Run by hand:
//   build/bench/bench_export_tiles make PAGES FILE.rtf      writes a document of about PAGES pages
//   build/bench/bench_export_tiles export FILE.rtf FOLDER [--whole-page] [--threads N] [--level N]
//                                   [--scale S]
// Goals: at least 20 times faster than the pipeline; under 200 MB peak memory at 300 pages.

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "export/ExportTiles.h"
#include "export/PageGeometry.h"
#include "export/TileGrid.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPageWidth = 240;
constexpr int kTileWidth = 240;
constexpr int kTileHeight = 320;
// LibreOffice sets this many words of the generated 12-point text on a Letter page, so each
// section is about one page of the PDF.
constexpr int kWordsPerPage = 640;
constexpr int kParagraphsPerPage = 5;

const char* const kWords[] = {"the",   "export", "tiles",   "page",  "phone",  "screen", "text",    "rich",
                              "layout", "width", "pixels",  "grid",  "colour", "palette", "reader", "document",
                              "line",  "break",  "paragraph", "style", "bold",  "italic", "table",   "picture",
                              "a",     "of",     "and",     "to",    "in",     "is",     "with",    "for"};

std::string Paragraph(std::mt19937& rng, int words) {
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kWords)) - 1);
  std::uniform_int_distribution<int> decoration(0, 40);
  std::string text = "\\pard\\qj\\f0\\fs24 ";
  for (int i = 0; i < words; ++i) {
    const std::string word = kWords[pick(rng)];
    switch (decoration(rng)) {
      case 0: text += "{\\b " + word + "}"; break;
      case 1: text += "{\\i " + word + "}"; break;
      case 2: text += "{\\cf2 " + word + "}"; break;
      default: text += word;
    }
    text += i + 1 < words ? " " : ".";
  }
  return text + "\\par\n";
}

int MakeDocument(int pages, const std::string& file) {
  std::mt19937 rng(pages);
  std::ofstream out(file, std::ios::binary);
  out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
         "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n";
  for (int page = 1; page <= pages; ++page) {
    // Each section title is a heading (outline level 1), so books made from it have contents.
    out << "\\pard\\outlinelevel0\\sb240\\sa120\\f1\\fs32\\b Section " << page << "\\b0\\par\n";
    for (int p = 0; p < kParagraphsPerPage; ++p) out << Paragraph(rng, kWordsPerPage / kParagraphsPerPage);
  }
  out << "}\n";
  return out ? 0 : 1;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct BenchOptions {
  bool wholePage = false;
  int threads = 0;
  int level = tiles::kDefaultCompressionLevel;
  double scale = 1.0;
};

int ExportDocument(const std::string& file, const std::string& folder, const BenchOptions& bench) {
  int argc = 1;
  char name[] = "bench_export_tiles";
  char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const Clock::time_point start = Clock::now();
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  if (rtf::LoadRTF(doc, file) != rtf::rtf_ec_OK) {
    std::fprintf(stderr, "cannot load %s\n", file.c_str());
    return 1;
  }
  const Clock::time_point loaded = Clock::now();
  tiles::ApplyPageWidth(doc, kPageWidth);
  const tiles::PageSize page = tiles::CurrentPage(doc);
  const Clock::time_point laidOut = Clock::now();

  tiles::TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(page, kTileWidth, kTileHeight);
  options.Bits = tiles::ColorDepth::k4;
  options.WholePage = bench.wholePage;
  options.Threads = bench.threads;
  options.CompressionLevel = bench.level;
  options.Scale = bench.scale;
  std::filesystem::create_directories(folder);
  std::string prefix = (std::filesystem::path(folder) / "tile").string();
  std::vector<std::string> files;
  tiles::ExportTiles(doc, page, prefix, &files, options);
  const Clock::time_point exported = Clock::now();

  std::uintmax_t bytes = 0;
  for (const std::string& f : files) bytes += std::filesystem::file_size(f);
  std::printf("%s: page %dx%d, %zu tiles, %ju bytes; load %.3f s, layout %.3f s, export %.3f s, total %.3f s\n",
              file.c_str(), page.Width, page.Height, files.size(), bytes, Seconds(loaded - start),
              Seconds(laidOut - loaded), Seconds(exported - laidOut), Seconds(exported - start));
  return 0;
}

int Usage() {
  std::fputs("usage: bench_export_tiles make PAGES FILE.rtf\n"
             "       bench_export_tiles export FILE.rtf FOLDER [--whole-page] [--threads N] [--level N]\n"
             "                                [--scale S]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "make") return MakeDocument(std::stoi(args[1]), args[2]);
  if (args.size() < 3 || args[0] != "export") return Usage();
  BenchOptions bench;
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--whole-page") {
      bench.wholePage = true;
    } else if (args[i] == "--threads" && i + 1 < args.size()) {
      bench.threads = std::stoi(args[++i]);
    } else if (args[i] == "--level" && i + 1 < args.size()) {
      bench.level = std::stoi(args[++i]);
    } else if (args[i] == "--scale" && i + 1 < args.size()) {
      bench.scale = std::stod(args[++i]);
    } else {
      return Usage();
    }
  }
  return ExportDocument(args[1], args[2], bench);
}
