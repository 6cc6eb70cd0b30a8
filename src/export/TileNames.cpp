/*
 * Builds tile file names from a prefix, the grid's size and the tile's position, and gets a prefix
 * back from a chosen file name.
 */
#include "export/TileNames.h"

#include <algorithm>
#include <cstdio>

#include "export/ExportTexts.h"

namespace tiles {

namespace {

// Four ints of up to 11 characters each and the fixed text fit many times over.
constexpr std::size_t kNameBufferSize = 96;

}  // namespace

int TileNumberDigits(int rows, int columns) {
  const int largest = std::max(rows, columns);
  if (largest <= kTwoDigitLimit) return kTileNumberMinDigits;
  int digits = 0;
  // Counts decimal digits: 120 goes 120, 12, 1, 0 and gives 3.
  for (int n = largest; n > 0; n /= 10) ++digits;
  return digits;
}

std::string TileFileName(const std::string& prefix, int rows, int columns, int row, int column) {
  char name[kNameBufferSize];
  const int digits = TileNumberDigits(rows, columns);
  // In a grid of 3 rows and 12 columns, row 0 and column 4 give "3x12_0105.png" after the prefix.
  std::snprintf(name, sizeof name, kTileNameFormat, rows, columns, digits, row + 1, digits, column + 1);
  return prefix + name;
}

std::string GridSuffix(int rows, int columns) {
  char suffix[kNameBufferSize];
  std::snprintf(suffix, sizeof suffix, kGridPrefixFormat, rows, columns);
  return suffix;
}

std::string PrefixFromChosenName(const std::string& chosenName) {
  // Removes one extension at most: "a.png.png" becomes "a.png".
  if (chosenName.ends_with(kPngExtension)) return chosenName.substr(0, chosenName.size() - kPngExtension.size());
  return chosenName;
}

}  // namespace tiles
