// The export of a real laid-out document: page geometry, painting in bands against painting
// the whole page, text smoothing, and nothing of the editor beyond the page.

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TileTestSupport.h"
#include "export/ExportError.h"
#include "export/ExportTiles.h"
#include "export/PageGeometry.h"
#include "richdoc/model/RVTypes.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace {

using namespace tiletest;
using tiles::ColorDepth;
using tiles::TextSmoothing;
using tiles::TileExportOptions;

// Text style numbers handed to AddNL; they rely on the order in which TRVStyle::CreateDefault()
// sets its styles up.
constexpr int kNormal = 0;
constexpr int kHeading = 1;
constexpr int kCourier = 3;
constexpr int kColoredJump = 5;

class DocumentExportTest : public ::testing::Test {
 protected:
  DocumentExportTest() : style_(richdoc::TRVStyle::CreateDefault()), doc_(&style_) {}

  // Headings, plain text, italic and text on a coloured background, enough to run over
  // several tiles and over a band of kMaxBandRows rows.
  void Fill(int paragraphs) {
    for (int i = 0; i < paragraphs; ++i) {
      doc_.AddNL(QStringLiteral("Chapter %1").arg(i + 1), kHeading, 0);
      doc_.AddNL(QStringLiteral("The quick brown fox jumps over the lazy dog, paragraph %1 of the text, "
                                "long enough to wrap at a narrow page.")
                     .arg(i + 1),
                 kNormal, 0);
      doc_.AddNL(QStringLiteral("mono %1").arg(i), kCourier, 0);
      doc_.AddNL(QStringLiteral("link on colour"), kColoredJump, 0);
    }
  }

  // A photograph-like gradient of 120 x 60 between a line of text above and one below.
  void AddPhotoBetweenText() {
    QImage gradient(120, 60, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
      for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(40 + x, 90 + y, 200 - x));
    doc_.AddNL(QStringLiteral("Text above the picture."), kNormal, 0);
    doc_.AddPictureEx(QStringLiteral("photo"), gradient, 0, richdoc::rvvaBaseline);
    doc_.AddNL(QStringLiteral("Text below the picture."), kNormal, 0);
  }

  // Exports doc_ with the page as it is laid out now, so a test has to set the page width first.
  // The files are read back in the order ExportTiles lists them, which lets two exports be
  // compared tile by tile.
  std::vector<Bytes> ExportBytes(const TileExportOptions& options, const std::string& name) {
    std::string prefix = scratch_.Prefix(name);
    std::vector<std::string> files;
    tiles::ExportTiles(doc_, tiles::CurrentPage(doc_), prefix, &files, options);
    std::vector<Bytes> bytes;
    for (const std::string& file : files) bytes.push_back(ReadFile(file));
    return bytes;
  }

  std::set<std::uint32_t> Colours(const Bytes& file) {
    const DecodedTile tile = Decode(file);
    EXPECT_TRUE(tile.ok);
    return std::set<std::uint32_t>(tile.rgba.begin(), tile.rgba.end());
  }

  // doc_ is constructed with the address of style_, so style_ must be declared first: members are
  // built in this order and destroyed in reverse, and the style outlives the document.
  richdoc::TRVStyle style_;
  richdoc::TRVDocument doc_;
  ScratchFolder scratch_;
};

TEST_F(DocumentExportTest, PageWidthFollowsTheFormattedWidthUntilFixed) {
  Fill(2);
  doc_.Format(300);
  EXPECT_EQ(tiles::PageWidth(doc_), doc_.FormattedWidth());
  // This call is more than a query: the given width fixes the text width at 240 less a 1-pixel
  // margin on each side, which is 238, and later calls without a width return 240. The check of
  // the formatted width has to come before it.
  EXPECT_EQ(tiles::PageWidth(doc_, 240), 240);
  EXPECT_EQ(doc_.MinTextWidth, 238);
  EXPECT_EQ(doc_.MaxTextWidth, 238);
  EXPECT_EQ(tiles::PageWidth(doc_), 240);
  EXPECT_EQ(tiles::DocumentHeight(doc_), doc_.GetDocumentHeight());
}

TEST_F(DocumentExportTest, ANarrowerPageLaysTheDocumentOutTaller) {
  Fill(3);
  const int wide = tiles::ApplyPageWidth(doc_, 400);
  const int narrow = tiles::ApplyPageWidth(doc_, 120);
  EXPECT_GT(narrow, wide);
  EXPECT_EQ(tiles::CurrentPage(doc_), (tiles::PageSize{120, narrow}));
}

TEST_F(DocumentExportTest, APageWidthNotLargerThanTheMarginsIsRefusedAndChangesNothing) {
  Fill(1);
  tiles::ApplyPageWidth(doc_, 240);
  // The margins take 2 pixels, so 3 is the smallest width that leaves room for text. The 238 left
  // from the earlier width of 240 shows that a refused width is turned down before the document's
  // text width is touched.
  for (int width : {2, 1, 0, -5}) {
    EXPECT_THROW(tiles::ApplyPageWidth(doc_, width), tiles::ExportError) << width;
    EXPECT_EQ(doc_.MaxTextWidth, 238);
  }
  EXPECT_NO_THROW(tiles::ApplyPageWidth(doc_, 3));
}

// The files of the improved export against those of the original way: the whole page painted
// at once and every tile encoded on the calling thread.
TEST_F(DocumentExportTest, BandsAndEncoderThreadsGiveTheFilesOfTheWholePageOnOneThread) {
  Fill(30);
  tiles::ApplyPageWidth(doc_, 240);
  const tiles::PageSize page = tiles::CurrentPage(doc_);
  ASSERT_GT(page.Height, tiles::kMaxBandRows) << "the 1 x 1 case must cross band boundaries";
  struct Case {
    const char* what;
    tiles::Grid grid;
    ColorDepth bits;
    png::TFilters filters;
    png::TInterlaceMethod interlace;
    bool transparent;
    tiles::Dithering dither = tiles::Dithering::kPictures;
    double scale = 1.0;
  };
  const Case kCases[] = {
      {"odd tile height, 1 bit", tiles::GridFromTileSize(page, 240, 37), ColorDepth::k1, {}, png::imNone, false},
      {"two columns, 4 bits, all filters", tiles::GridFromTileSize(page, 130, 320), ColorDepth::k4,
       {png::pfSub, png::pfUp, png::pfAverage, png::pfPaeth}, png::imNone, true},
      {"interlaced 8 bits", tiles::GridFromCounts(page, 1, 5), ColorDepth::k8, {png::pfPaeth}, png::imAdam7, false},
      {"one tile taller than a band, 24 bits", tiles::GridFromTileSize(page, 0, 0), ColorDepth::k24, {png::pfSub},
       png::imNone, true},
      // Error diffusion carries its error from band to band.
      {"diffused everywhere, odd tile height, 4 bits", tiles::GridFromTileSize(page, 240, 37), ColorDepth::k4, {},
       png::imNone, false, tiles::Dithering::kAll},
      {"diffused everywhere, one tile, 8 bits", tiles::GridFromTileSize(page, 0, 0), ColorDepth::k8, {}, png::imNone,
       false, tiles::Dithering::kAll},
      // Bands start at whole painted pixels, also where a layout pixel is one and a half.
      {"scale 1.5, odd tile height, 8 bits", tiles::GridFromTileSize(page, 240, 37), ColorDepth::k8, {}, png::imNone,
       false, tiles::Dithering::kPictures, 1.5},
      {"scale 2, tiles taller than a band once scaled, 4 bits", tiles::GridFromTileSize(page, 240, 600),
       ColorDepth::k4, {}, png::imNone, true, tiles::Dithering::kAll, 2.0},
  };
  for (const Case& c : kCases) {
    TileExportOptions options;
    options.Grid = c.grid;
    options.Bits = c.bits;
    options.Filters = c.filters;
    options.InterlaceMethod = c.interlace;
    options.Transparent = c.transparent;
    options.Dither = c.dither;
    options.Scale = c.scale;
    options.WholePage = true;
    options.Threads = 1;
    const std::vector<Bytes> original = ExportBytes(options, "whole");
    options.WholePage = false;
    options.Threads = 3;
    const std::vector<Bytes> improved = ExportBytes(options, "bands");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(c.grid.Columns) * c.grid.Rows) << c.what;
    ASSERT_EQ(improved.size(), original.size()) << c.what;
    for (std::size_t i = 0; i < original.size(); ++i) EXPECT_TRUE(improved[i] == original[i]) << c.what << ", tile " << i;
  }
}

// Rows of a tile holding ink, in runs: one run per line of text (and per coloured box).
int InkRuns(const DecodedTile& tile) {
  const std::uint32_t white = OpaqueRgba(graphics::clWhite);
  int runs = 0;
  bool inRun = false;
  for (int y = 0; y < tile.height; ++y) {
    bool ink = false;
    for (int x = 0; x < tile.width && !ink; ++x) ink = tile.At(x, y) != white;
    runs += ink && !inRun;
    inRun = ink;
  }
  return runs;
}

int RightmostInk(const DecodedTile& tile) {
  const std::uint32_t white = OpaqueRgba(graphics::clWhite);
  int right = -1;
  for (int y = 0; y < tile.height; ++y)
    for (int x = right + 1; x < tile.width; ++x)
      if (tile.At(x, y) != white) right = x;
  return right;
}

// Blocks of scale x scale pixels, on the grid of the layout's pixels, that hold ink and
// are not of one colour: a page painted at the layout's pixels and blown up has none.
struct Blocks {
  int ink = 0;
  int mixed = 0;
};
Blocks InkBlocks(const DecodedTile& tile, int scale) {
  const std::uint32_t white = OpaqueRgba(graphics::clWhite);
  Blocks blocks;
  for (int by = 0; by + scale <= tile.height; by += scale) {
    for (int bx = 0; bx + scale <= tile.width; bx += scale) {
      bool ink = false, mixed = false;
      for (int y = by; y < by + scale; ++y) {
        for (int x = bx; x < bx + scale; ++x) {
          ink |= tile.At(x, y) != white;
          mixed |= tile.At(x, y) != tile.At(bx, by);
        }
      }
      blocks.ink += ink;
      blocks.mixed += mixed;
    }
  }
  return blocks;
}

// The same layout painted at more pixels: the same grid and line breaks, tiles of the
// scaled size, and text drawn at the finer pixels rather than enlarged.
TEST_F(DocumentExportTest, AScaleKeepsTheLinesAndTheGridAndPaintsAtMorePixels) {
  Fill(4);
  tiles::ApplyPageWidth(doc_, 240);
  const tiles::PageSize page = tiles::CurrentPage(doc_);
  TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(page, 240, 160);
  options.Bits = ColorDepth::k24;
  options.Smoothing = TextSmoothing::kOff;
  const std::vector<Bytes> plain = ExportBytes(options, "plain");
  ASSERT_GT(plain.size(), 1u);
  for (const double scale : {1.5, 2.0, 3.0}) {
    options.Scale = scale;
    const std::vector<Bytes> scaled = ExportBytes(options, "scaled");
    ASSERT_EQ(scaled.size(), plain.size()) << scale;
    EXPECT_EQ(tiles::CurrentPage(doc_), page) << "the export does not lay the document out again";
    Blocks blocks;
    for (std::size_t i = 0; i < scaled.size(); ++i) {
      const DecodedTile tile = Decode(scaled[i]), original = Decode(plain[i]);
      ASSERT_TRUE(tile.ok && original.ok);
      EXPECT_EQ(tile.width, tiles::DevicePixels(240, scale)) << scale;
      EXPECT_EQ(tile.height, tiles::DevicePixels(160, scale)) << scale;
      // Lines end where they ended, times the scale (a page laid out anew at the larger
      // width would fill it).
      EXPECT_NEAR(RightmostInk(tile), (RightmostInk(original) + 1) * scale, 2 * scale) << scale << ", tile " << i;
      if (scale == 2.0 || scale == 3.0) {
        // At 1.5 rounding may join the ink of two lines; at whole scales every gap stays.
        EXPECT_EQ(InkRuns(tile), InkRuns(original)) << "scale " << scale << ", tile " << i << ": other line breaks";
        const Blocks b = InkBlocks(tile, static_cast<int>(scale));
        blocks.ink += b.ink;
        blocks.mixed += b.mixed;
      }
    }
    if (scale == 2.0 || scale == 3.0) {
      ASSERT_GT(blocks.ink, 0);
      EXPECT_GT(blocks.mixed * 5, blocks.ink) << "scale " << scale << ": the text looks enlarged, not painted finer";
    }
  }
}

TEST_F(DocumentExportTest, OnlyTheListedScalesAreAccepted) {
  Fill(1);
  tiles::ApplyPageWidth(doc_, 240);
  TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(tiles::CurrentPage(doc_), 0, 0);
  for (const double scale : {0.0, 0.5, 1.25, 4.0, -2.0}) {
    options.Scale = scale;
    EXPECT_THROW(ExportBytes(options, "doc"), tiles::ExportError) << scale;
  }
  EXPECT_TRUE(scratch_.Files().empty());
}

// For reading in the dark: black text on white becomes white on black, every grey its
// opposite, and the picture keeps its colours.
TEST_F(DocumentExportTest, TheDarkThemeSwapsLightAndDarkButNotInPictures) {
  AddPhotoBetweenText();
  tiles::ApplyPageWidth(doc_, 240);
  TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(tiles::CurrentPage(doc_), 0, 0);
  options.Bits = ColorDepth::k24;
  for (const TextSmoothing smoothing : {TextSmoothing::kOff, TextSmoothing::kOn}) {
    options.Smoothing = smoothing;
    options.Theme = tiles::PageTheme::kLight;
    const DecodedTile light = Decode(ExportBytes(options, "light")[0]);
    options.Theme = tiles::PageTheme::kDark;
    const DecodedTile dark = Decode(ExportBytes(options, "dark")[0]);
    ASSERT_TRUE(light.ok && dark.ok);
    ASSERT_EQ(dark.width, light.width);
    ASSERT_EQ(dark.height, light.height);
    EXPECT_EQ(dark.At(0, 0), OpaqueRgba(graphics::clBlack)) << "the page is dark";
    // The picture is the box of the pixels that are not grey (text is black on white).
    const auto grey = [](std::uint32_t c) { return (c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16 & 0xFF); };
    int top = light.height, bottom = -1, left = light.width, right = -1;
    for (int y = 0; y < light.height; ++y)
      for (int x = 0; x < light.width; ++x)
        if (!grey(light.At(x, y)))
          top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    int greys = 0, pictured = 0;
    for (int y = 0; y < light.height; ++y) {
      for (int x = 0; x < light.width; ++x) {
        const std::uint32_t in = light.At(x, y);
        if (y >= top && y <= bottom && x >= left && x <= right) {
          ++pictured;
          ASSERT_EQ(dark.At(x, y), in) << "picture pixel " << x << "," << y;
        } else {
          ++greys;
          ASSERT_TRUE(grey(in)) << x << "," << y;
          const std::uint32_t opposite = 255u - (in & 0xFF);
          ASSERT_EQ(dark.At(x, y), 0xFF000000u | opposite << 16 | opposite << 8 | opposite) << x << "," << y;
        }
      }
    }
    EXPECT_GE(pictured, 120 * 60) << "the picture must be in the tile for this test to mean anything";
    EXPECT_GT(greys, pictured);
  }
}

// The editor's guide line stands at x = page width; a tile reaching past the page shows white there.
TEST_F(DocumentExportTest, NothingIsPaintedBeyondThePageWidth) {
  Fill(2);
  tiles::ApplyPageWidth(doc_, 200);
  const tiles::PageSize page = tiles::CurrentPage(doc_);
  TileExportOptions options;
  // The tile is 208 pixels wide for a page of 200, so columns 200 to 207 lie past the page; the
  // height of 0 keeps the export to a single tile.
  options.Grid = tiles::GridFromTileSize(page, page.Width + 8, 0);
  options.Bits = ColorDepth::k24;
  const std::vector<Bytes> files = ExportBytes(options, "doc");
  ASSERT_EQ(files.size(), 1u);
  const DecodedTile tile = Decode(files[0]);
  ASSERT_TRUE(tile.ok);
  for (int y = 0; y < tile.height; ++y)
    for (int x = page.Width; x < tile.width; ++x) ASSERT_EQ(tile.At(x, y), OpaqueRgba(graphics::clWhite)) << x << "," << y;
}

// Black text on white: without anti-aliasing only those two colours reach the tiles.
TEST_F(DocumentExportTest, TextSmoothingChoosesWhetherTextEdgesAreMixedColours) {
  for (int i = 0; i < 6; ++i) doc_.AddNL(QStringLiteral("Plain black text, nothing else."), kNormal, 0);
  tiles::ApplyPageWidth(doc_, 240);
  const tiles::PageSize page = tiles::CurrentPage(doc_);
  const std::set<std::uint32_t> blackAndWhite{OpaqueRgba(graphics::clBlack), OpaqueRgba(graphics::clWhite)};
  struct Case {
    TextSmoothing smoothing;
    ColorDepth bits;
    bool onlyBlackAndWhite;
  };
  // kAuto leaves smoothing off at 4 bits and turns it on at 8 and 24, while kOff and kOn decide
  // against that choice. With kOn at 4 bits the mixed edge shades still reach the tile, as palette
  // colours other than black and white.
  constexpr Case kCases[] = {
      {TextSmoothing::kAuto, ColorDepth::k4, true},  {TextSmoothing::kAuto, ColorDepth::k24, false},
      {TextSmoothing::kOff, ColorDepth::k24, true},  {TextSmoothing::kOn, ColorDepth::k4, false},
      {TextSmoothing::kAuto, ColorDepth::k8, false},
  };
  for (const Case& c : kCases) {
    TileExportOptions options;
    options.Grid = tiles::GridFromTileSize(page, 0, 0);
    options.Bits = c.bits;
    options.Smoothing = c.smoothing;
    const std::set<std::uint32_t> colours = Colours(ExportBytes(options, "doc")[0]);
    EXPECT_EQ(colours == blackAndWhite, c.onlyBlackAndWhite)
        << "smoothing " << static_cast<int>(c.smoothing) << " at " << static_cast<int>(c.bits) << " bits: "
        << colours.size() << " colours";
  }
}

// A photograph-like picture between two lines of text at 4 bits: by default its area is
// diffused (many palette colours, mixed finely) while the text keeps black and white; without
// diffusion the picture is flat nearest-colour areas; diffusing all changes nothing for the
// black and white text.
TEST_F(DocumentExportTest, PictureAreasAreDiffusedAndTextIsNot) {
  AddPhotoBetweenText();
  tiles::ApplyPageWidth(doc_, 240);
  const tiles::PageSize page = tiles::CurrentPage(doc_);

  struct Result {
    std::set<std::uint32_t> picture, text;
    int changesAlongRows = 0;  // neighbours of different colour inside the picture
  };
  const auto exportWith = [&](tiles::Dithering dither) {
    TileExportOptions options;
    options.Grid = tiles::GridFromTileSize(page, 0, 0);
    options.Bits = ColorDepth::k4;
    options.Dither = dither;
    const DecodedTile tile = Decode(ExportBytes(options, "doc")[0]);
    EXPECT_TRUE(tile.ok);
    // Text at 4 bits is black and white only; the picture is the box of every other colour.
    const std::uint32_t black = OpaqueRgba(graphics::clBlack), white = OpaqueRgba(graphics::clWhite);
    int top = tile.height, bottom = -1, left = tile.width, right = -1;
    for (int y = 0; y < tile.height; ++y) {
      for (int x = 0; x < tile.width; ++x) {
        if (tile.At(x, y) == black || tile.At(x, y) == white) continue;
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
      }
    }
    EXPECT_GE(right - left + 1, 110);
    EXPECT_GE(bottom - top + 1, 50);
    Result r;
    for (int y = 0; y < tile.height; ++y) {
      for (int x = 0; x < tile.width; ++x) {
        const bool inPicture = y >= top && y <= bottom && x >= left && x <= right;
        (inPicture ? r.picture : r.text).insert(tile.At(x, y));
        if (inPicture && x > left && tile.At(x, y) != tile.At(x - 1, y)) ++r.changesAlongRows;
      }
    }
    return r;
  };
  const Result none = exportWith(tiles::Dithering::kNone);
  const Result pictures = exportWith(tiles::Dithering::kPictures);
  const Result all = exportWith(tiles::Dithering::kAll);
  EXPECT_GT(pictures.picture.size(), none.picture.size());
  EXPECT_GT(pictures.changesAlongRows, 10 * std::max(none.changesAlongRows, 1));
  const std::set<std::uint32_t> blackAndWhite{OpaqueRgba(graphics::clBlack), OpaqueRgba(graphics::clWhite)};
  EXPECT_EQ(pictures.text, blackAndWhite);
  EXPECT_EQ(none.text, blackAndWhite);
  EXPECT_EQ(all.text, blackAndWhite);
}

}  // namespace
