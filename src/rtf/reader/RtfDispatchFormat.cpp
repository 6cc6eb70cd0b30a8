// Formatting keywords of the general handler: character, paragraph, border, section, page
// and font-table properties. Each Apply... returns false for a keyword that is not its own.

#include <array>

#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

using graphics::RGBColor;

// The sixteen \highlight colours; index 0 and unknown values mean "no highlight".
constexpr std::array<TColor, 17> kHighlightColors = {
    graphics::clNone,        RGBColor(0, 0, 0),       RGBColor(0, 0, 255),
    RGBColor(0, 255, 255),   RGBColor(0, 255, 0),     RGBColor(255, 0, 255),
    RGBColor(255, 0, 0),     RGBColor(255, 255, 0),   RGBColor(255, 255, 255),
    RGBColor(0, 0, 128),     RGBColor(0, 128, 128),   RGBColor(0, 128, 0),
    RGBColor(128, 0, 128),   RGBColor(128, 0, 0),     RGBColor(128, 128, 0),
    RGBColor(128, 128, 128), RGBColor(192, 192, 192),
};

TColor FixedHighlightColor(std::int32_t value) {
  if (value < 0 || static_cast<std::size_t>(value) >= kHighlightColors.size()) return graphics::clNone;
  return kHighlightColors[static_cast<std::size_t>(value)];
}

// Half-points to points, halves rounded to even (\fs21 is 10, \fs23 is 12).
std::int32_t HalfPointsToPoints(std::int32_t halfPoints) {
  // Division cuts toward zero, so an odd value loses its half and moves one step away from zero
  // when the result is odd: -23 gives -11 and then -12.
  std::int32_t points = halfPoints / 2;
  if (halfPoints % 2 != 0 && points % 2 != 0) points += halfPoints > 0 ? 1 : -1;
  return points;
}

constexpr std::uint8_t kMaxCharset = 255;

}  // namespace

// Leaves color as it was when the index is outside the table. The callers here ignore the result,
// so an unknown index keeps the colour set before.
bool TRVRTFReader::LookUpColor(std::int32_t index, TColor& color) const {
  if (index < 0 || static_cast<std::size_t>(index) >= colorTable_.Count()) return false;
  color = colorTable_.Get(static_cast<std::size_t>(index));
  return true;
}

// Changes the current state's character format, so a keyword affects the text after it. The return
// value tells whether the keyword was recognised; result is written only for the deleted and
// hidden flags.
bool TRVRTFReader::ApplyCharProp(TRTFIPROP prop, std::int32_t value, TRVRTFErrorCode& result) {
  TRVRTFReaderState& state = *currentState_;
  TRVRTFCharProperties& cf = state.CharFormat;
  switch (prop) {
    case ipropBold: state.ChangeFontStyle(fsBold, value); break;
    case ipropItalic: state.ChangeFontStyle(fsItalic, value); break;
    case ipropUnderline: state.ChangeFontStyle(fsUnderline, value); break;
    case ipropStrike: state.ChangeFontStyle(fsStrikeOut, value); break;
    case ipropAllCaps: state.ChangeFontStyleEx(rtf_fs_AllCaps, value); break;
    case ipropSmallCaps: state.ChangeFontStyleEx(rtf_fs_SmallCaps, value); break;
    case ipropDeleted: result = ApplyHidden(&TRVRTFCharProperties::Deleted, value); break;
    case ipropFontSize: cf.FontSize = HalfPointsToPoints(value); break;
    case ipropCharScaleX: cf.CharScaleX = value; break;
    case ipropCharSpacing: cf.CharSpacingTw = value; break;
    case ipropSScript: cf.SScript = static_cast<TRVRTFSScriptType>(value); break;
    // Raising and lowering share one signed field, so the later of the two keywords wins: \dn6
    // stores -6.
    case ipropUp: cf.BaselineShiftHalfPoints = value; break;
    case ipropDown: cf.BaselineShiftHalfPoints = -value; break;
    case ipropTextColor: LookUpColor(value, cf.TextColor); break;
    case ipropTextBackColor:
      LookUpColor(value, cf.TextBackColor);
      // A background of clWindowText is turned into no background. The test also runs after a
      // failed look-up, on the colour kept from before.
      if (cf.TextBackColor == graphics::clWindowText) cf.TextBackColor = graphics::clNone;
      break;
    case ipropHighlight:
      // The two modes read the value differently: as an index into the fixed list or into the
      // file's own colour table. With another setting the keyword is accepted without effect.
      if (ConvertHighlight == rtf_hl_FixedColors) {
        cf.TextBackColor = FixedHighlightColor(value);
      } else if (ConvertHighlight == rtf_hl_ColorTable) {
        LookUpColor(value, cf.TextBackColor);
        if (cf.TextBackColor == graphics::clWindowText) cf.TextBackColor = graphics::clNone;
      }
      break;
    case ipropLanguage: cf.Language = value; break;
    case ipropHidden: result = ApplyHidden(&TRVRTFCharProperties::Hidden, value); break;
    case ipropDefLanguage:
      state.DefLanguage = value;
      documentLanguage_ = value;
      break;
    case ipropF:
      // The same keyword selects a font in text, numbers an entry inside the font table, and sets
      // the font of the latest style in the style sheet. In other destinations it is accepted and
      // ignored.
      if (state.DestState == rdsNorm) {
        // The index, not the file's font number, is stored: CurrentCharFacts uses it to address
        // the font table directly.
        cf.FontListIndex = fontTable_.GetFontIndex(value, state.DefaultFontNumber);
      } else if (state.DestState == rdsFontTable) {
        NumberFontEntry(value);
      } else if (state.DestState == rdsStyleSheet) {
        styleSheet_.Last().CharFormat.FontListIndex =
            fontTable_.GetFontIndex(value, state.DefaultFontNumber);
      }
      break;
    case ipropDefF:
      if (state.DestState == rdsNorm) state.DefaultFontNumber = value;
      break;
    case ipropCS:
      // Outside normal text the keyword is left unclaimed. Within it, a missing style or one of
      // another type changes nothing but still counts as handled.
      if (state.DestState != rdsNorm) return false;
      if (const TRVRTFStyleSheetEntry* style = styleSheet_.GetEntry(value); style && style->StyleType == rtf_sst_Char) {
        ApplyStyle(*style, TStyleFormatting::kChar);
      }
      break;
    default:
      return false;
  }
  return true;
}

// Serves Hidden and Deleted through a member pointer. A repeated value sends nothing out; a change
// first reports the text gathered so far.
TRVRTFErrorCode TRVRTFReader::ApplyHidden(bool TRVRTFCharProperties::*flag, std::int32_t value) {
  TRVRTFCharProperties& cf = currentState_->CharFormat;
  const bool hidden = value != 0;
  if (hidden != cf.*flag) {
    // Going hidden (or deleted) reports even an empty run, so a pending paragraph break is
    // not carried into the text that is not shown. A failing handler here does not stop the
    // read.
    forceTextEvent_ = !cf.Hidden && !cf.Deleted;
    static_cast<void>(OutputChar(0, TableCheck::kSkip));
    forceTextEvent_ = false;
  }
  // Set after the OutputChar call above, so the earlier text is reported under the old value.
  cf.*flag = hidden;
  return rtf_ec_OK;
}

bool TRVRTFReader::ApplyParaProp(TRTFIPROP prop, std::int32_t value) {
  TRVRTFParaProperties& pf = currentState_->ParaFormat;
  switch (prop) {
    case ipropLeftInd: pf.LeftIndentTw = value; break;
    case ipropRightInd: pf.RightIndentTw = value; break;
    // The direction in force when the keyword arrives picks the side: in a right-to-left paragraph
    // a leading indent of 720 goes to RightIndentTw, otherwise to LeftIndentTw.
    case ipropLeadingInd: (pf.RightToLeft ? pf.RightIndentTw : pf.LeftIndentTw) = value; break;
    case ipropTrailingInd: (pf.RightToLeft ? pf.LeftIndentTw : pf.RightIndentTw) = value; break;
    case ipropFirstInd: pf.FirstIndentTw = value; break;
    case ipropSpaceBefore: pf.SpaceBeforeTw = value; break;
    case ipropSpaceAfter: pf.SpaceAfterTw = value; break;
    case ipropJust: pf.Alignment = static_cast<TRVRTFAlignment>(value); break;
    case ipropSL: pf.LineSpacing = value; break;
    case ipropSLMult: pf.LineSpacingMulti = static_cast<std::uint8_t>(value); break;
    case ipropParaColor: LookUpColor(value, pf.ParaColor); break;
    case ipropParaFColor: LookUpColor(value, pf.PatternColor); break;
    case ipropParaShading: pf.ShadingLevel = value; break;
    case ipropKeepLinesTogether: pf.KeepLinesTogether = value != 0; break;
    case ipropKeepWithNext: pf.KeepWithNext = value != 0; break;
    case ipropPageBB: pf.PageBreakBefore = value != 0; break;
    case ipropInTbl: pf.InTable = true; break;
    case ipropItap:
      pf.NestingLevel = NestingLevelOf(value);
      pf.BeyondNesting = value > kMaxTableNesting;
      // A positive nesting level implies a table, but level 0 does not clear an InTable set
      // earlier.
      if (pf.NestingLevel > 0) pf.InTable = true;
      break;
    case ipropNoTableEv: pf.NoTableEvents = true; break;
    case ipropRtlPar: pf.RightToLeft = value != 0; break;
    case ipropContextualSpace: pf.ContextualSpace = value != 0; break;
    // \outlinelevel0 is the top heading; RTF knows nine levels, anything else is body text.
    case ipropOutlineLevel: pf.OutlineLevel = value >= 0 && value < kOutlineLevels ? value + 1 : 0; break;
    case ipropS:
      // The number is kept even if no such style is found; formatting is applied only for a style
      // that exists.
      pf.StyleNumber = value;
      if (const TRVRTFStyleSheetEntry* style = CurrentParagraphStyle()) {
        ApplyStyle(*style, TStyleFormatting::kCharAndPara);
      }
      break;
    case ipropLONumber: pf.ListOverrideIndex = listOverrideTable_.FindListOverride(value); break;
    case ipropLevel: pf.ListLevel = value; break;
    case ipropTX:
      // A tab stop's alignment and leader come before its \tx; the list always ends with
      // the stop under construction.
      pf.GetTabs().Building().TabPosTw = value;
      // After this the next alignment or leader keyword belongs to a new stop, so the last item of
      // the list has no position of its own yet.
      pf.GetTabs().AddNew();
      break;
    case ipropTabAlign: pf.GetTabs().Building().TabAlign = static_cast<TRVRTFTabAlign>(value); break;
    case ipropTabLeader: pf.GetTabs().Building().TabLeader = static_cast<TRVRTFTabLeader>(value); break;
    case ipropListTab: pf.GetTabs().Building().FromListTab = true; break;
    default:
      return false;
  }
  return true;
}

// Finds the border side that the line kind, width and colour keywords change. BorderTarget names
// the owner, and rows, cells and paragraphs each remember their own selected side; a cell border
// goes to the last cell of the row, and the line between paragraphs has no sides to choose from.
TRVRTFBorderSide* TRVRTFReader::GetCurrentBorderSide() {
  TRVRTFReaderState& state = *currentState_;
  switch (state.BorderTarget) {
    case rtf_bt_Row: {
      TRVRTFRowProperties& row = state.GetRowProps();
      return &row.RowBorder.GetSides(row.RowBorderSide);
    }
    case rtf_bt_Cell: {
      TRVRTFCellProperties& cell = state.GetRowProps().GetLastCellProp();
      return &cell.CellBorder.GetSides(cell.CellBorderSide);
    }
    case rtf_bt_ParaBetween:
      return &state.ParaFormat.BetweenBorder;
    case rtf_bt_Para:
      break;
  }
  return &state.ParaFormat.GetBorder().GetSides(state.ParaFormat.BorderSide);
}

bool TRVRTFReader::ApplyBorderProp(TRTFIPROP prop, std::int32_t value) {
  TRVRTFReaderState& state = *currentState_;
  switch (prop) {
    case ipropParaBorderSide:
      // Naming a side also takes the target back from a row, a cell or the between line, so the
      // keywords that follow go to the paragraph.
      state.BorderTarget = rtf_bt_Para;
      state.ParaFormat.BorderSide = static_cast<TRVRTFSide>(value);
      break;
    case ipropParaBorderBetween:
      // The keywords after it describe that line, not the side named last (the left one
      // after \pard, where they used to land).
      state.BorderTarget = rtf_bt_ParaBetween;
      break;
    case ipropParaBorderType:
      // The first line kind given for a side wins until \pard.
      if (TRVRTFBorderSide* side = GetCurrentBorderSide(); side && side->LineKind == rtf_brdr_None) {
        side->LineKind = static_cast<TRVRTFBorderType>(value);
      }
      break;
    case ipropParaBorderWidth:
      if (TRVRTFBorderSide* side = GetCurrentBorderSide()) side->LineWidthTw = value;
      break;
    case ipropParaBorderColor:
      if (TRVRTFBorderSide* side = GetCurrentBorderSide()) LookUpColor(value, side->LineColor);
      break;
    case ipropParaBorderSpace:
      // Always the paragraph's border, whatever the border target.
      state.ParaFormat.GetBorder().GetSides(state.ParaFormat.BorderSide).GapTw = value;
      break;
    default:
      return false;
  }
  return true;
}

// Writes to two records: SectFormat for the section and DocFormat for the document's page
// settings. Paper size, margins and landscape exist in both, so check which one a change concerns.
bool TRVRTFReader::ApplySectionProp(TRTFIPROP prop, std::int32_t value) {
  TRVRTFSectionProperties& sf = currentState_->SectFormat;
  TRVRTFDocProperties& df = currentState_->DocFormat;
  switch (prop) {
    case ipropCols: sf.Columns = value; break;
    case ipropColsX: sf.ColumnSpaceTw = value; break;
    case ipropLineBetCol: sf.LineBetweenColumns = value != 0; break;
    case ipropSbk: sf.BreakType = static_cast<TRVRTFSectionBreakType>(value); break;
    case ipropPgnX: sf.PgnXTw = value; break;
    case ipropPgnY: sf.PgnYTw = value; break;
    case ipropPgnFormat: sf.PgnFormat = static_cast<TRVRTFPageNumberFormat>(value); break;
    case ipropTitlePage: sf.TitlePage = value != 0; break;
    case ipropHeaderY: sf.HeaderDistanceTw = value; break;
    case ipropFooterY: sf.FooterDistanceTw = value; break;
    case ipropSectPaperW: sf.PaperWidthTw = value; break;
    case ipropSectPaperH: sf.PaperHeightTw = value; break;
    case ipropSectMarginL: sf.MarginLeftTw = value; break;
    case ipropSectMarginR: sf.MarginRightTw = value; break;
    case ipropSectMarginT: sf.MarginTopTw = value; break;
    case ipropSectMarginB: sf.MarginBottomTw = value; break;
    case ipropSectLandscape: sf.Landscape = value != 0; break;
    case ipropColNo: sf.ColumnNumber = value; break;
    case ipropColW:
    case ipropColSR: {
      // Column numbers beyond the most columns a page can have are ignored.
      constexpr std::int32_t kMaxColumnNumber = 64;
      // ColumnNumber comes from an earlier keyword and counts from 1: number 3 uses index 2 and
      // grows a shorter list to 3 entries. The upper limit keeps a huge number from forcing a huge
      // allocation.
      if (sf.ColumnNumber < 1 || sf.ColumnNumber > kMaxColumnNumber) break;
      const auto index = static_cast<std::size_t>(sf.ColumnNumber - 1);
      if (sf.ColumnWidths.size() <= index) sf.ColumnWidths.resize(index + 1);
      (prop == ipropColW ? sf.ColumnWidths[index].WidthTw : sf.ColumnWidths[index].SpaceRightTw) = value;
      break;
    }
    case ipropXaPage: df.PaperWidthTw = value; break;
    case ipropYaPage: df.PaperHeightTw = value; break;
    case ipropXaLeft: df.MarginLeftTw = value; break;
    case ipropXaRight: df.MarginRightTw = value; break;
    case ipropYaTop: df.MarginTopTw = value; break;
    case ipropYaBottom: df.MarginBottomTw = value; break;
    case ipropPgnStart: df.PageNumberStart = value; break;
    case ipropFacingp: df.FacingPages = static_cast<std::uint8_t>(value); break;
    case ipropLandscape: df.Landscape = static_cast<std::uint8_t>(value); break;
    default:
      return false;
  }
  return true;
}

bool TRVRTFReader::ApplyFontTableProp(TRTFIPROP prop, std::int32_t value) {
  if (prop != ipropFontFamily && prop != ipropFCharset) return false;
  // Outside the font table the keywords are claimed but change nothing, so they open no font entry
  // there.
  if (currentState_->DestState != rdsFontTable) return true;
  TRVRTFFont& font = CurrentFontEntry();
  if (prop == ipropFontFamily) {
    font.FontFamily = static_cast<TRVRTFFontFamily>(value);
  } else {
    // A charset that does not fit in a byte becomes kOversizeCharset instead of being cut to its
    // low eight bits.
    font.FontCharset = value >= 0 && value <= kMaxCharset ? static_cast<std::uint8_t>(value) : kOversizeCharset;
  }
  return true;
}

// Writers put the family and charset keywords before or after the entry's \fN, so an entry
// (a group directly inside the table, or the text up to ';') gets its font from whichever
// comes first, and a \fN that follows numbers that font instead of adding another one.
TRVRTFFont& TRVRTFReader::CurrentFontEntry() {
  // The font starts with number 0 as a placeholder, and fontNumberPending_ records that the real
  // one has not come yet. Family, charset and name characters all come through here, so whichever
  // is first opens the entry.
  if (!fontEntryOpen_) {
    fontTable_.Add(0);
    fontEntryOpen_ = true;
    fontNumberPending_ = true;
  }
  return fontTable_.Last();
}

void TRVRTFReader::NumberFontEntry(std::int32_t number) {
  // With the family first, as in \froman\f3, the placeholder is renumbered to 3. With \f3 first, a
  // font is added as number 3 and the family then goes to it. Another \fN in the same entry adds a
  // further font, because no number is pending any more.
  if (fontEntryOpen_ && fontNumberPending_) {
    fontTable_.Last().FontNumber = number;
  } else {
    fontTable_.Add(number);
    fontEntryOpen_ = true;
  }
  fontNumberPending_ = false;
}

void TRVRTFReader::AddFontTableChar(unsigned char c) {
  // Closing the entry adds nothing; the next font keyword or name character starts a new font.
  if (c == ';') {
    fontEntryOpen_ = false;
    return;
  }
  // Blanks between entries belong to no font.
  if (!fontEntryOpen_ && (c == ' ' || c == '\t')) return;
  // Blanks inside a name reach this line and are kept, since the entry is open by then.
  CurrentFontEntry().FaceName += static_cast<char>(c);
}

}  // namespace rtf
