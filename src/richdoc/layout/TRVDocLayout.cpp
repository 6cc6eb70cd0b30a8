/*
 * Turns a document's items into laid-out paragraphs stacked from top to bottom, keeping the work
 * of the last layout where it can. Update splits the items into paragraphs, builds a key for each
 * from its items' revisions and looks it up in the old list: a hit is moved over, or broken into
 * lines again at a new width, and a miss is formatted from scratch. The lookups by y and by item
 * are binary searches, so Top and FirstItem must stay ascending.
 */
#include "richdoc/layout/TRVDocLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

struct ParaRange {
  int First;
  int Count;
  std::uint64_t Key;
};

std::vector<ParaRange> SplitParagraphs(const TCustomRVData& data) {
  std::vector<ParaRange> ranges;
  for (int i = 0; i < data.Count(); ++i) {
    const TCustomRVItemInfo* item = data.GetItem(i);
    // The first item opens a paragraph even when it is marked as continuing one, so ranges.back()
    // always exists below.
    if (i == 0 || !item->SameAsPrev()) ranges.push_back({i, 0, 0});
    ParaRange& r = ranges.back();
    ++r.Count;
    r.Key = MixParagraphKey(r.Key, item->Revision());
  }
  // The count is mixed in last. ParagraphKey in the range update folds in the same order, and the
  // two must stay alike for its paragraphs to be found again.
  for (ParaRange& r : ranges) r.Key = MixParagraphKey(r.Key, static_cast<std::uint64_t>(r.Count));
  return ranges;
}

}  // namespace

void TRVDocLayout::SetLineGaps(bool on) {
  if (on == lineGaps_) return;
  lineGaps_ = on;
  // An empty list also makes UpdateRange hand over to Update, which replaces its own measurer when
  // the flag differs.
  paras_.clear();
}

TRVLayoutStats TRVDocLayout::Update(const TCustomRVData& data, const TRVStyle& style, int textLeft, int textWidth,
                                    int top, TRVTextMeasurer* shared, int stopBelow) {
  TRVLayoutStats stats;
  const bool newStyle = style_ != &style || styleRevision_ != style.Revision();
  if (shared) {
    // Kept line breaks hold only for the measurer and the style they were made with.
    if (measurer_ != shared || newStyle) paras_.clear();
    ownMeasurer_.reset();
    measurer_ = shared;
  } else if (!ownMeasurer_ || newStyle || ownMeasurer_->LineGaps() != lineGaps_) {
    ownMeasurer_ = std::make_unique<TRVTextMeasurer>(style, lineGaps_);
    measurer_ = ownMeasurer_.get();
    paras_.clear();
  }
  // At a new width every paragraph is broken into lines again, from its kept pieces.
  const bool newWidth = textLeft != textLeft_ || textWidth != textWidth_;
  style_ = &style;
  styleRevision_ = style.Revision();
  textLeft_ = textLeft;
  textWidth_ = textWidth;

  std::unordered_map<std::uint64_t, size_t> old;
  old.reserve(paras_.size());
  for (size_t i = 0; i < paras_.size(); ++i) old.emplace(paras_[i].Key, i);

  const std::vector<ParaRange> ranges = SplitParagraphs(data);
  std::vector<TRVParaLayout> fresh;
  // Room for paragraphs an editor adds: growing the list moves all of it onto fresh memory,
  // which the first Enter in a long document would otherwise wait for.
  fresh.reserve(ranges.size() + ranges.size() / 8 + 16);
  int y = top;
  float maxRight = static_cast<float>(textLeft + textWidth);
  for (const ParaRange& r : ranges) {
    auto it = old.find(r.Key);
    const bool known = it != old.end() && paras_[it->second].ItemCount == r.Count;
    if (known && !newWidth) {
      fresh.push_back(std::move(paras_[it->second]));
      // The old layout has been moved out, so a later paragraph with the same key must not find
      // it.
      old.erase(it);
      ++stats.ParagraphsReused;
    } else if (known) {
      fresh.push_back(FormatParagraph({data, style, *measurer_, r.First, r.Count, textLeft, textWidth},
                                      &paras_[it->second]));
      fresh.back().Key = r.Key;
      old.erase(it);
      ++stats.ParagraphsLaidOut;
    } else {
      fresh.push_back(FormatParagraph({data, style, *measurer_, r.First, r.Count, textLeft, textWidth}));
      fresh.back().Key = r.Key;
      ++stats.ParagraphsLaidOut;
    }
    TRVParaLayout& p = fresh.back();
    p.FirstItem = r.First;
    p.Top = y;
    y += p.Height;
    for (const TRVLine& line : p.Lines) maxRight = std::max(maxRight, line.Right);
    // The paragraph that crosses the limit is kept, and Stopped is set only if others follow: with
    // stopBelow 500, an end at 500 goes on and one at 501 stops.
    if (y > stopBelow && &r != &ranges.back()) {
      stats.Stopped = true;
      break;
    }
  }
  paras_ = std::move(fresh);
  bottom_ = y;
  maxRight_ = static_cast<int>(std::ceil(maxRight));
  return stats;
}

int TRVDocLayout::ParagraphAtY(int y) const {
  if (paras_.empty()) return -1;
  // Finds the first paragraph that starts below y and steps back one: with tops 0, 20 and 50, y 35
  // gives index 1. A y past the end gives the last paragraph.
  auto it = std::upper_bound(paras_.begin(), paras_.end(), y,
                             [](int value, const TRVParaLayout& p) { return value < p.Top; });
  if (it == paras_.begin()) return 0;
  return static_cast<int>(it - paras_.begin()) - 1;
}

int TRVDocLayout::ParagraphOfItem(int itemNo) const {
  auto it = std::upper_bound(paras_.begin(), paras_.end(), itemNo,
                             [](int value, const TRVParaLayout& p) { return value < p.FirstItem; });
  if (it == paras_.begin()) return -1;
  const int index = static_cast<int>(it - paras_.begin()) - 1;
  const TRVParaLayout& p = paras_[static_cast<size_t>(index)];
  // Items behind the last laid-out paragraph, as after a stopped layout, fail this test and give
  // -1.
  return itemNo < p.FirstItem + p.ItemCount ? index : -1;
}

}  // namespace richdoc
