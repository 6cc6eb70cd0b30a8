/*
 * Works out border thickness, keeps a paragraph style's tab stops in order and compares paragraph
 * styles by their formatting.
 */
#include "richdoc/model/TParaInfo.h"

#include <algorithm>

namespace richdoc {

// Width is one stroke and InternalWidth one gap: with 2 and 3, a double border takes 2*2+3 = 7
// pixels and a triple 3*2+2*3 = 12.
int TRVBorder::GetTotalWidth() const {
  switch (Style) {
    case rvbNone: return 0;
    case rvbSingle: return Width;
    case rvbDouble: return 2 * Width + InternalWidth;
    case rvbTriple: return 3 * Width + 2 * InternalWidth;
    case rvbThickInside:
    case rvbThickOutside: return 3 * Width + InternalWidth;
    case rvbWavy: return 3 * Width;
    case rvbEmboss:
    case rvbEngrave:
    case rvbInset:
    case rvbOutset: return Width;
  }
  return 0;
}

void TParaInfo::AddTab(int position, TRVTabAlign align, const QString& leader) {
  TRVTabInfo tab{position, align, leader};
  // Needs Tabs already sorted. A tab at an occupied position goes in after the existing one and
  // replaces nothing.
  const auto at = std::upper_bound(Tabs.begin(), Tabs.end(), position,
                                   [](int pos, const TRVTabInfo& t) { return pos < t.Position; });
  Tabs.insert(at, tab);
}

// StyleName and Standard do not count; the tabs must match in order too.
bool TParaInfo::IsEqual(const TParaInfo& o) const {
  return FirstIndent == o.FirstIndent && LeftIndent == o.LeftIndent && RightIndent == o.RightIndent &&
         SpaceBefore == o.SpaceBefore && SpaceAfter == o.SpaceAfter && Alignment == o.Alignment &&
         LineSpacing == o.LineSpacing && LineSpacingType == o.LineSpacingType && Border == o.Border &&
         Background == o.Background && Tabs == o.Tabs && Options == o.Options && NextParaNo == o.NextParaNo &&
         BiDiMode == o.BiDiMode && OutlineLevel == o.OutlineLevel &&
         PrintedMinLineHeight == o.PrintedMinLineHeight;
}

}  // namespace richdoc
