/*
 * Pins down the arithmetic that divides a page into tiles, and the guard that stops the grid boxes
 * from triggering each other without end. The first tests call the plain functions with tables of
 * numbers. The later ones drive TileGrid through SpinBoxes, whose setter calls back into
 * RecalcGrid while the outer call is still running. A nested call is expected to return false and
 * change nothing, and the busy flag must be clear again after both a normal return and an
 * exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "export/TileGrid.h"

namespace {

using tiles::GridBox;
using tiles::PageSize;

TEST(CeilDivTest, RoundsUpAndGivesZeroForAZeroDivisor) {
  struct Case {
    int a, b, expected;
  };
  // Rounding goes towards positive infinity, so -7 / 2 = -3.5 gives -3, not -4. A zero divisor
  // gives 0 instead of a division fault.
  constexpr Case kCases[] = {
      {240, 2, 120}, {240, 3, 80}, {240, 7, 35}, {1000, 320, 4}, {1000, 250, 4}, {10, 7, 2},
      {1, 5, 1},     {0, 5, 0},    {240, 0, 0}, {-7, 2, -3},    {7, -2, -3},
  };
  for (const Case& c : kCases) EXPECT_EQ(tiles::CeilDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(TileGridTest, CountsGiveTileSizesAndSizesGiveCounts) {
  struct Case {
    const char* what;
    PageSize page;
    bool fromCounts;
    int first, second;  // counts or sizes as typed
    // Order is columns, rows, tile width, tile height: 7 and 4 on a 240 x 1000 page give {7, 4,
    // 35, 250}.
    tiles::Grid expected;
  };
  // A typed count is kept even when rounding makes fewer tiles enough: 7 across a width of 10
  // gives ceil(10 / 7) = 2, and the 7 stays. Typed sizes are kept too, even beyond the page, where
  // one tile suffices.
  const Case kCases[] = {
      {"2 across", {240, 1000}, true, 2, 1, {2, 1, 120, 1000}},
      {"3 across", {240, 1000}, true, 3, 1, {3, 1, 80, 1000}},
      {"7 across: ceil of 34.29", {240, 1000}, true, 7, 4, {7, 4, 35, 250}},
      {"typed count stays although 5 tiles would do", {10, 10}, true, 7, 1, {7, 1, 2, 10}},
      {"0 tiles across becomes 1 at full width", {240, 1000}, true, 0, 0, {1, 1, 240, 1000}},
      {"tile height 320 gives 4 down: ceil of 3.125", {240, 1000}, false, 240, 320, {1, 4, 240, 320}},
      {"tile height 250 gives exactly 4", {240, 1000}, false, 240, 250, {1, 4, 240, 250}},
      {"0 as tile size means the full page", {240, 1000}, false, 0, 0, {1, 1, 240, 1000}},
      {"tiles wider than the page", {240, 1000}, false, 500, 2000, {1, 1, 500, 2000}},
  };
  for (const Case& c : kCases) {
    const tiles::Grid grid = c.fromCounts ? tiles::GridFromCounts(c.page, c.first, c.second)
                                          : tiles::GridFromTileSize(c.page, c.first, c.second);
    EXPECT_EQ(grid, c.expected) << c.what;
  }
}

TEST(TileGridTest, AnEmptyPageGivesZeroTilesForTheExportToRefuse) {
  EXPECT_EQ(tiles::GridFromTileSize({0, 0}, 0, 0), (tiles::Grid{0, 0, 0, 0}));
}

// Boxes that behave like spin boxes: setting a value that differs raises the box's change
// notification at once, which recomputes the grid again, as the dialog's handlers do.
class SpinBoxes : public tiles::GridBoxes {
 public:
  // The grid is held by reference and must outlive the boxes, so the tests declare it first. Boxes
  // not seeded here read as 0, because the map creates missing entries with that value.
  SpinBoxes(tiles::TileGrid& grid, PageSize page) : grid_(grid), page_(page) {
    values_[GridBox::kPageWidth] = page.Width;
    values_[GridBox::kDocumentHeight] = page.Height;
  }
  int Value(GridBox box) override { return values_[box]; }
  void SetValue(GridBox box, int value) override {
    // An unchanged value raises no notification, so it does not add to the ignored count.
    if (values_[box] == value) return;
    // Stored before the throw or the notification, so the new value stays in the box even when the
    // setter fails.
    values_[box] = value;
    if (failOnSet_) throw std::runtime_error("box failed");
    const bool isCount = box == GridBox::kColumns || box == GridBox::kRows;
    // RecalcGrid returns false when a recomputation is already running; counting those refusals
    // shows that the guard was really reached.
    if (!grid_.RecalcGrid(isCount, *this, page_)) ++ignoredNotifications_;
  }
  // The user types into a box: its notification runs the recomputation.
  void Type(GridBox box, int value) {
    // Written straight into the map rather than through SetValue, so the call below is the outer
    // recomputation, not a nested one.
    values_[box] = value;
    const bool isCount = box == GridBox::kColumns || box == GridBox::kRows;
    grid_.RecalcGrid(isCount, *this, page_);
  }

  std::map<GridBox, int> values_;
  int ignoredNotifications_ = 0;
  bool failOnSet_ = false;

 private:
  tiles::TileGrid& grid_;
  PageSize page_;
};

TEST(TileGridTest, NotificationsRaisedByTheRecomputationItselfAreIgnored) {
  tiles::TileGrid grid;
  SpinBoxes boxes(grid, {240, 1000});
  boxes.Type(GridBox::kColumns, 7);
  EXPECT_EQ(boxes.values_[GridBox::kColumns], 7);
  EXPECT_EQ(boxes.values_[GridBox::kTileWidth], 35);
  // Rows 0 → 1, tile width and tile height were set: three nested notifications.
  EXPECT_EQ(boxes.ignoredNotifications_, 3);
  EXPECT_FALSE(grid.Busy());

  boxes.Type(GridBox::kTileHeight, 320);
  // Editing a size recomputes the counts: ceil(1000 / 320) = 4.
  EXPECT_EQ(boxes.values_[GridBox::kRows], 4);
  EXPECT_EQ(boxes.values_[GridBox::kColumns], 7) << "ceil(240 / 35) is 7 again";
}

TEST(TileGridTest, AnErrorInsideTheRecomputationClearsTheBusyFlag) {
  tiles::TileGrid grid;
  SpinBoxes boxes(grid, {240, 1000});
  boxes.failOnSet_ = true;
  EXPECT_THROW(boxes.Type(GridBox::kColumns, 2), std::runtime_error);
  EXPECT_FALSE(grid.Busy());
  boxes.failOnSet_ = false;
  // Had the flag stayed set after the exception, this call would be refused and the width would
  // not become 240 / 2 = 120.
  boxes.Type(GridBox::kColumns, 2);
  EXPECT_EQ(boxes.values_[GridBox::kTileWidth], 120);
}

}  // namespace
