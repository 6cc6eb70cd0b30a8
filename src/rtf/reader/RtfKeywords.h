#pragma once
// The control words the reader knows: one row per word, shared by every reader of the
// process. Lookups compare bytes, so \B is not \b.

#include <cstdint>
#include <span>
#include <string_view>

namespace rtf {

enum TRVRTFKeywordType : std::uint8_t {
  rtf_kwd_Char, rtf_kwd_WideChar, rtf_kwd_Dest, rtf_kwd_Prop, rtf_kwd_Spec,
};

// Only rtf_af_CharProp and rtf_af_BothProp matter to the parser: such words flush pending
// body text before they apply. rtf_af_ParaProp is informational.
enum TRVRTFKeywordAffect : std::uint8_t {
  rtf_af_None, rtf_af_CharProp, rtf_af_ParaProp, rtf_af_BothProp,
};

enum TRTFIPROP : std::int32_t {
  ipropBold, ipropItalic, ipropUnderline, ipropStrike, ipropCharScaleX, ipropCharSpacing,
  ipropSScript, ipropAllCaps, ipropFontSize, ipropTextColor, ipropTextBackColor, ipropHighlight,
  ipropLanguage, ipropDefLanguage, ipropSL, ipropSLMult, ipropLeftInd, ipropRightInd,
  ipropFirstInd, ipropCols, ipropPgnX, ipropPgnY, ipropHeaderY, ipropFooterY, ipropXaPage,
  ipropYaPage, ipropXaLeft, ipropXaRight, ipropYaTop, ipropYaBottom, ipropPgnStart, ipropSbk,
  ipropPgnFormat, ipropFacingp, ipropLandscape, ipropJust, ipropPard, ipropPlain, ipropSectd,
  ipropF, ipropDefF, ipropSpaceBefore, ipropSpaceAfter, ipropParaBorderType,
  ipropParaBorderSide, ipropParaBorderBetween, ipropParaBorderWidth, ipropParaBorderColor, ipropParaBorderSpace,
  ipropParaColor, ipropParaFColor, ipropParaShading, ipropAnsiCodePage, ipropU, ipropUC,
  ipropPage, ipropField, ipropFldInst, ipropFldRslt, ipropHidden, ipropKeepLinesTogether,
  ipropKeepWithNext, ipropTX, ipropTabAlign, ipropTabLeader, ipropListTab, ipropRed, ipropGreen,
  ipropBlue, ipropFontFamily, ipropFCharset, ipropS, ipropCS, ipropDS, ipropSBasedOn,
  irpropSNext, ipropAdditive, ipropSHidden, ipropPicW, ipropPicH, ipropPicScaleX,
  ipropPicScaleY, ipropPicWGoal, ipropPicHGoal, ipropWBMWidthBytes, ipropWBMBitsPixel,
  ipropWBMPlanes, ipropPictureType, ipropMetafile, ipropPicBmp, ipropObjType, ipropObjWidth,
  ipropObjHeight, ipropPNLevel, ipropPNHanging, ipropPNType, ipropPNBold, ipropPNItalic,
  ipropPNUnderline, ipropPNStrike, ipropPNColor, ipropPNF, ipropPNFontSize, ipropPNIndent,
  ipropPNSp, ipropPNAlign, ipropPNStart, ipropPNSecLvl, ipropListId, ipropListTemplateId,
  ipropListSimple, ipropListName, ipropLevelStartAt, ipropLevelNumberType, ipropLevelJustify,
  ipropLevelOld, ipropLevelIndent, ipropLevelSpace, ipropLevelFollow, ipropLevelLegal,
  ipropLevelNoRestart, ipropLOCount, ipropLONumber, ipropLOStart, ipropLevel, ipropRowEnd,
  ipropCellEnd, ipropInTbl, ipropItap, ipropTRowD, ipropRowAlign, ipropTRGapH, ipropTRLeft,
  ipropTRRowHeight, ipropTRHeader, ipropTRPaddL, ipropTRPaddR, ipropTRPaddT, ipropTRPaddB,
  ipropTRPaddFL, ipropTRPaddFR, ipropTRPaddFT, ipropTRPaddFB, ipropTRSpdL, ipropTRSpdR,
  ipropTRSpdT, ipropTRSpdB, ipropTRSpdFL, ipropTRSpdFR, ipropTRSpdFT, ipropTRSpdFB,
  ipropTRwWidth, ipropTRftsWidth, ipropCLVMerge, ipropCLHMerge, ipropCLwWidth, ipropCLftsWidth,
  ipropCLColor, ipropCLFColor, ipropCLShading, ipropCLVertAl, ipropCellX, ipropTRBorderSide,
  ipropCLBorderSide, ipropCLPadL, ipropCLPadT, ipropCLPadR, ipropCLPadB,
  ipropCLPadFL, ipropCLPadFT, ipropCLPadFR, ipropCLPadFB, ipropNoTableEv, ipropNoResetLev, ipropRVCellBestWidth,
  ipropRVCellBestHeight, ipropRVTableBestWidth, ipropRVTableColor, ipropRVTableBorderWidth,
  ipropRVTableBorderHSpacing, ipropRVTableBorderVSpacing, ipropRVTableCellHSpacing, ipropRVTableCellVSpacing,
  ipropRVTableVRule, ipropRVTableHRule, ipropRVTableVRuleColor, ipropRVTableHRuleColor, ipropCharSetCodePage, ipropUp, ipropDown,
  ipropRtlPar, ipropContextualSpace, ipropNoteNumber, ipropEndnote, ipropOutlineLevel, ipropSect, ipropPageBB,
  ipropPageNumberChar, ipropTitlePage, ipropSmallCaps, ipropDeleted, ipropColsX, ipropLineBetCol, ipropColumn,
  ipropLeadingInd, ipropTrailingInd, ipropSectPaperW, ipropSectPaperH, ipropSectMarginL, ipropSectMarginR,
  ipropSectMarginT, ipropSectMarginB, ipropSectLandscape, ipropColNo, ipropColW, ipropColSR, ipropMax,
};

struct TRVRTFsymbol {
  std::string_view ControlWord;
  std::int32_t DefaultParam;
  bool ForceDefault;
  TRVRTFKeywordType Kind;
  std::int32_t Target;  // character, fallback character, TRTFIDEST, TRTFIPROP or TRTFIPFN
  TRVRTFKeywordAffect Affects;
};

// The rows sorted by byte value of ControlWord; sorted on first use, then only read.
std::span<const TRVRTFsymbol> KeywordTable();

// Row index in KeywordTable(), or -1 when no row has exactly this word.
int FindKeyword(std::string_view word);

}  // namespace rtf
