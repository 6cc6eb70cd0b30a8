/*
 * Copies, resets and settles the formatting records for characters, paragraphs and sections.
 * Optional parts such as borders, markers and tabs are owned through pointers, created on first
 * request and copied deeply, so two records never share one. Some values are deliberately left out
 * of the copies and keep what the target had. Finalize turns the collected paragraph values into
 * their reported form and can be run again without changing the result.
 */
#include "rtf/reader/RtfFormatting.h"

#include <algorithm>

namespace rtf {
namespace {

// Copies an optional owned part: present exactly when the source has it.
template <typename T, typename CopyFn>
void AssignOwned(std::unique_ptr<T>& target, const std::unique_ptr<T>& source, CopyFn copy) {
  // An absent source part removes the target's, so nothing left from earlier formatting survives a
  // copy. A part present on both sides is overwritten in place and keeps its address.
  if (!source) {
    target.reset();
    return;
  }
  if (!target) target = std::make_unique<T>();
  copy(*target, *source);
}

constexpr int kFullShade = 10000;

// One colour channel of a shading mix of background b and pattern f at level (0..10000).
int MixChannel(int b, int f, int level) {
  // With background 255, pattern 0 and level 2500 this gives 255 * 7500 / 10000 = 191, the
  // fraction being dropped.
  return ((b * (kFullShade - level) + f * level) / kFullShade) & 0xFF;
}

}  // namespace

// Language and font index are passed in because the defaults would otherwise replace them. The
// font name override is cleared as well.
void TRVRTFCharProperties::Reset(std::int32_t language, std::int32_t fontIndex) {
  *this = TRVRTFCharProperties();
  Language = language;
  FontListIndex = fontIndex;
}

void TRVRTFCharProperties::Assign(const TRVRTFCharProperties& source) {
  // Both values are set aside before the whole-object copy, which would overwrite them, and put
  // back afterwards.
  const std::int32_t language = Language;
  std::string fontNameOverride = std::move(FontNameOverride);
  *this = source;
  Language = language;
  FontNameOverride = std::move(fontNameOverride);
}

TRVRTFBorderSide& TRVRTFParaBorder::GetSides(TRVRTFSide side) {
  auto& slot = sides_[side];
  if (!slot) slot = std::make_unique<TRVRTFBorderSide>();
  return *slot;
}

void TRVRTFParaBorder::Assign(const TRVRTFParaBorder& source) {
  for (std::size_t i = 0; i < sides_.size(); ++i) {
    AssignOwned(sides_[i], source.sides_[i], [](auto& t, const auto& s) { t = s; });
  }
}

// Sides already created stay allocated with default values. A non-null side therefore doesn't
// prove that there is a line, which is why HasBorder looks at LineKind too.
void TRVRTFParaBorder::Reset() {
  for (auto& side : sides_) {
    if (side) side->Reset();
  }
}

void TRVRTFTabList::Finalize() {
  // Must come first, while the tab under construction is still the last one. Clearing building_
  // then keeps a repeated call from dropping a finished tab.
  if (building_ && !tabs_.empty()) tabs_.pop_back();
  building_ = false;
  std::erase_if(tabs_, [](const TRVRTFTab& tab) { return tab.FromListTab; });
  // A stop set again at the same place (a paragraph repeating its style's stops) replaces
  // the earlier one.
  std::vector<TRVRTFTab> kept;
  // Walks backwards so that the last stop at each position is met first and wins. Stops at 720,
  // 1440 and 720 again leave 1440 and the second 720.
  for (auto it = tabs_.rbegin(); it != tabs_.rend(); ++it) {
    const bool later = std::any_of(kept.begin(), kept.end(), [&](const TRVRTFTab& t) { return t.TabPosTw == it->TabPosTw; });
    if (!later) kept.push_back(*it);
  }
  // kept is in reverse order, so it is read backwards to restore the order of the stops. Equal
  // sizes mean there was no duplicate and tabs_ is already right.
  if (kept.size() != tabs_.size()) tabs_.assign(kept.rbegin(), kept.rend());
}

TRVRTFParaProperties& TRVRTFParaProperties::operator=(const TRVRTFParaProperties& source) {
  if (this != &source) Assign(source);
  return *this;
}

// Lists the fields by hand because the owned parts rule out a default copy. The copy constructor,
// operator= and Reset all come through here, so a new field missing from this list would be lost
// in copies and would survive a Reset.
void TRVRTFParaProperties::Assign(const TRVRTFParaProperties& source) {
  LeftIndentTw = source.LeftIndentTw;
  RightIndentTw = source.RightIndentTw;
  FirstIndentTw = source.FirstIndentTw;
  SpaceBeforeTw = source.SpaceBeforeTw;
  SpaceAfterTw = source.SpaceAfterTw;
  Alignment = source.Alignment;
  BorderSide = source.BorderSide;
  BetweenBorder = source.BetweenBorder;
  LineSpacing = source.LineSpacing;
  LineSpacingMulti = source.LineSpacingMulti;
  ParaColor = source.ParaColor;
  NestingLevel = source.NestingLevel;
  InTable = source.InTable;
  RightToLeft = source.RightToLeft;
  ContextualSpace = source.ContextualSpace;
  OutlineLevel = source.OutlineLevel;
  StyleNumber = source.StyleNumber;
  ShadingLevel = source.ShadingLevel;
  PatternColor = source.PatternColor;
  ListOverrideIndex = source.ListOverrideIndex;
  ListLevel = source.ListLevel;
  KeepLinesTogether = source.KeepLinesTogether;
  KeepWithNext = source.KeepWithNext;
  PageBreakBefore = source.PageBreakBefore;
  NoTableEvents = source.NoTableEvents;
  BeyondNesting = source.BeyondNesting;
  AssignOwned(border_, source.border_, [](auto& t, const auto& s) { t.Assign(s); });
  AssignOwned(marker_, source.marker_, [](auto& t, const auto& s) { t.Assign(s); });
  AssignOwned(tabs_, source.tabs_, [](auto& t, const auto& s) { t.Assign(s); });
}

TRVRTFParaBorder& TRVRTFParaProperties::GetBorder() {
  if (!border_) border_ = std::make_unique<TRVRTFParaBorder>();
  return *border_;
}

TRVRTFMarkerProperties& TRVRTFParaProperties::GetMarkerProps() {
  if (!marker_) marker_ = std::make_unique<TRVRTFMarkerProperties>();
  return *marker_;
}

TRVRTFTabList& TRVRTFParaProperties::GetTabs() {
  if (!tabs_) tabs_ = std::make_unique<TRVRTFTabList>();
  return *tabs_;
}

// Looks only at the four sides of the box; BetweenBorder doesn't count.
bool TRVRTFParaProperties::HasBorder() const {
  if (!border_) return false;
  for (TRVRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
    const TRVRTFBorderSide* s = border_->Sides(side);
    if (s && s->LineKind != rtf_brdr_None) return true;
  }
  return false;
}

void TRVRTFParaProperties::Finalize() {
  if (ShadingLevel != 0) {
    // "No colour" has no channels to mix, so the shading is laid on white. Level 2500 with a black
    // pattern then gives 191 in each channel.
    if (ParaColor == graphics::clNone) ParaColor = graphics::clWhite;
    const TColor b = graphics::ColorToRGB(ParaColor);
    const TColor f = graphics::ColorToRGB(PatternColor);
    ParaColor = graphics::RGBColor(
        MixChannel(graphics::GetRValue(b), graphics::GetRValue(f), ShadingLevel),
        MixChannel(graphics::GetGValue(b), graphics::GetGValue(f), ShadingLevel),
        MixChannel(graphics::GetBValue(b), graphics::GetBValue(f), ShadingLevel));
    // The shading is now part of ParaColor. Without this the next run would mix it in a second
    // time.
    ShadingLevel = 0;
  }
  if (HasTabs()) tabs_->Finalize();
}

// Replaces any defaults set before with fresh ones.
void TRVRTFSectionProperties::InitListDefaults() {
  LevelDefaults = std::make_unique<std::vector<TRVRTFMarkerProperties>>(kListDefaultLevels);
}

// Repeats the defaults of the member declarations, so the two have to be changed together. The
// header and footer distances are reset here although Assign leaves them alone.
void TRVRTFSectionProperties::Reset() {
  Columns = 1;
  ColumnSpaceTw = 720;
  LineBetweenColumns = false;
  BreakType = rtf_sbk_Page;
  PgnXTw = PgnYTw = 720;
  PgnFormat = rtf_pg_Decimal;
  TitlePage = false;
  HeaderDistanceTw = FooterDistanceTw = 720;
  PaperWidthTw = PaperHeightTw = kPageOfDocument;
  MarginLeftTw = MarginRightTw = MarginTopTw = MarginBottomTw = kPageOfDocument;
  Landscape = false;
  ColumnWidths.clear();
  ColumnNumber = 1;
  LevelDefaults.reset();
}

// HeaderDistanceTw and FooterDistanceTw are left out on purpose: they aren't group state, so the
// target keeps its own.
void TRVRTFSectionProperties::Assign(const TRVRTFSectionProperties& source) {
  Columns = source.Columns;
  ColumnSpaceTw = source.ColumnSpaceTw;
  LineBetweenColumns = source.LineBetweenColumns;
  PgnXTw = source.PgnXTw;
  PgnYTw = source.PgnYTw;
  PgnFormat = source.PgnFormat;
  BreakType = source.BreakType;
  TitlePage = source.TitlePage;
  PaperWidthTw = source.PaperWidthTw;
  PaperHeightTw = source.PaperHeightTw;
  MarginLeftTw = source.MarginLeftTw;
  MarginRightTw = source.MarginRightTw;
  MarginTopTw = source.MarginTopTw;
  MarginBottomTw = source.MarginBottomTw;
  Landscape = source.Landscape;
  ColumnWidths = source.ColumnWidths;
  ColumnNumber = source.ColumnNumber;
  AssignOwned(LevelDefaults, source.LevelDefaults, [](auto& t, const auto& s) {
    // A newly created target is an empty vector, so it needs the source's size before its elements
    // can be assigned one by one.
    t.resize(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) t[i].Assign(s[i]);
  });
}

}  // namespace rtf
