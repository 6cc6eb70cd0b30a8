// Operations of TCustomRVData that the file readers (RTF, RVF, text) build documents with.

#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TCustomRVData.h"

namespace richdoc {

int TCustomRVData::GetItemNo(const TCustomRVItemInfo* item) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)].get() == item) return i;
  }
  return -1;
}

std::unique_ptr<TCustomRVItemInfo> TCustomRVData::CreateRichDocItem(int styleNo) const {
  if (styleNo >= 0) return std::make_unique<TRVTextItemInfo>(styleNo);
  switch (styleNo) {
    case rvsBreak: return std::make_unique<TRVBreakItemInfo>();
    case rvsPicture: return std::make_unique<TRVGraphicItemInfo>(QImage());
    case rvsHotPicture: return std::make_unique<TRVGraphicItemInfo>(QImage(), rvvaBaseline, true);
    case rvsBullet: return std::make_unique<TRVBulletItemInfo>(0, nullptr);
    case rvsHotspot: return std::make_unique<TRVHotspotItemInfo>(0, 0, nullptr);
    case rvsComponent: return std::make_unique<TRVControlItemInfo>(TRVControl{});
    case rvsListMarker: return std::make_unique<TRVMarkerItemInfo>(-1, -1);
    case rvsTab: return std::make_unique<TRVTabItemInfo>(0);
    case rvsTable: return std::make_unique<TRVTableItemInfo>(0, 0, style_);
    default: return nullptr;
  }
}

void TCustomRVData::ReadHyperlink(const QString&, const QString&, int& styleNo, TRVTag&, QString&) const {
  if (styleNo == rvsBullet) styleNo = rvsHotspot;
  else if (styleNo == rvsPicture) styleNo = rvsHotPicture;
}

bool TCustomRVData::InsertFirstRVFItem(int& index, QString& text, std::unique_ptr<TCustomRVItemInfo>& item, bool,
                                       bool& fullReformat, int& newListNo) {
  if (!item || index < 0 || index > Count()) return false;
  fullReformat = false;
  newListNo = -1;
  InsertItem(index, text, std::move(item));
  return true;
}

namespace {

bool CanJoin(const TCustomRVItemInfo& a, const TCustomRVItemInfo& b) {
  return a.IsText() && b.IsText() && a.StyleNo == b.StyleNo && b.SameAsPrev() && !b.BR() && !b.PageBreakBefore() &&
         !b.Checkpoint && a.Tag == b.Tag && a.Hint == b.Hint &&
         (a.ItemOptions & rvioUnicode) == (b.ItemOptions & rvioUnicode) &&
         ((a.ItemOptions | b.ItemOptions) & kPageFieldOptions) == 0;
}

}  // namespace

void TCustomRVData::MassSimpleConcate(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  if (first >= last) return;
  // One pass that moves every surviving item once: a load of hundreds of thousands of runs
  // stays linear, where removing merged items one by one would move the tail each time.
  // A joined item is never a paragraph start (it continues its neighbour), so no start moves.
  const auto end = items_.begin() + last + 1;
  auto kept = items_.begin() + first;
  for (auto it = kept + 1; it != end; ++it) {
    if (CanJoin(**kept, **it)) {
      static_cast<TRVTextItemInfo&>(**kept).Text += static_cast<TRVTextItemInfo&>(**it).Text;
      (*kept)->Touch();
    } else {
      *++kept = std::move(*it);
    }
  }
  items_.erase(kept + 1, end);
  Changed();
}

}  // namespace richdoc
