// Destination keywords, and the actions that run when a destination's group ends.

#include "rtf/reader/RtfLastOf.h"
#include "rtf/reader/RtfReader.h"

namespace rtf {

TRVRTFErrorCode TRVRTFReader::ChangeDest(TRTFIDEST dest) {
  TRVRTFReaderState& state = *currentState_;
  TRTFrds& ds = state.DestState;
  if (ds == rdsSkip) return rtf_ec_OK;
  // Of a shape's properties only the text of a text box and its picture are read.
  if (ds == rdsShape && dest != idestShapeText && dest != idestShapePropName && dest != idestShapePropValue) {
    ds = rdsSkip;
    return rtf_ec_OK;
  }
  switch (dest) {
    case idestShpPict:
      ds = rdsShpPict;
      break;
    case idestNonShpPict:
      // The \nonshppict copy only matters when the \shppict one was not taken; it stands
      // in for one that did not decode.
      ds = shpPictInserted_ ? rdsSkip : rdsNorm;
      unreadShpPicture_.reset();
      break;
    case idestPict:
      if (currentPicture_) return rtf_ec_InvalidPicture;
      if (OnNewPicture) {
        currentPicture_ = std::make_unique<TRVRTFPicture>();
        currentPicture_->ShpPict = ds == rdsShpPict;
        currentPicture_->InShape = ds == rdsShapePicture;
      }
      ds = rdsPict;
      hexHighPending_ = true;
      hexByte_ = 0;
      break;
    case idestSkip:
      ds = rdsSkip;
      break;
    case idestInfo:
      ds = rdsInfo;
      break;
    case idestInfoTitle:
      // A title anywhere else is nothing the document shows.
      if (ds == rdsInfo) {
        infoTitle_.clear();
        ds = rdsInfoTitle;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestFontTable:
      fontTable_.Clear();
      fontTableDepth_ = groupDepth_;
      fontEntryOpen_ = false;
      ds = rdsFontTable;
      break;
    case idestStyleSheet:
      styleSheet_.Clear();
      ds = rdsStyleSheet;
      break;
    case idestColorTable:
      colorTable_.Clear();
      colorTable_.Add();
      ds = rdsColorTable;
      break;
    case idestStyleSheetParaStyle:
    case idestStyleSheetCharStyle:
    case idestStyleSheetSectStyle: {
      TRVRTFStyleSheetEntry& entry = styleSheet_.Last();
      entry.StyleNumber = param_;
      entry.StyleType = dest == idestStyleSheetParaStyle   ? rtf_sst_Par
                        : dest == idestStyleSheetCharStyle ? rtf_sst_Char
                                                           : rtf_sst_Sect;
      ds = rdsStyleSheetEntry;
      break;
    }
    case idestField:
      // Text before the field never shares a run with its result; a failing handler here
      // does not stop the read.
      static_cast<void>(OutputChar(0, TableCheck::kOpenAndClose));
      ds = rdsField;
      break;
    case idestFldInst:
      if (ds == rdsField) {
        state.FieldInstruction.clear();
      state.FieldInstructionBytes.clear();
        state.FieldPictureInserted = false;
        state.RejectedFieldPicture.reset();
        ds = rdsFldInst;
      }
      break;
    case idestFldRslt:
    case idestNestedTableProps:
      ds = rdsNorm;
      break;
    case idestHeader:
      return ChangeDestHeaderFooter(rtf_hf_Header);
    case idestFooter:
      return ChangeDestHeaderFooter(rtf_hf_Footer);
    case idestPNTextAfter:
      ds = ds == rdsPN ? rdsPNTextAfter : rdsSkip;
      break;
    case idestPNTextBefore:
      ds = ds == rdsPN ? rdsPNTextBefore : rdsSkip;
      break;
    case idestPN:
      ds = rdsPN;
      currentPN_ = std::make_unique<TRVRTFMarkerProperties>();
      break;
    case idestPNSecLvl:
      pnSecLevel_ = param_;
      ds = rdsPNSecLvl;
      break;
    case idestListTable:
      listTable_.clear();
      ds = rdsListTable;
      break;
    case idestList:
      if (ds == rdsListTable) {
        listTable_.emplace_back();
        ds = rdsList;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestListName:
      if (ds == rdsList) ds = rdsListName;
      break;
    case idestListLevel:
      if (ds == rdsList) {
        LastOf(listTable_).Levels.emplace_back();
        ds = rdsListLevel;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestLevelText:
      ds = ds == rdsListLevel ? rdsListLevelText : rdsSkip;
      break;
    case idestLevelNumbers:
      ds = ds == rdsListLevel ? rdsListLevelNumbers : rdsSkip;
      break;
    case idestLOTable:
      listOverrideTable_.clear();
      ds = rdsLOTable;
      break;
    case idestLO:
      if (ds == rdsLOTable) {
        listOverrideTable_.emplace_back();
        ds = rdsLO;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestLOLevel:
      if (ds == rdsLO) {
        LastOf(listOverrideTable_).Levels.emplace_back();
        ds = rdsLOLevel;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestObject:
      if (OnNewObject) {
        ds = rdsObject;
        currentObject_ = std::make_unique<TRVRTFObject>();
      } else {
        ds = rdsNorm;
      }
      break;
    case idestObjData:
      if (ds == rdsObject) {
        ds = rdsObjData;
        objectInserted_ = false;
        hexHighPending_ = true;
        hexByte_ = 0;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestObjResult:
      ds = objectInserted_ ? rdsSkip : rdsNorm;
      break;
    case idestFootnote:
      return ChangeDestNote();
    case idestShapeInst:
      ds = rdsShape;  // shape properties: only the text of a text box and its picture are read
      shapePictureInserted_ = false;
      break;
    case idestShapeText:
      return ChangeDestShapeText();
    case idestShapePropName:
      shapePropertyName_.clear();
      ds = ds == rdsShape ? rdsShapePropName : rdsSkip;
      break;
    case idestShapePropValue:
      // A floating picture is a shape whose "pib" property holds it.
      ds = ds == rdsShape && shapePropertyName_ == "pib" ? rdsShapePicture : rdsSkip;
      break;
    case idestShapeResult:
      // What a writer drew for readers without shapes: the shape's own picture replaces it.
      ds = shapePictureInserted_ ? rdsSkip : rdsNorm;
      if (ds == rdsNorm) unreadShpPicture_.reset();
      shapePictureInserted_ = false;
      break;
  }
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::ChangeDestHeaderFooter(TRVRTFHeaderFooterType hfType) {
  TRVRTFReaderState& state = *currentState_;
  state.HFType = hfType;
  bool supported = false;
  if (OnHeaderFooter) OnHeaderFooter(*this, hfType, true, supported);
  if (!supported) state.DestState = rdsSkip;
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::ChangeDestNote() {
  TRVRTFReaderState& state = *currentState_;
  bool supported = false;
  if (OnNote && state.NoteType == rtf_note_None && state.DestState == rdsNorm) {
    // The body text so far is reported before the note's own paragraphs; a failing handler
    // here does not stop the read.
    static_cast<void>(OutputChar(0, TableCheck::kSkip));
    notePosition_ = nextPosition_;
    ++noteCount_;
    OnNote(*this, rtf_note_Footnote, true, supported);
  }
  if (!supported) {
    state.DestState = rdsSkip;
    return rtf_ec_OK;
  }
  state.NoteType = rtf_note_Footnote;
  nextPosition_ = rtf_ts_NewPara;
  return rtf_ec_OK;
}

// The text of a text box flows in as paragraphs of its own where the shape stands.
TRVRTFErrorCode TRVRTFReader::ChangeDestShapeText() {
  TRVRTFReaderState& state = *currentState_;
  if (state.DestState != rdsShape) return rtf_ec_OK;
  // A picture frame shown from its picture: writers repeat the picture as its text.
  if (shapePictureInserted_) {
    state.DestState = rdsSkip;
    return rtf_ec_OK;
  }
  const TRVRTFErrorCode flushed = OutputChar(0, TableCheck::kSkip);
  if (flushed != rtf_ec_OK) return flushed;
  if (nextPosition_ == rtf_ts_ContinuePara) nextPosition_ = rtf_ts_NewPara;
  if (!state.InShapeText) shapeTextTables_ = tableLevel_ == 0;
  state.DestState = rdsNorm;
  state.InShapeText = true;
  return rtf_ec_OK;
}

// Runs when a group closes, after its text was reported: the end of a note hands the
// body text back its position, the end of a text box starts a new paragraph.
void TRVRTFReader::EndNoteOrShapeText(const TRVRTFReaderState& closing, const TRVRTFReaderState& enclosing) {
  if (closing.NoteType != rtf_note_None && enclosing.NoteType == rtf_note_None) {
    bool supported = false;
    if (OnNote) OnNote(*this, closing.NoteType, false, supported);
    nextPosition_ = notePosition_;
  } else if (closing.InShapeText && !enclosing.InShapeText) {
    // A table the text box left open ends with it.
    if (shapeTextTables_) {
      for (std::int32_t i = 0; i < tableLevel_; ++i) DoTable(rvf_tbl_TableEnd);
      tableLevel_ = 0;
    }
    shapeTextTables_ = false;
    if (nextPosition_ == rtf_ts_ContinuePara) nextPosition_ = rtf_ts_NewPara;
  }
}

// \chftn: the number of the note that follows in body text, of the current note inside one.
TRVRTFErrorCode TRVRTFReader::OutputNoteNumber() {
  const TRVRTFReaderState& state = *currentState_;
  if (!OnNote || state.DestState != rdsNorm) return rtf_ec_OK;
  const std::int32_t number = state.NoteType != rtf_note_None ? noteCount_ : noteCount_ + 1;
  if (OnNoteMark && state.NoteType == rtf_note_None) {
    const TRVRTFErrorCode flushed = OutputChar(0, TableCheck::kOpenAndClose);
    if (flushed != rtf_ec_OK) return flushed;
    OnNoteMark(*this, number);
    return rtf_ec_OK;
  }
  for (const char digit : std::to_string(number)) {
    const TRVRTFErrorCode result = OutputChar(static_cast<unsigned char>(digit), TableCheck::kOpenAndClose);
    if (result != rtf_ec_OK) return result;
  }
  return rtf_ec_OK;
}

TRVRTFErrorCode TRVRTFReader::EndGroupAction(TRTFrds ending) {
  TRVRTFReaderState& state = *currentState_;
  switch (ending) {
    case rdsFontTable:
      fontTable_.RemoveChasetFromNames();
      fontTable_.SettleSymbolFonts();
      break;
    case rdsPict:
      return EndPicture();
    case rdsObject:
      currentObject_.reset();
      break;
    case rdsObjData:
      return EndObjectData();
    case rdsField:
      ReportRejectedFieldPicture();
      state.FieldInstruction.clear();
      state.FieldInstructionBytes.clear();
      state.FieldPictureInserted = false;
      state.RejectedFieldPicture.reset();
      break;
    case rdsFldInst:
      FlushFieldInstruction();
      InsertExternalPicture();
      InsertSymbol();
      break;
    case rdsListLevelText:
      EndLevelText();
      break;
    case rdsListLevelNumbers:
      EndLevelNumbers();
      break;
    default:
      break;
  }
  return rtf_ec_OK;
}

}  // namespace rtf
