// Encodes the tiles of a tall rendered text page with our PNG writer and with libpng at the
// same settings (level, allowed filters, interlacing, IDAT size, deflate parameters) and
// prints time and size ratios. Run by hand on a Release or RelWithDebInfo build:
//   bench_png_encode [repetitions [folder]]
// With a folder, the first tile of each depth is also saved there (tile_<bits>.png) to look at.

#include <png.h>
#include <zlib.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "pictures/QImageBridge.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace {

using graphics::PixelFormat;

constexpr int kPageWidth = 240;
constexpr int kTileHeight = 320;
constexpr int kTiles = 12;
// EncodeLibpng writes an indexed format with its palette and anything else as three 8-bit
// channels, so a format added here must fit one of these two cases.
constexpr PixelFormat kFormats[] = {PixelFormat::pf1bit, PixelFormat::pf4bit, PixelFormat::pf8bit,
                                    PixelFormat::pf24bit};
// 8 is the export's default level.
constexpr int kLevels[] = {1, 6, 8, 9};

// Both members of an entry must allow the same row filters, or the two codecs are compared at
// different settings.
struct FilterChoice {
  const char* name;
  png::TFilters ours;
  int libpng;
};
// Where several filters are allowed, the encoder chooses among them row by row, which costs time.
// The last entry leaves out the unfiltered row on both sides.
const FilterChoice kFilterChoices[] = {
    {"none", {}, PNG_FILTER_NONE},
    {"Sub", {png::pfSub}, PNG_FILTER_SUB},
    {"Up", {png::pfUp}, PNG_FILTER_UP},
    {"Average", {png::pfAverage}, PNG_FILTER_AVG},
    {"Paeth", {png::pfPaeth}, PNG_FILTER_PAETH},
    {"Sub+Up+Avg+Paeth", {png::pfSub, png::pfUp, png::pfAverage, png::pfPaeth},
     PNG_FILTER_SUB | PNG_FILTER_UP | PNG_FILTER_AVG | PNG_FILTER_PAETH},
};

const char* kText =
    "Lumentile turns rich text into pictures for the small screens of phones. Each page is laid out "
    "at the width of the screen, painted once and cut into tiles, and every tile is written as a PNG "
    "file with the colour depth, compression level and row filters chosen in the export dialog. ";

// Draws sections until y passes the bottom edge, so the last one may be cut off there. The text is
// fixed and varies only by section number: sections 1, 2 and 3 hold two, three and one copies of
// it, and each third section is dark blue.
QImage RenderPage() {
  QImage page(kPageWidth, kTileHeight * kTiles, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QFont body("DejaVu Serif");
  body.setPixelSize(15);
  QFont heading("DejaVu Sans");
  heading.setPixelSize(20);
  heading.setBold(true);
  int y = 4;
  for (int section = 1; y < page.height(); ++section) {
    painter.setFont(heading);
    painter.setPen(QColor(0x80, 0, 0));
    painter.drawText(QRect(6, y, kPageWidth - 12, 30), Qt::AlignLeft, QString("Chapter %1").arg(section));
    y += 32;
    painter.setFont(body);
    painter.setPen(section % 3 == 0 ? QColor(0, 0, 0x80) : Qt::black);
    const QString paragraph = QString::fromUtf8(kText).repeated(1 + section % 3);
    // The height of 10000 only gives the wrapped text room to be measured. The rectangle that
    // comes back is used for drawing and for moving y on.
    QRect bounds = painter.boundingRect(QRect(6, y, kPageWidth - 12, 10000), Qt::TextWordWrap, paragraph);
    painter.drawText(bounds, Qt::TextWordWrap, paragraph);
    y += bounds.height() + 12;
  }
  return page;
}

struct Sink {
  std::vector<std::uint8_t> bytes;
};

// libpng hands over its output in pieces of varying length, so each is appended. The sink is the
// pointer given to png_set_write_fn and must live until writing ends.
void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  sink->bytes.insert(sink->bytes.end(), data, data + length);
}

// Encodes one tile in memory and returns the size of the whole PNG, signature and headers
// included, as EncodeOurs does for the other codec.
std::size_t EncodeLibpng(const graphics::Bitmap& tile, int level, int filters, bool adam7) {
  Sink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point. The run then stops, since a missing
  // size would spoil the ratios.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fprintf(stderr, "libpng failed\n");
    std::exit(1);
  }
  png_set_write_fn(png, &sink, WriteToSink, nullptr);
  png_set_compression_level(png, level);
  // Set explicitly because libpng otherwise picks a different zlib strategy when row filters are
  // in use, and the deflate parameters would no longer match.
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_mem_level(png, 8);
  png_set_compression_window_bits(png, 15);
  // The buffer size limits how much data goes into one IDAT chunk, so it takes the same constant
  // as our writer.
  png_set_compression_buffer_size(png, png::kDefaultMaxIdatSize);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
  const bool indexed = graphics::IsIndexed(tile.Format());
  png_set_IHDR(png, info, static_cast<png_uint_32>(tile.Width()), static_cast<png_uint_32>(tile.Height()),
               indexed ? graphics::BitsPerPixel(tile.Format()) : 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  std::vector<png_color> palette;
  for (const auto& c : tile.Palette()) palette.push_back({c.red, c.green, c.blue});
  if (indexed) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Writes the header and palette, so both must be set before this call.
  png_write_info(png, info);
  // The 24-bit rows are stored blue first while PNG wants red first. libpng swaps them as it
  // writes.
  if (!indexed) png_set_bgr(png);
  // png_write_image needs pointers to all rows at once because an Adam7 image is written in seven
  // passes over them. The cast only satisfies its signature; libpng works on a copy of each row.
  std::vector<png_bytep> rows(static_cast<std::size_t>(tile.Height()));
  for (int y = 0; y < tile.Height(); ++y) rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(tile.ScanLine(y));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return sink.bytes.size();
}

// The level, filters and interlacing are those the caller has already set on the object. Assign is
// part of the measured time.
std::size_t EncodeOurs(png::TPNGObject& image, const graphics::Bitmap& tile) {
  image.Assign(tile);
  png::TMemoryStream stream;
  image.SaveToStream(stream);
  return stream.Bytes().size();
}

// CPU time of this thread: the machine is shared, and wall time would mostly measure the
// other processes.
double ThreadSeconds() {
  timespec ts{};
  // Work done on other threads would not show up in this clock.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The starting time is larger than any real run, so the first run replaces it.
struct Measure {
  double seconds = 1e30;
  std::size_t bytes = 0;
};

// One run over all tiles. The time is kept only if it beats earlier runs, while the byte count is
// simply replaced, as repeated runs encode the same tiles at the same settings.
template <class Encode>
void TimeOnce(const std::vector<graphics::Bitmap>& tiles, Measure& m, Encode encode) {
  std::size_t bytes = 0;
  const double start = ThreadSeconds();
  for (const auto& tile : tiles) bytes += encode(tile);
  m.seconds = std::min(m.seconds, ThreadSeconds() - start);
  m.bytes = bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // At least one run is needed: without any, both byte counts would be zero and the size ratio
  // would be 0 / 0. Text that is not a number also ends up as 1.
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

  const QImage page = RenderPage();
  const graphics::Bitmap picture = pictures::BitmapFromQImage(page);
  std::printf("page %d x %d, %d tiles of %d x %d, best thread CPU time of %d alternating runs\n\n", page.width(), page.height(), kTiles,
              kPageWidth, kTileHeight, repetitions);

  std::printf("%-6s %-5s %-17s %-6s %10s %10s %7s %10s %10s %7s\n", "bits", "level", "filters", "adam7",
              "ours ms", "libpng ms", "time", "ours B", "libpng B", "size");
  // Ratios are averaged through their logarithms, so that twice as fast and twice as slow cancel
  // out: 0.5 and 2 give 1, where a plain mean would give 1.25.
  double logTimeSum = 0;
  int configurations = 0;
  // Per level: the size ratios and the log time ratios of its configurations.
  struct LevelSummary {
    std::vector<double> sizeRatios;
    double logTimeSum = 0;
  };
  std::map<int, LevelSummary> levels;
  for (PixelFormat format : kFormats) {
    std::vector<graphics::Bitmap> tiles;
    const double convertStart = ThreadSeconds();
    for (int t = 0; t < kTiles; ++t) {
      graphics::Bitmap tile(kPageWidth, kTileHeight, format);
      tile.Fill(graphics::clWhite);
      // Tile t takes the rows from t * 320 on, so the last of the twelve covers rows 3520 to 3839
      // and ends with the page.
      tile.CopyRect(0, 0, picture, 0, t * kTileHeight, kPageWidth, kTileHeight);
      tiles.push_back(std::move(tile));
    }
    const double convertMs = (ThreadSeconds() - convertStart) * 1e3;
    if (argc > 2) {
      // A separate object, so the saved sample has the default settings and not those of a
      // measured configuration.
      png::TPNGObject sample;
      sample.Assign(tiles.front());
      sample.SaveToFile(std::string(argv[2]) + "/tile_" + std::to_string(graphics::BitsPerPixel(format)) + ".png");
    }
    std::printf("-- %d bits: page to tiles (nearest colour) %.2f ms\n", graphics::BitsPerPixel(format), convertMs);
    // One object serves all configurations of this depth, so all three settings are assigned anew
    // for each. The loops give 4 levels x 6 filter choices x 2 interlacings = 48 lines per depth.
    png::TPNGObject image;
    for (int level : kLevels)
      for (const auto& filter : kFilterChoices)
        for (bool adam7 : {false, true}) {
          image.CompressionLevel = level;
          image.Filters = filter.ours;
          image.InterlaceMethod = adam7 ? png::imAdam7 : png::imNone;
          // Alternate the two codecs so both see the same machine load; keep the best run of each.
          Measure ours;
          Measure theirs;
          for (int r = 0; r < repetitions; ++r) {
            TimeOnce(tiles, ours, [&](const auto& tile) { return EncodeOurs(image, tile); });
            TimeOnce(tiles, theirs, [&](const auto& tile) { return EncodeLibpng(tile, level, filter.libpng, adam7); });
          }
          // Below 1 means our writer is faster, and likewise smaller for the size ratio.
          const double timeRatio = ours.seconds / theirs.seconds;
          const double sizeRatio = static_cast<double>(ours.bytes) / static_cast<double>(theirs.bytes);
          logTimeSum += std::log(timeRatio);
          ++configurations;
          levels[level].sizeRatios.push_back(sizeRatio);
          levels[level].logTimeSum += std::log(timeRatio);
          std::printf("%-6d %-5d %-17s %-6s %10.2f %10.2f %7.3f %10zu %10zu %7.4f\n", graphics::BitsPerPixel(format),
                      level, filter.name, adam7 ? "yes" : "no", ours.seconds * 1e3, theirs.seconds * 1e3, timeRatio,
                      ours.bytes, theirs.bytes, sizeRatio);
        }
  }
  std::printf("\n%-6s %7s %12s %12s %12s\n", "level", "time", "larger files", "worst size", "median size");
  int larger = 0;
  for (auto& [level, summary] : levels) {
    auto& ratios = summary.sizeRatios;
    // The sorted order is what makes back() the worst ratio and the middle the median.
    std::sort(ratios.begin(), ratios.end());
    const auto count = static_cast<int>(ratios.size());
    // Files of equal size do not count as larger.
    const int levelLarger = static_cast<int>(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 1; }));
    larger += levelLarger;
    // Each level has 4 depths x 6 x 2 = 48 ratios, an even count, so the median is the mean of
    // those at 23 and 24.
    const double median = count % 2 ? ratios[count / 2] : (ratios[count / 2 - 1] + ratios[count / 2]) / 2;
    std::printf("%-6d %7.3f %7d of %-3d %12.4f %12.4f\n", level, std::exp(summary.logTimeSum / count), levelLarger,
                count, ratios.back(), median);
  }
  std::printf("\ntime ratio ours/libpng, geometric mean over %d configurations: %.3f\n", configurations,
              std::exp(logTimeSum / configurations));
  std::printf("configurations whose files are larger than libpng's: %d of %d\n", larger, configurations);
  return 0;
}
