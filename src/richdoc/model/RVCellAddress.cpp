/*
 * Builds, shortens and compares paths to nested table cells, and walks such a path down from the
 * root data to the cell it names.
 */
#include "richdoc/model/RVCellAddress.h"

#include <algorithm>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TCustomRVData.h"

namespace richdoc {

TRVCellAddress TRVCellAddress::Child(int tableItemNo, int row, int col) const {
  TRVCellAddress child = *this;
  child.Path.push_back({tableItemNo, row, col});
  return child;
}

// For an empty path the depth of -1 is clamped to 0, so the result is again an empty, invalid
// address.
TRVCellAddress TRVCellAddress::Parent() const { return Prefix(Depth() - 1); }

TRVCellAddress TRVCellAddress::Prefix(int depth) const {
  depth = std::clamp(depth, 0, Depth());
  return TRVCellAddress(std::vector<TRVCellStep>(Path.begin(), Path.begin() + depth));
}

bool TRVCellAddress::StartsWith(const TRVCellAddress& prefix) const {
  // The depth test must come first, since std::equal reads as many steps from Path as prefix has.
  return prefix.Depth() <= Depth() && std::equal(prefix.Path.begin(), prefix.Path.end(), Path.begin());
}

TCustomRVData* TRVCellAddress::Resolve(const TCustomRVData& root) const {
  if (Path.empty()) return nullptr;
  const TCustomRVData* data = &root;
  TCustomRVData* cell = nullptr;
  for (const TRVCellStep& step : Path) {
    if (step.TableItemNo < 0 || step.TableItemNo >= data->Count()) return nullptr;
    const auto* table = dynamic_cast<const TRVTableItemInfo*>(data->GetItem(step.TableItemNo));
    cell = table ? table->GetCells(step.Row, step.Col) : nullptr;
    if (!cell) return nullptr;
    // The next step's item number counts within this cell.
    data = cell;
  }
  return cell;
}

}  // namespace richdoc
