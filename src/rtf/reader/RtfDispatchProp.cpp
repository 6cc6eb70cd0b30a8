// Property keywords: dispatch by destination, the colour table, style sheet entries and
// the document-wide keywords. Formatting keywords are in RtfDispatchFormat.cpp.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>

#include "codepages/RVCodePage.h"
#include "rtf/reader/RtfLastOf.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

constexpr char16_t kSymbolPrivateArea = 0xF000;  // Symbol-font characters as UTF-16

// The range a value of each kind is clamped to where it is read, so that the document's
// arithmetic on it (sums of indents, cell edges and spacings, twips to pixels) cannot
// overflow. Lengths (twips) stay within kMaxTwips, a sheet over a kilometre wide; font
// sizes (half points) within what word processors offer; scales (percent) and the like
// within 16 bits. Everything else (counts, colours, list numbers, ids) keeps the 32-bit
// range the parser gives it.
struct ValueRange {
  TRTFIPROP prop;
  std::int32_t min, max;
};
constexpr std::int32_t kMaxTwips = 2'000'000;
constexpr ValueRange Length(TRTFIPROP prop) { return {prop, -kMaxTwips, kMaxTwips}; }
constexpr ValueRange kValueRanges[] = {
    Length(ipropCharSpacing), Length(ipropSL), Length(ipropLeftInd), Length(ipropRightInd), Length(ipropLeadingInd), Length(ipropTrailingInd), Length(ipropFirstInd),
    Length(ipropPgnX), Length(ipropPgnY), Length(ipropHeaderY), Length(ipropFooterY), Length(ipropXaPage),
    Length(ipropYaPage), Length(ipropXaLeft), Length(ipropXaRight), Length(ipropYaTop), Length(ipropYaBottom),
    Length(ipropSpaceBefore), Length(ipropSpaceAfter), Length(ipropParaBorderWidth), Length(ipropParaBorderSpace),
    Length(ipropTX), Length(ipropPicW), Length(ipropPicH), Length(ipropPicWGoal), Length(ipropPicHGoal),
    Length(ipropWBMWidthBytes), Length(ipropObjWidth), Length(ipropObjHeight), Length(ipropPNIndent), Length(ipropPNSp),
    Length(ipropLevelIndent), Length(ipropLevelSpace), Length(ipropTRGapH), Length(ipropTRLeft),
    Length(ipropTRRowHeight), Length(ipropTRPaddL), Length(ipropTRPaddR), Length(ipropTRPaddT), Length(ipropTRPaddB),
    Length(ipropTRSpdL), Length(ipropTRSpdR), Length(ipropTRSpdT), Length(ipropTRSpdB), Length(ipropTRwWidth),
    Length(ipropCLwWidth), Length(ipropCellX), Length(ipropCLPadL), Length(ipropCLPadT),
    Length(ipropCLPadR), Length(ipropCLPadB), Length(ipropRVCellBestWidth), Length(ipropRVCellBestHeight),
    Length(ipropRVTableBestWidth), Length(ipropUp), Length(ipropDown),
    {ipropFontSize, 0, 3276}, {ipropPNFontSize, 0, 3276},
    {ipropCharScaleX, 0, 65535}, {ipropPicScaleX, 0, 65535}, {ipropPicScaleY, 0, 65535},
};

std::int32_t ClampedValue(TRTFIPROP prop, std::int32_t value) {
  static const auto ranges = [] {
    std::array<ValueRange, ipropMax> table{};
    for (int p = 0; p < ipropMax; ++p) table[static_cast<size_t>(p)] = {static_cast<TRTFIPROP>(p), INT32_MIN, INT32_MAX};
    for (const ValueRange& r : kValueRanges) table[static_cast<size_t>(r.prop)] = r;
    return table;
  }();
  if (prop < 0 || prop >= ipropMax) return value;
  const ValueRange& r = ranges[static_cast<size_t>(prop)];
  return std::clamp(value, r.min, r.max);
}

}  // namespace

TRVRTFErrorCode TRVRTFReader::ApplyPropChange(TRTFIPROP prop, std::int32_t value) {
  value = ClampedValue(prop, value);
  switch (currentState_->DestState) {
    case rdsSkip:
    case rdsShape:  // a shape's formatting is not the body's
    case rdsShapePropName:
    case rdsShapePicture:
      return rtf_ec_OK;
    case rdsColorTable:
      ApplyPropChange_ColorTable(prop, value);
      return rtf_ec_OK;
    case rdsStyleSheetEntry:
      ApplyPropChange_SSEntry(prop, value);
      return rtf_ec_OK;
    case rdsPict:
      ApplyPropChange_Picture(prop, value);
      return rtf_ec_OK;
    case rdsObject:
      ApplyPropChange_Object(prop, value);
      return rtf_ec_OK;
    case rdsPN:
    case rdsPNSecLvl:
      ApplyPropChange_PN(prop, value);
      return rtf_ec_OK;
    case rdsList:
      ApplyPropChange_List(prop, value);
      return rtf_ec_OK;
    case rdsListLevel:
      ApplyPropChange_ListLevel(prop, value);
      return rtf_ec_OK;
    case rdsLO:
      ApplyPropChange_LO(prop, value);
      return rtf_ec_OK;
    case rdsLOLevel:
      ApplyPropChange_LOLevel(prop, value);
      return rtf_ec_OK;
    default:
      return ApplyGeneralProp(prop, value);
  }
}

void TRVRTFReader::ApplyPropChange_ColorTable(TRTFIPROP prop, std::int32_t value) {
  switch (prop) {
    case ipropRed:
      colorTable_.SetLastRed(value);
      break;
    case ipropGreen:
      colorTable_.SetLastGreen(value);
      break;
    case ipropBlue:
      colorTable_.SetLastBlue(value);
      break;
    default:
      break;
  }
}

void TRVRTFReader::ApplyPropChange_SSEntry(TRTFIPROP prop, std::int32_t value) {
  switch (prop) {
    case ipropS:
    case ipropCS:
    case ipropDS: {
      TRVRTFStyleSheetEntry& entry = styleSheet_.Last();
      entry.StyleNumber = value;
      entry.StyleType = prop == ipropS ? rtf_sst_Par : prop == ipropCS ? rtf_sst_Char : rtf_sst_Sect;
      break;
    }
    case ipropSBasedOn:
      styleSheet_.Last().BasedOn = styleSheet_.GetEntry(value);
      break;
    case irpropSNext:
      styleSheet_.Last().NextStyle = styleSheet_.GetEntry(value);
      break;
    case ipropAdditive:
      styleSheet_.Last().Additive = true;
      break;
    case ipropSHidden:
      styleSheet_.Last().SHidden = true;
      break;
    case ipropOutlineLevel:
      // Kept for the heading level of the style's paragraphs; the entry takes the group's
      // paragraph state when it closes.
      static_cast<void>(ApplyParaProp(prop, value));
      break;
    default:
      styleSheet_.Last().Formatting.push_back({prop, value});
      break;
  }
}

namespace {

// Keywords of a style that a paragraph does not take from it: its place in a table and in a
// list are its own (Word writes \itap0 into every paragraph style).
bool StaysWithTheParagraph(TRTFIPROP prop) {
  switch (prop) {
    case ipropInTbl: case ipropItap: case ipropNoTableEv: case ipropLONumber: case ipropLevel:
    case ipropS: case ipropCS: case ipropDS: case ipropPard: case ipropPlain:
      return true;
    default:
      return false;
  }
}

// Depth of \sbasedon chains followed; deeper (or circular) chains stop there.
constexpr int kMaxBasedOnDepth = 16;

}  // namespace

void TRVRTFReader::ApplyStyle(const TRVRTFStyleSheetEntry& entry, TStyleFormatting which, int depth) {
  if (entry.BasedOn && entry.BasedOn != &entry && depth < kMaxBasedOnDepth) ApplyStyle(*entry.BasedOn, which, depth + 1);
  for (const TRVRTFStyleSheetEntry::Keyword& k : entry.Formatting) {
    if (StaysWithTheParagraph(k.prop)) continue;
    TRVRTFErrorCode ignored = rtf_ec_OK;
    if (ApplyCharProp(k.prop, k.value, ignored)) continue;
    if (which == TStyleFormatting::kCharAndPara) {
      if (!ApplyParaProp(k.prop, k.value)) ApplyBorderProp(k.prop, k.value);
    }
  }
}

// The paragraph style in force in body text, if the style sheet defines it.
const TRVRTFStyleSheetEntry* TRVRTFReader::CurrentParagraphStyle() const {
  const TRVRTFReaderState& state = *currentState_;
  if (state.DestState != rdsNorm || styleSheet_.Count() == 0) return nullptr;
  const TRVRTFStyleSheetEntry* entry = styleSheet_.GetEntry(state.ParaFormat.StyleNumber);
  return entry && entry->StyleType == rtf_sst_Par ? entry : nullptr;
}

TRVRTFErrorCode TRVRTFReader::ApplyGeneralProp(TRTFIPROP prop, std::int32_t value) {
  switch (prop) {
    case ipropPard:
    case ipropPlain:
    case ipropSectd:
    case ipropTRowD:
      return ParseSpecialProperty(prop);
    case ipropU:
      return ApplyUnicodeChar(value);
    case ipropUC:
      currentState_->UnicodeSkip = value;
      return rtf_ec_OK;
    case ipropAnsiCodePage:
    case ipropCharSetCodePage:
      codePage_ = static_cast<std::uint32_t>(value);
      return rtf_ec_OK;
    case ipropPage:
      return ApplyPageBreak();
    case ipropColumn:
      return ApplyColumnBreak();
    case ipropSect:
      return ApplySectionBreak();
    case ipropPageNumberChar:
      return OutputPageNumber();
    case ipropNoteNumber:
      return OutputNoteNumber();
    case ipropEndnote:
      if (currentState_->NoteType != rtf_note_None) currentState_->NoteType = rtf_note_Endnote;
      return rtf_ec_OK;
    default:
      break;
  }
  TRVRTFErrorCode result = rtf_ec_OK;
  if (ApplyCharProp(prop, value, result)) return result;
  if (ApplyTableProp(prop, value, result)) return result;
  if (ApplyParaProp(prop, value) || ApplyBorderProp(prop, value) ||
      ApplySectionProp(prop, value) || ApplyFontTableProp(prop, value)) {
    return rtf_ec_OK;
  }
  ApplyListProp(prop, value);
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::ParseSpecialProperty(TRTFIPROP prop) {
  TRVRTFReaderState& state = *currentState_;
  switch (prop) {
    case ipropPard:
      state.ParaFormat.Reset();
      return rtf_ec_OK;
    case ipropPlain:
      // Computed once per read: a \deff after the first \plain no longer matters.
      if (state.DefaultFontIndex < 0) {
        state.DefaultFontIndex = fontTable_.GetFontIndex(state.DefaultFontNumber, state.DefaultFontNumber);
      }
      state.CharFormat.Reset(state.DefLanguage, state.DefaultFontIndex);
      return rtf_ec_OK;
    case ipropSectd:
      state.SectFormat.Reset();
      return rtf_ec_OK;
    case ipropTRowD: {
      TRVRTFErrorCode result = rtf_ec_OK;
      ApplyTableProp(prop, 0, result);
      return result;
    }
    default:
      return rtf_ec_BadTable;
  }
}

void TRVRTFReader::FlushFieldInstruction() {
  TRVRTFReaderState& state = *currentState_;
  if (state.FieldInstructionBytes.empty()) return;
  state.FieldInstruction += richdoc::Utf16ToUtf8(richdoc::CodePageToUtf16(state.FieldInstructionBytes, codePage_));
  state.FieldInstructionBytes.clear();
}

TRVRTFErrorCode TRVRTFReader::ApplyUnicodeChar(std::int32_t value) {
  const auto code = static_cast<char16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
  switch (currentState_->DestState) {
    case rdsNorm:
      if (!OnNewUnicodeText) return rtf_ec_OK;  // the fallback characters are the text
      pendingSkip_ = currentState_->UnicodeSkip;
      return OutputWideChar(code);
    case rdsListLevelText:
      pendingSkip_ = currentState_->UnicodeSkip;
      return OutputWideChar(code);
    case rdsFldInst:
      // A link target may hold any character: \uN keeps it, and its fallback is skipped.
      FlushFieldInstruction();
      currentState_->FieldInstruction += richdoc::Utf16ToUtf8(std::u16string(1, code));
      pendingSkip_ = currentState_->UnicodeSkip;
      return rtf_ec_OK;
    case rdsPNTextAfter:
    case rdsPNTextBefore:
      // Bullets in the Symbol font are written as U+F0xx; the font wants the low byte.
      if (currentPN_ && currentPN_->FontListIndex >= 0 &&
          static_cast<std::size_t>(currentPN_->FontListIndex) < fontTable_.Count() &&
          EqualsIgnoringAsciiCase(fontTable_.Get(currentPN_->FontListIndex).FaceName, "Symbol") &&
          (code & 0xFF00) == kSymbolPrivateArea) {
        pendingSkip_ = currentState_->UnicodeSkip;
        return ParseChar(static_cast<unsigned char>(code & 0xFF));
      }
      [[fallthrough]];
    default:
      if (currentState_->UnicodeSkip <= 0) return rtf_ec_OK;
      pendingSkip_ = currentState_->UnicodeSkip;
      return OutputConvertedChars(code);
  }
}

// A section break ends the paragraph it stands in, as \par does (after a \par there is none
// to end: "\par\sect" makes no empty paragraph); how the new section begins (\sbkpage,
// \sbknone ...) is known only once its own properties have been read.
TRVRTFErrorCode TRVRTFReader::ApplySectionBreak() {
  const bool paragraphOpen = !ansiText_.empty() || !wideText_.empty() || nextPosition_ != rtf_ts_NewPara;
  if (paragraphOpen) {
    const TRVRTFErrorCode result = ParseChar(10);  // the character \par stands for
    if (result != rtf_ec_OK) return result;
  }
  if (OnSectionBreak && currentState_->DestState == rdsNorm) OnSectionBreak(*this);
  return rtf_ec_OK;
}

// \chpgn, the current page's number, is reported as a PAGE field would be: a run of its own
// holding "1" while CurrentState().FieldInstruction reads PAGE.
TRVRTFErrorCode TRVRTFReader::OutputPageNumber() {
  TRVRTFReaderState& state = *currentState_;
  if (state.DestState != rdsNorm) return rtf_ec_OK;
  TRVRTFErrorCode result = OutputChar(0, TableCheck::kSkip);
  if (result != rtf_ec_OK) return result;
  const std::string instruction = std::exchange(state.FieldInstruction, "PAGE");
  result = OutputChar('1', TableCheck::kSkip);
  if (result == rtf_ec_OK) result = OutputChar(0, TableCheck::kSkip);
  state.FieldInstruction = instruction;
  return result;
}

TRVRTFErrorCode TRVRTFReader::ApplyColumnBreak() {
  if (!OnColumnBreak) return rtf_ec_OK;
  const TRVRTFErrorCode result = OutputChar(0, TableCheck::kOpenAndClose);
  if (result != rtf_ec_OK) return result;
  OnColumnBreak(*this);
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::ApplyPageBreak() {
  if (!OnRequiredPageBreak) return rtf_ec_OK;
  const TRVRTFErrorCode result = OutputChar(0, TableCheck::kOpenAndClose);
  if (result != rtf_ec_OK) return result;
  OnRequiredPageBreak(*this);
  return rtf_ec_OK;
}

}  // namespace rtf
