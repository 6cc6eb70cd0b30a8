// The conversion of the painted page to the tiles' depth (Bitmap::CopyRect from 32 bits), on a
// page of text as the export paints it: RTF loaded, laid out at 240 pixels, painted without
// anti-aliasing (as at 1 and 4 bits) or with it (8 and 24 bits), cut into 240 x 320 tiles.
// Run by hand:
//   build/bench/bench_export_tiles make 30 /tmp/doc30.rtf
//   build/bench/bench_tile_convert /tmp/doc30.rtf
// Prints nanoseconds per pixel for each depth (best of 20 passes over the page).

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "export/PageGeometry.h"
#include "graphics/Bitmap.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "richdoc/paint/TRVPainter.h"
#include "rtf/builder/RVLoadRTF.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPageWidth = 240;
constexpr int kTileHeight = 320;
constexpr int kPasses = 20;

graphics::Bitmap PaintPage(const richdoc::TRVDocument& doc, tiles::PageSize page, bool antialias) {
  graphics::Bitmap pixels(page.Width, page.Height, graphics::PixelFormat::pf32bit);
  QImage image(pixels.ScanLine(0), page.Width, page.Height, pixels.RowStride(), QImage::Format_RGB32);
  QPainter painter(&image);
  richdoc::TRVPaintOptions options;
  options.Antialias = antialias;
  richdoc::TRVPainter::Paint(doc, painter, QRect(0, 0, page.Width, page.Height), options);
  return pixels;
}

double NanosecondsPerPixel(const graphics::Bitmap& page, graphics::PixelFormat format) {
  double best = 1e30;
  for (int pass = 0; pass < kPasses; ++pass) {
    graphics::Bitmap tile(page.Width(), kTileHeight, format);
    const Clock::time_point start = Clock::now();
    for (int top = 0; top < page.Height(); top += kTileHeight)
      tile.CopyRect(0, 0, page, 0, top, page.Width(), std::min(kTileHeight, page.Height() - top));
    best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  return best / (static_cast<double>(page.Width()) * page.Height());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_tile_convert FILE.rtf\n", stderr);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  if (rtf::LoadRTF(doc, argv[1]) != rtf::rtf_ec_OK) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  tiles::ApplyPageWidth(doc, kPageWidth);
  const tiles::PageSize page = tiles::CurrentPage(doc);
  const graphics::Bitmap sharp = PaintPage(doc, page, false);
  const graphics::Bitmap smooth = PaintPage(doc, page, true);
  std::printf("page %dx%d\n", page.Width, page.Height);
  const struct {
    const char* name;
    const graphics::Bitmap& page;
    graphics::PixelFormat format;
  } kCases[] = {{"1 bit", sharp, graphics::PixelFormat::pf1bit},
                {"4 bits", sharp, graphics::PixelFormat::pf4bit},
                {"8 bits (smooth text)", smooth, graphics::PixelFormat::pf8bit},
                {"24 bits (smooth text)", smooth, graphics::PixelFormat::pf24bit}};
  for (const auto& c : kCases) std::printf("%-22s %.3f ns/pixel\n", c.name, NanosecondsPerPixel(c.page, c.format));
  return 0;
}
