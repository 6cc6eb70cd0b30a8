// Paragraph styles for the reader's current paragraph state: a fixed style, the closest
// existing style by score, or an exact match added when missing; plus the conversion of
// RTF borders, tabs and line spacing into the document's paragraph model.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/builder/RVStyleFacts.h"
#include "rtf/builder/RVStyleCompare.h"

namespace rtf {

using richdoc::TCustomRVData;
using richdoc::TParaInfo;
using richdoc::TRVBorderStyle;

namespace {

// Points of the closest-style score.
constexpr int kAlignmentScore = 50000;
// The constants named Weight are handed to RV_CompareInts or RV_CompareColors as their weight
// argument, while those named Score or Bonus are points for a match. Only their size relative to
// each other matters, because FindBestParaNo just looks for the highest sum.
constexpr int kIndentWeight = 1000;
constexpr int kBackgroundWeight = 10000;
constexpr int kBackgroundBonus = 50000;
constexpr int kKeepFlagScore = 500;
constexpr int kSpaceBetweenPenalty = -20000;
constexpr int kSingleSpacingScore = 5000;
constexpr int kLineSpacingWeight = 5000;
constexpr int kNoBorderScore = 20000;
constexpr int kOffsetWeight = 1000;
constexpr int kSideScore = 5000;
constexpr int kSideWidthWeight = 1000;
constexpr int kSideColorWeight = 3333;
constexpr int kSideColorBonus = 3000;
constexpr int kSideStyleScore = 1000;
constexpr int kTabPositionWeight = 200;
constexpr int kTabAlignScore = 100;
constexpr int kTabLeaderScore = 50;
// Unlike kSpaceBetweenPenalty, which is negative and added, this one is positive and TabScore
// subtracts it. Changing the sign of either turns the penalty into a reward.
constexpr int kTabCountPenalty = 400;

constexpr int kSinglePercent = 100;
// \sl counts in 240ths of a line here, so a value of 360 becomes 360 * 100 / 240 = 150 percent.
// The division is done in integers and cuts off the fraction: 250 gives 104.
constexpr int kTwipsPerLine = 240;  // \sl of single spacing with \slmult1

// Indexed directly by the RTF tab alignment. The fourth entry turns a decimal tab into a
// right-aligned stop, so in the document it can no longer be told from a real right tab.
constexpr std::array<richdoc::TRVTabAlign, 4> kTabAligns = {richdoc::rvtaLeft, richdoc::rvtaRight,
                                                            richdoc::rvtaCenter, richdoc::rvtaRight};
// Pins the enumerator values to the array positions above; renumbering the enum then fails to
// compile instead of silently swapping alignments.
static_assert(rtf_tab_Left == 0 && rtf_tab_Right == 1 && rtf_tab_Center == 2 && rtf_tab_Decimal == 3);

// The leaders as the document's tab stops draw them; index by TRVRTFTabLeader.
const QString& LeaderText(TRVRTFTabLeader leader) {
  // Static, because the function returns a reference into the array, which has to outlive the
  // call. No leader is the null QString in the first place.
  static const std::array<QString, 6> kLeaders = {QString(), QStringLiteral("."), QString(QChar(0xB7)),
                                                  QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("=")};
  static_assert(rtf_tl_None == 0 && rtf_tl_Dot == 1 && rtf_tl_MiddleDot == 2 && rtf_tl_Hyphen == 3 &&
                rtf_tl_Underline == 4 && rtf_tl_EqualSign == 5);
  // The index isn't checked, so the leader has to be one of the six values asserted above.
  return kLeaders[leader];
}

// Used only to visit the four sides once each; results are stored or summed by side, so this order
// doesn't affect them. BorderOf picks its representative side with an order of its own.
constexpr std::array<TRVRTFSide, 4> kSidesInOrder = {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom};

bool IsOuterEnd(TRVRTFSide side) { return side == rtf_side_Right || side == rtf_side_Bottom; }

// Widths are in pixels. The defaults mean no border at all, which is what an RTF line of kind none
// converts to; internalWidth stays 0 for the styles drawn as one line.
struct ConvertedBorder {
  TRVBorderStyle style = richdoc::rvbNone;
  int width = 0;
  int internalWidth = 0;
};

int Round(double value) { return static_cast<int>(std::lround(value)); }

// "heading 1" to "heading 9" in any case: the names word processors give their heading
// styles (and write into the style sheet), with or without \outlinelevel.
int HeadingLevelOfName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  constexpr std::string_view kHeading = "heading ";
  // After trimming, the name has to be the prefix plus exactly one character: "Heading 2" passes,
  // while "heading" and "heading 10" give 0. The check also keeps the loop below from reading past
  // the end of the name.
  if (name.size() != kHeading.size() + 1) return 0;
  for (std::size_t i = 0; i < kHeading.size(); ++i) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII letters.
    if (std::tolower(static_cast<unsigned char>(name[i])) != kHeading[i]) return 0;
  }
  const char digit = name.back();
  // The upper bound follows kOutlineLevels, so a digit beyond the levels the model knows counts as
  // no heading and returns 0.
  return digit >= '1' && digit < '1' + kOutlineLevels ? digit - '0' : 0;
}

// The paragraph's own \outlinelevel, else that of its style sheet entry, else the level its
// style's name says.
int OutlineLevelOf(const TRVRTFParaProperties& para, const TRVRTFStyleSheet& styles) {
  if (para.OutlineLevel > 0) return para.OutlineLevel;
  const TRVRTFStyleSheetEntry* entry = styles.GetEntry(para.StyleNumber);
  // A style number without an entry, or one that belongs to another kind of style than a paragraph
  // style, gives level 0, the same as a paragraph that is no heading.
  if (!entry || entry->StyleType != rtf_sst_Par) return 0;
  if (entry->ParaFormat.OutlineLevel > 0) return entry->ParaFormat.OutlineLevel;
  return HeadingLevelOfName(entry->StyleName);
}

// One RTF side line as the document's border model draws it. `outerEnd` tells a right or
// bottom side, for which thick-thin lines are drawn mirrored.
ConvertedBorder ConvertBorder(TRVRTFBorderType type, std::int32_t widthTw, bool outerEnd, double factor) {
  // Computed from twips in one step. The cases that need a fraction or a multiple start from
  // widthTw again instead of from w, so the rounding happens once: a line of 1.4 px doubled is 2.8
  // and gives 3, where doubling the rounded 1 would give 2.
  const int w = Round(widthTw * factor);
  // The model names its styles by where the thick line lies, inside or outside, whereas RTF names
  // them in a fixed direction. The two names therefore swap between left or top and right or
  // bottom.
  const TRVBorderStyle thickThin = outerEnd ? richdoc::rvbThickInside : richdoc::rvbThickOutside;
  const TRVBorderStyle thinThick = outerEnd ? richdoc::rvbThickOutside : richdoc::rvbThickInside;
  switch (type) {
    case rtf_brdr_None:
      return {};
    case rtf_brdr_DoubleThickness:
      return {richdoc::rvbSingle, Round(widthTw * factor * 2), 0};
    case rtf_brdr_Hairline:
      return {richdoc::rvbSingle, 1, 0};
    case rtf_brdr_Double:
    case rtf_brdr_DoubleWavy:
      // The second number grows with the line: w = 1 gives 1, w = 2 gives 3 and w = 3 gives 5.
      return {richdoc::rvbDouble, w, 2 * w - 1};
    case rtf_brdr_Triple:
      return {richdoc::rvbTriple, w, 2 * w - 1};
    // A worked case for a line of 4 px: h is 2, and the internal width is 2 + 3 / 2 = 3 in integer
    // division. The medium variant below gives 2 * 2 + 1 = 5 for the same line, and the large one
    // a width of 1 with 4 + 1 = 5.
    case rtf_brdr_ThickThinSmall: {
      const int h = Round(widthTw * factor / 2);
      return {thickThin, h, h + (h + 1) / 2};
    }
    case rtf_brdr_ThickThinMed: {
      const int h = Round(widthTw * factor / 2);
      return {thickThin, h, 2 * h + (h + 1) / 2};
    }
    case rtf_brdr_ThickThinLarge:
      return {thickThin, 1, w + 1};
    case rtf_brdr_ThinThickSmall: {
      // For a line of 8 px this is 3 + 1 = 4, with an internal width of 4 + 5 / 2 = 6. The added 1
      // keeps the width from falling to 0 for very thin lines.
      const int t = Round(widthTw * factor * 3 / 8) + 1;
      return {thinThick, t, t + (t + 1) / 2};
    }
    case rtf_brdr_ThinThickMed: {
      const int h = Round(widthTw * factor / 2);
      return {thinThick, h, 2 * h + (h + 1) / 2};
    }
    case rtf_brdr_ThinThickLarge:
      return {thinThick, 1, w + 1};
    // Three lines are symmetric, so the variants from here on use the triple style and need no
    // mirroring by outerEnd. A small one of 6 px gives width 2 and internal width 3.
    case rtf_brdr_ThinThickThinSmall: {
      const int g = Round(widthTw * factor / 3);
      return {richdoc::rvbTriple, g, 2 * g - 1};
    }
    case rtf_brdr_ThinThickThinMed: {
      const int h = Round(widthTw * factor / 2);
      return {richdoc::rvbTriple, h, 3 * h - 1};
    }
    case rtf_brdr_ThinThickThinLarge:
      return {richdoc::rvbTriple, 1, w};
    case rtf_brdr_Wavy:
      return {richdoc::rvbWavy, w, 0};
    // Relief shows in two halves of light and dark: at least 2 px.
    case rtf_brdr_Emboss: return {richdoc::rvbEmboss, std::max(w, 2), 0};
    case rtf_brdr_Engrave: return {richdoc::rvbEngrave, std::max(w, 2), 0};
    case rtf_brdr_Inset: return {richdoc::rvbInset, w, 0};
    case rtf_brdr_Outset: return {richdoc::rvbOutset, w, 0};
    default:  // single, shadow, dotted, dashed, striped
      return {richdoc::rvbSingle, w, 0};
  }
}

// Fills a temporary TRVBorder so that the sum comes from the model's own GetTotalWidth, the same
// method FindBestParaNo calls on existing styles.
int TotalBorderWidth(TRVBorderStyle style, int width, int internalWidth) {
  richdoc::TRVBorder border;
  border.Style = style;
  border.Width = width;
  border.InternalWidth = internalWidth;
  return border.GetTotalWidth();
}

bool SideVisible(const richdoc::TRVBooleanRect& visible, TRVRTFSide side) {
  switch (side) {
    case rtf_side_Left:
      return visible.Left;
    case rtf_side_Top:
      return visible.Top;
    case rtf_side_Right:
      return visible.Right;
    case rtf_side_Bottom:
      return visible.Bottom;
  }
  // Reached only for a value outside the four sides; the switch has no default.
  return false;
}

}  // namespace


// Makes the indents and spacing at least large enough to hold the border. With a left offset of 4
// and a total border width of 3, d is 2 and left becomes at least 6: an indent of 0 grows to 6,
// one of 40 stays. FindParaNo and AddPara both apply this to their own copy; if only one did,
// added styles would not be found again.
void TRVRTFReaderProperties::ParaFacts::EnlargeForBorder(const TRVConvertedBorder& border) {
  if (!border.HasOffsets) return;
  const int d = TotalBorderWidth(border.Style, border.Width, border.InternalWidth) - 1;
  left = std::max(left, border.Offsets.Left + d);
  before = std::max(before, border.Offsets.Top + d);
  right = std::max(right, border.Offsets.Right + d);
  after = std::max(after, border.Offsets.Bottom + d);
}

// Decides whether ParaNoOf may reuse its last answer, so each fact that FindParaNo or AddPara
// reads has to be compared here. The line between paragraphs is left out: it never enters the
// style of the paragraph itself, and ApplyLineBetween handles it separately.
bool TRVRTFReaderProperties::ParaFacts::operator==(const ParaFacts& o) const {
  const auto sameSide = [](const TRVRTFBorderSide& a, const TRVRTFBorderSide& b) {
    return a.LineKind == b.LineKind && a.LineWidthTw == b.LineWidthTw && a.LineColor == b.LineColor &&
           a.GapTw == b.GapTw;
  };
  return left == o.left && right == o.right && first == o.first && before == o.before && after == o.after &&
         alignment == o.alignment && multipleSpacing == o.multipleSpacing && percent == o.percent &&
         shading == o.shading && keepLines == o.keepLines && keepWithNext == o.keepWithNext &&
         pageBreakBefore == o.pageBreakBefore && tabs == o.tabs &&
         hasBorder == o.hasBorder && bidi == o.bidi && outlineLevel == o.outlineLevel &&
         printedMinLine == o.printedMinLine && std::equal(sides.begin(), sides.end(), o.sides.begin(), sameSide);
}

// Gathers the reader's paragraph state in the units of the document model, before any room for
// borders is added. It changes nothing, so it can be called repeatedly; the adjustments that
// depend on the previous paragraph are made afterwards in ReturnParaNo_.
TRVRTFReaderProperties::ParaFacts TRVRTFReaderProperties::CurrentParaFacts() const {
  const TRVRTFParaProperties& para = reader_->CurrentState().ParaFormat;
  ParaFacts facts;
  facts.left = TwipsToPixels(para.LeftIndentTw);
  facts.right = TwipsToPixels(para.RightIndentTw);
  facts.first = TwipsToPixels(para.FirstIndentTw);
  facts.before = TwipsToPixels(para.SpaceBeforeTw);
  facts.after = TwipsToPixels(para.SpaceAfterTw);
  // This plain cast relies on both enumerations having equal values, which the static_assert after
  // this function checks.
  facts.alignment = static_cast<richdoc::TRVAlignment>(para.Alignment);
  facts.multipleSpacing = para.LineSpacingMulti != 0;
  // The sign of \sl is dropped here, but the test for "at least" spacing further down reads the
  // signed value from para again.
  facts.percent = std::abs(para.LineSpacing) * kSinglePercent / kTwipsPerLine;
  facts.shading = para.ParaColor;
  facts.keepLines = para.KeepLinesTogether;
  facts.keepWithNext = para.KeepWithNext;
  // A section that starts a new page is expressed through its paragraph's page break option, so
  // both sources end in the same fact.
  facts.pageBreakBefore = para.PageBreakBefore || SectionStartsPage();
  if (para.RightToLeft) facts.bidi = richdoc::rvbdRightToLeft;
  facts.outlineLevel = OutlineLevelOf(para, reader_->StyleSheet());
  // "At least" spacing leaves the paragraph's style as it is (its lines on screen keep their
  // height) and is kept for printed pages only.
  if (!facts.multipleSpacing && para.LineSpacing > 0) facts.printedMinLine = TwipsToPixels(para.LineSpacing);
  // When tabs are turned into spaces (SpacesInTab above 0) the stops are not collected. TabsMatch
  // and TabScore make the same test and then ignore the tabs of the styles.
  if (style_->SpacesInTab == 0 && para.HasTabs()) {
    const TRVRTFTabList& tabs = *para.Tabs();
    for (std::size_t i = 0; i < tabs.Count(); ++i) {
      const TRVRTFTab& tab = tabs.Get(i);
      facts.tabs.push_back({TwipsToPixels(tab.TabPosTw), kTabAligns[tab.TabAlign], LeaderText(tab.TabLeader)});
    }
    // The sort has to be stable: stops at one position keep the order they were given in, and the
    // loop below relies on that to keep the later one.
    std::stable_sort(facts.tabs.begin(), facts.tabs.end(),
                     [](const richdoc::TRVTabInfo& a, const richdoc::TRVTabInfo& b) { return a.Position < b.Position; });
    // A stop given twice at one place is one stop, the later one winning: a list paragraph
    // restates its marker's stop, and two stops there would grow by one on every save.
    std::vector<richdoc::TRVTabInfo> unique;
    for (std::size_t i = 0; i < facts.tabs.size(); ++i) {
      // Skips a stop when the next one has the same position, so for 48, 96, 96 the first 96 is
      // dropped and the second kept. Positions are compared in pixels, after conversion, so stops
      // that differ only in twips can merge too.
      if (i + 1 < facts.tabs.size() && facts.tabs[i + 1].Position == facts.tabs[i].Position) continue;
      unique.push_back(facts.tabs[i]);
    }
    facts.tabs = std::move(unique);
  }
  facts.between = para.BetweenBorder;
  facts.hasBorder = para.HasBorder();
  if (facts.hasBorder) {
    for (const TRVRTFSide side : kSidesInOrder) {
      // A side the paragraph border doesn't have leaves the default entry in place.
      if (const TRVRTFBorderSide* s = para.Border()->Sides(side)) facts.sides[side] = *s;
    }
  }
  return facts;
}

// Checks the values that CurrentParaFacts casts from the RTF alignment to the document's.
static_assert(rtf_al_Left == static_cast<int>(richdoc::rvaLeft) && rtf_al_Right == static_cast<int>(richdoc::rvaRight) &&
              rtf_al_Center == static_cast<int>(richdoc::rvaCenter) &&
              rtf_al_Justify == static_cast<int>(richdoc::rvaJustify));

// Describes the border of the state as it stands, without the changes ReturnParaNo_ makes for the
// previous paragraph.
TRVConvertedBorder TRVRTFReaderProperties::CurrentBorder() const { return BorderOf(CurrentParaFacts()); }

// The model has one line style, width and color for all sides, while RTF gives each side its own.
// One side is therefore chosen to supply them, and only the offsets are taken per side; which
// sides are shown is worked out later from the facts.
TRVConvertedBorder TRVRTFReaderProperties::BorderOf(const ParaFacts& facts) const {
  TRVConvertedBorder border;
  if (!facts.hasBorder) return border;
  border.HasOffsets = true;
  border.Offsets.Left = TwipsToPixels(facts.sides[rtf_side_Left].GapTw);
  border.Offsets.Top = TwipsToPixels(facts.sides[rtf_side_Top].GapTw);
  border.Offsets.Right = TwipsToPixels(facts.sides[rtf_side_Right].GapTw);
  border.Offsets.Bottom = TwipsToPixels(facts.sides[rtf_side_Bottom].GapTw);
  // The first side with a line, in this order, stands for the whole border.
  TRVRTFSide representative = rtf_side_Right;
  // Right is the fallback and needs no test. If it has no line either, ConvertBorder returns the
  // none style and the border stays empty, though its offsets are set.
  for (const TRVRTFSide side : {rtf_side_Top, rtf_side_Left, rtf_side_Bottom}) {
    if (facts.sides[side].LineKind != rtf_brdr_None) {
      representative = side;
      break;
    }
  }
  const TRVRTFBorderSide& side = facts.sides[representative];
  const ConvertedBorder converted = ConvertBorder(side.LineKind, side.LineWidthTw, IsOuterEnd(representative), pixelsPerTwip_);
  border.Style = converted.style;
  border.Width = converted.width;
  border.InternalWidth = converted.internalWidth;
  border.Color = side.LineColor;
  return border;
}

// Picks the style number for the paragraph that is about to start. In rvrsAddIfNeeded mode it also
// restyles the paragraph before it, taking the last item present as that paragraph's end, so it
// has to run before items of the new paragraph are inserted. The start facts hold the state as
// read, the chosen facts the state after contextual spacing.
int TRVRTFReaderProperties::ReturnParaNo_() {
  switch (ParaStyleMode) {
    case rvrsUseSpecified:
      return paraStyleNo_;
    case rvrsUseClosest:
      work_.paragraphStartFacts = std::make_shared<const ParaFacts>(CurrentParaFacts());
      return FindBestParaNo();
    case rvrsAddIfNeeded:
      break;
  }
  ParaFacts facts = CurrentParaFacts();
  work_.paragraphStartFacts = std::make_shared<const ParaFacts>(facts);
  ApplyContextualSpacing(facts);
  ApplyLineBetween(facts);
  work_.paragraphChosenFacts = std::make_shared<const ParaFacts>(facts);
  // Has to come last, since contextual spacing may have set the space before to 0 and the lookup
  // must see that.
  return ParaNoOf(facts);
}

// Remembers only the last facts and their number, which saves the search through all styles for a
// run of paragraphs formatted alike. The key is the facts before room for the border is added, as
// the callees enlarge copies.
int TRVRTFReaderProperties::ParaNoOf(const ParaFacts& facts) {
  MatchCache& cache = *matchCache_;
  if (cache.paraKey && *cache.paraKey == facts) return cache.paraStyleNo;
  const TRVConvertedBorder border = BorderOf(facts);
  const int found = FindParaNo(facts, border);
  cache.paraKey = facts;
  cache.paraStyleNo = found >= 0 ? found : AddPara(facts, border);
  return cache.paraStyleNo;
}

// \contextualspace: paragraphs of one style that follow each other lose the spacing between
// them, the earlier one its space after (its items move to a style without it), the later
// one its space before.
void TRVRTFReaderProperties::ApplyContextualSpacing(ParaFacts& facts) {
  const TRVRTFParaProperties& para = reader_->CurrentState().ParaFormat;
  WorkState& w = work_;
  // Both paragraphs have to ask for contextual spacing; the same style number alone is not enough.
  // The container test keeps the first paragraph of a cell or another nested document from pairing
  // with one outside it.
  const bool follows = para.ContextualSpace && w.previousContextual && w.previousContainer == w.container &&
                       w.previousStyleNumber == para.StyleNumber;
  // Recorded before the early return, so that each paragraph is compared with its direct
  // predecessor even when the two don't pair up.
  w.previousContainer = w.container;
  w.previousContextual = para.ContextualSpace;
  w.previousStyleNumber = para.StyleNumber;
  if (!follows) return;
  facts.before = 0;
  RestylePreviousParagraph([](TParaInfo& without) {
    // Returning false tells RestylePreviousParagraph that nothing changed, which avoids a needless
    // search or a duplicate style.
    if (without.SpaceAfter == 0) return false;
    without.SpaceAfter = 0;
    return true;
  });
}

// Gives the paragraph before the current one a modified style. The change is made on a copy, so
// other paragraphs that share the old style keep their look; an equal existing style is reused,
// otherwise the copy is added. Returns false, with the document untouched, if there is no previous
// paragraph or the callback declines.
template <typename Change>
bool TRVRTFReaderProperties::RestylePreviousParagraph(Change&& change) {
  WorkState& w = work_;
  TCustomRVData& data = *w.container;
  // In the target document the text goes in at insertionIndex, and items from there on were not
  // read before this paragraph; in another container the previous item is simply the last. For
  // insertionIndex 5 the paragraph ends at item 4.
  const int last = w.container == w.target ? w.insertionIndex - 1 : data.Count() - 1;
  if (last < 0 || last >= data.Count()) return false;
  const int first = data.GetFirstParaItem(last);
  const int paraNo = data.GetItem(first)->ParaNo;
  if (paraNo < 0 || paraNo >= static_cast<int>(Style().ParaStyles.size())) return false;
  // A copy and not a reference: the callback must not alter the shared style, and push_back below
  // may move the whole list.
  TParaInfo changed = Style().ParaStyles[static_cast<std::size_t>(paraNo)];
  if (!change(changed)) return false;
  changed.Standard = false;
  int newNo = -1;
  for (int i = 0; i < static_cast<int>(Style().ParaStyles.size()); ++i) {
    const TParaInfo& candidate = Style().ParaStyles[static_cast<std::size_t>(i)];
    // Standard styles are passed over even when equal, and the added copy is marked as not
    // standard, so a later search finds it here.
    if (!candidate.Standard && candidate.IsEqual(changed)) {
      newNo = i;
      break;
    }
  }
  if (newNo < 0) {
    Style().ParaStyles.push_back(std::move(changed));
    Style().Changed();
    newNo = static_cast<int>(Style().ParaStyles.size()) - 1;
  }
  // All items of a paragraph have to carry the same style number, so the whole range from its
  // first item is changed, not just the last one.
  for (int i = first; i <= last; ++i) {
    data.GetItem(i)->ParaNo = newNo;
    data.ItemChanged(i);
  }
  return true;
}

namespace {

bool SameLine(const TRVRTFBorderSide& a, const TRVRTFBorderSide& b) {
  return a.LineKind == b.LineKind && a.LineWidthTw == b.LineWidthTw && a.LineColor == b.LineColor && a.GapTw == b.GapTw;
}

// Facts of two paragraphs: the same sides and line between.
template <typename Facts>
bool SameBorder(const Facts& a, const Facts& b) {
  // The line between is compared along with the four sides, so two paragraphs without a box but
  // with different lines between don't count as having one border.
  if (a.hasBorder != b.hasBorder || !SameLine(a.between, b.between)) return false;
  for (size_t side = 0; side < a.sides.size(); ++side) {
    if (!SameLine(a.sides[side], b.sides[side])) return false;
  }
  return true;
}

}  // namespace

// \brdrbtw: word processors draw the line between two paragraphs of one border (sides and
// line between alike). A paragraph with no box of its own gets it as its bottom line where
// the next paragraph has the same border; one with a box keeps its box, whose bottom stands
// there already.
void TRVRTFReaderProperties::ApplyLineBetween(const ParaFacts& facts) {
  WorkState& w = work_;
  // Stored on each call, before any test, so the next paragraph compares with this one whether or
  // not a line is drawn now. std::exchange hands back the old value in the same step.
  const std::shared_ptr<const ParaFacts> previous = std::exchange(w.previousBorderFacts, std::make_shared<const ParaFacts>(facts));
  TCustomRVData* const previousContainer = std::exchange(w.previousBorderContainer, w.container);
  if (facts.between.LineKind == rtf_brdr_None || facts.hasBorder || !previous || previousContainer != w.container ||
      !SameBorder(*previous, facts)) {
    return;
  }
  const ConvertedBorder line =
      ConvertBorder(facts.between.LineKind, facts.between.LineWidthTw, true, pixelsPerTwip_);
  RestylePreviousParagraph([&](TParaInfo& para) {
    // A previous paragraph whose style already draws a border is left alone; its offsets and
    // visible sides would otherwise be overwritten.
    if (para.Border.Style != richdoc::rvbNone) return false;
    para.Border.Style = line.style;
    para.Border.Width = line.width;
    para.Border.InternalWidth = line.internalWidth;
    para.Border.Color = facts.between.LineColor;
    // The sides are in the order left, top, right, bottom, so only the bottom is shown.
    para.Border.VisibleBorders = richdoc::TRVBooleanRect{false, false, false, true};
    para.Border.BorderOffsets = richdoc::TRVRect{0, 0, 0, TwipsToPixels(facts.between.GapTw)};
    return true;
  });
}

bool TRVRTFReaderProperties::TabsMatch(const TParaInfo& para, const ParaFacts& facts) const {
  return style_->SpacesInTab > 0 || para.Tabs == facts.tabs;
}

bool TRVRTFReaderProperties::BorderMatches(const TParaInfo& para, const ParaFacts& facts,
                                           const TRVConvertedBorder& border) const {
  const richdoc::TRVBorder& b = para.Border;
  // Without a border in the RTF, only the style counts; widths, colors or offsets left in a
  // borderless style don't prevent a match.
  if (!facts.hasBorder) return b.Style == richdoc::rvbNone;
  const richdoc::TRVBooleanRect visible{facts.sides[rtf_side_Left].LineKind != rtf_brdr_None,
                                        facts.sides[rtf_side_Top].LineKind != rtf_brdr_None,
                                        facts.sides[rtf_side_Right].LineKind != rtf_brdr_None,
                                        facts.sides[rtf_side_Bottom].LineKind != rtf_brdr_None};
  // The internal width is ignored for a single line, which has no second line to keep apart. The
  // other fields are those AddPara writes, so a style it added passes this test.
  return b.Style == border.Style && b.Width == border.Width &&
         (border.Style == richdoc::rvbSingle || b.InternalWidth == border.InternalWidth) && b.Color == border.Color &&
         b.VisibleBorders == visible && b.BorderOffsets.IsEqual(border.Offsets);
}

// Searches for the reader's current state as it is, without contextual spacing applied.
int TRVRTFReaderProperties::FindParaNo(const TRVConvertedBorder& border) {
  return FindParaNo(CurrentParaFacts(), border);
}

// Takes the facts by value because it enlarges them for the border; the caller still needs the
// originals as cache key and for AddPara, which enlarges them itself. Returns the lowest matching
// index, or -1.
int TRVRTFReaderProperties::FindParaNo(ParaFacts facts, const TRVConvertedBorder& border) const {
  facts.EnlargeForBorder(border);
  const auto& styles = style_->ParaStyles;
  for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
    const TParaInfo& para = styles[static_cast<std::size_t>(i)];
    // Percentages below single spacing count as alike, so 80 matches a style with 90, but 150
    // needs exactly 150. A style that stores a space between lines matches only if that space is
    // at most 1 and the paragraph asks for no more than single spacing.
    const bool spacingMatches =
        !facts.multipleSpacing ||
        (para.LineSpacingType == richdoc::rvlsSpaceBetween
             ? para.LineSpacing <= 1 && facts.percent <= kSinglePercent
             : facts.percent == para.LineSpacing || (facts.percent < kSinglePercent && para.LineSpacing < kSinglePercent));
    // This list mirrors what AddPara stores. A property added there needs its test here too, or a
    // style that differs only in that property would be taken as a match.
    const bool match =
        para.Alignment == facts.alignment && para.LeftIndent == facts.left && para.RightIndent == facts.right &&
        para.FirstIndent == facts.first && para.SpaceBefore == facts.before && para.SpaceAfter == facts.after &&
        para.Background.Color == facts.shading &&
        ((para.Options & richdoc::rvpaoKeepLinesTogether) != 0) == facts.keepLines &&
        ((para.Options & richdoc::rvpaoKeepWithNext) != 0) == facts.keepWithNext &&
        ((para.Options & richdoc::rvpaoPageBreakBefore) != 0) == facts.pageBreakBefore && spacingMatches &&
        TabsMatch(para, facts) && BorderMatches(para, facts, border) && para.BiDiMode == facts.bidi &&
        para.OutlineLevel == facts.outlineLevel && para.PrintedMinLineHeight == facts.printedMinLine;
    if (match) return i;
  }
  return -1;
}

int TRVRTFReaderProperties::AddPara(const TRVConvertedBorder& border) { return AddPara(CurrentParaFacts(), border); }

// Appends a style built from the facts and returns its index. It doesn't look for an equal one
// first; ParaNoOf calls it only after FindParaNo has returned -1.
int TRVRTFReaderProperties::AddPara(ParaFacts facts, const TRVConvertedBorder& border) {
  facts.EnlargeForBorder(border);
  TParaInfo para;
  para.Standard = false;
  para.Alignment = facts.alignment;
  para.FirstIndent = facts.first;
  para.LeftIndent = facts.left;
  para.RightIndent = facts.right;
  para.SpaceBefore = facts.before;
  para.SpaceAfter = facts.after;
  // The percentage without the sign of \sl: a negative (exact) value would otherwise make a
  // style the exact search can never find again.
  if (facts.multipleSpacing) para.LineSpacing = facts.percent;
  para.Background.Color = facts.shading;
  if (facts.keepLines) para.Options |= richdoc::rvpaoKeepLinesTogether;
  if (facts.keepWithNext) para.Options |= richdoc::rvpaoKeepWithNext;
  if (facts.pageBreakBefore) para.Options |= richdoc::rvpaoPageBreakBefore;
  para.Tabs = facts.tabs;
  para.BiDiMode = facts.bidi;
  para.OutlineLevel = facts.outlineLevel;
  para.PrintedMinLineHeight = facts.printedMinLine;
  // Without a border the model's defaults stay, and their style of none is what BorderMatches
  // looks for.
  if (facts.hasBorder) {
    para.Border.Style = border.Style;
    para.Border.Width = border.Width;
    para.Border.InternalWidth = border.InternalWidth;
    para.Border.Color = border.Color;
    para.Border.VisibleBorders = {facts.sides[rtf_side_Left].LineKind != rtf_brdr_None,
                                  facts.sides[rtf_side_Top].LineKind != rtf_brdr_None,
                                  facts.sides[rtf_side_Right].LineKind != rtf_brdr_None,
                                  facts.sides[rtf_side_Bottom].LineKind != rtf_brdr_None};
    para.Border.BorderOffsets = border.Offsets;
  }
  Style().ParaStyles.push_back(std::move(para));
  // Tells the style collection about the addition, as is done after each push_back in this code.
  Style().Changed();
  return static_cast<int>(Style().ParaStyles.size()) - 1;
}

int TRVRTFReaderProperties::BorderScore(const TParaInfo& para, const ParaFacts& facts,
                                        const TRVConvertedBorder& border) const {
  const richdoc::TRVBorder& b = para.Border;
  const bool styleHasNone = b.Style == richdoc::rvbNone;
  // A paragraph without a border is decided by the style alone: 20000 points if that has none
  // either, else 0.
  if (!facts.hasBorder) return styleHasNone ? kNoBorderScore : 0;
  int score = RV_CompareInts(border.Offsets.Left, b.BorderOffsets.Left, kOffsetWeight) +
              RV_CompareInts(border.Offsets.Top, b.BorderOffsets.Top, kOffsetWeight) +
              RV_CompareInts(border.Offsets.Right, b.BorderOffsets.Right, kOffsetWeight) +
              RV_CompareInts(border.Offsets.Bottom, b.BorderOffsets.Bottom, kOffsetWeight);
  for (const TRVRTFSide side : kSidesInOrder) {
    const TRVRTFBorderSide& rtfSide = facts.sides[side];
    // Each RTF side is converted on its own here, unlike in BorderOf, and compared with the one
    // line the style has. A style that fits three sides of a mixed border thus still scores for
    // those three.
    const ConvertedBorder c = ConvertBorder(rtfSide.LineKind, rtfSide.LineWidthTw, IsOuterEnd(side), pixelsPerTwip_);
    const bool shown = !styleHasNone && SideVisible(b.VisibleBorders, side);
    // A missing line earns points when the style doesn't show that side either. A side present in
    // only one of the two earns nothing, but isn't punished.
    if (c.style == richdoc::rvbNone) {
      if (!shown) score += kNoBorderScore;
    } else if (shown) {
      score += kSideScore + RV_CompareInts(c.width, b.Width, kSideWidthWeight) +
               RV_CompareInts(c.internalWidth, b.InternalWidth, kSideWidthWeight) +
               RV_CompareColors(b.Color, rtfSide.LineColor, kSideColorWeight, kSideColorBonus) +
               (c.style == b.Style ? kSideStyleScore : 0);
    }
  }
  return score + TabScore(para, facts);
}

// Compares the stops pairwise by index, which makes sense because the facts are sorted by
// position. With 3 stops in the style and 1 in the paragraph, one pair is compared and the two
// left over cost 2 * 400 = 800; one of the two differences in the last line is 0.
int TRVRTFReaderProperties::TabScore(const TParaInfo& para, const ParaFacts& facts) const {
  if (style_->SpacesInTab > 0) return 0;
  const int styleCount = static_cast<int>(para.Tabs.size());
  const int rtfCount = static_cast<int>(facts.tabs.size());
  const int n = std::min(styleCount, rtfCount);
  int score = 0;
  for (int i = 0; i < n; ++i) {
    const richdoc::TRVTabInfo& mine = facts.tabs[static_cast<std::size_t>(i)];
    const richdoc::TRVTabInfo& theirs = para.Tabs[static_cast<std::size_t>(i)];
    score += RV_CompareInts(mine.Position, theirs.Position, kTabPositionWeight);
    if (mine.Align == theirs.Align) score += kTabAlignScore;
    if (mine.Leader == theirs.Leader) score += kTabLeaderScore;
  }
  return score - kTabCountPenalty * (styleCount - n) - kTabCountPenalty * (rtfCount - n);
}

// Scores each permitted style and returns the best, without adding or changing styles. A style has
// to score above 0 to be chosen, so index 0 is the answer when none does, and on a tie the earlier
// style wins.
int TRVRTFReaderProperties::FindBestParaNo() {
  const ParaFacts facts = CurrentParaFacts();
  const TRVConvertedBorder border = BorderOf(facts);
  // Spacing below single is raised to 100 here, and the style's value is treated likewise further
  // down, so 80 against 90 compares as 100 against 100.
  const int percent = std::max(facts.percent, kSinglePercent);
  const auto& styles = Style().ParaStyles;
  int best = 0;
  int bestScore = 0;
  for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
    if (!AllowUseStyle(i, false)) continue;
    const TParaInfo& para = styles[static_cast<std::size_t>(i)];
    // Styles carry the room for their border within indents and spacing, so the candidate's border
    // width is added to the paragraph's values before comparing. The first line indent is relative
    // to the left one and needs no such addition.
    const int t = para.Border.GetTotalWidth();
    int score = para.Alignment == facts.alignment ? kAlignmentScore : 0;
    score += RV_CompareInts(facts.left + t, para.LeftIndent, kIndentWeight);
    score += RV_CompareInts(facts.right + t, para.RightIndent, kIndentWeight);
    score += RV_CompareInts(facts.first, para.FirstIndent, kIndentWeight);
    score += RV_CompareInts(facts.before + t, para.SpaceBefore, kIndentWeight);
    score += RV_CompareInts(facts.after + t, para.SpaceAfter, kIndentWeight);
    score += RV_CompareColors(para.Background.Color, facts.shading, kBackgroundWeight, kBackgroundBonus);
    if (((para.Options & richdoc::rvpaoKeepLinesTogether) != 0) == facts.keepLines) score += kKeepFlagScore;
    if (((para.Options & richdoc::rvpaoKeepWithNext) != 0) == facts.keepWithNext) score += kKeepFlagScore;
    if (((para.Options & richdoc::rvpaoPageBreakBefore) != 0) == facts.pageBreakBefore) score += kKeepFlagScore;
    if (facts.multipleSpacing) {
      if (para.LineSpacingType == richdoc::rvlsSpaceBetween) {
        // percent is at least 100 by now, so the test holds only for single spacing or less. Extra
        // space between lines costs 20000 points, enough to outweigh several smaller matches.
        score += para.LineSpacing > 1 ? kSpaceBetweenPenalty : (percent <= kSinglePercent ? kSingleSpacingScore : 0);
      } else {
        score += RV_CompareInts(percent, std::max(para.LineSpacing, kSinglePercent), kLineSpacingWeight);
      }
    }
    score += BorderScore(para, facts, border);
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

// Finds a style without indents for an empty paragraph of the given alignment. The specified mode
// returns the fixed style and the closest mode index 0; only rvrsAddIfNeeded may add one.
int TRVRTFReaderProperties::GetEmptyParaNo(richdoc::TRVAlignment alignment) {
  // Only the left-aligned result is cached, as there is one slot and it doesn't record the
  // alignment; a negative value means not yet determined.
  if (alignment == richdoc::rvaLeft && work_.emptyParaCache >= 0) return work_.emptyParaCache;
  int result = 0;
  if (ParaStyleMode == rvrsUseSpecified) {
    result = paraStyleNo_;
  } else if (ParaStyleMode == rvrsAddIfNeeded) {
    auto& styles = Style().ParaStyles;
    const TParaInfo& first = styles.at(0);
    // If the first style already has no indents and the right alignment, result stays 0 and
    // nothing is searched or added.
    if (first.LeftIndent != 0 || first.RightIndent != 0 || first.FirstIndent != 0 || first.Alignment != alignment) {
      // Starts from a copy of the first style, so that its other properties, such as spacing and
      // background, carry over to the empty paragraph.
      TParaInfo wanted = first;
      wanted.LeftIndent = wanted.RightIndent = wanted.FirstIndent = 0;
      wanted.Alignment = alignment;
      const auto found = std::find_if(styles.begin(), styles.end(), [&](const TParaInfo& p) { return p.IsEqual(wanted); });
      if (found != styles.end()) {
        result = static_cast<int>(found - styles.begin());
      } else {
        wanted.Standard = false;
        styles.push_back(std::move(wanted));
        Style().Changed();
        result = static_cast<int>(styles.size()) - 1;
      }
    }
  }
  if (alignment == richdoc::rvaLeft) work_.emptyParaCache = result;
  return result;
}

}  // namespace rtf
