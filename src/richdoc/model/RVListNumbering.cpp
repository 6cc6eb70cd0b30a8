// List numbering of a document. Putting paragraphs into lists and taking them out is the
// editor's (TRVEditor::ApplyListStyle and RemoveLists), which records it for undo.

#include <algorithm>
#include <limits>

#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

// The running counts of one list style, one entry per level; a level that is not counting
// (never reached, or reset by a higher level) starts again.
struct ListCounters {
  std::vector<int> value;
  std::vector<bool> counting;
};

class MarkerNumbering {
 public:
  explicit MarkerNumbering(const TRVStyle& style) : style_(style), lists_(style.ListStyles.size()) {}

  void Number(TCustomRVData& data) {
    for (int i = 0; i < data.Count(); ++i) {
      TCustomRVItemInfo* item = data.GetItem(i);
      if (auto* marker = dynamic_cast<TRVMarkerItemInfo*>(item)) {
        Number(*marker);
      } else if (auto* table = dynamic_cast<TRVTableItemInfo*>(item)) {
        for (int r = 0; r < table->RowCount(); ++r) {
          for (int c = 0; c < table->ColCount(); ++c) {
            if (TRVTableCellData* cell = table->GetCells(r, c)) Number(*cell);
          }
        }
      }
    }
  }

 private:
  void Number(TRVMarkerItemInfo& marker) {
    const TRVListLevel* level = marker.GetLevelInfo(style_);
    if (!level) {
      Show(marker, 0, {});
      return;
    }
    const TRVListInfo& list = style_.ListStyles[static_cast<size_t>(marker.ListNo)];
    const int levelNo = static_cast<int>(level - list.Levels.data());
    ListCounters& c = lists_[static_cast<size_t>(marker.ListNo)];
    if (c.value.size() < list.Levels.size()) {
      c.value.resize(list.Levels.size(), 0);
      c.counting.resize(list.Levels.size(), false);
    }
    const auto lv = static_cast<size_t>(levelNo);
    if (marker.Reset) {
      c.value[lv] = marker.StartFrom;
    } else if (c.counting[lv]) {
      // A list that starts near the largest number stops there rather than wrapping round.
      if (c.value[lv] < std::numeric_limits<int>::max()) ++c.value[lv];
    } else {
      c.value[lv] = level->StartFrom;
    }
    c.counting[lv] = true;
    for (size_t deeper = lv + 1; deeper < list.Levels.size(); ++deeper) {
      if (list.Levels[deeper].Options & rvloLevelReset) c.counting[deeper] = false;
    }
    // A higher level that has not counted yet shows its first number.
    std::vector<int> shown(lv + 1);
    for (size_t i = 0; i <= lv; ++i) shown[i] = c.counting[i] ? c.value[i] : list.Levels[i].StartFrom;
    Show(marker, c.value[lv], FormatMarkerText(list, levelNo, shown));
  }

  static void Show(TRVMarkerItemInfo& marker, int counter, const QString& text) {
    if (marker.Counter == counter && marker.DisplayText == text) return;
    marker.Counter = counter;
    marker.DisplayText = text;
    marker.Touch();
  }

  const TRVStyle& style_;
  std::vector<ListCounters> lists_;
};

}  // namespace

void TCustomRVData::RecalcMarkers() {
  if (!style_) return;
  MarkerNumbering(*style_).Number(*this);
}

int TCustomRVData::GetParaMarker(int itemNo) const {
  const int first = GetFirstParaItem(itemNo);
  return GetItem(first)->StyleNo == rvsListMarker ? first : -1;
}

}  // namespace richdoc
