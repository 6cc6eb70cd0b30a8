#pragma once
// TRVRTFReaderProperties: the RTF reading settings a document keeps, and the builder that,
// for one read, runs a TRVRTFReader and turns its events into text, paragraph and list
// styles of the document's style sheet and into items of the document.
//
//   TRVRTFReaderProperties props;          // or MainWindowRTFProperties() (RVLoadRTF.h)
//   TRVRTFErrorCode code = props.ReadFromFile("letter.rtf", doc);
//
// Styles a read adds stay in the style sheet; items placed before an error stay in the
// document. All working state belongs to one read and is reset when the next one starts.

#include <QString>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/model/RVTypes.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/model/TRVDocument.h"
#include "rtf/reader/RtfReader.h"
#include "rtf/builder/RtfTableInfo.h"

namespace richdoc {
class TRVListInfo;
class TRVListLevel;
class TRVStyle;
class TParaInfo;
class TFontInfo;
}  // namespace richdoc

namespace rtf {

enum TRVReaderUnicode : std::uint8_t { rvruMixed, rvruNoUnicode, rvruOnlyUnicode };
enum TRVReaderStyleMode : std::uint8_t { rvrsUseSpecified, rvrsUseClosest, rvrsAddIfNeeded };
// Footnotes and endnotes: left out of the text with their reference marks (a whole document
// read from a file keeps them beside it, for its printed pages), or collected after the text.
enum TRVReaderNotes : std::uint8_t { rvrnSkip, rvrnAtEnd };
enum TRVRTFHighlight : std::uint8_t { rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable };
// The document's loading-progress stages, one to one with the reader's.
enum TRVProgressStage : std::uint8_t { rvpstgStarting, rvpstgRunning, rvpstgEnding };

// A border the paragraph styles can hold, converted from one RTF side (or the sides).
struct TRVConvertedBorder {
  richdoc::TRVBorderStyle Style = richdoc::rvbNone;
  int Width = 0;
  int InternalWidth = 0;
  graphics::TColor Color = graphics::clNone;
  bool HasOffsets = false;
  richdoc::TRVRect Offsets;
};

class TRVRTFReaderProperties {
 public:
  // ---- settings (defaults as a new component has them) ----
  TRVReaderUnicode UnicodeMode = rvruNoUnicode;
  TRVReaderStyleMode TextStyleMode = rvrsUseClosest;
  TRVReaderStyleMode ParaStyleMode = rvrsUseClosest;
  bool IgnorePictures = false;
  bool UseHypertextStyles = false;
  bool SkipHiddenText = true;
  bool AutoHideTableGridLines = false;
  bool LineBreaksAsParagraphs = false;
  bool ExtractMetafileBitmaps = true;
  TRVRTFHighlight ConvertHighlight = rtfhlColorTable;
  // With rvrnAtEnd each note's reference mark stays in the text and the notes' paragraphs
  // follow the document's text under a thin rule, in the order of their marks.
  TRVReaderNotes NotesMode = rvrnSkip;
  // Folder of the file being loaded; set by the file loading around one read.
  std::string BasePath;

  // Throw std::invalid_argument("Value must not be negative") and keep the old value.
  int TextStyleNo() const { return textStyleNo_; }
  int ParaStyleNo() const { return paraStyleNo_; }
  void SetTextStyleNo(int value);
  void SetParaStyleNo(int value);
  // Copies the settings a component copies between its instances, nothing else.
  void Assign(const TRVRTFReaderProperties& source);

  // Optional veto over existing styles as candidates of the closest-style searches
  // (styleNo, textStyle) -> allow. Unset: every style is allowed.
  std::function<bool(int styleNo, bool textStyle)> OnAllowUseStyle;
  // The document's progress handler; the reader's progress is forwarded only when set.
  std::function<void(TRVProgressStage stage, std::uint8_t percentDone)> OnProgress;

  // ---- reads: append to `data` (a load), or insert at `index` (an editor's insertion) ----
  // Never throw: an exception inside the read becomes rtf_ec_Exception.
  TRVRTFErrorCode ReadFromFile(const std::string& fileName, richdoc::TCustomRVData& data);
  TRVRTFErrorCode ReadFromStream(std::istream& stream, richdoc::TCustomRVData& data);
  TRVRTFErrorCode ReadFromString(std::string_view bytes, richdoc::TCustomRVData& data);
  // Exceptions pass to the caller after cleaning up; `index` receives the last item
  // inserted into the main document (-1 if none).
  TRVRTFErrorCode InsertFromStreamEd(std::istream& stream, richdoc::TCustomRVData& data, int& index);

  // ---- results of the last read ----
  TRVRTFErrorCode ErrorCode() const { return errorCode_; }
  // Where and why the last read failed ("unmatched brace at byte 27"); empty when it ended well.
  const std::string& ErrorText() const { return errorText_; }
  // What the reader took in with a change ("tables are nested deeper than 64 levels at byte
  // 120 ..."), one line each; empty for an ordinary file.
  const std::vector<std::string>& Warnings() const { return warnings_; }
  bool Aborted() const { return work_.aborted; }
  bool FullReformat() const { return work_.fullReformat; }
  int InsertedCount() const { return work_.insertedCount; }

  // ---- style choice for the reader's current state; valid while a read runs ----
  int ReturnStyleNo(bool unicode);
  int FindBestStyleNo(bool unicode, bool hypertext);
  int FindStyleNo(bool unicode, bool hypertext);
  int AddStyle(bool unicode, bool hypertext);
  int GetEmptyStyleNo() const;
  bool AllowUseStyle(int styleNo, bool textStyle) const;

  int ReturnParaNo_();
  int FindBestParaNo();
  int FindParaNo(const TRVConvertedBorder& border);
  int AddPara(const TRVConvertedBorder& border);
  TRVConvertedBorder CurrentBorder() const;
  int GetEmptyParaNo(richdoc::TRVAlignment alignment);

 protected:
  // Event handlers, one per subscribed reader event. Tables, list markers and pictures are
  // subscribed so the read cycle is complete, and kept to what plain text needs here.
  virtual void NewReaderText(TRVRTFReader& sender, const std::string& text, TRVRTFPosition position);
  virtual void NewReaderUnicodeText(TRVRTFReader& sender, const std::u16string& text, TRVRTFPosition position);
  virtual void NewReaderPicture(TRVRTFReader& sender, TRVRTFPicture* picture, std::shared_ptr<TGraphic> graphic,
                                TRVRTFPosition position, bool& inserted);
  virtual void ReaderImportPicture(TRVRTFReader& sender, const std::string& location,
                                   std::shared_ptr<TGraphic>& graphic, bool& invalid);
  virtual void ReaderTable(TRVRTFReader& sender, TRVRTFTableEventKind whatHappens);
  virtual void ReaderUpdateMarker(TRVRTFReader& sender);
  void ReaderParagraphEnd(TRVRTFReader& sender);
  void ReaderPageBreak(TRVRTFReader& sender);
  void ReaderProgress(TRVRTFReader& sender, TRVRTFProgressStage stage, std::uint8_t percentDone);
  void ReaderEndParsing(TRVRTFReader&) {}
  void ReaderNote(TRVRTFReader& sender, TRVRTFNoteType noteType, bool starting, bool& supported);
  void ReaderSideNote(TRVRTFNoteType noteType, bool starting, bool& supported);
  void ReaderNoteMark(std::int32_t number);
  void ReaderHeaderFooter(TRVRTFReader& sender, TRVRTFHeaderFooterType hfType, bool starting, bool& supported);
  void ReaderSectionBreak(TRVRTFReader& sender);

  void InitReader(TRVRTFReader& reader, richdoc::TCustomRVData& data);
  void DoneReader();
  int ReturnParaNo(TRVRTFPosition position);
  std::unique_ptr<richdoc::TCustomRVItemInfo> CreateTextItem(const std::string& text, const std::u16string& wideText,
                                                             int styleNo, int paraNo, bool useUnicode,
                                                             QString& itemText);
  void InsertItem(QString& itemText, std::unique_ptr<richdoc::TCustomRVItemInfo> item, TRVRTFPosition position);
  bool IsHypertext_() const;
  // rvioPageNumber or rvioPageCount for the result of a page-number field, else 0.
  std::uint32_t PageFieldOptions() const;
  // The link of the current HYPERLINK field: its decoded target (a "#name" for a link to a
  // bookmark), its screen tip and the rest of the instruction. False outside such a field.
  bool IsHypertext(std::string& linkTarget, std::string& hint, std::string& extras) const;

  // ---- list markers and list styles (ListMarkers.cpp) ----
  // Puts a marker before the first item of a new paragraph when the paragraph is numbered;
  // true when it did. Only while ParaStyleMode is rvrsAddIfNeeded.
  bool InsertMarker(int paraNo);
  void InsertMarker97(int paraNo);
  // The list style for a \pn marker (found or added), or -1.
  int GetMarkerIndex(const TRVRTFMarkerProperties* marker);
  void MergeListTable97();
  int FindListStyle97(const TRVRTFList97& list, const std::vector<int>& taken) const;
  bool AreListStylesEqual97(const richdoc::TRVListInfo& info, const TRVRTFList97& list) const;
  // For the table builder: while the content of a cell moves into the outer container, its
  // paragraphs get no new markers; ending the move forgets the last marker, which now lives
  // elsewhere.
  void SetMovingCellContent(bool moving);
  // The marker inserted last is complete, or gone with its container.
  void ForgetLastMarker();

  // The container receiving items now (the target document or a table cell).
  richdoc::TCustomRVData* CurrentContainer() const { return work_.container; }
  void SetCurrentContainer(richdoc::TCustomRVData* container) { work_.container = container; }
  TRVRTFReader* Reader() const { return reader_; }
  richdoc::TRVStyle& Style() const { return *style_; }
  int TwipsToPixels(std::int32_t twips) const;

 private:
  struct ParaFacts;
  // What one read works with; reset by InitReader.
  struct WorkState {
    richdoc::TCustomRVData* target = nullptr;
    richdoc::TCustomRVData* container = nullptr;
    int insertionIndex = 0;
    bool firstItem = true;
    bool insertMode = false;
    bool pageBreakPending = false;
    richdoc::TCustomRVData* pageBreakContainer = nullptr;
    // A \sect was read; the next section's first paragraph or table starts a page unless
    // the section asks to go on on the same page.
    bool sectionBreakPending = false;
    // The paragraph being read is the first of a section that starts a page.
    bool sectionPageParagraph = false;
    int emptyParaCache = -1;
    // List bookkeeping. levelListStyles: the list style of each \pn level 1-11 (-1: none
    // yet), empty until first use and emptied by every paragraph without \pn numbering.
    // listTableMap: the list style of each list of the RTF list table, built at the first
    // list paragraph; styles from listStylesBeforeMerge on were added by this read.
    std::vector<int> levelListStyles;
    std::optional<std::vector<int>> listTableMap;
    int listStylesBeforeMerge = 0;
    // (list, level) of the RTF list table whose marker size is settled.
    std::set<std::pair<int, int>> sizedListLevels;
    // (override, level) whose start value was used: only its first marker restarts.
    std::set<std::pair<int, int>> startedOverrideLevels;
    // The marker inserted last and not yet completed, in lastMarkerContainer.
    int lastMarkerIndex = -1;
    richdoc::TCustomRVData* lastMarkerContainer = nullptr;
    bool lastMarkerFromListTable = false;
    bool movingCellContent = false;
    bool aborted = false;
    bool fullReformat = false;
    int insertedCount = 0;
    int lastInserted = -1;
    int currentCol = -1;
    // The paragraph being read: open from its first item to its end. Its style was chosen
    // from the facts at its first item (before and after the \contextualspace change);
    // properties given later change it at the end.
    bool paragraphOpen = false;
    std::shared_ptr<const ParaFacts> paragraphStartFacts;
    std::shared_ptr<const ParaFacts> paragraphChosenFacts;
    // The paragraph before the current one, for \contextualspace.
    richdoc::TCustomRVData* previousContainer = nullptr;
    bool previousContextual = false;
    std::int32_t previousStyleNumber = 0;
    // The border of the paragraph before the current one, for \brdrbtw: the line between
    // two paragraphs of one border.
    std::shared_ptr<const ParaFacts> previousBorderFacts;
    richdoc::TCustomRVData* previousBorderContainer = nullptr;
  };

  template <typename Run>
  TRVRTFErrorCode RunRead(richdoc::TCustomRVData& data, Run&& run);
  void Subscribe(TRVRTFReader& reader);
  void NewText(const std::string& ansiText, const std::u16string& wideText, bool useUnicode, TRVRTFPosition position);
  bool HiddenTextSkipped() const;
  void PlaceInTarget(QString& itemText, std::unique_ptr<richdoc::TCustomRVItemInfo> item);
  void PlaceInCell(QString& itemText, std::unique_ptr<richdoc::TCustomRVItemInfo> item);

  // Tables (RtfTableBuilder.cpp).
  void TableStart();
  void TableCellEnd(TRVRTFReader& sender);
  void TableRowEnd();
  void TableEnd();
  void AssignRowProperties(TTableInfo& info, const TRVRTFRowProperties& row);
  void PlaceFirstRow(TTableInfo& info, const TRVRTFRowProperties& row);
  void PlaceLaterRow(TTableInfo& info, const TRVRTFRowProperties& row);
  static const richdoc::TRVTableCellData* CoveringCell(const richdoc::TRVTableItemInfo& table, std::pair<int, int> hint,
                                                        int row, int col, int& mainRow, int& mainCol);  void AssignCellProperties(TTableInfo& info, const TRVRTFRowProperties& row, const TRVRTFCellProperties& cellProps,
                            richdoc::TRVTableCellData& cell, int startCol, int endCol);
  void FinishTable(TTableInfo& info);
  void ResetCell(richdoc::TRVTableItemInfo& table, int row, int col);
  void SplitRepair(richdoc::TRVTableItemInfo& table, int col);
  void MoveScratchContent(TTableInfo& info, int scratchCol, richdoc::TRVTableCellData& cell);
  int PixelsOf(double twips) const;
  void AppendNotes();
  // Whether the body's paragraph read now starts a page because a section that starts one
  // begins with it (its style then says so, as for \pagebb).
  bool SectionStartsPage() const;
  // The section's first paragraph or table has come: true when it starts a page.
  bool TakeSectionBreak();
  // The style paraNo with rvpaoPageBreakBefore (found or added), or -1 where this read adds
  // no styles.
  int PageStartParaNo(int paraNo);
  // The page of the document as the reader has it now, and the document receiving it.
  void CapturePageSetup();
  // The page of the section being read: the document's paper and margins where the section
  // names none of its own.
  richdoc::TRVPageSetup CurrentPageSetup() const;
  void AttachPages();
  void AttachNotes();
  void AttachColumns();
  void RecordColumns(int itemNo);
  void ReaderColumnBreak(TRVRTFReader& sender);
  enum class FirstItemResult { Refused, Placed, Dropped };
  FirstItemResult InsertFirstItem(QString& itemText, std::unique_ptr<richdoc::TCustomRVItemInfo> item);
  QString DecodeAnsi(const std::string& text) const;
  // A face name of the reader's font table, decoded.
  const QString& FontTableName(std::size_t index) const;
  // Text of a marker in the given font: symbol fonts keep their glyph numbers.
  QString DecodeMarkerText(const std::string& text, std::int32_t fontListIndex) const;
  struct ListLevelText;
  ListLevelText ConvertLevelText(const TRVRTFListLevel97& level) const;
  void FillListLevel(richdoc::TRVListLevel& target, const TRVRTFListLevel97& level) const;
  std::int32_t LevelFontIndex(const TRVRTFListLevel97& level) const;
  void CompleteListTableMarker(richdoc::TCustomRVItemInfo& marker);
  std::uint32_t CurrentFontCodePage() const;

  // Character-state facts the text-style searches compare (see TextStyleMatching.cpp).
  struct CharFacts;
  CharFacts CurrentCharFacts() const;
  // Paragraph-state facts the paragraph-style searches compare (see ParaStyleMatching.cpp).
  ParaFacts CurrentParaFacts() const;
  int ParaNoOf(const ParaFacts& facts);
  TRVConvertedBorder BorderOf(const ParaFacts& facts) const;
  int FindParaNo(ParaFacts facts, const TRVConvertedBorder& border) const;
  int AddPara(ParaFacts facts, const TRVConvertedBorder& border);
  int FindStyleNo(const CharFacts& facts, bool unicode, bool hypertext) const;
  int AddStyle(const CharFacts& facts, bool unicode, bool hypertext);
  int JumpingTwinOfStyleZero(bool unicode);
  struct MatchCache;
  bool TabsMatch(const richdoc::TParaInfo& para, const ParaFacts& facts) const;
  bool BorderMatches(const richdoc::TParaInfo& para, const ParaFacts& facts, const TRVConvertedBorder& border) const;
  int BorderScore(const richdoc::TParaInfo& para, const ParaFacts& facts, const TRVConvertedBorder& border) const;
  int TabScore(const richdoc::TParaInfo& para, const ParaFacts& facts) const;
  void ApplyContextualSpacing(ParaFacts& facts);
  void ApplyLineBetween(const ParaFacts& facts);
  // Gives the paragraph before the current one (in the current container) the style that
  // change makes of its own; false when there is no such paragraph.
  template <typename Change>
  bool RestylePreviousParagraph(Change&& change);

  int textStyleNo_ = 0;
  int paraStyleNo_ = 0;
  TRVRTFErrorCode errorCode_ = rtf_ec_OK;
  std::string errorText_;
  std::vector<std::string> warnings_;

  TRVRTFReader* reader_ = nullptr;
  richdoc::TRVStyle* style_ = nullptr;
  mutable std::vector<QString> fontNames_;
  std::shared_ptr<MatchCache> matchCache_;             // for one read  // face names of the reader's font table, decoded once per read
  double pixelsPerTwip_ = 0;
  WorkState work_;
  // Open tables, innermost last (RtfTableBuilder.cpp); for one read.
  std::vector<std::unique_ptr<TTableInfo>> tables_;
  // Notes collected during one read, and the body's work state while a note is read.
  std::unique_ptr<richdoc::TCustomRVData> notes_;
  WorkState bodyWork_;
  bool inNote_ = false;
  // A load into a whole document also reads its pages: the paper and margins (as they stand
  // when the body's first item is placed, so the first section's), the header and the
  // footer (the first of each). Null for an insertion and for reads into other data.
  richdoc::TRVDocument* pagesDocument_ = nullptr;
  std::optional<richdoc::TRVPageSetup> pageSetup_;
  std::unique_ptr<richdoc::TCustomRVData> header_;
  std::unique_ptr<richdoc::TCustomRVData> footer_;
  bool inPart_ = false;
  // Notes kept beside the body (NotesMode rvrnSkip in a load into a whole document): each with
  // the body item its mark follows, turned into a paragraph place when the read ends.
  struct SideNote {
    richdoc::TRVNote Note;
    int AfterItem = -1;
    bool InCell = false;
    // The mark came after a paragraph's end and before the next paragraph's first item: it
    // stands at the start of that next paragraph, not at the end of the one before.
    bool AtParagraphStart = false;
  };
  std::vector<SideNote> sideNotes_;
  // The body's \chftn just read, waiting for its note.
  std::optional<std::pair<QString, int>> pendingMark_;
  // The column settings of the body's sections as they change, at the item that starts each
  // change's first paragraph, and the body items column breaks follow.
  struct SectionColumns {
    richdoc::TRVColumns Columns;
    int ItemNo = 0;
  };
  std::vector<SectionColumns> sectionColumns_;
  // The paper and margins of the body's later sections where they change, likewise.
  struct SectionPage {
    richdoc::TRVPageSetup Setup;
    int ItemNo = 0;
  };
  std::vector<SectionPage> sectionPages_;
  // The page and columns of the section the body's open table started in.
  struct SectionAtTable {
    richdoc::TRVPageSetup Page;
    richdoc::TRVColumns Columns;
  };
  std::optional<SectionAtTable> tableSection_;
  richdoc::TRVColumns CurrentColumns() const;
  std::vector<int> columnBreaks_;
};

}  // namespace rtf
