// Lists and numbering: \pn groups and the \pnseclvl defaults, the list table, the list
// override table, and the marker refresh the client gets around paragraph ends.

#include <cmath>
#include <type_traits>

#include "rtf/reader/RtfLastOf.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

// \fs and \pnfs count half points; a marker's size is whole points, halves to even.
std::int32_t HalfPointsToPoints(std::int32_t halfPoints) {
  return static_cast<std::int32_t>(std::nearbyint(halfPoints / 2.0));
}

bool IsDefaultsLevel(std::int32_t level) {
  return level >= 1 && level <= TRVRTFSectionProperties::kListDefaultLevels;
}

// \levelnfc values other than these (ordinals, cardinal texts, the Asian counting systems)
// are shown as decimal numbers.
TRVRTFParaListType NumberTypeOfLevelNfc(std::int32_t nfc) {
  switch (nfc) {
    case 1: return rtf_pn_UpperRoman;
    case 2: return rtf_pn_LowerRoman;
    case 3: return rtf_pn_UpperLetter;
    case 4: return rtf_pn_LowerLetter;
    case 23: return rtf_pn_Bullet;
    default: return rtf_pn_Decimal;
  }
}

// Keeps the length unit and the units it counts; the terminating ';' and anything after
// it go.
template <typename Text>
void CutToCountedLength(Text& text) {
  if (text.empty()) return;
  const auto count = static_cast<std::size_t>(static_cast<std::make_unsigned_t<typename Text::value_type>>(text[0]));
  if (text.size() > count + 1) text.resize(count + 1);
}

}  // namespace

void TRVRTFReader::UpdateMarker() {
  if (!OnUpdateMarker) return;
  TRVRTFParaProperties& pf = currentState_->ParaFormat;
  if (pf.HasMarker()) pf.GetMarkerProps().UpdateFrom(currentState_->CharFormat);
  OnUpdateMarker(*this);
}

bool TRVRTFReader::ApplyListProp(TRTFIPROP prop, std::int32_t value) {
  if (prop != ipropPNSecLvl) return false;
  // Section-wide numbering defaults of one level follow in this group.
  pnSecLevel_ = value;
  currentState_->DestState = rdsPNSecLvl;
  return true;
}

// The marker the \pn keywords change: the open \pn group's, or in a \pnseclvlN group the
// section's default for level N. A level outside 1-11 has no defaults; its keywords are
// dropped rather than ending the read.
TRVRTFMarkerProperties* TRVRTFReader::CurrentPNTarget() {
  if (currentState_->DestState != rdsPNSecLvl) return currentPN_.get();
  if (!IsDefaultsLevel(pnSecLevel_)) return nullptr;
  TRVRTFSectionProperties& sect = currentState_->SectFormat;
  if (!sect.LevelDefaults) sect.InitListDefaults();
  return &(*sect.LevelDefaults)[static_cast<std::size_t>(pnSecLevel_ - 1)];
}

void TRVRTFReader::ApplyPropChange_PN(TRTFIPROP prop, std::int32_t value) {
  TRVRTFMarkerProperties* pn = CurrentPNTarget();
  if (!pn) return;
  switch (prop) {
    case ipropPNLevel: {
      const auto& defaults = currentState_->SectFormat.LevelDefaults;
      if (defaults && IsDefaultsLevel(value)) pn->Assign((*defaults)[static_cast<std::size_t>(value - 1)], true);
      pn->PNLevel = value;
      break;
    }
    case ipropPNHanging: pn->PNHanging = true; break;
    case ipropPNType: pn->NumberType = static_cast<TRVRTFParaListType>(value); break;
    case ipropPNBold: pn->ChangeFontStyle(fsBold, value); break;
    case ipropPNItalic: pn->ChangeFontStyle(fsItalic, value); break;
    case ipropPNUnderline: pn->ChangeFontStyle(fsUnderline, value); break;
    case ipropPNStrike: pn->ChangeFontStyle(fsStrikeOut, value); break;
    case ipropPNColor:
      // Even a colour the table lacks fixes it: the marker stops following the text.
      LookUpColor(value, pn->MarkerColor);
      pn->FixedProps.Include(rtfmp_Color);
      break;
    case ipropPNF:
      pn->FontListIndex = fontTable_.GetFontIndex(value, currentState_->DefaultFontNumber);
      pn->FixedProps.Include(rtfmp_FontIndex);
      break;
    case ipropPNFontSize:
      pn->MarkerFontSize = HalfPointsToPoints(value);
      pn->FixedProps.Include(rtfmp_Size);
      break;
    case ipropPNIndent: pn->MarkerIndentTw = value; break;
    case ipropPNSp: pn->MarkerSpaceTw = value; break;
    case ipropPNStart: pn->StartAt = value; break;
    case ipropPNAlign: pn->MarkerAlignment = static_cast<TRVRTFAlignment>(value); break;
    default: break;
  }
}

void TRVRTFReader::ApplyPropChange_List(TRTFIPROP prop, std::int32_t value) {
  switch (prop) {
    case ipropListId: LastOf(listTable_).ListId = value; break;
    case ipropListSimple: LastOf(listTable_).ListSimple = value != 0; break;
    default: break;
  }
}

TRVRTFListLevel97& TRVRTFReader::CurrentListLevel() { return LastOf(LastOf(listTable_).Levels); }

void TRVRTFReader::ApplyPropChange_ListLevel(TRTFIPROP prop, std::int32_t value) {
  TRVRTFListLevel97& level = CurrentListLevel();
  switch (prop) {
    case ipropLevelStartAt: level.StartAt = value; break;
    case ipropLevelNumberType: level.NumberType = NumberTypeOfLevelNfc(value); break;
    case ipropLevelJustify:
      if (value == 0) level.MarkerAlignment = rtf_al_Left;
      if (value == 1) level.MarkerAlignment = rtf_al_Center;
      if (value == 2) level.MarkerAlignment = rtf_al_Right;
      break;
    case ipropLevelOld: level.LevelOld = value != 0; break;
    case ipropLevelLegal: level.LevelLegal = value != 0; break;
    case ipropLevelNoRestart: level.LevelNoRestart = value != 0; break;
    case ipropLevelIndent: level.MarkerIndentTw = value; break;
    case ipropLevelSpace: level.MarkerSpaceTw = value; break;
    case ipropLevelFollow:
      if (value >= rtf_lf_Tab && value <= rtf_lf_None) level.LevelFollow = static_cast<TRVRTFLevelFollow97>(value);
      break;
    case ipropBold: level.ChangeFontStyle(fsBold, value); break;
    case ipropItalic: level.ChangeFontStyle(fsItalic, value); break;
    case ipropUnderline: level.ChangeFontStyle(fsUnderline, value); break;
    case ipropStrike: level.ChangeFontStyle(fsStrikeOut, value); break;
    case ipropFontSize:
      level.MarkerFontSize = HalfPointsToPoints(value);
      level.LevelFontSizeSet = true;
      break;
    case ipropTextColor: LookUpColor(value, level.MarkerColor); break;
    case ipropF: level.FontListIndex = fontTable_.GetFontIndex(value, currentState_->DefaultFontNumber); break;
    case ipropLeftInd:
    case ipropLeadingInd: level.LevelLeftIndentTw = value; break;
    case ipropFirstInd: level.LevelFirstIndentTw = value; break;
    case ipropTX: level.LevelTabTw = value; break;
    default: break;
  }
}

void TRVRTFReader::ApplyPropChange_LO(TRTFIPROP prop, std::int32_t value) {
  TRVRTFListOverride97& lo = LastOf(listOverrideTable_);
  switch (prop) {
    case ipropListId: lo.ListTableIndex = listTable_.FindList(value); break;
    case ipropLONumber: lo.OverrideNumber = value; break;
    case ipropLOCount: lo.OverrideCount = value; break;
    default: break;
  }
}

void TRVRTFReader::ApplyPropChange_LOLevel(TRTFIPROP prop, std::int32_t value) {
  TRVRTFListOverrideLevel97& level = LastOf(LastOf(listOverrideTable_).Levels);
  switch (prop) {
    case ipropLevelStartAt: level.StartAt = value; break;
    case ipropLOStart: level.UseStartAt = true; break;
    default: break;
  }
}

// Once a \uN occurred in the level text, the text is kept in both forms: every later byte
// goes to LevelText as it is and, decoded, to LevelTextW.
void TRVRTFReader::AddLevelTextByte(char byte) {
  TRVRTFListLevel97& level = CurrentListLevel();
  level.LevelText += byte;
  if (!level.LevelTextW.empty()) level.LevelTextW += AnsiToUnicode(std::string(1, byte), codePage_);
}

void TRVRTFReader::AddLevelTextUnit(char16_t unit) {
  TRVRTFListLevel97& level = CurrentListLevel();
  if (level.LevelTextW.empty()) level.LevelTextW = AnsiToUnicode(level.LevelText, codePage_);
  level.LevelTextW += unit;
  level.LevelTextUnicode.push_back({level.LevelText.size(), unit});
  // One byte for one character, so that the length byte still counts right; a byte below 10
  // would read as a level number.
  const std::string ansi = UnicodeToAnsi(std::u16string(1, unit));
  const bool usable = ansi.size() == 1 && static_cast<unsigned char>(ansi[0]) >= kLevelNumberBytes;
  level.LevelText += usable ? ansi[0] : '?';
}

void TRVRTFReader::EndLevelText() {
  TRVRTFListLevel97& level = CurrentListLevel();
  CutToCountedLength(level.LevelText);
  CutToCountedLength(level.LevelTextW);
}

void TRVRTFReader::EndLevelNumbers() { CutToCountedLength(CurrentListLevel().LevelNumbers); }

}  // namespace rtf
