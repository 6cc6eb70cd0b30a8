/*
 * Field widths come from the grid's counts, not the tile's position, so they agree across a grid;
 * the prefix is joined outside the fixed buffer, which therefore doesn't limit its length.
 */
#include "export/TileNames.h"

#include <algorithm>
#include <cstdio>

#include "export/ExportTexts.h"

namespace tiles {

namespace {

// Four ints of up to 11 characters each and the fixed text fit many times over.
constexpr std::size_t kNameBufferSize = 96;

// Two digits up to 99, else the digits of the count.
int Digits(int count) {
  // Also catches 0 and negative counts, for which the loop would give 0; a count of 120 passes
  // 120, 12 and 1, giving 3.
  if (count <= kTwoDigitLimit) return kTileNumberMinDigits;
  int digits = 0;
  for (int n = count; n > 0; n /= 10) ++digits;
  return digits;
}

}  // namespace

int TileNumberDigits(int rows, int columns) { return Digits(std::max(rows, columns)); }

TileNumberWidths TileNameWidths(int rows, int columns, TileNaming naming) {
  // 169 rows and 1 column give 3 and 3 here, 2 and 2 below.
  if (naming == TileNaming::kSortable) return {TileNumberDigits(rows, columns), TileNumberDigits(rows, columns)};
  return {kTileNumberMinDigits, Digits(columns)};
}

std::string TileFileName(const std::string& prefix, int rows, int columns, int row, int column, TileNaming naming) {
  char name[kNameBufferSize];
  const TileNumberWidths widths = TileNameWidths(rows, columns, naming);
  std::snprintf(name, sizeof name, kTileNameFormat, rows, columns, widths.Row, row + 1, widths.Column, column + 1);
  return prefix + name;
}

std::string GridSuffix(int rows, int columns) {
  char suffix[kNameBufferSize];
  std::snprintf(suffix, sizeof suffix, kGridPrefixFormat, rows, columns);
  return suffix;
}

std::string PrefixFromChosenName(const std::string& chosenName) {
  // A name of just ".png" gives an empty prefix.
  if (chosenName.ends_with(kPngExtension)) return chosenName.substr(0, chosenName.size() - kPngExtension.size());
  return chosenName;
}

}  // namespace tiles
