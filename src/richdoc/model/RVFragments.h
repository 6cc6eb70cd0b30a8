#pragma once
// Copies of parts of a document: what the clipboard writes, and what undo keeps of an item
// that is replaced by a changed copy.

#include <memory>

#include "richdoc/model/TRVDocument.h"

namespace richdoc {

// A copy of the item with its tag, hint and checkpoint (a table with its cells), or null for
// a kind that cannot be copied.
std::unique_ptr<TCustomRVItemInfo> CloneItem(const TCustomRVItemInfo& item);

// Appends copies of the items between start and end (in document order) of from to into,
// which uses the same style sheet: partly selected text items are cut to the selected part;
// the first copied item starts a paragraph. Items that cannot be copied are left out.
void CopyRange(const TCustomRVData& from, TRVPosition start, TRVPosition end, TCustomRVData& into);

}  // namespace richdoc
