#pragma once
// Formatting records of a group state: character, paragraph, section and page. Lengths in
// twips, colours as 0x00BBGGRR with clWindowText for "automatic" and clNone for "empty".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Colors.h"
#include "rtf/reader/RtfMarkerProperties.h"

namespace rtf {

using graphics::TColor;

// Heading levels a paragraph can have (\outlinelevel0 to 8, "heading 1" to "heading 9").
inline constexpr int kOutlineLevels = 9;

enum TRVRTFFontStyleEx : std::uint8_t { rtf_fs_AllCaps, rtf_fs_SmallCaps };
using TRVRTFFontStylesEx = std::uint8_t;  // bit set of TRVRTFFontStyleEx

enum TRVRTFSScriptType : std::uint8_t { rtf_ss_Normal, rtf_ss_Subscript, rtf_ss_Superscript };

class TRVRTFCharProperties {
 public:
  bool Hidden = false;
  // Text a revision deleted (\deleted): the document is shown as it reads after its
  // revisions, so such text is not part of it.
  bool Deleted = false;
  std::int32_t FontSize = 12;  // points
  TColor TextColor = graphics::clWindowText;
  TColor TextBackColor = graphics::clNone;
  std::int32_t FontListIndex = 0;
  TRTFFontStyles FontStyles;
  TRVRTFFontStylesEx FontStylesEx = 0;
  std::int32_t CharScaleX = 100;
  TRVRTFSScriptType SScript = rtf_ss_Normal;
  std::int32_t BaselineShiftHalfPoints = 0;  // \up (positive) and \dn (negative)
  std::int32_t CharSpacingTw = 0;
  // Not group state: both keep the value last set across group ends.
  std::int32_t Language = 0;
  std::string FontNameOverride;  // the font of a SYMBOL field while its character is reported

  void Reset(std::int32_t language, std::int32_t fontIndex);
  void Assign(const TRVRTFCharProperties& source);
};

enum TRVRTFSide : std::uint8_t { rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom };

enum TRVRTFBorderType : std::uint8_t {
  rtf_brdr_None, rtf_brdr_SingleThickness, rtf_brdr_DoubleThickness, rtf_brdr_Shadow,
  rtf_brdr_Double, rtf_brdr_Dot, rtf_brdr_Dash, rtf_brdr_Hairline, rtf_brdr_DashSmall,
  rtf_brdr_DotDash, rtf_brdr_DotDotDash, rtf_brdr_Triple, rtf_brdr_ThickThinSmall,
  rtf_brdr_ThinThickSmall, rtf_brdr_ThinThickThinSmall, rtf_brdr_ThickThinMed,
  rtf_brdr_ThinThickMed, rtf_brdr_ThinThickThinMed, rtf_brdr_ThickThinLarge,
  rtf_brdr_ThinThickLarge, rtf_brdr_ThinThickThinLarge, rtf_brdr_Wavy, rtf_brdr_DoubleWavy,
  rtf_brdr_Striped, rtf_brdr_Emboss, rtf_brdr_Engrave, rtf_brdr_Inset, rtf_brdr_Outset,
};

struct TRVRTFBorderSide {
  TRVRTFBorderType LineKind = rtf_brdr_None;
  std::int32_t LineWidthTw = 0;
  TColor LineColor = graphics::clNone;
  std::int32_t GapTw = 0;

  void Reset() { *this = TRVRTFBorderSide(); }
};

// Four sides, each created on first use; a side that was never named stays absent.
class TRVRTFParaBorder {
 public:
  TRVRTFBorderSide& GetSides(TRVRTFSide side);
  const TRVRTFBorderSide* Sides(TRVRTFSide side) const { return sides_[side].get(); }
  void Assign(const TRVRTFParaBorder& source);
  void Reset();

 private:
  std::array<std::unique_ptr<TRVRTFBorderSide>, 4> sides_;
};

enum TRVRTFTabAlign : std::uint8_t { rtf_tab_Left, rtf_tab_Right, rtf_tab_Center, rtf_tab_Decimal };
enum TRVRTFTabLeader : std::uint8_t {
  rtf_tl_None, rtf_tl_Dot, rtf_tl_MiddleDot, rtf_tl_Hyphen, rtf_tl_Underline, rtf_tl_EqualSign,
};

struct TRVRTFTab {
  std::int32_t TabPosTw = 0;
  TRVRTFTabAlign TabAlign = rtf_tab_Left;
  TRVRTFTabLeader TabLeader = rtf_tl_None;
  bool FromListTab = false;
};

class TRVRTFTabList {
 public:
  TRVRTFTab& AddNew() {
    building_ = true;
    return tabs_.emplace_back();
  }
  TRVRTFTab& GetLastTab() { return tabs_.back(); }
  // The tab stop whose words are being read: the last one, added when there is none.
  TRVRTFTab& Building() { return building_ ? tabs_.back() : AddNew(); }
  const TRVRTFTab& Get(std::size_t index) const { return tabs_.at(index); }
  void Put(std::size_t index, const TRVRTFTab& tab) { tabs_.at(index) = tab; }
  std::size_t Count() const { return tabs_.size(); }
  void Assign(const TRVRTFTabList& source) {
    tabs_ = source.tabs_;
    building_ = source.building_;
  }
  // Drops the tab under construction and the tabs that only came from list numbering. It
  // runs before every text of a paragraph, so only a tab still under construction goes.
  void Finalize();

 private:
  std::vector<TRVRTFTab> tabs_;
  bool building_ = false;
};

class TRVRTFParaProperties {
 public:
  TRVRTFParaProperties() = default;
  TRVRTFParaProperties(const TRVRTFParaProperties& source) { Assign(source); }
  TRVRTFParaProperties& operator=(const TRVRTFParaProperties& source);

  std::int32_t LeftIndentTw = 0, RightIndentTw = 0, FirstIndentTw = 0;
  std::int32_t SpaceBeforeTw = 0, SpaceAfterTw = 0;
  TRVRTFAlignment Alignment = rtf_al_Left;
  TRVRTFSide BorderSide = rtf_side_Left;
  // \brdrbtw: the line between this paragraph and the next when both have the same border
  // (word processors draw it there, and the box around both); no side of the box.
  TRVRTFBorderSide BetweenBorder;
  std::int32_t LineSpacing = 240;
  std::uint8_t LineSpacingMulti = 1;
  TColor ParaColor = graphics::clNone;
  std::int32_t NestingLevel = 1;
  bool InTable = false;
  std::int32_t ShadingLevel = 0;  // hundredths of a percent
  TColor PatternColor = graphics::clBlack;
  std::int32_t ListOverrideIndex = -1;
  std::int32_t ListLevel = 0;
  bool KeepLinesTogether = false, KeepWithNext = false;
  bool PageBreakBefore = false;  // \pagebb: the paragraph starts a new page
  bool NoTableEvents = false;
  // \itap asked for a level past kMaxTableNesting: the paragraph is read at the deepest
  // level, where its \nestcell ends a paragraph and its \nestrow ends nothing.
  bool BeyondNesting = false;
  bool RightToLeft = false;      // \rtlpar: the paragraph reads from right to left
  bool ContextualSpace = false;  // \contextualspace: no spacing between paragraphs of one style
  std::int32_t StyleNumber = 0;  // \sN of the paragraph (the style sheet entry it was written with)
  std::int32_t OutlineLevel = 0; // \outlinelevelN plus one: 1 is the top heading, 0 body text

  // Owned parts, created on demand; absent after Reset.
  const TRVRTFParaBorder* Border() const { return border_.get(); }
  const TRVRTFMarkerProperties* Marker() const { return marker_.get(); }
  const TRVRTFTabList* Tabs() const { return tabs_.get(); }
  TRVRTFParaBorder& GetBorder();
  TRVRTFMarkerProperties& GetMarkerProps();
  TRVRTFTabList& GetTabs();
  bool HasBorder() const;
  bool HasMarker() const { return marker_ != nullptr; }
  bool HasTabs() const { return tabs_ && tabs_->Count() > 0; }

  void Reset() { *this = TRVRTFParaProperties(); }
  void Assign(const TRVRTFParaProperties& source);
  // Mixes shading into ParaColor and trims the tab list; runs before each reported item.
  void Finalize();

 private:
  std::unique_ptr<TRVRTFParaBorder> border_;
  std::unique_ptr<TRVRTFMarkerProperties> marker_;
  std::unique_ptr<TRVRTFTabList> tabs_;
};

enum TRVRTFSectionBreakType : std::uint8_t {
  rtf_sbk_None, rtf_sbk_Column, rtf_sbk_Even, rtf_sbk_Odd, rtf_sbk_Page,
};
enum TRVRTFPageNumberFormat : std::uint8_t {
  rtf_pg_Decimal, rtf_pg_UpperRoman, rtf_pg_LowerRoman, rtf_pg_UpperLetter, rtf_pg_LowerLetter,
};

class TRVRTFSectionProperties {
 public:
  static constexpr int kListDefaultLevels = 11;

  std::int32_t Columns = 1;
  std::int32_t ColumnSpaceTw = 720;  // \colsx: between two columns
  bool LineBetweenColumns = false;   // \linebetcol
  TRVRTFSectionBreakType BreakType = rtf_sbk_Page;
  std::int32_t PgnXTw = 720, PgnYTw = 720;
  TRVRTFPageNumberFormat PgnFormat = rtf_pg_Decimal;
  bool TitlePage = false;  // \titlepg: the first page has headers and footers of its own
  // The section's own paper and margins (\pgwsxn, \pghsxn, \marglsxn ...); kPageOfDocument
  // where the section names none and the document's (\paperw ...) hold.
  static constexpr std::int32_t kPageOfDocument = -1;
  std::int32_t PaperWidthTw = kPageOfDocument, PaperHeightTw = kPageOfDocument;
  std::int32_t MarginLeftTw = kPageOfDocument, MarginRightTw = kPageOfDocument;
  std::int32_t MarginTopTw = kPageOfDocument, MarginBottomTw = kPageOfDocument;
  bool Landscape = false;  // \lndscpsxn
  // Columns of their own widths (\colno, \colw, \colsr): the width of each and the space on
  // its right, in the order of their numbers; empty when the columns are of equal width.
  struct ColumnWidth {
    std::int32_t WidthTw = 0;
    std::int32_t SpaceRightTw = 0;
  };
  std::vector<ColumnWidth> ColumnWidths;
  std::int32_t ColumnNumber = 1;  // the column \colw and \colsr describe, from 1
  // Not group state.
  std::int32_t HeaderDistanceTw = 720, FooterDistanceTw = 720;
  // Numbering defaults of \pnseclvl groups; absent until InitListDefaults.
  std::unique_ptr<std::vector<TRVRTFMarkerProperties>> LevelDefaults;

  void InitListDefaults();
  void Reset();
  void Assign(const TRVRTFSectionProperties& source);
};

struct TRVRTFDocProperties {
  std::int32_t PaperWidthTw = 12240, PaperHeightTw = 15840;
  std::int32_t MarginLeftTw = 1800, MarginRightTw = 1800;
  std::int32_t MarginTopTw = 1440, MarginBottomTw = 1440;
  std::int32_t PageNumberStart = 1;
  std::uint8_t FacingPages = 0, Landscape = 0;

  void Reset() { *this = TRVRTFDocProperties(); }
  void Assign(const TRVRTFDocProperties& source) { *this = source; }
};

}  // namespace rtf
