#pragma once
// The laid-out state of a document: one TRVParaLayout per paragraph, in document order,
// with their tops. Update reuses the layout of every paragraph whose items (and their
// revisions), the text width and the style sheet are unchanged, so editing one paragraph
// costs the layout of that paragraph plus a walk over the paragraph list.

#include <limits>
#include <memory>
#include <vector>

#include "richdoc/layout/RVLayoutTypes.h"
#include "richdoc/layout/RVTextMeasurer.h"

namespace richdoc {

class TCustomRVData;
class TRVStyle;

struct TRVLayoutStats {
  int ParagraphsLaidOut = 0;
  int ParagraphsReused = 0;
  bool Stopped = false;  // the layout stopped below stopBelow: only the paragraphs above it are laid out
};

class TRVDocLayout {
 public:
  // Lays out what changed since the last call. textLeft is the document x of the text area.
  // A table cell passes the measurer of the document holding it (shared), so that fonts and
  // word widths are measured once per document rather than once per cell.
  // Once a paragraph ends below stopBelow, the paragraphs after it are left out (Stopped):
  // a caller that only needs to know the document is taller than that saves their layout.
  TRVLayoutStats Update(const TCustomRVData& data, const TRVStyle& style, int textLeft, int textWidth, int top,
                        TRVTextMeasurer* shared = nullptr, int stopBelow = std::numeric_limits<int>::max());
  // Lays out again only the paragraphs holding the items [first, newEnd) of data, which were
  // [first, oldEnd) in the last layout, plus the paragraph before (a join changes it); the
  // paragraphs after move by the change in items and height. The caller vouches that nothing
  // else changed; the width and the style sheet must be those of the last layout, else this is
  // Update. MaxRight only grows here.
  TRVLayoutStats UpdateRange(const TCustomRVData& data, const TRVStyle& style, int textLeft, int textWidth, int top,
                             int first, int oldEnd, int newEnd);

  const std::vector<TRVParaLayout>& Paragraphs() const { return paras_; }
  int Bottom() const { return bottom_; }
  int TextWidth() const { return textWidth_; }
  // The widest extent of any line, document x.
  int MaxRight() const { return maxRight_; }
  // Paragraph index holding the y (document coordinates), clamped to the paragraphs.
  int ParagraphAtY(int y) const;
  // Paragraph index holding the item, or -1.
  int ParagraphOfItem(int itemNo) const;
  // The fonts and word widths the layout was measured with (a cache, hence usable from
  // const code such as painting).
  TRVTextMeasurer& Measurer() const { return *measurer_; }
  // Lines with the fonts' line gaps (printed pages; see TRVTextMeasurer). A change lays every
  // paragraph out again at the next Update.
  void SetLineGaps(bool on);

 private:
  std::vector<TRVParaLayout> paras_;
  std::unique_ptr<TRVTextMeasurer> ownMeasurer_;
  TRVTextMeasurer* measurer_ = nullptr;
  bool lineGaps_ = false;
  const TRVStyle* style_ = nullptr;
  std::uint64_t styleRevision_ = 0;
  int textLeft_ = -1;
  int textWidth_ = -1;
  int bottom_ = 0;
  int maxRight_ = 0;
};

}  // namespace richdoc
