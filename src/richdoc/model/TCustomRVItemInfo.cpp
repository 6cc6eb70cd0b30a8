/*
 * Gives items neutral defaults to override and draws revision numbers from one shared counter.
 */
#include "richdoc/model/TCustomRVItemInfo.h"

#include <atomic>

namespace richdoc {

std::uint64_t NextRevision() {
  // Starts at 1, so 0 stays free for an item never touched.
  static std::atomic<std::uint64_t> counter{1};
  return counter.fetch_add(1, std::memory_order_relaxed);
}

void TCustomRVItemInfo::Touch() { revision_ = NextRevision(); }

bool TCustomRVItemInfo::GetBoolValue(TRVItemBoolProperty) const { return false; }

TRVItemSize TCustomRVItemInfo::Measure(const TRVItemContext&) const { return {}; }

void TCustomRVItemInfo::Paint(QPainter&, const QRect&, int, const TRVItemContext&) const {}

}  // namespace richdoc
