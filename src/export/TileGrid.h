#pragma once
// How the page is cut: tiles across and down, or the size of one tile, each recomputed from
// the other against the live page size.
//
// The export dialog keeps one TileGrid and lets it read and write its six boxes through
// GridBoxes; setting a box raises that box's change notification at once, which calls
// RecalcGrid again while the first call runs; the busy flag makes those calls return at once.
//
//   class DialogBoxes : public tiles::GridBoxes { ... spin boxes ... };
//   void ExportDialog::OnCountChanged() { grid_.RecalcGrid(true, boxes_, tiles::CurrentPage(doc_)); }
//   void ExportDialog::OnSizeChanged()  { grid_.RecalcGrid(false, boxes_, tiles::CurrentPage(doc_)); }
//
// The command line has no boxes; GridFromCounts and GridFromTileSize run the same
// recomputation over plain values.

#include <array>

#include "export/PageGeometry.h"

namespace tiles {

enum class GridBox {
  kPageWidth,       // CSE_DW: the page width as the box shows it
  kDocumentHeight,  // ERO_DH: the document height as the box shows it
  kColumns,         // CSE_INW
  kRows,            // CSE_INH
  kTileWidth,       // CSE_IPW
  kTileHeight,      // CSE_IPH
};
inline constexpr int kGridBoxCount = 6;

class GridBoxes {
 public:
  virtual ~GridBoxes() = default;
  // Not const: a spin box whose text is not a number shows "0" once it has been read.
  virtual int Value(GridBox box) = 0;
  virtual void SetValue(GridBox box, int value) = 0;
};

// ceil(a / b) as the quotient of two integers taken as a real number. A divisor of 0 gives 0
// tiles or a 0-pixel tile, which ExportTiles refuses with a message instead of dividing.
int CeilDiv(int a, int b);

class TileGrid {
 public:
  // itemsChanged: the user changed a tile count, so the tile sizes follow; otherwise the
  // counts follow the tile sizes (a 0 size first becomes the page width or height the boxes
  // show). Divides the live page size. Returns false when it ignored a call made while a
  // recomputation runs; the flag is cleared however the recomputation ends.
  bool RecalcGrid(bool itemsChanged, GridBoxes& boxes, PageSize livePage);
  bool Busy() const { return busy_; }

 private:
  bool busy_ = false;
};

// The grid an export cuts the page into.
struct Grid {
  int Columns = 1;
  int Rows = 1;
  int TileWidth = 0;
  int TileHeight = 0;
  friend bool operator==(const Grid&, const Grid&) = default;
};

// Boxes that are plain numbers; the page boxes show the page size.
class GridValues : public GridBoxes {
 public:
  explicit GridValues(PageSize page);
  int Value(GridBox box) override { return values_[Index(box)]; }
  void SetValue(GridBox box, int value) override { values_[Index(box)] = value; }
  Grid ToGrid() const;

 private:
  static int Index(GridBox box) { return static_cast<int>(box); }
  std::array<int, kGridBoxCount> values_{};
};

// As if the user typed the counts: 0 becomes 1, the tile sizes follow.
Grid GridFromCounts(PageSize page, int columns, int rows);
// As if the user typed the tile size: 0 becomes the full page width or height, the counts follow.
Grid GridFromTileSize(PageSize page, int tileWidth, int tileHeight);

}  // namespace tiles
