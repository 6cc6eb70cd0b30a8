#pragma once
// Enumerations shared by the RTF reader, its records and its clients. Enumerator order is
// significant: keyword rows store them as numbers.

#include <cstdint>
#include <string>

namespace rtf {

// Destination: what the characters and properties of the current group are for.
enum TRTFrds : std::uint8_t {
  rdsNorm, rdsSkip, rdsFontTable, rdsStyleSheet, rdsColorTable, rdsStyleSheetEntry, rdsPict,
  rdsShpPict, rdsObject, rdsObjData, rdsField, rdsFldInst, rdsPN, rdsPNTextAfter,
  rdsPNTextBefore, rdsPNSecLvl, rdsListTable, rdsList, rdsListLevel, rdsListName,
  rdsListLevelText, rdsListLevelNumbers, rdsLOTable, rdsLO, rdsLOLevel, rdsShape,
  rdsShapePropName, rdsShapePicture,
  rdsInfo,       // \info: the document's information, of which only the title is kept
  rdsInfoTitle,  // \title inside \info
};

// How the next input bytes are taken: as characters, as raw \bin data, or as \'hh digits.
enum TRTFris : std::uint8_t { risNorm, risBin, risHex };

enum TRTFIDEST : std::int32_t {
  idestShpPict, idestNonShpPict, idestPict, idestSkip, idestFontTable, idestStyleSheet,
  idestColorTable, idestStyleSheetParaStyle, idestStyleSheetCharStyle, idestStyleSheetSectStyle,
  idestField, idestFldInst, idestFldRslt, idestNestedTableProps, idestHeader, idestFooter,
  idestPNTextAfter, idestPNTextBefore, idestPN, idestPNSecLvl, idestListTable, idestList,
  idestListName, idestListLevel, idestLevelText, idestLevelNumbers, idestLOTable, idestLO,
  idestLOLevel, idestObject, idestObjData, idestObjResult, idestFootnote, idestShapeInst,
  idestShapeText, idestShapePropName, idestShapePropValue, idestShapeResult, idestInfo, idestInfoTitle,
};

enum TRTFIPFN : std::int32_t { ipfnBin, ipfnHex, ipfnSkipDest };

// Every function that returns a result code says how a read went: the code must be looked at.
enum [[nodiscard]] TRVRTFErrorCode : std::uint8_t {
  rtf_ec_OK, rtf_ec_StackUnderflow, rtf_ec_StackOverflow, rtf_ec_UnmatchedBrace,
  rtf_ec_InvalidHex, rtf_ec_BadTable, rtf_ec_Assertion, rtf_ec_EndOfFile, rtf_ec_FileOpenError,
  rtf_ec_Exception, rtf_ec_InvalidPicture, rtf_ec_Aborted,
};

// How a reported run begins.
enum TRVRTFPosition : std::uint8_t { rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara };

enum TRVRTFTableEventKind : std::uint8_t {
  rvf_tbl_TableStart, rvf_tbl_TableEnd, rvf_tbl_RowEnd, rvf_tbl_CellEnd,
};

enum TRVRTFHeaderFooterType : std::uint8_t { rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer };

// Whether text belongs to a footnote or endnote (\footnote, \footnote\ftnalt).
enum TRVRTFNoteType : std::uint8_t { rtf_note_None, rtf_note_Footnote, rtf_note_Endnote };

enum TRVRTFProgressStage : std::uint8_t { rvprtfprStarting, rvprtfprRunning, rvprtfprEnding };

enum TRVRTFHighlightConvert : std::uint8_t {
  rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable,
};

enum TRVRTFAlignment : std::uint8_t { rtf_al_Left, rtf_al_Right, rtf_al_Center, rtf_al_Justify };

enum TRTFFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TRTFFontStyle values (the reader's own, apart from the style sheet's TFontStyle bits).
class TRTFFontStyles {
 public:
  constexpr bool Contains(TRTFFontStyle style) const { return (bits_ >> style) & 1u; }
  constexpr void Include(TRTFFontStyle style) { bits_ |= static_cast<std::uint8_t>(1u << style); }
  constexpr void Exclude(TRTFFontStyle style) { bits_ &= static_cast<std::uint8_t>(~(1u << style)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr bool operator==(const TRTFFontStyles&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

// Tables nest at most this deep (the outermost table is level 1). Word processors stop far
// below it; a deeper \itap is read as this level, so a crafted file cannot make the reader
// open millions of tables, nor the layout, painting and writers recurse once per level.
// The document model holds the same number (kMaxTableNesting in RVTableItem.h).
constexpr std::int32_t kMaxTableNesting = 64;

// Where the border keywords go: a side of the paragraph's box, the line between paragraphs
// of one border (\brdrbtw), the row's or the last cell's border.
enum TRVRTFCurrentBorderType : std::uint8_t { rtf_bt_Para, rtf_bt_Row, rtf_bt_Cell, rtf_bt_ParaBetween };

// Names for messages and the event dump of the command line.
const char* ErrorCodeName(TRVRTFErrorCode code);
// What went wrong, in words a user reads: "unmatched brace", "invalid hex digit" …
const char* ErrorCodeReason(TRVRTFErrorCode code);
const char* PositionName(TRVRTFPosition position);
// The warnings of a read that went on with a change, "... at byte N".
std::string NestingClampedWarning(std::uint64_t offset);
std::string PictureBudgetWarning(std::uint64_t offset);

}  // namespace rtf
