// Laying out again after an edit: only the paragraphs the edit touched.

#include <algorithm>
#include <cmath>

#include "richdoc/layout/RVParagraphFormatter.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/layout/TRVDocLayout.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

// The same key Update gives a paragraph, so a later Update reuses what was laid out here.
std::uint64_t ParagraphKey(const TCustomRVData& data, int first, int count) {
  std::uint64_t key = 0;
  for (int i = first; i < first + count; ++i) key = MixParagraphKey(key, data.GetItem(i)->Revision());
  return MixParagraphKey(key, static_cast<std::uint64_t>(count));
}

}  // namespace

TRVLayoutStats TRVDocLayout::UpdateRange(const TCustomRVData& data, const TRVStyle& style, int textLeft, int textWidth,
                                         int top, int first, int oldEnd, int newEnd) {
  // Paragraphs outside the range are kept as they are, so the measurer, style and width they were
  // made with must still apply.
  const bool sameSetting = measurer_ && style_ == &style && styleRevision_ == style.Revision() &&
                           textLeft == textLeft_ && textWidth == textWidth_;
  if (!sameSetting || paras_.empty() || data.Count() == 0 || first < 0 || newEnd < first || oldEnd < first)
    return Update(data, style, textLeft, textWidth, top);
  const int oldCount = paras_.back().FirstItem + paras_.back().ItemCount;
  const int delta = newEnd - oldEnd;
  // Say paragraphs hold items 0-2, 3-4 and 5-7, and item 3 is split into two paragraphs: first 3,
  // oldEnd 4, newEnd 5, delta 1. Item 2 then gives pa 0, and item 4 gives pb 1.
  const int pa = ParagraphOfItem(std::max(first - 1, 0));
  // oldEnd is the item just after the changed ones, so a paragraph that begins there is laid out
  // again too. The min keeps the lookup inside the list when the edit reached the end.
  const int pb = ParagraphOfItem(std::min(oldEnd, oldCount - 1));
  // After a stopped layout the list ends before the document does, so the counts do not add up and
  // Update takes over.
  if (pa < 0 || pb < pa || oldCount + delta != data.Count()) return Update(data, style, textLeft, textWidth, top);
  const int newFirst = paras_[static_cast<size_t>(pa)].FirstItem;
  const TRVParaLayout& lastOld = paras_[static_cast<size_t>(pb)];
  // The old last item, moved by the change in count: 3 + 2 - 1 + 1 = 5 in the example.
  const int newLast = lastOld.FirstItem + lastOld.ItemCount - 1 + delta;
  // The new range has to begin and end on paragraph borders, or the loop below would lay out only
  // part of a paragraph.
  if (newLast < newFirst || newLast >= data.Count() || data.GetLastParaItem(newLast) != newLast ||
      !data.IsParaStart(newFirst))
    return Update(data, style, textLeft, textWidth, top);

  TRVLayoutStats stats;
  std::vector<TRVParaLayout> fresh;
  int y = paras_[static_cast<size_t>(pa)].Top;
  int oldHeight = 0;
  for (int i = pa; i <= pb; ++i) oldHeight += paras_[static_cast<size_t>(i)].Height;
  float maxRight = static_cast<float>(maxRight_);
  for (int start = newFirst; start <= newLast;) {
    const int last = data.GetLastParaItem(start);
    const int count = last - start + 1;
    fresh.push_back(FormatParagraph({data, style, *measurer_, start, count, textLeft, textWidth}));
    TRVParaLayout& p = fresh.back();
    p.Key = ParagraphKey(data, start, count);
    p.FirstItem = start;
    p.Top = y;
    y += p.Height;
    for (const TRVLine& line : p.Lines) maxRight = std::max(maxRight, line.Right);
    ++stats.ParagraphsLaidOut;
    start = last + 1;
  }
  // Taken before the new paragraphs overwrite the entry at pa, whose old Top is the base of the
  // sum. Old heights 40 + 20 against new 40 + 20 + 20 give 20.
  const int heightDelta = (y - paras_[static_cast<size_t>(pa)].Top) - oldHeight;
  // Typing changes one paragraph into one: replace in place, so a long document's list is not
  // shifted twice per key. Only the difference in count is erased or inserted.
  const size_t oldSpan = static_cast<size_t>(pb - pa + 1);
  const size_t common = std::min(oldSpan, fresh.size());
  const auto at = paras_.begin() + pa;
  std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common), at);
  if (oldSpan > common)
    paras_.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(oldSpan));
  else if (fresh.size() > common)
    paras_.insert(at + static_cast<std::ptrdiff_t>(common),
                  std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(common)),
                  std::make_move_iterator(fresh.end()));
  // Paragraphs behind the replaced ones are shifted, not laid out: in the example FirstItem 5
  // becomes 6. Typing that changes neither count nor height skips the walk.
  if (delta != 0 || heightDelta != 0) {
    for (size_t i = static_cast<size_t>(pa) + fresh.size(); i < paras_.size(); ++i) {
      paras_[i].FirstItem += delta;
      paras_[i].Top += heightDelta;
    }
  }
  // fresh keeps its size although its elements were moved out, so it still counts the new
  // paragraphs.
  stats.ParagraphsReused = static_cast<int>(paras_.size() - fresh.size());
  bottom_ += heightDelta;
  maxRight_ = static_cast<int>(std::ceil(maxRight));
  return stats;
}

// Takes the short way only if the layout matched the document just before this edit, which
// revisionBefore tells; otherwise an earlier change would be missed, and Reformat does the whole.
TRVLayoutStats TRVDocument::FormatChanged(int first, int oldEnd, int newEnd, std::uint64_t revisionBefore) {
  const int textWidth = TextWidthFor(clientWidth_);
  layout_.SetLineGaps(LineGaps);
  if (revisionBefore != formattedRevision_ || Layout().TextWidth() != textWidth) return Reformat();
  const TRVLayoutStats stats =
      layout_.UpdateRange(*this, *GetRVStyle(), LeftMargin, textWidth, TopMargin, first, oldEnd, newEnd);
  formattedRevision_ = Revision();
  documentHeight_ = layout_.Bottom() + BottomMargin;
  formattedWidth_ = std::max(layout_.MaxRight(), LeftMargin + textWidth) + RightMargin;
  return stats;
}

}  // namespace richdoc
