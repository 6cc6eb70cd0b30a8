#include "export/ExportTiles.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <deque>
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

// A bitmap of the export's own making; a size the memory cannot hold is the user's to change.
graphics::Bitmap MakeBitmap(int width, int height, graphics::PixelFormat format) {
  try {
    return graphics::Bitmap(width, height, format);
  } catch (const std::length_error&) {
  } catch (const std::bad_alloc&) {
  }
  throw ExportError(std::string(kOutOfResources) + SizeText(width, height));
}

// A strip of the page, painted when a row outside it is asked for. Row 0 of its pixels is
// page row Top().
class PageBand {
 public:
  PageBand(const PagePainter& paint, PageSize page, int rows, bool smooth, const TileExportOptions& options)
      : paint_(paint), page_(page), smooth_(smooth),
        pixels_(MakeBitmap(page.Width, rows, graphics::PixelFormat::pf32bit)), dither_(options.Dither) {
    if (Diffuses(options.Dither, options.Bits)) diffusion_.emplace(PixelFormatOf(options.Bits));
  }

  void Cover(int pageRow) {
    if (top_ < 0 || pageRow < top_ || pageRow >= Bottom()) PaintFrom(pageRow);
  }
  int Top() const { return top_; }
  int Bottom() const { return std::min(top_ + pixels_.Height(), page_.Height); }
  const graphics::Bitmap& Pixels() const { return pixels_; }

 private:
  void PaintFrom(int top) {
    top_ = top;
    pixels_.Fill(graphics::clWhite);
    // The 32-bit bitmap has QImage's RGB32 layout, so Qt paints straight into it.
    QImage image(pixels_.ScanLine(0), pixels_.Width(), pixels_.Height(), pixels_.RowStride(), QImage::Format_RGB32);
    std::vector<QRect> pictures;
    const bool picturesOnly = diffusion_ && dither_ == Dithering::kPictures;
    {
      QPainter painter(&image);
      painter.translate(0, -top);
      paint_(painter, QRect(0, top, page_.Width, Bottom() - top), smooth_, picturesOnly ? &pictures : nullptr);
    }
    if (diffusion_ && (!picturesOnly || !pictures.empty())) {
      diffusion_->Apply(pixels_, top, Bottom() - top, picturesOnly ? &pictures : nullptr);
    }
  }

  const PagePainter& paint_;
  PageSize page_;
  bool smooth_;
  graphics::Bitmap pixels_;
  Dithering dither_;
  std::optional<ErrorDiffusion> diffusion_;
  int top_ = -1;
};

// Encodes tiles (on the calling thread or a pool) and writes them strictly in the order they
// were added; a failing tile stops the writing there.
class OrderedWriter {
 public:
  OrderedWriter(int threads, const EncoderSettings& settings, std::int64_t total, std::vector<std::string>* fileList,
                const ExportProgress& progress)
      : total_(total), fileList_(fileList), progress_(progress) {
    if (threads <= 1) {
      encoder_.emplace(settings);
    } else {
      pool_.emplace(threads, settings);
      // Enough queued work to keep every thread busy while the next row is painted, and no
      // more, so encoded files do not pile up in memory.
      maxPending_ = static_cast<std::size_t>(2 * threads);
    }
  }

  void Add(std::string fileName, graphics::Bitmap tile) {
    if (encoder_) {
      Write(fileName, encoder_->Encode(tile));
      return;
    }
    pending_.emplace_back(std::move(fileName), pool_->Submit(std::move(tile)));
    while (pending_.size() > maxPending_) WriteOldest();
  }

  void Finish() {
    while (!pending_.empty()) WriteOldest();
  }

 private:
  void WriteOldest() {
    auto [fileName, bytes] = std::move(pending_.front());
    pending_.pop_front();
    Write(fileName, bytes.get());
  }

  void Write(const std::string& fileName, const EncodedTile& bytes) {
    WriteTileFile(fileName, bytes);
    if (fileList_) fileList_->push_back(fileName);
    ++written_;
    if (progress_) progress_(written_, total_);
  }

  std::int64_t total_;
  std::int64_t written_ = 0;
  std::vector<std::string>* fileList_;
  const ExportProgress& progress_;
  std::optional<TileEncoder> encoder_;
  std::optional<EncoderPool> pool_;
  std::size_t maxPending_ = 0;
  std::deque<std::pair<std::string, std::future<EncodedTile>>> pending_;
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

std::int64_t RowTop(const TileExportOptions& options, int row) {
  if (options.RowTops.empty()) return std::int64_t{row} * options.Grid.TileHeight;
  if (row < static_cast<int>(options.RowTops.size())) return options.RowTops[static_cast<std::size_t>(row)];
  return std::numeric_limits<std::int64_t>::max();
}

// One row of tiles: each filled white, then given its part of the page, converted to the
// tile's depth by nearest colour. Parts beyond the page stay white.
std::vector<graphics::Bitmap> CutRow(PageBand& band, PageSize page, const TileExportOptions& options, int row) {
  const Grid& grid = options.Grid;
  const std::int64_t rowTop = RowTop(options, row);
  const std::int64_t rowBottom =
      std::min<std::int64_t>({rowTop + grid.TileHeight, RowTop(options, row + 1), page.Height});
  std::vector<graphics::Bitmap> tileRow;
  tileRow.reserve(static_cast<std::size_t>(grid.Columns));
  for (int c = 0; c < grid.Columns; ++c) {
    tileRow.push_back(MakeBitmap(grid.TileWidth, grid.TileHeight, PixelFormatOf(options.Bits)));
    // A tile the page covers whole is all overwritten below.
    const bool covered = rowBottom - rowTop == grid.TileHeight &&
                         (std::int64_t{c} + 1) * grid.TileWidth <= page.Width;
    if (!covered) tileRow.back().Fill(graphics::clWhite);
  }
  for (std::int64_t y = rowTop; y < rowBottom;) {
    band.Cover(static_cast<int>(y));
    const std::int64_t sliceBottom = std::min<std::int64_t>(rowBottom, band.Bottom());
    for (int c = 0; c < grid.Columns; ++c) {
      const std::int64_t left = std::int64_t{c} * grid.TileWidth;
      if (left >= page.Width) break;
      tileRow[static_cast<std::size_t>(c)].CopyRect(0, static_cast<int>(y - rowTop), band.Pixels(),
                                                    static_cast<int>(left), static_cast<int>(y - band.Top()),
                                                    grid.TileWidth, static_cast<int>(sliceBottom - y));
    }
    y = sliceBottom;
  }
  return tileRow;
}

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
  if (std::uint64_t{static_cast<std::uint32_t>(grid.TileWidth)} * static_cast<std::uint32_t>(grid.TileHeight) >
      png::kMaxImagePixels)
    throw ExportError(std::string(kTileTooLarge) + SizeText(grid.TileWidth, grid.TileHeight));
  const std::int64_t tiles = TileCount(grid);
  if (options.MaxTiles > 0 && tiles > options.MaxTiles) {
    throw ExportError(std::string(kTooManyTiles) + std::to_string(tiles) + std::string(kTooManyTilesLimit) +
                      std::to_string(options.MaxTiles) + ".");
  }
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
  const Grid& grid = options.Grid;
  const int bandRows = options.WholePage ? page.Height : std::min(grid.TileHeight, kMaxBandRows);
  PageBand band(paint, page, bandRows, SmoothText(options.Smoothing, options.Bits), options);
  band.Cover(0);

  EncoderSettings settings;
  settings.Filters = options.Filters;
  settings.CompressionLevel = options.CompressionLevel;
  settings.InterlaceMethod = options.InterlaceMethod;
  if (options.Transparent) settings.TransparentColor = TileColorOf(band.Pixels().Pixel(0, 0), options.Bits);

  const std::int64_t total = TileCount(grid);
  // Partial tiles an export of this prefix left when it was killed outright go now.
  png::RemoveStaleTemporaryFiles(prefix, ".png");
  OrderedWriter writer(EncoderThreads(options.Threads), settings, total, fileList, progress);
  for (int r = 0; r < grid.Rows; ++r) {
    std::vector<graphics::Bitmap> tileRow = CutRow(band, page, options, r);
    for (int c = 0; c < grid.Columns; ++c) {
      writer.Add(TileFileName(prefix, grid.Rows, grid.Columns, r, c), std::move(tileRow[static_cast<std::size_t>(c)]));
    }
  }
  writer.Finish();
  prefix += GridSuffix(grid.Rows, grid.Columns);
}

void ExportTiles(const richdoc::TRVDocument& doc, PageSize page, std::string& prefix,
                 std::vector<std::string>* fileList, const TileExportOptions& options,
                 const ExportProgress& progress) {
  // The page is painted band by band from the one unchanging document: fonts and shaped
  // words are kept from band to band.
  richdoc::TRVPaintCache cache;
  const PagePainter paint = [&doc, &cache](QPainter& painter, const QRect& rect, bool smooth,
                                           std::vector<QRect>* pictures) {
    richdoc::TRVPaintOptions paintOptions;
    paintOptions.Antialias = smooth;
    paintOptions.PictureBoxes = pictures;
    paintOptions.Cache = &cache;
    richdoc::TRVPainter::Paint(doc, painter, rect, paintOptions);
  };
  ExportTiles(paint, page, prefix, fileList, options, progress);
}

}  // namespace tiles
