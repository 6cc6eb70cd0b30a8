#include "export/ExportTiles.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <future>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "export/EncoderPool.h"
#include "export/ExportError.h"
#include "export/ExportTexts.h"
#include "export/TileEncoder.h"
#include "png/Stream.h"
#include "export/TileNames.h"
#include "richdoc/model/TRVDocument.h"
#include "export/Dither.h"
#include "richdoc/paint/TRVPainter.h"

namespace tiles {

namespace {

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels.";
}

// TRVPaintCache is for one thread; the page is painted on several.
class ThreadPaintCaches {
 public:
  richdoc::TRVPaintCache& ForThisThread() {
    const std::lock_guard lock(mutex_);
    std::unique_ptr<richdoc::TRVPaintCache>& cache = caches_[std::this_thread::get_id()];
    if (!cache) cache = std::make_unique<richdoc::TRVPaintCache>();
    return *cache;
  }

 private:
  std::mutex mutex_;
  std::map<std::thread::id, std::unique_ptr<richdoc::TRVPaintCache>> caches_;
};

// A bitmap of the export's own making; a size the memory cannot hold is the user's to change.
graphics::Bitmap MakeBitmap(int width, int height, graphics::PixelFormat format) {
  try {
    return graphics::Bitmap(width, height, format);
  } catch (const std::length_error&) {
  } catch (const std::bad_alloc&) {
  }
  throw ExportError(std::string(kOutOfResources) + SizeText(width, height));
}

// Encodes tiles (on the calling thread or a pool) and writes them strictly in the order they
// were added; a failing tile stops the writing there.
class OrderedWriter {
 public:
  OrderedWriter(EncoderPool* pool, const EncoderSettings& settings, std::int64_t total,
                std::vector<std::string>* fileList, const ExportProgress& progress)
      : total_(total), fileList_(fileList), progress_(progress), pool_(pool) {
    if (!pool_) {
      encoder_.emplace(settings);
    } else {
      // Enough queued work to keep every thread busy while the next row is painted, and no
      // more, so encoded files do not pile up in memory.
      maxPending_ = static_cast<std::size_t>(2 * pool_->Threads());
    }
  }

  void Add(std::string fileName, graphics::Bitmap tile) {
    if (encoder_) {
      Write(fileName, encoder_->Encode(tile));
      return;
    }
    std::future<png::TReplacingFile> file = pool_->Submit(fileName, std::move(tile));
    pending_.emplace_back(std::move(fileName), std::move(file));
    while (pending_.size() > maxPending_) WriteOldest();
  }

  void Finish() {
    while (!pending_.empty()) WriteOldest();
  }

 private:
  // The threads write the files beside their names; here they take the names, in order, so a
  // failing tile leaves the files before it and none after it. Partial files of later tiles
  // remove themselves when the failure drops them.
  void WriteOldest() {
    auto [fileName, file] = std::move(pending_.front());
    pending_.pop_front();
    file.get().Commit();
    Written(fileName);
  }

  void Write(const std::string& fileName, const EncodedTile& bytes) {
    WriteTileFile(fileName, bytes);
    Written(fileName);
  }

  void Written(const std::string& fileName) {
    if (fileList_) fileList_->push_back(fileName);
    ++written_;
    if (progress_) progress_(written_, total_);
  }

  std::int64_t total_;
  std::int64_t written_ = 0;
  std::vector<std::string>* fileList_;
  const ExportProgress& progress_;
  EncoderPool* pool_;
  std::optional<TileEncoder> encoder_;
  std::size_t maxPending_ = 0;
  std::deque<std::pair<std::string, std::future<png::TReplacingFile>>> pending_;
};

// The page's colour as the tiles hold it. A palette image can only make one of its own entries
// transparent: a colour the palette lacks would make entry 0 (black, the text) transparent
// instead of the background, so the nearest entry, the one the corner pixel became, is taken.
graphics::TColor TileColorOf(graphics::TColor pageColor, ColorDepth depth) {
  graphics::Bitmap pixel(1, 1, PixelFormatOf(depth));
  pixel.SetPixel(0, 0, pageColor);
  return pixel.Pixel(0, 0);
}

int EncoderThreads(int requested) {
  if (requested > 0) return std::min(requested, kMaxThreads);
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

// The page in painted pixels, and where each row of tiles lies on it.
class DevicePage {
 public:
  DevicePage(PageSize layout, const TileExportOptions& options)
      : layout_(layout), scale_(options.Scale), options_(options),
        width_(static_cast<int>(DevicePixels(layout.Width, options.Scale))),
        height_(static_cast<int>(DevicePixels(layout.Height, options.Scale))),
        tileWidth_(static_cast<int>(DevicePixels(options.Grid.TileWidth, options.Scale))),
        tileHeight_(static_cast<int>(DevicePixels(options.Grid.TileHeight, options.Scale))) {}

  PageSize Layout() const { return layout_; }
  double Scale() const { return scale_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int TileWidth() const { return tileWidth_; }
  int TileHeight() const { return tileHeight_; }
  int Columns() const { return options_.Grid.Columns; }
  int Rows() const { return options_.Grid.Rows; }
  std::int64_t ColumnLeft(int column) const {
    return DevicePixels(std::int64_t{column} * options_.Grid.TileWidth, scale_);
  }
  // The page rows [top, bottom) that row shows; below bottom its tiles hold background.
  std::int64_t RowTop(int row) const { return DevicePixels(LayoutRowTop(row), scale_); }
  std::int64_t RowBottom(int row) const {
    const std::int64_t top = RowTop(row);
    std::int64_t bottom = std::min<std::int64_t>(top + tileHeight_, height_);
    if (!options_.RowTops.empty() && row + 1 < Rows()) bottom = std::min(bottom, RowTop(row + 1));
    // A row below the page's end (a grid of more rows than the page needs) shows none of it.
    return std::max(bottom, top);
  }

 private:
  std::int64_t LayoutRowTop(int row) const {
    if (options_.RowTops.empty()) return std::int64_t{row} * options_.Grid.TileHeight;
    return options_.RowTops[static_cast<std::size_t>(row)];
  }

  PageSize layout_;
  double scale_;
  const TileExportOptions& options_;
  int width_;
  int height_;
  int tileWidth_;
  int tileHeight_;
};

// Rows [Top, Top + Pixels.Height()) of the painted page, in a 32-bit picture of their own.
struct PaintedStrip {
  int Top = 0;
  graphics::Bitmap Pixels;
  std::vector<QRect> Pictures;  // strip coordinates; filled when only pictures are diffused
};

// Light and dark swapped, hue and saturation kept (the lightness of HSL mirrored): black text
// on white becomes white on black, every grey its opposite, dark blue light blue, and red
// stays red. That is each channel moved by 255 - max - min.
std::uint32_t SwappedLightness(std::uint32_t pixel) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  const int shift = 255 - std::max({r, g, b}) - std::min({r, g, b});
  return (pixel & 0xFF000000u) | static_cast<std::uint32_t>(r + shift) << 16 |
         static_cast<std::uint32_t>(g + shift) << 8 | static_cast<std::uint32_t>(b + shift);
}

// The dark page: everything painted but the pictures (areas in strip coordinates) swapped.
void SwapLightAndDark(graphics::Bitmap& strip, const std::vector<QRect>& pictures) {
  std::vector<std::uint8_t> inPicture(static_cast<std::size_t>(strip.Width()));
  for (int y = 0; y < strip.Height(); ++y) {
    std::fill(inPicture.begin(), inPicture.end(), 0);
    for (const QRect& area : pictures) {
      if (y < area.top() || y > area.bottom()) continue;
      const int left = std::max(area.left(), 0), right = std::min(area.right(), strip.Width() - 1);
      for (int x = left; x <= right; ++x) inPicture[static_cast<std::size_t>(x)] = 1;
    }
    auto* row = reinterpret_cast<std::uint32_t*>(strip.ScanLine(y));
    for (int x = 0; x < strip.Width(); ++x)
      if (!inPicture[static_cast<std::size_t>(x)]) row[x] = SwappedLightness(row[x]);
  }
}

// Paints any strip of the page; shared by the threads, each painting into its own picture.
class StripPainter {
 public:
  StripPainter(const PagePainter& paint, const DevicePage& page, const TileExportOptions& options)
      : paint_(paint), page_(page), smooth_(SmoothText(options.Smoothing, options.Bits)),
        diffuses_(Diffuses(options.Dither, options.Bits)),
        picturesOnly_(diffuses_ && options.Dither == Dithering::kPictures), dark_(options.Theme == PageTheme::kDark) {}

  PaintedStrip Paint(int top, int rows) const {
    PaintedStrip strip;
    strip.Top = top;
    strip.Pixels = MakeBitmap(page_.Width(), rows, graphics::PixelFormat::pf32bit);
    strip.Pixels.Fill(graphics::clWhite);
    // The 32-bit bitmap has QImage's RGB32 layout, so Qt paints straight into it.
    QImage image(strip.Pixels.ScanLine(0), strip.Pixels.Width(), rows, strip.Pixels.RowStride(),
                 QImage::Format_RGB32);
    const double scale = page_.Scale();
    // The layout rows under the strip; what lies beyond it is clipped by the picture.
    const int layoutTop = static_cast<int>(std::floor(top / scale));
    const int layoutBottom =
        std::min(static_cast<int>(std::ceil((top + rows) / scale)), page_.Layout().Height);
    {
      QPainter painter(&image);
      painter.translate(0, -top);
      if (scale != 1.0) painter.scale(scale, scale);
      paint_(painter, QRect(0, layoutTop, page_.Layout().Width, layoutBottom - layoutTop), smooth_,
             picturesOnly_ || dark_ ? &strip.Pictures : nullptr);
    }
    if (dark_) SwapLightAndDark(strip.Pixels, strip.Pictures);
    return strip;
  }

  // Whether the strip must pass through the error diffusion before it is cut.
  bool NeedsDiffusion(const PaintedStrip& strip) const {
    return diffuses_ && (!picturesOnly_ || !strip.Pictures.empty());
  }

 private:
  const PagePainter& paint_;
  const DevicePage& page_;
  bool smooth_;
  bool diffuses_;
  bool picturesOnly_;
  bool dark_;
};

// Each tile of a row as far as the rows [top, bottom) of the page reach into it, converted to
// the tile's depth by nearest colour: one picture per column, bottom - top rows tall, white
// where the page ends on the right.
std::vector<graphics::Bitmap> CutStrip(const graphics::Bitmap& pixels, int pixelsTop, const DevicePage& page,
                                       graphics::PixelFormat format, std::int64_t top, std::int64_t bottom,
                                       int tileRows) {
  std::vector<graphics::Bitmap> pieces;
  pieces.reserve(static_cast<std::size_t>(page.Columns()));
  for (int c = 0; c < page.Columns(); ++c) {
    pieces.push_back(MakeBitmap(page.TileWidth(), tileRows, format));
    graphics::Bitmap& piece = pieces.back();
    const std::int64_t left = page.ColumnLeft(c);
    // A tile the page covers whole is all overwritten below.
    if (bottom - top != tileRows || left + page.TileWidth() > page.Width()) piece.Fill(graphics::clWhite);
    if (left >= page.Width()) continue;
    piece.CopyRect(0, 0, pixels, static_cast<int>(left), static_cast<int>(top - pixelsTop), page.TileWidth(),
                   static_cast<int>(bottom - top));
  }
  return pieces;
}

// Rows of tile pictures of the same width and format stacked: whole rows of bytes.
void CopyRows(graphics::Bitmap& tile, int top, const graphics::Bitmap& piece) {
  const std::size_t bytes = static_cast<std::size_t>(piece.RowStride()) * static_cast<std::size_t>(piece.Height());
  if (bytes > 0) std::memcpy(tile.ScanLine(top), piece.ScanLine(0), bytes);
}

// The part [Top, Bottom) of the page rows that row shows, as one band holds it.
struct Slice {
  int Row;
  int Top;
  int Bottom;
};

// A band of the page painted by one piece of work, and the slices of rows of tiles cut from
// it. A band is as tall as a tile (at most kMaxBandRows), so the 32-bit pixels in memory
// follow the tile, not the document; with moved cuts (RowTops) a band may reach into the
// next row, which then takes its first rows from it.
struct BandPlan {
  int Top;
  int Rows;
  std::vector<Slice> Slices;
};

// Bands start where a row needs a page row that the band before does not hold, so their
// edges fall where they always fell: the painting of pictures scaled smoothly is not quite
// the same for every edge, and the files stay those of earlier exports.
std::vector<BandPlan> PlanBands(const DevicePage& page, int bandRows) {
  std::vector<BandPlan> plan;
  for (int r = 0; r < page.Rows(); ++r) {
    const int bottom = static_cast<int>(page.RowBottom(r));
    for (int y = static_cast<int>(page.RowTop(r)); y < bottom;) {
      if (plan.empty() || y < plan.back().Top || y >= plan.back().Top + plan.back().Rows) {
        plan.push_back({y, std::min(bandRows, page.Height() - y), {}});
      }
      BandPlan& band = plan.back();
      const int sliceBottom = std::min(bottom, band.Top + band.Rows);
      band.Slices.push_back({r, y, sliceBottom});
      y = sliceBottom;
    }
  }
  return plan;
}

// What a piece of work gives back: each slice cut into the tiles' depth, or, when the band is
// to be diffused (which must run down the page in order), the painted band itself.
struct CutResult {
  std::optional<PaintedStrip> Painted;
  std::vector<std::vector<graphics::Bitmap>> Pieces;  // per slice, one per column
  graphics::TColor Corner = graphics::clWhite;         // the band's top-left pixel
};

// The export's run: bands painted and cut (on the pool, or here), diffused in page order
// where needed, assembled into rows of tiles, encoded and written in order.
class TileRun {
 public:
  TileRun(const PagePainter& paint, PageSize layout, const TileExportOptions& options)
      : options_(options), page_(layout, options), painter_(paint, page_, options),
        format_(PixelFormatOf(options.Bits)) {
    if (Diffuses(options.Dither, options.Bits)) diffusion_.emplace(format_);
  }

  void Export(const std::string& prefix, std::vector<std::string>* fileList, const ExportProgress& progress) {
    if (options_.WholePage) {
      ExportWholePage(prefix, fileList, progress);
      return;
    }
    const std::vector<BandPlan> plan = PlanBands(page_, std::min(page_.TileHeight(), kMaxBandRows));
    // The first band is painted before any thread starts: the transparent colour, which
    // every encoder is given, is its top-left pixel.
    CutResult first = PaintAndCut(plan.front());
    const EncoderSettings settings = Settings(first.Corner);
    const int threads = EncoderThreads(options_.Threads);
    std::optional<EncoderPool> pool;
    if (threads > 1) pool.emplace(threads, settings);
    OrderedWriter writer(pool ? &*pool : nullptr, settings, TileCount(options_.Grid), fileList, progress);

    // Bands painted ahead of the one being assembled: enough to keep every thread busy, few
    // enough that the painted bands do not pile up in memory.
    const std::size_t ahead = pool ? static_cast<std::size_t>(pool->Threads()) : 0;
    std::deque<std::future<CutResult>> painting;
    std::size_t next = 1;
    const auto paintAhead = [&] {
      while (pool && next < plan.size() && painting.size() < ahead) {
        const BandPlan* band = &plan[next++];
        painting.push_back(pool->Run([this, band](TileEncoder&) { return PaintAndCut(*band); }));
      }
    };
    paintAhead();
    int nextRow = 0;  // the first row not yet written
    std::vector<graphics::Bitmap> rowTiles;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      CutResult cut;
      if (i == 0) {
        cut = std::move(first);
      } else if (pool) {
        cut = painting.front().get();
        painting.pop_front();
      } else {
        cut = PaintAndCut(plan[i]);
      }
      paintAhead();
      const BandPlan& band = plan[i];
      if (cut.Painted) cut.Pieces = DiffuseAndCut(*cut.Painted, band);
      for (std::size_t k = 0; k < band.Slices.size(); ++k) {
        const Slice& slice = band.Slices[k];
        // Rows below the page's end hold none of it: white tiles.
        for (; nextRow < slice.Row; ++nextRow) WriteRow(writer, prefix, nextRow, WhiteRow());
        Assemble(slice, std::move(cut.Pieces[k]), rowTiles);
        if (slice.Bottom == page_.RowBottom(slice.Row)) WriteRow(writer, prefix, nextRow++, std::move(rowTiles));
      }
    }
    for (; nextRow < page_.Rows(); ++nextRow) WriteRow(writer, prefix, nextRow, WhiteRow());
    writer.Finish();
  }

 private:
  bool WholeRow(const Slice& slice) const {
    return slice.Top == page_.RowTop(slice.Row) && slice.Bottom == page_.RowBottom(slice.Row);
  }
  // A slice that is a whole row of tiles is cut straight into the tiles; a part of a row into
  // pieces of its own height.
  int PieceRows(const Slice& slice) const { return WholeRow(slice) ? page_.TileHeight() : slice.Bottom - slice.Top; }

  std::vector<std::vector<graphics::Bitmap>> CutSlices(const PaintedStrip& strip, const BandPlan& band) const {
    std::vector<std::vector<graphics::Bitmap>> pieces;
    pieces.reserve(band.Slices.size());
    for (const Slice& slice : band.Slices) {
      pieces.push_back(
          CutStrip(strip.Pixels, strip.Top, page_, format_, slice.Top, slice.Bottom, PieceRows(slice)));
    }
    return pieces;
  }

  // May run on any thread: reads only the page, the options and the layout behind paint.
  CutResult PaintAndCut(const BandPlan& band) const {
    PaintedStrip strip = painter_.Paint(band.Top, band.Rows);
    CutResult result;
    result.Corner = strip.Pixels.Pixel(0, 0);
    if (painter_.NeedsDiffusion(strip)) {
      result.Painted = std::move(strip);
      return result;
    }
    result.Pieces = CutSlices(strip, band);
    return result;
  }

  // On the calling thread, band after band down the page: the error a band leaves for the
  // row below is carried into the next.
  std::vector<std::vector<graphics::Bitmap>> DiffuseAndCut(PaintedStrip& strip, const BandPlan& band) {
    diffusion_->Apply(strip.Pixels, strip.Top, strip.Pixels.Height(),
                      options_.Dither == Dithering::kPictures ? &strip.Pictures : nullptr);
    return CutSlices(strip, band);
  }

  void Assemble(const Slice& slice, std::vector<graphics::Bitmap> pieces, std::vector<graphics::Bitmap>& rowTiles) {
    if (WholeRow(slice)) {
      rowTiles = std::move(pieces);
      return;
    }
    const int rowTop = static_cast<int>(page_.RowTop(slice.Row));
    if (slice.Top == rowTop) {
      rowTiles.clear();
      const bool shortRow = page_.RowBottom(slice.Row) - rowTop != page_.TileHeight();
      for (int c = 0; c < page_.Columns(); ++c) {
        rowTiles.push_back(MakeBitmap(page_.TileWidth(), page_.TileHeight(), format_));
        if (shortRow) rowTiles.back().Fill(graphics::clWhite);
      }
    }
    for (std::size_t c = 0; c < pieces.size(); ++c) CopyRows(rowTiles[c], slice.Top - rowTop, pieces[c]);
  }

  std::vector<graphics::Bitmap> WhiteRow() const {
    return CutStrip({}, 0, page_, format_, 0, 0, page_.TileHeight());
  }

  void WriteRow(OrderedWriter& writer, const std::string& prefix, int row, std::vector<graphics::Bitmap> rowTiles) {
    const Grid& grid = options_.Grid;
    for (int c = 0; c < grid.Columns; ++c)
      writer.Add(TileFileName(prefix, grid.Rows, grid.Columns, row, c, options_.Naming),
                 std::move(rowTiles[static_cast<std::size_t>(c)]));
  }

  // The reference way: the whole page painted into one picture, cut on the calling thread.
  void ExportWholePage(const std::string& prefix, std::vector<std::string>* fileList, const ExportProgress& progress) {
    PaintedStrip whole = painter_.Paint(0, page_.Height());
    if (painter_.NeedsDiffusion(whole)) {
      diffusion_->Apply(whole.Pixels, 0, whole.Pixels.Height(),
                        options_.Dither == Dithering::kPictures ? &whole.Pictures : nullptr);
    }
    const EncoderSettings settings = Settings(whole.Pixels.Pixel(0, 0));
    OrderedWriter writer(nullptr, settings, TileCount(options_.Grid), fileList, progress);
    for (int r = 0; r < page_.Rows(); ++r) {
      WriteRow(writer, prefix, r,
               CutStrip(whole.Pixels, 0, page_, format_, page_.RowTop(r), page_.RowBottom(r), page_.TileHeight()));
    }
    writer.Finish();
  }

  EncoderSettings Settings(graphics::TColor corner) const {
    EncoderSettings settings;
    settings.Filters = options_.Filters;
    settings.CompressionLevel = options_.CompressionLevel;
    settings.InterlaceMethod = options_.InterlaceMethod;
    if (options_.Transparent) settings.TransparentColor = TileColorOf(corner, options_.Bits);
    return settings;
  }

  const TileExportOptions& options_;
  DevicePage page_;
  StripPainter painter_;
  graphics::PixelFormat format_;
  std::optional<ErrorDiffusion> diffusion_;
};

}  // namespace

void CheckExport(PageSize page, const TileExportOptions& options) {
  const Grid& grid = options.Grid;
  if (page.Width < 1 || page.Height < 1) throw ExportError(std::string(kEmptyPage) + SizeText(page.Width, page.Height));
  if (grid.Columns < 1 || grid.Rows < 1) {
    throw ExportError(std::string(kNoTiles) + std::to_string(grid.Columns) + " across, " + std::to_string(grid.Rows) +
                      " down.");
  }
  if (grid.TileWidth < 1 || grid.TileHeight < 1)
    throw ExportError(std::string(kEmptyTiles) + SizeText(grid.TileWidth, grid.TileHeight));
  if (!options.RowTops.empty() && static_cast<int>(options.RowTops.size()) != grid.Rows)
    throw std::logic_error("RowTops must give the top of every row of tiles");
  if (options.CompressionLevel < png::kMinCompressionLevel || options.CompressionLevel > png::kMaxEffortCompressionLevel)
    throw ExportError(std::string(kBadCompressionLevel) + std::to_string(options.CompressionLevel) + ".");
  // A tile is one PNG picture: no larger than the reader (ours, the phone's) takes, and
  // refused before the page is painted rather than after.
  if (!IsExportScale(options.Scale)) {
    std::ostringstream scale;
    scale << options.Scale << '.';
    throw ExportError(std::string(kBadScale) + scale.str());
  }
  const std::int64_t tileWidth = DevicePixels(grid.TileWidth, options.Scale);
  const std::int64_t tileHeight = DevicePixels(grid.TileHeight, options.Scale);
  if (static_cast<std::uint64_t>(tileWidth) * static_cast<std::uint64_t>(tileHeight) > png::kMaxImagePixels)
    throw ExportError(std::string(kTileTooLarge) + SizeText(tileWidth, tileHeight));
  const std::int64_t tiles = TileCount(grid);
  if (options.MaxTiles > 0 && tiles > options.MaxTiles) {
    throw ExportError(std::string(kTooManyTiles) + std::to_string(tiles) + std::string(kTooManyTilesLimit) +
                      std::to_string(options.MaxTiles) + ".");
  }
}

std::int64_t DevicePixels(std::int64_t layoutPixels, double scale) {
  if (scale == 1.0) return layoutPixels;
  return std::llround(static_cast<double>(layoutPixels) * scale);
}

Grid PaintedGrid(const TileExportOptions& options) {
  Grid grid = options.Grid;
  grid.TileWidth = static_cast<int>(DevicePixels(grid.TileWidth, options.Scale));
  grid.TileHeight = static_cast<int>(DevicePixels(grid.TileHeight, options.Scale));
  return grid;
}

std::int64_t TileCount(const Grid& grid) { return std::int64_t{grid.Columns} * grid.Rows; }

int TallestExportablePage(int pageWidth, const TileExportOptions& options, const std::function<Grid(PageSize)>& gridFor) {
  const auto accepted = [&](int height) {
    const PageSize page{pageWidth, height};
    TileExportOptions trial = options;
    trial.Grid = gridFor(page);
    trial.RowTops.clear();
    try {
      CheckExport(page, trial);
    } catch (const ExportError&) {
      return false;
    }
    return true;
  };
  constexpr int kNoLimit = std::numeric_limits<int>::max();
  if (!accepted(1) || accepted(kNoLimit - 1)) return kNoLimit;
  int good = 1;
  int bad = kNoLimit - 1;
  while (bad - good > 1) {
    const int middle = good + (bad - good) / 2;
    (accepted(middle) ? good : bad) = middle;
  }
  return good;
}

void ExportTiles(const PagePainter& paint, PageSize page, std::string& prefix, std::vector<std::string>* fileList,
                 const TileExportOptions& options, const ExportProgress& progress) {
  CheckExport(page, options);
  // Partial tiles an export of this prefix left when it was killed outright go now.
  png::RemoveStaleTemporaryFiles(prefix, ".png");
  TileRun(paint, page, options).Export(prefix, fileList, progress);
  prefix += GridSuffix(options.Grid.Rows, options.Grid.Columns);
}

void ExportTiles(const richdoc::TRVDocument& doc, PageSize page, std::string& prefix,
                 std::vector<std::string>* fileList, const TileExportOptions& options,
                 const ExportProgress& progress) {
  // The page is painted strip by strip from the one unchanging document, on several threads:
  // each keeps fonts and shaped words from strip to strip in a cache of its own.
  ThreadPaintCaches caches;
  const PagePainter paint = [&doc, &caches](QPainter& painter, const QRect& rect, bool smooth,
                                            std::vector<QRect>* pictures) {
    richdoc::TRVPaintOptions paintOptions;
    paintOptions.Antialias = smooth;
    paintOptions.PictureBoxes = pictures;
    paintOptions.Cache = &caches.ForThisThread();
    richdoc::TRVPainter::Paint(doc, painter, rect, paintOptions);
  };
  ExportTiles(paint, page, prefix, fileList, options, progress);
}

}  // namespace tiles
