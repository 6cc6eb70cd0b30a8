/*
 * Resets and copies the reader state of an RTF group and switches its font styles. The row
 * definition is held by pointer and made on first use through GetRowProps, so a state that met no
 * table carries none. Assign copies it in depth, leaving two states that never share a row.
 */
#include "rtf/reader/RtfReaderState.h"

namespace rtf {

void TRVRTFReaderState::Reset() {
  DefLanguage = 0;
  CharFormat.Reset(0, 0);
  ParaFormat.Reset();
  SectFormat.Reset();
  DocFormat.Reset();
  RejectedFieldPicture.reset();
  FieldInstruction.clear();
  FieldInstructionBytes.clear();
  FieldPictureInserted = false;
  BorderTarget = rtf_bt_Para;
  DefaultFontNumber = 0;
  DefaultFontIndex = -1;
  HFType = rtf_hf_MainText;
  NoteType = rtf_note_None;
  InShapeText = false;
  UnicodeSkip = 1;
  RowFormat.reset();
}

void TRVRTFReaderState::Assign(const TRVRTFReaderState& source) {
  DefLanguage = source.DefLanguage;
  CharFormat.Assign(source.CharFormat);
  ParaFormat.Assign(source.ParaFormat);
  SectFormat.Assign(source.SectFormat);
  DocFormat.Assign(source.DocFormat);
  BorderTarget = source.BorderTarget;
  DestState = source.DestState;
  InternalState = source.InternalState;
  HFType = source.HFType;
  NoteType = source.NoteType;
  InShapeText = source.InShapeText;
  UnicodeSkip = source.UnicodeSkip;
  // A source without a row also drops the row here, so no table settings from an inner group
  // survive the copy.
  if (!source.RowFormat) {
    RowFormat.reset();
  } else {
    GetRowProps().Assign(*source.RowFormat);
  }
}

TRVRTFRowProperties& TRVRTFReaderState::GetRowProps() {
  if (!RowFormat) RowFormat = std::make_unique<TRVRTFRowProperties>();
  return *RowFormat;
}

void TRVRTFReaderState::ChangeFontStyle(TRTFFontStyle style, std::int32_t value) {
  if (value != 0) {
    CharFormat.FontStyles.Include(style);
  } else {
    CharFormat.FontStyles.Exclude(style);
  }
}

void TRVRTFReaderState::ChangeFontStyleEx(TRVRTFFontStyleEx style, std::int32_t value) {
  // The style is a bit number, not a mask: 3 gives 1 << 3 = 8, and clearing with ~8 leaves the
  // other styles alone.
  const auto bit = static_cast<TRVRTFFontStylesEx>(1u << style);
  if (value != 0) {
    CharFormat.FontStylesEx |= bit;
  } else {
    CharFormat.FontStylesEx &= static_cast<TRVRTFFontStylesEx>(~bit);
  }
}

}  // namespace rtf
