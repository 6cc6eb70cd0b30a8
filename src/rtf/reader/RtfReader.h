#pragma once
// TRVRTFReader: reads RTF bytes and reports their content through events. It builds no
// document: a client subscribes to the events and, while one runs, reads CurrentState and
// the tables to learn the formatting of what is reported.
//
// A reader serves one read: set the options and events, call ReadFromFile, ReadFromStream
// or ReadFromString once, and discard it. Events run synchronously on the caller's thread;
// a handler must not start another read on the same reader.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/reader/RtfDocTables.h"
#include "rtf/reader/RtfFormatting.h"
#include "rtf/reader/RtfInput.h"
#include "rtf/reader/RtfKeywords.h"
#include "rtf/reader/RtfListTables.h"
#include "rtf/reader/RtfPicture.h"
#include "rtf/reader/RtfReaderState.h"
#include "rtf/reader/RtfTokenizer.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {

class TRVRTFReader {
 public:
  // Events. A handler that is not assigned is not called. Exceptions thrown by handlers
  // end the read: rtf_ec_Aborted from the text, picture and object events (at flushes
  // whose result is passed on), rtf_ec_Exception from the others; from OnProgress with
  // rvprtfprStarting or rvprtfprEnding the exception leaves ReadFromStream.
  std::function<void(TRVRTFReader& sender, const std::string& text, TRVRTFPosition position)>
      OnNewText;
  // While unassigned, \uN in body text is ignored and its fallback characters are text.
  std::function<void(TRVRTFReader& sender, const std::u16string& text, TRVRTFPosition position)>
      OnNewUnicodeText;
  // `picture` is null for pictures of INCLUDEPICTURE/IMPORT fields. While unassigned no
  // picture data is collected.
  std::function<void(TRVRTFReader& sender, TRVRTFPicture* picture,
                     std::shared_ptr<TGraphic> graphic, TRVRTFPosition position, bool& inserted)>
      OnNewPicture;
  // While unassigned an \object group is read as text, so its \result is used.
  std::function<void(TRVRTFReader& sender, TRVRTFObject* object, TRVRTFPosition position,
                     bool& inserted)>
      OnNewObject;
  // Before and after every paragraph or line break of body text, before every table
  // event, when the outermost group closes and when parsing ends.
  std::function<void(TRVRTFReader& sender)> OnUpdateMarker;
  std::function<void(TRVRTFReader& sender, TRVRTFTableEventKind whatHappens)> OnTable;
  // At the end of a paragraph of body text (\par, \cell, the end of the outermost group),
  // after its last text was reported. The paragraph properties in force now are the ones
  // that hold for the whole paragraph, whatever was in force when its first text came.
  std::function<void(TRVRTFReader& sender)> OnParagraphEnd;
  // At \page in body text, after pending text was flushed.
  std::function<void(TRVRTFReader& sender)> OnRequiredPageBreak;
  // At \column in body text, after pending text was flushed.
  std::function<void(TRVRTFReader& sender)> OnColumnBreak;
  // At \sect in body text, after the paragraph it ends was reported. The new section's
  // properties (CurrentState().SectFormat, such as its BreakType) follow the \sect, so they
  // are known when the section's first text is reported.
  std::function<void(TRVRTFReader& sender)> OnSectionBreak;
  // At \header / \footer with starting = true (set `supported` to read the content as body
  // text), and when that group closes with starting = false.
  std::function<void(TRVRTFReader& sender, TRVRTFHeaderFooterType hfType, bool starting,
                     bool& supported)>
      OnHeaderFooter;
  // At \footnote with starting = true (set `supported` to read the note's text as body text,
  // a paragraph of its own, with CurrentState().NoteType telling it apart), and when that
  // group closes with starting = false; the body text then goes on where it stopped. While
  // unassigned, notes and their automatic numbers (\chftn) are skipped.
  std::function<void(TRVRTFReader& sender, TRVRTFNoteType noteType, bool starting, bool& supported)> OnNote;
  // At \chftn in body text while OnNote is assigned, after pending text was flushed: when set,
  // the number of the note that follows is handed over here (CurrentState() has the mark's
  // formatting) instead of being reported as text. A note's own \chftn stays text.
  std::function<void(TRVRTFReader& sender, std::int32_t number)> OnNoteMark;
  std::function<void(TRVRTFReader& sender, const std::string& location,
                     std::shared_ptr<TGraphic>& graphic, bool& invalid)>
      OnImportPicture;
  // Only for inputs above 20480 bytes: at the start, per 4096-byte block, at the end.
  std::function<void(TRVRTFReader& sender, TRVRTFProgressStage stage, std::uint8_t percentDone)>
      OnProgress;
  // When the outermost group is about to close, before its pending text is flushed.
  std::function<void(TRVRTFReader& sender)> OnEndParsing;

  // Options, set before reading.
  std::uint32_t DefCodePage = 0;  // code page of 8-bit text until \ansicpg; 0: the system's
  TRVRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  bool ExtractMetafileBitmaps = true;
  std::int32_t PixelsPerInch = 0;  // 0: the fixed screen resolution of the program
  std::string BasePath;            // folder for relative picture file names
  bool TabAsText = false;          // every tab character becomes a run of its own

  TRVRTFReader();
  ~TRVRTFReader();
  TRVRTFReader(const TRVRTFReader&) = delete;
  TRVRTFReader& operator=(const TRVRTFReader&) = delete;

  TRVRTFErrorCode ReadFromFile(const std::string& fileName);
  // Reads from the stream's current position to its size when reading starts.
  TRVRTFErrorCode ReadFromStream(std::istream& stream);
  // Reads bytes held in memory (no copy); progress as for a stream of that size.
  TRVRTFErrorCode ReadFromString(std::string_view bytes);
  // Empties every table and resets the state; runs at the start of every read.
  void Clear();

  // What a client reads while an event runs.
  TRVRTFReaderState& CurrentState() { return *currentState_; }
  const TRVRTFReaderState& CurrentState() const { return *currentState_; }
  const TRVRTFFontList& FontTable() const { return fontTable_; }
  const TRVRTFColorList& ColorTable() const { return colorTable_; }
  const TRVRTFStyleSheet& StyleSheet() const { return styleSheet_; }
  const TRVRTFListTable97& ListTable() const { return listTable_; }
  const TRVRTFListOverrideTable97& ListOverrideTable() const { return listOverrideTable_; }
  std::uint32_t CodePage() const { return codePage_; }
  // The document's information, once read: its title (UTF-8, empty when it gives none) and
  // its default language (\deflang, a Windows language id; 0 when it gives none).
  std::string InfoTitle() const;
  std::int32_t DocumentLanguage() const { return documentLanguage_; }
  TRVRTFAlignment RowAlign() const { return rowAlign_; }
  bool RowAlignSet() const { return rowAlignSet_; }
  std::int32_t GroupDepth() const { return groupDepth_; }

  // Where and why the last read failed, for the user: the byte offset (from 0) of the input
  // where the first error was found and its reason. ErrorText() reads "unmatched brace at
  // byte 27"; all are empty after a read that ended well.
  std::uint64_t ErrorOffset() const { return errorOffset_; }
  const std::string& ErrorReason() const { return errorReason_; }
  std::string ErrorText() const;
  // What the last read took in with a change, one line each in the order met (tables nested
  // too deep, pictures past the document's pixel budget); empty for an ordinary file.
  const std::vector<std::string>& Warnings() const { return warnings_; }

  // First argument of a field instruction, without quotes; `index` receives the 1-based
  // position just behind it.
  static std::string GetFieldCommandValueEx(const std::string& code, int& index);
  static std::string GetFieldCommandValue(const std::string& code);

  // Code-page conversions (iconv); unknown code pages fall back to the system one.
  std::u16string AnsiToUnicode(const std::string& text, std::uint32_t codePage) const;
  std::string UnicodeToAnsi(const std::u16string& text) const;

 private:
  // Reading (RtfReader.cpp): tokens from the tokenizer, dispatched by the group's state.
  TRVRTFErrorCode ReadInput();
  TRVRTFErrorCode Parse();
  TRVRTFErrorCode ParseText(const TRTFToken& token);
  TRVRTFErrorCode ParseHexDigit(unsigned char c);
  std::size_t TakePlainRun(std::string_view text);
  TRVRTFErrorCode PushRtfState();
  TRVRTFErrorCode PopRtfState();
  TRVRTFErrorCode FinishParse();
  void FireProgress(TRVRTFProgressStage stage, std::uint8_t percent);

  // Control words (RtfKeywordParser.cpp).
  TRVRTFErrorCode ParseControlWord(const TRTFToken& token);
  TRVRTFErrorCode TranslateKeyword(std::string_view word, bool hasParam);
  TRVRTFErrorCode ParseSpecialKeyword(std::int32_t ipfn);

  // Characters by destination (RtfDispatchChar.cpp).
  TRVRTFErrorCode ParseChar(unsigned char c);
  TRVRTFErrorCode ParseDataChar(unsigned char c, std::vector<std::uint8_t>* data);
  TRVRTFErrorCode OutputConvertedChars(char16_t codeUnit);

  // Destinations (RtfDispatchDest.cpp).
  TRVRTFErrorCode ChangeDest(TRTFIDEST dest);
  TRVRTFErrorCode ChangeDestHeaderFooter(TRVRTFHeaderFooterType hfType);
  TRVRTFErrorCode ChangeDestNote();
  TRVRTFErrorCode ChangeDestShapeText();
  TRVRTFErrorCode OutputNoteNumber();
  void EndNoteOrShapeText(const TRVRTFReaderState& closing, const TRVRTFReaderState& enclosing);
  TRVRTFErrorCode EndGroupAction(TRTFrds ending);

  // Properties (RtfDispatchProp.cpp, RtfDispatchFormat.cpp).
  TRVRTFErrorCode ApplyPropChange(TRTFIPROP prop, std::int32_t value);
  TRVRTFErrorCode ApplyGeneralProp(TRTFIPROP prop, std::int32_t value);
  TRVRTFErrorCode ParseSpecialProperty(TRTFIPROP prop);
  void ApplyPropChange_ColorTable(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_SSEntry(TRTFIPROP prop, std::int32_t value);
  bool ApplyCharProp(TRTFIPROP prop, std::int32_t value, TRVRTFErrorCode& result);
  bool ApplyParaProp(TRTFIPROP prop, std::int32_t value);
  bool ApplyBorderProp(TRTFIPROP prop, std::int32_t value);
  bool ApplySectionProp(TRTFIPROP prop, std::int32_t value);
  bool ApplyFontTableProp(TRTFIPROP prop, std::int32_t value);
  TRVRTFFont& CurrentFontEntry();
  void NumberFontEntry(std::int32_t number);
  void AddFontTableChar(unsigned char c);
  // \v and \deleted: text that is not shown.
  TRVRTFErrorCode ApplyHidden(bool TRVRTFCharProperties::*flag, std::int32_t value);
  // A style of the style sheet as the base of what follows: its formatting keywords (those
  // of the styles it is based on first) act as if written here.
  enum class TStyleFormatting { kChar, kCharAndPara };
  void ApplyStyle(const TRVRTFStyleSheetEntry& entry, TStyleFormatting which, int depth = 0);
  const TRVRTFStyleSheetEntry* CurrentParagraphStyle() const;
  TRVRTFErrorCode ApplyUnicodeChar(std::int32_t value);
  // Decodes the \fldinst bytes read so far into the instruction's text.
  void FlushFieldInstruction();
  TRVRTFErrorCode ApplyPageBreak();
  TRVRTFErrorCode ApplyColumnBreak();
  TRVRTFErrorCode ApplySectionBreak();
  TRVRTFErrorCode OutputPageNumber();
  TRVRTFBorderSide* GetCurrentBorderSide();
  bool LookUpColor(std::int32_t index, TColor& color) const;

  // Hooks of the tables and pictures work (RtfDispatchHooks.cpp).
  bool ApplyTableProp(TRTFIPROP prop, std::int32_t value, TRVRTFErrorCode& result);
  bool ApplyRowProp(TRTFIPROP prop, std::int32_t value);
  bool ApplyCellProp(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_Picture(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_Object(TRTFIPROP prop, std::int32_t value);
  TRVRTFErrorCode EndObjectData();
  void CheckTable(bool allowEnd);
  // After a group end inside an open row: the restored paragraph stays in that row.
  void KeepOpenRow(TRVRTFReaderState& restored) const;
  void DoTable(TRVRTFTableEventKind whatHappens);

  // Lists and numbering (RtfDispatchLists.cpp).
  bool ApplyListProp(TRTFIPROP prop, std::int32_t value);
  TRVRTFMarkerProperties* CurrentPNTarget();
  void ApplyPropChange_PN(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_List(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_ListLevel(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_LO(TRTFIPROP prop, std::int32_t value);
  void ApplyPropChange_LOLevel(TRTFIPROP prop, std::int32_t value);
  TRVRTFListLevel97& CurrentListLevel();
  void AddLevelTextByte(char byte);
  void AddLevelTextUnit(char16_t unit);
  void EndLevelText();
  void EndLevelNumbers();
  void UpdateMarker();
  void EndParagraph();

  // Text output (RtfTextOutput.cpp).
  // Before text goes out, whether the tables open at this point are brought in line with the
  // paragraph's table level: not at all, only by opening tables, or by opening and closing them.
  enum class TableCheck { kSkip, kOpenOnly, kOpenAndClose };
  TRVRTFErrorCode OutputChar(unsigned char ch, TableCheck tableCheck);
  TRVRTFErrorCode OutputWideChar(char16_t ch);
  TRVRTFErrorCode FlushOutput(TRVRTFPosition& position);
  TRVRTFErrorCode DoNewText(TRVRTFPosition previous, TRVRTFPosition& position);

  // Fields (RtfFields.cpp).
  void InsertSymbol();

  // Pictures (RtfPictures.cpp).
  TRVRTFErrorCode EndPicture();
  std::shared_ptr<TGraphic> BuildGraphic(TRVRTFPicture& picture) const;
  TRVRTFErrorCode DoNewPicture(std::shared_ptr<TGraphic> graphic);
  void ReportRejectedFieldPicture();
  void ReportUnreadShpPicture();
  void InsertExternalPicture();
  std::shared_ptr<TGraphic> LoadExternalPicture(const std::string& location, bool& invalid);
  std::int32_t EffectivePixelsPerInch() const;
  bool ChargePicturePixels(const TRVRTFPicture& picture);
  // \itap's level within the nesting limit; the first clamp of a read is warned of.
  std::int32_t NestingLevelOf(std::int32_t value);

  std::unique_ptr<TRVRTFReaderState> currentState_;
  // Saved states of the open groups, innermost last. Only the first groupDepth_ entries
  // are live; the others are kept to reuse their storage.
  std::vector<std::unique_ptr<TRVRTFReaderState>> stateStack_;
  std::int32_t groupDepth_ = 0;

  TRVRTFInput input_;
  std::uint64_t errorOffset_ = 0;
  std::string errorReason_;
  bool errorHasOffset_ = false;  // false for a file that could not be opened
  // Offset of the '{' of every open group, innermost last: an input that ends with groups
  // open is reported at the brace that was never closed.
  std::vector<std::uint64_t> groupOffsets_;
  // While a run of text is dispatched byte by byte: the offset of the byte at hand, which is
  // where a failure is reported (the tokenizer has read the whole run by then).
  std::optional<std::uint64_t> textByteOffset_;
  bool progressOn_ = false;
  std::vector<std::string> warnings_;
  bool nestingClamped_ = false;
  std::uint64_t picturePixels_ = 0;  // decoded pixels of the pictures read so far
  bool pictureBudgetSpent_ = false;

  std::int32_t param_ = 0;
  bool starPending_ = false;
  std::int32_t binCount_ = 0;
  std::uint8_t hexByte_ = 0;       // picture and object data assembly
  bool hexHighPending_ = true;
  std::uint8_t hexValue_ = 0;      // \'hh assembly
  int hexDigitsLeft_ = 2;
  std::int32_t pendingSkip_ = 0;

  TRVRTFFontList fontTable_;
  std::int32_t fontTableDepth_ = -1;  // group depth of the \fonttbl group
  bool fontEntryOpen_ = false;        // the last font still collects its entry's keywords
  bool fontNumberPending_ = false;    // ... and has not seen its \fN yet
  TRVRTFColorList colorTable_;
  TRVRTFStyleSheet styleSheet_;
  TRVRTFListTable97 listTable_;
  TRVRTFListOverrideTable97 listOverrideTable_;

  std::string ansiText_;
  std::u16string wideText_;
  TRVRTFPosition nextPosition_ = rtf_ts_NewPara;
  bool forceTextEvent_ = false;
  std::uint32_t codePage_ = 0;
  std::string infoTitle_;             // bytes of \info's \title in the document's code page
  std::int32_t documentLanguage_ = 0;  // the last \deflang

  std::int32_t tableLevel_ = 0;
  // Nesting level of the innermost row whose cells are being read (0: none). Writers that
  // put every cell in a group of its own lose \intbl at the group's end; while the row is
  // open, the paragraphs around those groups stay in it, as word processors read them.
  std::int32_t openRowLevel_ = 0;
  TRVRTFAlignment rowAlign_ = rtf_al_Left;
  bool rowAlignSet_ = false;

  std::unique_ptr<TRVRTFPicture> currentPicture_;
  // A \shppict picture that did not decode, waiting to see whether a \nonshppict copy
  // follows; anything else that comes first reports it as an unreadable picture.
  std::unique_ptr<TRVRTFPicture> unreadShpPicture_;
  std::unique_ptr<TRVRTFObject> currentObject_;
  bool shpPictInserted_ = false;
  // The name of the shape property being read (\sn), and whether the current shape's
  // picture went into the document, so that its \shprslt copy is skipped.
  std::string shapePropertyName_;
  bool shapePictureInserted_ = false;
  // The text box being read stands in the body (not in a table), so its tables are kept.
  bool shapeTextTables_ = false;
  bool objectInserted_ = false;
  std::int32_t noteCount_ = 0;                         // notes read so far
  TRVRTFPosition notePosition_ = rtf_ts_ContinuePara;  // body position when the note began
  std::unique_ptr<TRVRTFMarkerProperties> currentPN_;
  std::int32_t pnSecLevel_ = 0;
};

}  // namespace rtf
