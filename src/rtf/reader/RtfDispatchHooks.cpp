// Tables, pictures and objects as far as the reader core needs them: the table events and
// the row and cell definitions, the picture and object records with their data. Pictures
// become graphics in RtfPictures.cpp; lists and numbering are in RtfDispatchLists.cpp.

#include "rtf/reader/RtfLastOf.h"
#include <algorithm>

#include "rtf/reader/RtfReader.h"

namespace rtf {

// Tells the caller whether the keyword was one of a table: false lets ApplyGeneralProp go on to
// the paragraph, border and section keywords. An error can only come from the text flushed at a
// cell end, so the other cases leave result as it was. Row keywords are tried before cell
// keywords.
bool TRVRTFReader::ApplyTableProp(TRTFIPROP prop, std::int32_t value, TRVRTFErrorCode& result) {
  TRVRTFReaderState& state = *currentState_;
  const bool tooDeep = value == 1 && state.ParaFormat.BeyondNesting;  // \nestcell, \nestrow
  switch (prop) {
    case ipropCellEnd:
      // Past the nesting limit there is no cell to close. The text is still flushed and the next
      // text starts a paragraph, so the contents of such cells stay apart, but no table event is
      // fired.
      if (tooDeep) {
        result = OutputChar(0, TableCheck::kOpenAndClose);
        nextPosition_ = rtf_ts_NewPara;
        return true;
      }
      // Levels are opened or closed before the flush, so that even an empty cell has had its table
      // started when its end is reported.
      CheckTable(true);
      result = OutputChar(0, TableCheck::kOpenAndClose);
      if (result == rtf_ec_OK) EndParagraph();
      nextPosition_ = rtf_ts_NewPara;
      DoTable(rvf_tbl_CellEnd);  // fires even when the flush failed
      return true;
    case ipropRowEnd:
      if (tooDeep) return true;
      // Finalised before any event is fired, so that the handler of the row end reads the
      // completed definition.
      state.GetRowProps().Finalize();
      CheckTable(true);
      // The row at this level is complete; the row of the enclosing table, if any, goes on.
      openRowLevel_ = tableLevel_ > 0 ? tableLevel_ - 1 : 0;
      // CheckTable has just set openRowLevel_ to the paragraph's level, which is why it is lowered
      // only after that call and before this event. With tableLevel_ 2 it becomes 1; with 1 it
      // becomes 0 and KeepOpenRow has nothing left to keep.
      DoTable(rvf_tbl_RowEnd);
      return true;
    case ipropRowAlign:
      // Held by the reader and not in the row record, so the Reset of \trowd does not lose it.
      rowAlign_ = static_cast<TRVRTFAlignment>(value);
      rowAlignSet_ = true;
      return true;
    case ipropTRBorderSide:
      // Selects the target and the side only; the border's own attributes arrive with later
      // keywords.
      state.BorderTarget = rtf_bt_Row;
      state.GetRowProps().RowBorderSide = static_cast<TRVRTFSide>(value);
      return true;
    case ipropCLBorderSide:
      state.BorderTarget = rtf_bt_Cell;
      state.GetRowProps().GetLastCellProp().CellBorderSide = static_cast<TRVRTFSide>(value);
      return true;
    default:
      return ApplyRowProp(prop, value) || ApplyCellProp(prop, value);
  }
}

namespace {

// Keywords that give a width either in twips or, after \...ftsWidth2, in fiftieths of a
// percent, which the record keeps negated.
void SetWidth(std::int32_t& width, bool isPercent, std::int32_t value) { width = isPercent ? -value : value; }

// Works in either order of the two keywords. Width 2500 and then unit 2 turns the stored 2500 into
// -2500, which is 50 percent; with unit 2 first, SetWidth negates the 2500 when it comes. Unit 3
// means twips and leaves the width as read.
void SetWidthUnit(std::int32_t& width, bool& isPercent, std::int32_t unit) {
  if (unit == 2) {
    isPercent = true;
    width = -width;
  } else if (unit != 3) {
    // A unit that is neither percent nor twips gives the number no usable meaning, so the width
    // read so far is dropped.
    width = 0;
  }
}

// A cell padding value counts without its units keyword too; units of 0 (\clpadfl0) then
// cancel it again.
void SetCellPadding(TRVRTFCellProperties& cell, TRVRTFSide side, std::int32_t value) {
  cell.PaddingTw[side] = value;
  cell.UsePadding[side] = true;
}

}  // namespace

// Returns false for a keyword that is not the row's, and ApplyTableProp then offers it to
// ApplyCellProp. Lengths in twips were already clamped by ApplyPropChange.
bool TRVRTFReader::ApplyRowProp(TRTFIPROP prop, std::int32_t value) {
  TRVRTFRowProperties& row = currentState_->GetRowProps();
  switch (prop) {
    case ipropTRowD: row.Reset(); break;
    case ipropTRGapH: row.GapHTw = value; break;
    case ipropTRLeft: row.LeftTw = value; break;
    case ipropTRRowHeight: row.RowHeightTw = value; break;
    case ipropTRHeader: row.HeaderRow = true; break;
    case ipropTRPaddL: row.PaddingTw[rtf_side_Left] = value; break;
    case ipropTRPaddT: row.PaddingTw[rtf_side_Top] = value; break;
    case ipropTRPaddR: row.PaddingTw[rtf_side_Right] = value; break;
    case ipropTRPaddB: row.PaddingTw[rtf_side_Bottom] = value; break;
    // Unlike a cell's padding, a row's padding value does not switch itself on: only the units
    // keyword writes the flag, true for 3 (twips) and false for any other unit. The spacing
    // keywords below work alike.
    case ipropTRPaddFL: row.UsePadding[rtf_side_Left] = value == 3; break;
    case ipropTRPaddFT: row.UsePadding[rtf_side_Top] = value == 3; break;
    case ipropTRPaddFR: row.UsePadding[rtf_side_Right] = value == 3; break;
    case ipropTRPaddFB: row.UsePadding[rtf_side_Bottom] = value == 3; break;
    case ipropTRSpdL: row.SpacingTw[rtf_side_Left] = value; break;
    case ipropTRSpdT: row.SpacingTw[rtf_side_Top] = value; break;
    case ipropTRSpdR: row.SpacingTw[rtf_side_Right] = value; break;
    case ipropTRSpdB: row.SpacingTw[rtf_side_Bottom] = value; break;
    case ipropTRSpdFL: row.UseSpacing[rtf_side_Left] = value == 3; break;
    case ipropTRSpdFT: row.UseSpacing[rtf_side_Top] = value == 3; break;
    case ipropTRSpdFR: row.UseSpacing[rtf_side_Right] = value == 3; break;
    case ipropTRSpdFB: row.UseSpacing[rtf_side_Bottom] = value == 3; break;
    case ipropTRwWidth: SetWidth(row.TableWidth, row.WidthIsPercent, value); break;
    case ipropTRftsWidth: SetWidthUnit(row.TableWidth, row.WidthIsPercent, value); break;
    case ipropRVTableBestWidth:
      row.TableWidth = value;
      // One flag serves the whole row: the best width or height of a single cell sets it too.
      row.HasRVSizes = true;
      break;
    case ipropRVTableColor: case ipropRVTableVRuleColor: case ipropRVTableHRuleColor: {
      TColor color = graphics::clNone;
      // An index the colour table lacks leaves Given unset, so the part counts as not specified;
      // the keyword is still reported as handled.
      if (!LookUpColor(value, color)) break;
      const auto part = prop == ipropRVTableColor      ? TRVRTFTableLook::Color
                        : prop == ipropRVTableVRuleColor ? TRVRTFTableLook::VRuleColor
                                                         : TRVRTFTableLook::HRuleColor;
      row.Look.Value[part] = color;
      row.Look.Given[part] = true;
      break;
    }
    case ipropRVTableBorderWidth: case ipropRVTableBorderHSpacing: case ipropRVTableBorderVSpacing:
    case ipropRVTableCellHSpacing: case ipropRVTableCellVSpacing: case ipropRVTableVRule: case ipropRVTableHRule: {
      // Kept to what a table of the editor can hold, so the layout's sums of them stay small.
      static constexpr std::pair<TRTFIPROP, TRVRTFTableLook::TPart> kParts[] = {
          {ipropRVTableBorderWidth, TRVRTFTableLook::BorderWidth},
          {ipropRVTableBorderHSpacing, TRVRTFTableLook::BorderHSpacing},
          {ipropRVTableBorderVSpacing, TRVRTFTableLook::BorderVSpacing},
          {ipropRVTableCellHSpacing, TRVRTFTableLook::CellHSpacing},
          {ipropRVTableCellVSpacing, TRVRTFTableLook::CellVSpacing},
          {ipropRVTableVRule, TRVRTFTableLook::VRuleWidth},
          {ipropRVTableHRule, TRVRTFTableLook::HRuleWidth}};
      for (const auto& [word, part] : kParts) {
        if (word != prop) continue;
        // These keywords have no entry in kValueRanges, so the full 32-bit range can arrive here.
        // The lowest value kept is -1: -5 becomes -1, while 0 stays 0 and is told from an absent
        // keyword by Given.
        row.Look.Value[part] = std::clamp<std::int32_t>(value, -1, kMaxTableLookPixels);
        row.Look.Given[part] = true;
      }
      break;
    }
    default:
      return false;
  }
  return true;
}

bool TRVRTFReader::ApplyCellProp(TRTFIPROP prop, std::int32_t value) {
  // This first switch keeps keywords of other kinds from reaching the row and its last cell. The
  // two lists must agree: a keyword added only below is never applied, and one added only here is
  // swallowed without effect.
  switch (prop) {
    case ipropCLHMerge: case ipropCLVMerge: case ipropCLwWidth: case ipropCLftsWidth:
    case ipropRVCellBestWidth: case ipropRVCellBestHeight: case ipropCLColor: case ipropCLFColor:
    case ipropCLShading: case ipropCLVertAl: case ipropCellX: case ipropCLPadL: case ipropCLPadT:
    case ipropCLPadR: case ipropCLPadB: case ipropCLPadFL: case ipropCLPadFT: case ipropCLPadFR: case ipropCLPadFB:
      break;
    default:
      return false;
  }
  TRVRTFRowProperties& row = currentState_->GetRowProps();
  TRVRTFCellProperties& cell = row.GetLastCellProp();
  switch (prop) {
    case ipropCLHMerge:
      // The first cell of a merge keeps that role: a later merge keyword in the same cell
      // definition does not overwrite it. Vertical merging follows the same rule.
      if (cell.HorzMerge != rtf_cm_First) cell.HorzMerge = static_cast<TRVRTFCellMerge>(value);
      break;
    case ipropCLVMerge:
      if (cell.VertMerge != rtf_cm_First) cell.VertMerge = static_cast<TRVRTFCellMerge>(value);
      break;
    case ipropCLwWidth: SetWidth(cell.PreferredWidth, cell.WidthIsPercent, value); break;
    case ipropCLftsWidth: SetWidthUnit(cell.PreferredWidth, cell.WidthIsPercent, value); break;
    case ipropRVCellBestWidth:
      cell.PreferredWidth = value;
      row.HasRVSizes = true;
      break;
    case ipropRVCellBestHeight:
      cell.PreferredHeight = value;
      row.HasRVSizes = true;
      break;
    case ipropCLColor:
      // As a background, clWindowText is taken to mean no fill; left as it is, it would paint the
      // cell in the text's colour. The pattern colour is not converted.
      if (LookUpColor(value, cell.CellColor) && cell.CellColor == graphics::clWindowText) {
        cell.CellColor = graphics::clNone;
      }
      break;
    case ipropCLFColor: LookUpColor(value, cell.PatternColor); break;
    case ipropCLShading: cell.ShadingLevel = value; break;
    case ipropCLVertAl: cell.VertAlign = static_cast<TRVRTFVAlign>(value); break;
    // Word's \clpadl is the top and its \clpadt the left (see PaddingTw).
    case ipropCLPadL: SetCellPadding(cell, rtf_side_Top, value); break;
    case ipropCLPadT: SetCellPadding(cell, rtf_side_Left, value); break;
    case ipropCLPadR: SetCellPadding(cell, rtf_side_Right, value); break;
    case ipropCLPadB: SetCellPadding(cell, rtf_side_Bottom, value); break;
    // The units keywords are crossed in the same way as the values, so that each flag belongs to
    // the side its value was stored for.
    case ipropCLPadFL: cell.UsePadding[rtf_side_Top] = value == 3; break;
    case ipropCLPadFT: cell.UsePadding[rtf_side_Left] = value == 3; break;
    case ipropCLPadFR: cell.UsePadding[rtf_side_Right] = value == 3; break;
    case ipropCLPadFB: cell.UsePadding[rtf_side_Bottom] = value == 3; break;
    case ipropCellX:
      // \cellx ends the definition of a cell. The edge is stored before the next record is added,
      // because keywords that follow describe that new last cell; PendingCell marks that it has
      // been started but has no edge yet.
      cell.RightEdgeTw = value;
      row.Cells.AddNew();
      row.PendingCell = true;
      break;
    default:
      break;
  }
  return true;
}

// Limits a nesting level to 0 through kMaxTableNesting. The warning is given for the first excess
// only, however many paragraphs exceed the limit.
std::int32_t TRVRTFReader::NestingLevelOf(std::int32_t value) {
  if (value <= kMaxTableNesting) return std::max(value, 0);
  if (!nestingClamped_) warnings_.push_back(NestingClampedWarning(input_.Offset()));
  nestingClamped_ = true;
  return kMaxTableNesting;
}

// Brings the reported table level to that of the current paragraph, with one event per level. From
// level 1 to a paragraph at level 3 it fires two starts; from 2 to a paragraph outside tables, two
// ends, but those only if allowEnd is true.
void TRVRTFReader::CheckTable(bool allowEnd) {
  // The paragraphs of a note or of a text box in a table are not the table's, whatever they
  // say; a text box in the body may hold tables of its own.
  if (currentState_->NoteType != rtf_note_None || (currentState_->InShapeText && !shapeTextTables_)) return;
  const TRVRTFParaProperties& pf = currentState_->ParaFormat;
  // Such a paragraph can still open tables, but it cannot close them.
  if (pf.NoTableEvents) allowEnd = false;
  const std::int32_t target = pf.InTable ? pf.NestingLevel : 0;
  if (target > tableLevel_) {
    for (std::int32_t i = tableLevel_; i < target; ++i) DoTable(rvf_tbl_TableStart);
    tableLevel_ = target;
  } else if (allowEnd && target < tableLevel_) {
    for (std::int32_t i = target; i < tableLevel_; ++i) DoTable(rvf_tbl_TableEnd);
    tableLevel_ = target;
  }
  // When an end was held back for a paragraph outside tables, target is 0 while tableLevel_ is
  // not, and the open row is remembered as it was.
  if (target > 0 || target == tableLevel_) openRowLevel_ = target;
}

// Puts a restored state back into the row that is still open. If the state lies outside the table,
// or at a shallower level, the next CheckTable(true) would otherwise end the table in mid-row.
// With openRowLevel_ 1 and a state outside tables, the state becomes InTable at level 1; deeper
// states are left alone.
void TRVRTFReader::KeepOpenRow(TRVRTFReaderState& restored) const {
  if (openRowLevel_ == 0 || restored.DestState != rdsNorm) return;
  TRVRTFParaProperties& pf = restored.ParaFormat;
  if (pf.InTable && pf.NestingLevel >= openRowLevel_) return;
  pf.InTable = true;
  pf.NestingLevel = openRowLevel_;
}

// Does nothing outside body text or without a handler. The paragraph properties are finalised
// first, since the handler reads them through the reader.
void TRVRTFReader::EndParagraph() {
  if (currentState_->DestState != rdsNorm || !OnParagraphEnd) return;
  currentState_->ParaFormat.Finalize();
  OnParagraphEnd(*this);
}

void TRVRTFReader::DoTable(TRVRTFTableEventKind whatHappens) {
  // The marker is refreshed ahead of the event, and also when no table handler is set.
  UpdateMarker();
  if (OnTable) OnTable(*this, whatHappens);
  // A row's \\trqc and \\trqr come before the table's first paragraph starts it, so the
  // alignment is forgotten when a table ends (after its handler read it), not when one starts:
  // a table of one row used to lose its centring.
  if (whatHappens == rvf_tbl_TableEnd) rowAlignSet_ = false;
}

void TRVRTFReader::ApplyPropChange_Picture(TRTFIPROP prop, std::int32_t value) {
  if (!currentPicture_) return;
  TRVRTFPicture& pic = *currentPicture_;
  switch (prop) {
    case ipropPicW: pic.PicW = value; break;
    case ipropPicH: pic.PicH = value; break;
    case ipropPicWGoal: pic.PicWGoal = value; break;
    case ipropPicHGoal: pic.PicHGoal = value; break;
    case ipropPicScaleX: pic.PicScaleX = value; break;
    case ipropPicScaleY: pic.PicScaleY = value; break;
    case ipropWBMWidthBytes: pic.WBMWidthBytes = value; break;
    case ipropWBMBitsPixel: pic.WBMBitsPixel = value; break;
    case ipropWBMPlanes: pic.WBMPlanes = value; break;
    case ipropPictureType:
      pic.PicType = static_cast<TRVRTFPictureType>(value);
      // Room for the bitmap file header, written when the picture ends.
      if (pic.PicType == rtf_pict_DIB && pic.PicData.size() < kBitmapFileHeaderSize)
        pic.PicData.resize(kBitmapFileHeaderSize);
      break;
    case ipropMetafile:
      pic.PicType = rtf_pict_WMF;
      // Windows mapping modes run from 1 (MM_TEXT) to 8 (MM_ANISOTROPIC). Anything outside falls
      // back to 1: 8 is kept, 0 and 9 become 1.
      pic.MapMode = value >= 2 && value <= 8 ? value : 1;
      break;
    case ipropPicBmp: pic.PicBmp = true; break;
    default: break;
  }
}

void TRVRTFReader::ApplyPropChange_Object(TRTFIPROP prop, std::int32_t value) {
  if (!currentObject_) return;
  switch (prop) {
    case ipropObjType: currentObject_->ObjType = static_cast<TRVRTFObjectType>(value); break;
    case ipropObjWidth: currentObject_->ObjWidthTw = value; break;
    case ipropObjHeight: currentObject_->ObjHeightTw = value; break;
    default: break;
  }
}

// Text collected before the object is flushed first, so the client receives both in document
// order; if that fails, the object is not reported. The handler gets a plain pointer, and the
// reader keeps ownership.
TRVRTFErrorCode TRVRTFReader::EndObjectData() {
  const TRVRTFErrorCode flushed = OutputChar(0, TableCheck::kOpenOnly);
  if (flushed != rtf_ec_OK) return flushed;
  if (!OnNewObject || !currentObject_) return rtf_ec_OK;
  currentState_->ParaFormat.Finalize();
  try {
    OnNewObject(*this, currentObject_.get(), nextPosition_, objectInserted_);
  } catch (...) {
    // An exception from the client does not pass through the parser; it becomes an error code that
    // ends the read, and nextPosition_ is not advanced.
    return rtf_ec_Aborted;
  }
  // Text after the object continues the same paragraph.
  nextPosition_ = rtf_ts_ContinuePara;
  return rtf_ec_OK;
}

}  // namespace rtf
