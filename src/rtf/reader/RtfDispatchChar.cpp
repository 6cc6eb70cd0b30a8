// The character dispatch: where a character goes in each destination.

#include "rtf/reader/RtfLastOf.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

constexpr unsigned char kParagraphEnd = 10;
constexpr unsigned char kLineBreak = 13;
constexpr unsigned char kListSeparator = ';';
// Longer property names than any a writer uses are of no interest.
constexpr std::size_t kMaxShapePropertyName = 64;

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TRVRTFErrorCode TRVRTFReader::ParseChar(unsigned char c) {
  TRVRTFReaderState& state = *currentState_;
  TRVRTFErrorCode result = rtf_ec_OK;
  const char ch = static_cast<char>(c);
  switch (state.DestState) {
    case rdsNorm:
      if ((c == kParagraphEnd || c == kLineBreak) && state.CharFormat.Deleted) {
        // A deleted paragraph mark or line break joins the text around it.
        result = OutputChar(0, TableCheck::kOpenAndClose);
      } else if (c == kParagraphEnd || c == kLineBreak) {
        UpdateMarker();
        result = OutputChar(c, TableCheck::kOpenAndClose);
        // An error from OutputChar skips both the paragraph's end and the second marker update.
        if (result == rtf_ec_OK && c == kParagraphEnd) EndParagraph();
        if (result == rtf_ec_OK) UpdateMarker();
      } else {
        result = OutputChar(c, TableCheck::kOpenAndClose);
      }
      break;
    case rdsFontTable:
      AddFontTableChar(c);
      break;
    case rdsColorTable:
      // ChangeDest opens the table with one entry and each separator starts the next, so a table
      // with three separators ends up with four entries.
      if (c == kListSeparator) colorTable_.Add();
      break;
    case rdsStyleSheetEntry:
      if (c != kListSeparator) styleSheet_.Last().StyleName += ch;
      break;
    case rdsPict:
      // Without a handler for pictures there is no currentPicture_; the data is still parsed and
      // checked but goes nowhere.
      result = ParseDataChar(c, currentPicture_ ? &currentPicture_->PicData : nullptr);
      break;
    case rdsObjData:
      result = ParseDataChar(c, currentObject_ ? &currentObject_->ObjData : nullptr);
      break;
    case rdsFldInst:
      state.FieldInstructionBytes += ch;
      break;
    case rdsInfoTitle:
      infoTitle_ += ch;
      break;
    case rdsPNTextAfter:
      if (currentPN_) currentPN_->PNTextAfter += ch;
      break;
    case rdsPNTextBefore:
      if (currentPN_) currentPN_->PNTextBefore += ch;
      break;
    case rdsListName:
      if (c != kListSeparator) LastOf(listTable_).ListName += ch;
      break;
    case rdsListLevelText:
      AddLevelTextByte(ch);
      break;
    case rdsListLevelNumbers:
      LastOf(LastOf(listTable_).Levels).LevelNumbers += ch;
      break;
    case rdsShapePropName:
      if (shapePropertyName_.size() < kMaxShapePropertyName) shapePropertyName_ += ch;
      break;
    default:
      break;
  }
  // binCount_ is touched only in binary mode, and after the switch, so the last byte is still
  // taken as raw: with a count of 3 the third byte brings it to 0 and restores normal parsing.
  if (state.InternalState == risBin && --binCount_ < 1) state.InternalState = risNorm;
  return result;
}

TRVRTFErrorCode TRVRTFReader::ParseDataChar(unsigned char c, std::vector<std::uint8_t>* data) {
  if (currentState_->InternalState == risBin) {
    if (data) data->push_back(c);
    return rtf_ec_OK;
  }
  const int digit = HexValue(c);
  // Real files break long hex data with blanks as well as line breaks.
  if (digit < 0) return c == ' ' || c == '\t' ? rtf_ec_OK : rtf_ec_InvalidPicture;
  // Placed after the digit test so that invalid characters are reported even when the data is
  // dropped.
  if (!data) return rtf_ec_OK;
  // The first digit waits in hexByte_ and the second completes it: for 4F the values are 4, then 4
  // * 16 + 15 = 79, which is stored. ChangeDest sets hexHighPending_ and clears hexByte_ before
  // the first digit.
  hexByte_ = static_cast<std::uint8_t>(hexByte_ * 16 + digit);
  if (hexHighPending_) {
    hexHighPending_ = false;
  } else {
    data->push_back(hexByte_);
    hexByte_ = 0;
    hexHighPending_ = true;
  }
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::OutputConvertedChars(char16_t codeUnit) {
  // One UTF-16 unit can become several bytes, and each takes the usual path through ParseChar, so
  // the current destination decides where it goes. The first error stops the rest.
  const std::string bytes = UnicodeToAnsi(std::u16string(1, codeUnit));
  for (const char b : bytes) {
    const TRVRTFErrorCode result = ParseChar(static_cast<unsigned char>(b));
    if (result != rtf_ec_OK) return result;
  }
  return rtf_ec_OK;
}

}  // namespace rtf
