#pragma once
// The state of one open group. Opening a group saves a copy (Assign), closing it restores
// the copy; fields marked "not group state" survive the group's end.

#include <cstdint>
#include <memory>
#include <string>

#include "rtf/reader/RtfFormatting.h"
#include "rtf/reader/RtfPicture.h"
#include "rtf/reader/RtfTableProps.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {

class TRVRTFReaderState {
 public:
  // Group state, copied by Assign.
  std::int32_t DefLanguage = 0;
  TRVRTFCharProperties CharFormat;
  TRVRTFParaProperties ParaFormat;
  TRVRTFSectionProperties SectFormat;
  TRVRTFDocProperties DocFormat;
  TRVRTFCurrentBorderType BorderTarget = rtf_bt_Para;
  TRTFrds DestState = rdsNorm;
  TRTFris InternalState = risNorm;
  TRVRTFHeaderFooterType HFType = rtf_hf_MainText;
  TRVRTFNoteType NoteType = rtf_note_None;
  bool InShapeText = false;  // inside the text of a text box (\shptxt)
  // \ucN: fallback characters after each \uN. Scoped by groups as RTF defines it, so a
  // \uc0 inside a group does not make later escapes keep their fallbacks.
  std::int32_t UnicodeSkip = 1;
  // The current row definition; absent until the first table keyword. Closing a group into
  // a state without one frees it.
  std::unique_ptr<TRVRTFRowProperties> RowFormat;

  // Not group state.
  std::string FieldInstruction;  // text of the current \fldinst (UTF-8), kept until the field ends
  // Bytes of the \fldinst in the document's code page, decoded into FieldInstruction at a \uN
  // and at the end of the \fldinst, so a multi-byte character is decoded whole.
  std::string FieldInstructionBytes;
  bool FieldPictureInserted = false;
  std::shared_ptr<TGraphic> RejectedFieldPicture;
  std::int32_t DefaultFontNumber = 0;   // \deffN
  std::int32_t DefaultFontIndex = -1;   // font-table index of \deff, computed at first \plain

  // Everything but DestState and InternalState back to the start of a read.
  void Reset();
  // Copies the group state of `source`.
  void Assign(const TRVRTFReaderState& source);

  TRVRTFRowProperties& GetRowProps();

  void ChangeFontStyle(TRTFFontStyle style, std::int32_t value);
  void ChangeFontStyleEx(TRVRTFFontStyleEx style, std::int32_t value);
};

}  // namespace rtf
