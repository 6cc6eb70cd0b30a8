// Destination keywords, and the actions that run when a destination's group ends.

#include "rtf/RtfLastOf.h"
#include "rtf/RtfReader.h"

namespace rtf {

// Switches the current group's destination. Once the state is rdsSkip, further destination
// keywords leave it so, which keeps everything nested in a skipped group out of the document. A
// keyword met outside the parent it needs mostly turns its group into a skipped one instead of
// failing the read.
TRVRTFErrorCode TRVRTFReader::ChangeDest(TRTFIDEST dest) {
  TRVRTFReaderState& state = *currentState_;
  TRTFrds& ds = state.DestState;
  if (ds == rdsSkip) return rtf_ec_OK;
  switch (dest) {
    case idestShpPict:
      ds = rdsShpPict;
      break;
    case idestNonShpPict:
      // The \nonshppict copy only matters when the \shppict one was not taken.
      ds = shpPictInserted_ ? rdsSkip : rdsNorm;
      break;
    case idestPict:
      // A picture may not start while another is still being collected. Without an OnNewPicture
      // handler no picture object exists, yet the state still becomes rdsPict, so the data is not
      // taken for text.
      if (currentPicture_) return rtf_ec_InvalidPicture;
      if (OnNewPicture) {
        currentPicture_ = std::make_unique<TRVRTFPicture>();
        // Must be read before ds is overwritten below, since the old state is what tells that the
        // picture sits in a \shppict group.
        currentPicture_->ShpPict = ds == rdsShpPict;
      }
      ds = rdsPict;
      // The data starts on a byte boundary, so the first hex digit is the high half of a byte and
      // nothing is left over from earlier data.
      hexHighPending_ = true;
      hexByte_ = 0;
      break;
    case idestSkip:
      ds = rdsSkip;
      break;
    case idestFontTable:
      // A later table replaces an earlier one; the style, colour and list tables are cleared on
      // entry in the same way.
      fontTable_.Clear();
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
      OutputChar(0, true, true);
      ds = rdsField;
      break;
    case idestFldInst:
      // An instruction outside a field leaves the destination alone. Inside one, the field's data
      // is emptied first so that nothing from an earlier instruction is carried over.
      if (ds == rdsField) {
        state.FieldInstruction.clear();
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
      // The texts around the number belong to a \pn group only; elsewhere they are skipped so that
      // they do not show up as body text.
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
      // List, level and level text each require the state set by their parent. Since rdsList is
      // entered right after an entry is appended, a level goes to the list that was opened last.
      if (ds == rdsListTable) {
        listTable_.emplace_back();
        ds = rdsList;
      } else {
        ds = rdsSkip;
      }
      break;
    case idestListName:
      // Unlike its siblings, a misplaced list name keeps the current destination.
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
        // Without a handler the group is read as ordinary content; an \objdata in it then fails
        // the rdsObject test below and is skipped.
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
      // The result is a substitute for the object, so it is read only when the object itself was
      // not inserted.
      ds = objectInserted_ ? rdsSkip : rdsNorm;
      break;
  }
  return rtf_ec_OK;
}

// The handler is told that the header or footer starts and decides through supported whether it is
// read. With no handler supported stays false and the group is skipped.
TRVRTFErrorCode TRVRTFReader::ChangeDestHeaderFooter(TRVRTFHeaderFooterType hfType) {
  TRVRTFReaderState& state = *currentState_;
  state.HFType = hfType;
  bool supported = false;
  if (OnHeaderFooter) OnHeaderFooter(*this, hfType, true, supported);
  if (!supported) state.DestState = rdsSkip;
  return rtf_ec_OK;
}

// Takes the destination that is ending and finishes what needs its complete content. Picture and
// object data return their own code, so an error there reaches the caller.
TRVRTFErrorCode TRVRTFReader::EndGroupAction(TRTFrds ending) {
  TRVRTFReaderState& state = *currentState_;
  switch (ending) {
    case rdsFontTable:
      fontTable_.RemoveChasetFromNames();
      break;
    case rdsPict:
      return EndPicture();
    case rdsObject:
      currentObject_.reset();
      break;
    case rdsObjData:
      return EndObjectData();
    case rdsField:
      // Has to come before the reset below, which drops the rejected picture it reports.
      ReportRejectedFieldPicture();
      state.FieldInstruction.clear();
      state.FieldPictureInserted = false;
      state.RejectedFieldPicture.reset();
      break;
    case rdsFldInst:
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
