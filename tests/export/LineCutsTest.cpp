// "Keep lines whole": where the cuts between rows of tiles go, and that on a real laid-out
// page no cut runs through the ink of a line while the tiles still hold every line.

#include <QPainter>
#include <QString>
#include <gtest/gtest.h>

#include <string>

#include "TileTestSupport.h"
#include "export/ExportTiles.h"
#include "export/LineCuts.h"
#include "export/PageGeometry.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/paint/TRVPainter.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace {

using tiles::KeepWhole;

// A cut moves only when it lies strictly inside a band; one equal to a band's top or bottom stays.
// The next cut is counted from the moved one, so no row outgrows the tile height.
TEST(LineCuts, CutsMoveUpToTheGapAboveTheLineTheyWouldCross) {
  struct Case {
    const char* what;
    std::vector<KeepWhole> bands;
    int pageHeight;
    int tileHeight;
    std::vector<int> tops;
  };
  const Case kCases[] = {
      {"no lines: exact cuts", {}, 250, 100, {0, 100, 200}},
      {"lines on the cuts' gaps stay", {{0, 50}, {50, 100}, {100, 150}}, 150, 50, {0, 50, 100}},
      {"a line across a cut starts the next row", {{0, 20}, {20, 40}, {90, 110}, {110, 130}}, 200, 100,
       {0, 90, 190}},
      {"a line taller than a tile keeps the exact cut", {{10, 150}}, 200, 100, {0, 100}},
      {"overlapping bands move the cut to the top of both", {{40, 120}, {80, 95}}, 200, 100, {0, 40, 140}},
      {"the last row ends with the page", {{0, 30}, {30, 60}}, 60, 100, {0}},
      {"an empty page has no rows", {}, 0, 100, {}},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(tiles::RowTopsKeepingLines(c.bands, c.pageHeight, c.tileHeight), c.tops) << c.what;
}

// Lays out one long, narrow document and paints it on demand, so that tiles can be compared with
// the page pixel by pixel.
class LineCutsDocument : public ::testing::Test {
 protected:
  LineCutsDocument() : style_(richdoc::TRVStyle::CreateDefault()), doc_(&style_) {
    for (int i = 0; i < 12; ++i) {
      doc_.AddNL(QStringLiteral("Heading %1").arg(i + 1), 1, 0);
      doc_.AddNL(QStringLiteral("A paragraph of plain text that wraps over several lines at this narrow page, "
                                "number %1, with a few more words.").arg(i + 1),
                 0, 0);
    }
    // The width comes first: the text wraps to it, and the height in page_ is that of the wrapped
    // text.
    tiles::ApplyPageWidth(doc_, 160);
    page_ = tiles::CurrentPage(doc_);
    paint_ = [this](QPainter& painter, const QRect& rect, bool smooth, std::vector<QRect>*) {
      richdoc::TRVPaintOptions options;
      options.Antialias = smooth;
      richdoc::TRVPainter::Paint(doc_, painter, rect, options);
    };
  }

  // Weighs red, green and blue 3 : 6 : 1 and calls a colour ink when the sum is under 1280, a mean
  // of 128. Pure red gives 765 and is ink, pure green gives 1530 and is not. Red is the lowest
  // byte.
  static bool Ink(graphics::TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return r * 3 + g * 6 + b < 128 * 10;
  }

  // A glyph stroke runs through the cut at y when a pixel above it and the one below are ink.
  static bool CutThroughInk(const graphics::Bitmap& page, int y) {
    // Reads rows y - 1 and y, so y has to lie between 1 and the height less one; the callers leave
    // out the cut at the page's top.
    for (int x = 0; x < page.Width(); ++x)
      if (Ink(page.Pixel(x, y - 1)) && Ink(page.Pixel(x, y))) return true;
    return false;
  }

  // Declared before doc_, which is built with its address; the member order also makes it outlive
  // doc_.
  richdoc::TRVStyle style_;
  richdoc::TRVDocument doc_;
  tiles::PageSize page_;
  tiles::PagePainter paint_;
  tiletest::ScratchFolder scratch_;
};

TEST_F(LineCutsDocument, NoCutRunsThroughALineAndTheTilesHoldThemAll) {
  const graphics::Bitmap page = tiletest::PaintWholePage(paint_, page_, false);
  tiles::TileExportOptions options;
  options.Bits = tiles::ColorDepth::k24;
  options.Smoothing = tiles::TextSmoothing::kOff;
  options.Grid = tiles::GridFromTileSize(page_, 0, 57);
  int exactCutsThroughInk = 0;
  for (int y = options.Grid.TileHeight; y < page_.Height; y += options.Grid.TileHeight)
    exactCutsThroughInk += CutThroughInk(page, y);
  ASSERT_GT(exactCutsThroughInk, 0) << "the document must have lines on exact cuts for this test to mean anything";

  const int exactRows = options.Grid.Rows;
  // Changes options in place, so the exact row count is kept beforehand. Cuts only move up and
  // rows get shorter, so their number can stay or grow but not fall.
  tiles::KeepLinesWhole(doc_, page_, options);
  ASSERT_GE(options.Grid.Rows, exactRows);
  std::string prefix = scratch_.Prefix("lines");
  std::vector<std::string> files;
  tiles::ExportTiles(doc_, page_, prefix, &files, options);
  ASSERT_EQ(files.size(), static_cast<std::size_t>(options.Grid.Rows));

  // The page line where the next tile must start. Checked at each row and against the height at
  // the end, it rules out lines lost or shown twice between tiles.
  int pageRow = 0;
  for (int r = 0; r < options.Grid.Rows; ++r) {
    const int top = options.RowTops[static_cast<std::size_t>(r)];
    const int bottom = r + 1 < options.Grid.Rows ? options.RowTops[static_cast<std::size_t>(r) + 1] : page_.Height;
    EXPECT_EQ(top, pageRow) << "row " << r << " starts where the last one ended";
    if (r > 0) {
      EXPECT_FALSE(CutThroughInk(page, top)) << "cut at " << top;
    }
    const tiletest::DecodedTile tile = tiletest::Decode(tiletest::ReadFile(files[static_cast<std::size_t>(r)]));
    ASSERT_TRUE(tile.ok);
    ASSERT_EQ(tile.height, options.Grid.TileHeight) << "tile sizes stay as computed";
    for (int y = 0; y < tile.height; ++y) {
      for (int x = 0; x < tile.width; ++x) {
        const graphics::TColor expected = top + y < bottom ? page.Pixel(x, top + y) : graphics::clWhite;
        ASSERT_EQ(tile.At(x, y), tiletest::OpaqueRgba(expected)) << "tile " << r << " at " << x << "," << y;
      }
    }
    pageRow = bottom;
  }
  EXPECT_EQ(pageRow, page_.Height) << "the stacked tiles cover the page";
}

// Painted at twice the pixels, the rows of tiles start at the moved cuts times two: the rows
// below a cut are background, and no glyph runs from one tile into the next.
TEST_F(LineCutsDocument, AtAScaleTheCutsAreTheLayoutCutsTimesTheScale) {
  tiles::TileExportOptions options;
  options.Bits = tiles::ColorDepth::k24;
  options.Smoothing = tiles::TextSmoothing::kOff;
  options.Grid = tiles::GridFromTileSize(page_, 0, 57);
  tiles::KeepLinesWhole(doc_, page_, options);
  // Set after the cuts are found: RowTops and TileHeight stay in layout pixels, and the checks
  // below multiply by 2 themselves.
  options.Scale = 2.0;
  std::string prefix = scratch_.Prefix("scaled");
  std::vector<std::string> files;
  tiles::ExportTiles(doc_, page_, prefix, &files, options);
  ASSERT_EQ(files.size(), static_cast<std::size_t>(options.Grid.Rows));
  const auto ink = [](std::uint32_t rgba) { return Ink(static_cast<graphics::TColor>(rgba & 0xFFFFFF)); };
  const std::uint32_t white = tiletest::OpaqueRgba(graphics::clWhite);
  tiletest::DecodedTile above;
  int movedCuts = 0;
  for (int r = 0; r < options.Grid.Rows; ++r) {
    const int top = options.RowTops[static_cast<std::size_t>(r)];
    const int bottom = r + 1 < options.Grid.Rows ? options.RowTops[static_cast<std::size_t>(r) + 1] : page_.Height;
    // A row shorter than the tile means that its lower cut moved up. The last row is left out,
    // since it is short whenever the page ends inside it.
    movedCuts += bottom - top < options.Grid.TileHeight && r + 1 < options.Grid.Rows;
    const tiletest::DecodedTile tile = tiletest::Decode(tiletest::ReadFile(files[static_cast<std::size_t>(r)]));
    ASSERT_TRUE(tile.ok);
    ASSERT_EQ(tile.height, 2 * options.Grid.TileHeight);
    const int shown = 2 * (bottom - top);
    for (int y = shown; y < tile.height; ++y)
      for (int x = 0; x < tile.width; ++x) ASSERT_EQ(tile.At(x, y), white) << "tile " << r << " at " << x << "," << y;
    if (r > 0) {
      // Last painted line of the tile above: for a row of 50 layout lines that is 2 * 50 - 1 = 99,
      // not the tile's bottom line, which may be padding.
      const int last = 2 * (options.RowTops[static_cast<std::size_t>(r)] - options.RowTops[static_cast<std::size_t>(r) - 1]) - 1;
      for (int x = 0; x < tile.width; ++x)
        EXPECT_FALSE(ink(above.At(x, last)) && ink(tile.At(x, 0))) << "a glyph crosses the cut above tile " << r;
    }
    above = tile;
  }
  EXPECT_GT(movedCuts, 0) << "the cuts must have moved for this test to mean anything";
}

// A table is cut between its rows, never through one, and not only above the whole table.
TEST(LineCutsTable, CutsFallBetweenTableRows) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before the table.\\par ";
  for (int r = 0; r < 12; ++r) {
    rtf += "\\trowd\\cellx1500\\cellx3000\\pard\\intbl Row " + std::to_string(r) +
           " has words that wrap\\cell second\\cell\\row ";
  }
  rtf += "\\pard After.\\par}";
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  ASSERT_EQ(props.ReadFromString(rtf, doc), rtf::rtf_ec_OK);
  tiles::ApplyPageWidth(doc, 200);
  const tiles::PageSize page = tiles::CurrentPage(doc);
  const std::vector<tiles::KeepWhole> bands = tiles::TextLineBands(doc);
  tiles::TileExportOptions options;
  options.Grid = tiles::GridFromTileSize(page, 0, 57);
  tiles::KeepLinesWhole(doc, page, options);
  int cutsInsideTheTable = 0;
  for (std::size_t r = 1; r < options.RowTops.size(); ++r) {
    const int cut = options.RowTops[r];
    for (const tiles::KeepWhole& band : bands) EXPECT_FALSE(band.Top < cut && cut < band.Bottom) << "cut at " << cut;
    // The paragraphs before and after the table are taken as one band each, so the second band and
    // the last but one bound the table's own lines.
    cutsInsideTheTable += cut > bands[1].Top && cut < bands[bands.size() - 2].Bottom;
  }
  EXPECT_GE(cutsInsideTheTable, 2);
}

}  // namespace
