/*
 * Works out tile counts from tile sizes or the reverse, reading and writing the values through
 * GridBoxes so that dialog boxes and plain numbers share one calculation. RecalcGrid picks the
 * direction and guards against re-entry; the two GridFrom functions fill a GridValues, run
 * RecalcGrid on it and read the result back as a Grid.
 */
#include "export/TileGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tiles {

namespace {

// Clears the busy flag on every way out, errors included.
class BusyGuard {
 public:
  explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& flag_;
};

void CountsToSizes(GridBoxes& boxes, PageSize page) {
  if (boxes.Value(GridBox::kColumns) == 0) boxes.SetValue(GridBox::kColumns, 1);
  if (boxes.Value(GridBox::kRows) == 0) boxes.SetValue(GridBox::kRows, 1);
  // Rounding up makes the tiles cover the whole page: 1000 pixels in 3 columns give 334, and the
  // last column reaches 2 pixels past the edge.
  boxes.SetValue(GridBox::kTileWidth, CeilDiv(page.Width, boxes.Value(GridBox::kColumns)));
  boxes.SetValue(GridBox::kTileHeight, CeilDiv(page.Height, boxes.Value(GridBox::kRows)));
}

void SizesToCounts(GridBoxes& boxes, PageSize page) {
  if (boxes.Value(GridBox::kTileWidth) == 0) boxes.SetValue(GridBox::kTileWidth, boxes.Value(GridBox::kPageWidth));
  if (boxes.Value(GridBox::kTileHeight) == 0)
    boxes.SetValue(GridBox::kTileHeight, boxes.Value(GridBox::kDocumentHeight));
  boxes.SetValue(GridBox::kColumns, CeilDiv(page.Width, boxes.Value(GridBox::kTileWidth)));
  boxes.SetValue(GridBox::kRows, CeilDiv(page.Height, boxes.Value(GridBox::kTileHeight)));
}

}  // namespace

int CeilDiv(int a, int b) {
  if (b == 0) return 0;
  // A double holds each 32-bit int exactly, so 1000 / 300 gives 3.33 and then 4. The clamp matters
  // for the lowest int divided by -1, whose quotient does not fit an int.
  const double quotient = std::ceil(static_cast<double>(a) / static_cast<double>(b));
  return static_cast<int>(std::clamp<double>(quotient, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool TileGrid::RecalcGrid(bool itemsChanged, GridBoxes& boxes, PageSize livePage) {
  // Must come before the guard: a nested call's guard would clear the flag while the outer call
  // still runs.
  if (busy_) return false;
  const BusyGuard guard(busy_);
  if (itemsChanged) {
    CountsToSizes(boxes, livePage);
  } else {
    SizesToCounts(boxes, livePage);
  }
  return true;
}

GridValues::GridValues(PageSize page) {
  values_[Index(GridBox::kPageWidth)] = page.Width;
  values_[Index(GridBox::kDocumentHeight)] = page.Height;
}

Grid GridValues::ToGrid() const {
  return {values_[Index(GridBox::kColumns)], values_[Index(GridBox::kRows)], values_[Index(GridBox::kTileWidth)],
          values_[Index(GridBox::kTileHeight)]};
}

Grid GridFromCounts(PageSize page, int columns, int rows) {
  GridValues values(page);
  values.SetValue(GridBox::kColumns, columns);
  values.SetValue(GridBox::kRows, rows);
  TileGrid().RecalcGrid(true, values, page);
  return values.ToGrid();
}

Grid GridFromTileSize(PageSize page, int tileWidth, int tileHeight) {
  GridValues values(page);
  values.SetValue(GridBox::kTileWidth, tileWidth);
  values.SetValue(GridBox::kTileHeight, tileHeight);
  TileGrid().RecalcGrid(false, values, page);
  return values.ToGrid();
}

}  // namespace tiles
