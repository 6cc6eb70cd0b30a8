// ExportTiles over a synthetic page whose every pixel is known: names, contents, depths,
// transparency, filters, overwriting, failures and refusals.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "TileTestSupport.h"
#include "export/ExportError.h"
#include "export/ExportTiles.h"
#include "export/TileNames.h"
#include "graphics/Palettes.h"
#include "png/PNGExceptions.h"

namespace {

using namespace tiletest;
using tiles::ColorDepth;
using tiles::Grid;
using tiles::PageSize;
using tiles::TileExportOptions;

// The three channels differ clearly, so swapped red and blue would show in the comparisons. As the
// page's top-left pixel, this is the colour that becomes transparent when the option is on.
constexpr graphics::TColor kCorner = graphics::RGBColor(200, 10, 30);

// Every pixel a different mixture, with the corner colour at (0, 0) and again at (33, 25),
// and some white.
QColor PatternColor(int x, int y) {
  // The white rule comes first but misses both corner points: 0 + 0 leaves 0 and 33 + 25 = 58
  // leaves 3 when divided by 11, not 5. Changing the points or the modulus must keep this, or
  // kCorner disappears from the page.
  if ((x + y) % 11 == 5) return Qt::white;
  if ((x == 0 && y == 0) || (x == 33 && y == 25)) {
    return QColor(graphics::GetRValue(kCorner), graphics::GetGValue(kCorner), graphics::GetBValue(kCorner));
  }
  // 37 and 53 are odd, so their multiples modulo 256 do not repeat for coordinates below 256:
  // outside the white and corner pixels, red tells the column and green the row. A tile cut one
  // pixel off therefore fails the comparison.
  return QColor((x * 37) & 0xFF, (y * 53) & 0xFF, ((x ^ y) * 29) & 0xFF);
}

tiles::PagePainter PatternPainter(PageSize page) {
  // The page is captured by value because the returned painter outlives the parameter. It draws in
  // page coordinates, just the rows of rect but the full page width, and neither uses the flag nor
  // touches the list of rectangles.
  return [page](QPainter& painter, const QRect& rect, bool, std::vector<QRect>*) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = 0; x < page.Width; ++x) painter.fillRect(QRect(x, y, 1, 1), PatternColor(x, y));
  };
}

// Tests build options with WithGrid, pass them to Export, then decode the files and check them.
// googletest makes a new fixture for each test, so scratch_ and prefix_ do not carry over between
// tests; within one test, repeated exports share the folder.
class ExportTilesTest : public ::testing::Test {
 protected:
  static constexpr PageSize kPage{50, 37};

  std::vector<std::string> Export(const TileExportOptions& options, std::string name = "doc") {
    // Starts from the plain name again because ExportTiles extends the prefix it is given;
    // otherwise a second call in the same test would build on a name such as "doc1x1_".
    prefix_ = scratch_.Prefix(name);
    std::vector<std::string> files;
    tiles::ExportTiles(PatternPainter(kPage), kPage, prefix_, &files, options);
    return files;
  }
  static TileExportOptions WithGrid(Grid grid, ColorDepth bits = ColorDepth::k24) {
    TileExportOptions options;
    options.Grid = grid;
    options.Bits = bits;
    return options;
  }

  ScratchFolder scratch_;
  std::string prefix_;
};

TEST_F(ExportTilesTest, OneByOneGridWritesTheWholePageUnderOneName) {
  const std::vector<std::string> files = Export(WithGrid(tiles::GridFromTileSize(kPage, 0, 0)));
  // The name holds rows x columns, then the tile's own row and column, counted from 1 in two
  // digits each. A tile size of 0 x 0 stands for the whole page, hence 1x1.
  ASSERT_EQ(files, std::vector<std::string>{scratch_.Prefix("doc1x1_0101.png")});
  EXPECT_EQ(prefix_, scratch_.Prefix("doc1x1_"));
  const DecodedTile tile = Decode(ReadFile(files[0]));
  ASSERT_TRUE(tile.ok);
  ASSERT_EQ(tile.width, kPage.Width);
  ASSERT_EQ(tile.height, kPage.Height);
  for (int y = 0; y < kPage.Height; ++y) {
    for (int x = 0; x < kPage.Width; ++x) {
      const QColor c = PatternColor(x, y);
      ASSERT_EQ(tile.At(x, y), OpaqueRgba(graphics::RGBColor(c.red(), c.green(), c.blue()))) << x << "," << y;
    }
  }
}

class EveryDepthTest : public ExportTilesTest, public ::testing::WithParamInterface<ColorDepth> {};

// 3 x 4 tiles of 20 x 10 over a 50 x 37 page: the last column and row reach beyond it.
TEST_P(EveryDepthTest, EveryTileHoldsItsRectangleOfThePageAndWhiteBeyond) {
  const ColorDepth depth = GetParam();
  // Columns, rows, tile width, tile height: 60 x 40 pixels together, so 10 pixel columns on the
  // right and 3 rows at the bottom lie outside the page.
  const Grid grid{3, 4, 20, 10};
  const std::vector<std::string> files = Export(WithGrid(grid, depth));
  ASSERT_EQ(files.size(), 12u);
  const graphics::Bitmap page = PaintWholePage(PatternPainter(kPage), kPage, true);
  const auto palette = graphics::DefaultPalette(tiles::PixelFormatOf(depth));
  std::set<std::uint32_t> allowed;
  for (const graphics::PaletteColor& p : palette) allowed.insert(OpaqueRgba(p.ToColor()));

  for (int r = 0; r < grid.Rows; ++r) {
    for (int c = 0; c < grid.Columns; ++c) {
      // Files are listed row by row: row 2, column 1, counted from 0, is entry 2 * 3 + 1 = 7.
      const std::string& file = files[static_cast<std::size_t>(r * grid.Columns + c)];
      EXPECT_EQ(file, scratch_.Prefix(tiles::TileFileName("doc", 4, 3, r, c)));
      const DecodedTile tile = Decode(ReadFile(file));
      ASSERT_TRUE(tile.ok) << file;
      ASSERT_EQ(tile.width, grid.TileWidth);
      ASSERT_EQ(tile.height, grid.TileHeight);
      const graphics::Bitmap expected = ExpectedTile(page, grid, depth, r, c);
      for (int y = 0; y < grid.TileHeight; ++y) {
        for (int x = 0; x < grid.TileWidth; ++x) {
          const std::uint32_t pixel = tile.At(x, y);
          // The expected tile comes from a helper. The checks after this one use the page, white
          // and the palette directly, so they do not depend on that helper being right.
          ASSERT_EQ(pixel, OpaqueRgba(expected.Pixel(x, y))) << file << " at " << x << "," << y;
          const int pageX = c * grid.TileWidth + x;
          const int pageY = r * grid.TileHeight + y;
          if (pageX >= kPage.Width || pageY >= kPage.Height) {
            ASSERT_EQ(pixel, OpaqueRgba(graphics::clWhite)) << "beyond the page: " << pageX << "," << pageY;
          } else if (depth == ColorDepth::k24) {
            ASSERT_EQ(pixel, OpaqueRgba(page.Pixel(pageX, pageY)));
          }
          // A depth without a default palette leaves the set empty, and there is nothing to check
          // against.
          if (!allowed.empty()) {
            ASSERT_TRUE(allowed.count(pixel)) << "not a palette colour: " << std::hex << pixel;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, EveryDepthTest,
                         ::testing::Values(ColorDepth::k1, ColorDepth::k4, ColorDepth::k8, ColorDepth::k24),
                         [](const auto& info) { return "bits" + std::to_string(static_cast<int>(info.param)); });

TEST_F(ExportTilesTest, OneBitTilesAreOnlyBlackAndWhite) {
  const std::vector<std::string> files = Export(WithGrid({1, 1, 50, 37}, ColorDepth::k1));
  const DecodedTile tile = Decode(ReadFile(files[0]));
  ASSERT_TRUE(tile.ok);
  const std::set<std::uint32_t> colours(tile.rgba.begin(), tile.rgba.end());
  EXPECT_EQ(colours, (std::set<std::uint32_t>{OpaqueRgba(graphics::clBlack), OpaqueRgba(graphics::clWhite)}));
}

TEST_F(ExportTilesTest, TheWholePagesTopLeftColourIsTransparentInEveryTile) {
  for (ColorDepth depth : tiles::kColorDepths) {
    SCOPED_TRACE(static_cast<int>(depth));
    TileExportOptions options = WithGrid({2, 2, 25, 19}, depth);
    options.Transparent = true;
    const std::vector<std::string> files = Export(options);
    ASSERT_EQ(files.size(), 4u);
    for (const std::string& file : files) {
      const Bytes bytes = ReadFile(file);
      const std::vector<std::string> chunks = ChunkNames(bytes);
      // tRNS is the PNG chunk that holds transparency. It is required in all four tiles, though
      // the page's top-left pixel lies in the first: the colour is chosen for the page, not per
      // tile.
      EXPECT_NE(std::find(chunks.begin(), chunks.end(), "tRNS"), chunks.end()) << file << " has no tRNS";
    }
    // The corner colour appears again at (33, 25): in the tile of row 2, column 2, at (8, 6).
    // In palette tiles it is the palette colour the corner became; at 1 bit, black.
    const DecodedTile tile = Decode(ReadFile(files[3]));
    ASSERT_TRUE(tile.ok);
    EXPECT_EQ(tile.At(8, 6) >> 24, 0u) << "the corner colour is transparent";
    // (26 + 23) % 11 = 5 makes this pixel white. The check catches a tile that came out
    // transparent all over; the top byte of a decoded pixel is its alpha.
    EXPECT_EQ(tile.At(1, 4) >> 24, 0xFFu) << "white (page 26, 23) stays opaque";
  }
}

TEST_F(ExportTilesTest, EmptyFilterSetWritesEveryRowWithTheNoneFilter) {
  TileExportOptions options = WithGrid({1, 1, 50, 37});
  const std::vector<std::string> none = Export(options, "none");
  const std::vector<int> noneTypes = RowFilterTypes(ReadFile(none[0]));
  EXPECT_EQ(noneTypes, std::vector<int>(37, 0));

  options.Filters = {png::pfSub};
  const std::vector<std::string> sub = Export(options, "sub");
  const std::vector<int> subTypes = RowFilterTypes(ReadFile(sub[0]));
  ASSERT_EQ(subTypes.size(), 37u);
  // In PNG, 0 is None and 1 is Sub. A row may still use None when the set names Sub, so the test
  // rules out types 2 to 4.
  for (int type : subTypes) EXPECT_TRUE(type == 0 || type == 1) << type;
}

// Past 99 rows a saved row number takes three digits and the column keeps two; the names of
// tiles for a package or a book all take three digits, so they sort in row order.
TEST_F(ExportTilesTest, RowNumbersOfAHundredAndMoreTakeThreeDigitsInRowOrder) {
  // One pixel wide with one row per tile keeps 101 tiles cheap, yet reaches the first row numbers
  // of three digits, at indexes 99 and 100.
  constexpr PageSize kTall{1, 101};
  struct Case {
    tiles::TileNaming naming;
    const char* first;
    const char* hundredth;
    const char* last;
  };
  // Sorted as text, a saved row 99 (9901) comes after row 100 (10001), while the sortable 099001
  // comes before 100001.
  const Case kCases[] = {{tiles::TileNaming::kSaved, "t101x1_0101.png", "t101x1_10001.png", "t101x1_10101.png"},
                         {tiles::TileNaming::kSortable, "t101x1_001001.png", "t101x1_100001.png", "t101x1_101001.png"}};
  for (const Case& c : kCases) {
    std::string prefix = scratch_.Prefix("t");
    std::vector<std::string> files;
    TileExportOptions options = WithGrid(tiles::GridFromCounts(kTall, 1, 101));
    options.Naming = c.naming;
    tiles::ExportTiles(PatternPainter(kTall), kTall, prefix, &files, options);
    ASSERT_EQ(files.size(), 101u);
    EXPECT_EQ(files[0], scratch_.Prefix(c.first));
    EXPECT_EQ(files[99], scratch_.Prefix(c.hundredth));
    EXPECT_EQ(files[100], scratch_.Prefix(c.last));
  }
}

TEST_F(ExportTilesTest, ExistingFilesOfTheSameNamesAreReplaced) {
  // The temporary stream closes at the end of the statement, so the text is written before the
  // export opens the same name. It is no PNG, so a successful decode shows it was replaced.
  std::ofstream(scratch_.Prefix("doc1x1_0101.png")) << "an older file";
  const std::vector<std::string> files = Export(WithGrid({1, 1, 50, 37}));
  EXPECT_TRUE(Decode(ReadFile(files[0])).ok);
}

// The parameter is the number of threads: the files left behind and the error must be the same
// with one thread as with several.
class FailureTest : public ExportTilesTest, public ::testing::WithParamInterface<int> {};

// A folder where the third tile should go makes its file impossible to create.
TEST_P(FailureTest, ATileThatCannotBeWrittenStopsTheExportAndEarlierTilesStay) {
  fs::create_directory(scratch_.Path() / "doc2x2_0201.png");
  TileExportOptions options = WithGrid({2, 2, 25, 19});
  options.Threads = GetParam();
  std::string prefix = scratch_.Prefix("doc");
  std::vector<std::string> files;
  try {
    // Called directly, since Export returns its list and would lose it when the exception passes
    // through.
    tiles::ExportTiles(PatternPainter(kPage), kPage, prefix, &files, options);
    FAIL() << "the export went on";
  } catch (const png::EFCreateError& e) {
    EXPECT_EQ(e.message(), "Cannot create file " + scratch_.Prefix("doc2x2_0201.png") + ": Is a directory");
  }
  EXPECT_EQ(prefix, scratch_.Prefix("doc")) << "the prefix is extended only after the last tile";
  EXPECT_EQ(files, (std::vector<std::string>{scratch_.Prefix("doc2x2_0101.png"), scratch_.Prefix("doc2x2_0102.png")}));
  // The blocking folder itself is listed as 0201. The fourth tile, 0202, must be absent even when
  // several threads work on the tiles.
  EXPECT_EQ(scratch_.Files(), (std::vector<std::string>{"doc2x2_0101.png", "doc2x2_0102.png", "doc2x2_0201.png"}));
}

INSTANTIATE_TEST_SUITE_P(Threads, FailureTest, ::testing::Values(1, 3));

TEST_F(ExportTilesTest, SettingsThatCannotBeExportedAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    PageSize page;
    Grid grid;
    int level;
  };
  // Each case spoils one setting. 1000 x 101 makes 101,000 tiles, and 10001 x 10000 makes
  // 100,010,000 pixels in a single tile.
  const Case kCases[] = {
      {"empty page", {0, 37}, {1, 1, 50, 37}, 8},
      {"no tiles across (a zero tile width divided)", kPage, {0, 1, 50, 37}, 8},
      {"negative tiles down", kPage, {1, -2, 50, 37}, 8},
      {"zero-pixel tiles", kPage, {1, 1, 50, 0}, 8},
      {"compression level past max", kPage, {1, 1, 50, 37}, png::kMaxEffortCompressionLevel + 1},
      {"negative compression level", kPage, {1, 1, 50, 37}, -1},
      {"more tiles than the limit", kPage, {1000, 101, 1, 1}, 8},
      {"a tile of more pixels than a picture may have", kPage, {1, 1, 10001, 10000}, 8},
  };
  for (const Case& c : kCases) {
    TileExportOptions options = WithGrid(c.grid);
    options.CompressionLevel = c.level;
    std::string prefix = scratch_.Prefix("doc");
    EXPECT_THROW(tiles::ExportTiles(PatternPainter(c.page), c.page, prefix, nullptr, options), tiles::ExportError)
        << c.what;
    EXPECT_EQ(prefix, scratch_.Prefix("doc"));
  }
  EXPECT_TRUE(scratch_.Files().empty());
}

TEST_F(ExportTilesTest, TheTileLimitNamesTheCountAndCanBeRaised) {
  TileExportOptions options = WithGrid({20, 10, 3, 4});
  // 20 x 10 = 200 tiles is one more than allowed, which tests the limit at its exact boundary.
  options.MaxTiles = 199;
  std::string prefix = scratch_.Prefix("doc");
  try {
    tiles::ExportTiles(PatternPainter(kPage), kPage, prefix, nullptr, options);
    ADD_FAILURE() << "200 tiles passed a limit of 199";
  } catch (const tiles::ExportError& e) {
    EXPECT_STREQ(e.what(), "The grid has 200 tiles, more than the limit of 199.");
  }
  EXPECT_TRUE(scratch_.Files().empty());
  // 0 lifts the limit, so the same 200 tiles now go through. The check for an empty folder has to
  // come before this export.
  options.MaxTiles = 0;
  options.Threads = 100000;  // far more than useful: clamped, not a crash
  tiles::ExportTiles(PatternPainter(kPage), kPage, prefix, nullptr, options);
  EXPECT_EQ(scratch_.Files().size(), 200u);
}

}  // namespace
