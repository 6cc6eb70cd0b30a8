#pragma once
// Where a table cell stands in a document, at any depth of nesting: what the editor's caret,
// undo and hit testing name a cell by.

#include <vector>

namespace richdoc {

class TCustomRVData;

// One step down into a table: the table's item number in the data holding it and the
// cell's position.
struct TRVCellStep {
  int TableItemNo = -1;
  int Row = -1;
  int Col = -1;
  bool operator==(const TRVCellStep&) const = default;
};

// A cell of a table of the document, at any depth: the path from the document down through
// the cells of the tables that hold it, outermost first. A cell of a top-level table has one
// step; a cell of a table in that cell, two; and so on.
struct TRVCellAddress {
  std::vector<TRVCellStep> Path;

  TRVCellAddress() = default;
  // A cell of a table of the document itself.
  TRVCellAddress(int tableItemNo, int row, int col) : Path{{tableItemNo, row, col}} {}
  explicit TRVCellAddress(std::vector<TRVCellStep> path) : Path(std::move(path)) {}

  bool IsValid() const { return !Path.empty(); }
  int Depth() const { return static_cast<int>(Path.size()); }
  // The step into the document's own table, and the step into the cell itself.
  const TRVCellStep& Outer() const { return Path.front(); }
  const TRVCellStep& Inner() const { return Path.back(); }
  // Cell (row, col) of the table at tableItemNo of this cell (of the document when invalid).
  TRVCellAddress Child(int tableItemNo, int row, int col) const;
  // The cell holding this cell's table (invalid: the table is the document's).
  TRVCellAddress Parent() const;
  // The first depth steps (0: the document).
  TRVCellAddress Prefix(int depth) const;
  // Whether this address starts with (or is) prefix.
  bool StartsWith(const TRVCellAddress& prefix) const;
  bool operator==(const TRVCellAddress&) const = default;
  // The cell's data in root, or null when root holds no such table cell. An invalid address
  // resolves to root itself in ResolveData.
  TCustomRVData* Resolve(const TCustomRVData& root) const;
  TCustomRVData* ResolveData(TCustomRVData& root) const { return IsValid() ? Resolve(root) : &root; }
};

}  // namespace richdoc
