#include "export/LineCuts.h"

#include <algorithm>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/TRVDocument.h"

namespace tiles {

namespace {

// A table is one line of its paragraph, but may be cut between its rows: every cell box is a
// band of its own (a cell spanning rows keeps them together), and a row is never cut.
bool AddTableBands(const richdoc::TRVDocument& doc, const richdoc::TRVParaLayout& para, const richdoc::TRVLine& line,
                   std::vector<KeepWhole>& bands) {
  bool found = false;
  for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    const richdoc::TRVPiece& piece = para.Pieces[static_cast<std::size_t>(i)];
    const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(doc.GetItem(para.FirstItem + piece.ParaItem));
    if (!table) continue;
    found = true;
    const int top = para.Top + line.Top;
    for (const richdoc::TRVCellLayout& cell : table->LayoutCache().Cells())
      bands.push_back({top + cell.Box.top(), top + cell.Box.top() + cell.Box.height()});
  }
  return found;
}

}  // namespace

std::vector<KeepWhole> TextLineBands(const richdoc::TRVDocument& doc) {
  std::vector<KeepWhole> bands;
  for (const richdoc::TRVParaLayout& para : doc.Layout().Paragraphs()) {
    for (const richdoc::TRVLine& line : para.Lines) {
      if (line.Height <= 0 || AddTableBands(doc, para, line, bands)) continue;
      bands.push_back({para.Top + line.Top, para.Top + line.Top + line.Height});
    }
  }
  std::sort(bands.begin(), bands.end(), [](const KeepWhole& a, const KeepWhole& b) { return a.Top < b.Top; });
  return bands;
}

namespace {

// Sorted bands with, for each, the lowest row below it and every band before it: a cut at y
// crosses some band at or before i exactly when that bottom is below y.
class BandIndex {
 public:
  explicit BandIndex(const std::vector<KeepWhole>& bands) : bands_(bands), reach_(bands.size()) {
    int reach = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) reach_[i] = reach = std::max(reach, bands[i].Bottom);
  }

  // The highest row at or above cut that no band crosses, as long as it stays below top;
  // otherwise cut itself. A band taller than a tile cannot be kept whole anyway: the cut
  // through it stays where it is rather than leave a nearly empty tile above it.
  int CutAbove(int top, int cut, int tileHeight) const {
    int best = cut;
    for (;;) {
      // Bands starting above best; the last of them is the first candidate to cross it.
      auto after = std::lower_bound(bands_.begin(), bands_.end(), best,
                                    [](const KeepWhole& band, int y) { return band.Top < y; });
      std::ptrdiff_t i = (after - bands_.begin()) - 1;
      if (i < 0 || reach_[static_cast<std::size_t>(i)] <= best) break;
      while (bands_[static_cast<std::size_t>(i)].Bottom <= best) --i;
      const KeepWhole& crossed = bands_[static_cast<std::size_t>(i)];
      if (crossed.Bottom - crossed.Top > tileHeight) return cut;
      best = crossed.Top;
    }
    return best > top ? best : cut;
  }

 private:
  const std::vector<KeepWhole>& bands_;
  std::vector<int> reach_;
};

}  // namespace

std::vector<int> RowTopsKeepingLines(const std::vector<KeepWhole>& bands, int pageHeight, int tileHeight) {
  std::vector<int> tops;
  if (pageHeight < 1 || tileHeight < 1) return tops;
  const BandIndex index(bands);
  for (int top = 0; top < pageHeight;) {
    tops.push_back(top);
    const int exact = top + tileHeight;
    if (exact >= pageHeight) break;
    top = index.CutAbove(top, exact, tileHeight);
  }
  return tops;
}

void KeepLinesWhole(const richdoc::TRVDocument& doc, PageSize page, TileExportOptions& options) {
  options.RowTops = RowTopsKeepingLines(TextLineBands(doc), page.Height, options.Grid.TileHeight);
  if (!options.RowTops.empty()) options.Grid.Rows = static_cast<int>(options.RowTops.size());
}

}  // namespace tiles
