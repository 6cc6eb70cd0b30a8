#pragma once
// The main document of the component: the item list plus what the component keeps around
// it (margins, text widths, options) and its layout. Table cells are plain TCustomRVData.
//
//   TRVStyle style = TRVStyle::CreateDefault();
//   TRVDocument doc(&style);
//   doc.AddNL("Hello", 0, 0);
//   doc.Format(640);                  // window width; MinTextWidth/MaxTextWidth win if set
//   doc.DocumentHeight();
//   TRVPainter::Paint(doc, painter, QRect(0, y0, doc.PageWidth(), y1 - y0), {});

#include <QPoint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "richdoc/files/RVFileTypes.h"
#include "richdoc/model/TCustomRVData.h"
#include "richdoc/layout/TRVDocLayout.h"

namespace richdoc {

struct TRVCellStep;

// A place in the document: an item and a position in it. For text items Offset counts the
// characters before the position (0 … length); for other items 0 is before, 1 after.
struct TRVPosition {
  int ItemNo = -1;
  int Offset = 0;
  bool IsValid() const { return ItemNo >= 0; }
};

// Where a place stands on screen: its x, the top and height of its line.
struct TRVCoords {
  int X = 0;
  int LineTop = 0;
  int LineHeight = 0;
  int Baseline = 0;
};

// A place in the document or, through tables, in a cell of any depth.
struct TRVDeepPosition {
  const TCustomRVData* Data = nullptr;  // the document itself or a table cell
  TRVPosition Position;                 // the place in Data
  QPoint Origin;                        // where Data's own layout has (0, 0), document coordinates
};

// A laid-out data (the document or a table cell) and where its layout's (0, 0) stands in the
// document; the places it finds and gives are in document coordinates.
struct TRVDataView {
  const TCustomRVData* Data = nullptr;
  const TRVDocLayout* Layout = nullptr;
  QPoint Origin;

  // The place nearest to the point in Data's own items (a table counts as one item).
  TRVPosition HitTest(QPoint point) const;
  // See TRVDocument::HitTestAdjacentLine.
  std::optional<TRVPosition> HitTestAdjacentLine(int x, int lineTop, bool down) const;
  // Where a place stands (nullopt in an empty paragraph, which has no pieces).
  std::optional<TRVCoords> GetItemCoords(TRVPosition position) const;
  // The same, but an empty paragraph gives its (empty) line.
  std::optional<TRVCoords> CaretCoords(TRVPosition position) const;
  // The top of Data's first line and the top of its last line.
  int FirstLineTop() const;
  int LastLineTop() const;
  // The rectangle of a whole item on its (first) line.
  std::optional<QRect> GetItemRect(int itemNo) const;
  // The content of cell (row, col) of the table at tableItemNo of Data (nullopt when there
  // is no such cell or it is not laid out).
  std::optional<TRVDataView> CellView(int tableItemNo, int row, int col) const;
};

// The paper a document asks to be printed on, as word processors keep it: lengths in twips
// (1/1440 inch), the defaults those of an RTF file that names none (Letter, 1.25-inch side
// and 1-inch top and bottom margins). The paper's size is the size of the page as it stands:
// a landscape page is wider than high.
struct TRVPageSetup {
  int PaperWidthTw = 12240;
  int PaperHeightTw = 15840;
  int MarginLeftTw = 1800;
  int MarginRightTw = 1800;
  int MarginTopTw = 1440;
  int MarginBottomTw = 1440;
  // From the paper's top edge to the header's top, and from its bottom edge to the footer's bottom.
  int HeaderDistanceTw = 720;
  int FooterDistanceTw = 720;
  // The number the first page carries in page-number fields.
  int PageNumberStart = 1;
  // The first page has a header and footer of its own (a title page): it prints neither of
  // the document's.
  bool TitlePage = false;

  bool operator==(const TRVPageSetup&) const = default;
};

// The setup with what no printer can do replaced: a paper under an inch or over 200 inches a
// side, margins that leave less than an inch of text (both of that pair), part distances
// outside half the paper, a first page number outside 0 to 32767 (word processors' range)
// take the defaults or the nearest allowed value. Files hold anything; printing relies on it.
TRVPageSetup SanePageSetup(TRVPageSetup setup);

// A footnote or endnote of the document. Its reference mark stands in the body at a place
// given as a paragraph and a character offset in it (a picture, a tab or a table counts as one
// character), which merging or splitting the paragraph's runs leaves where it is. The body does
// not hold the mark: the editor and the tiles show the text without notes, and only printed
// pages put the mark in, with the note at the foot of the page (an endnote after the text).
enum class TRVNoteKind : std::uint8_t { Footnote, Endnote };
struct TRVNote {
  TRVNoteKind Kind = TRVNoteKind::Footnote;
  int Paragraph = 0;  // counted from 0 in the document's own items (a table is one paragraph)
  int Offset = 0;
  // The mark printed in the body ("1"; empty when the body writes its own mark) and its text
  // style (the superscript the file gave it).
  QString Mark;
  int MarkStyleNo = 0;
  // The note's paragraphs, its own copy of the mark included; items refer to the document's
  // style sheet.
  std::unique_ptr<TCustomRVData> Text;
};

// A column of its own width: WidthTw twips wide with SpaceTw twips on its right (before the
// next column).
struct TRVColumnWidth {
  int WidthTw = 0;
  int SpaceTw = 0;
  bool operator==(const TRVColumnWidth&) const = default;
};

// How the text of the document's sections is set on printed pages: from paragraph Paragraph
// on (until the next setting), in Count columns of equal width with SpaceTw twips between
// them, and a line in the middle of each space when LineBetween is set. Widths, when it holds
// one entry per column, gives each column its own width and space instead (the widths are
// scaled to the text area where they do not add up to it). The editor and the tiles always
// show one column.
struct TRVColumns {
  static constexpr int kMaxCount = 12;
  int Paragraph = 0;
  int Count = 1;
  int SpaceTw = 720;
  bool LineBetween = false;
  std::vector<TRVColumnWidth> Widths;
  bool SameSetting(const TRVColumns& o) const {
    return Count == o.Count &&
           (Count == 1 || (SpaceTw == o.SpaceTw && LineBetween == o.LineBetween && Widths == o.Widths));
  }
  bool operator==(const TRVColumns&) const = default;
};

// A section printed on another paper or with other margins than the one before it: from
// paragraph Paragraph on (until the next one), pages take Setup's paper size and margins,
// starting on a new page. The header and footer distances, the first page number and the
// title page stay the document's.
struct TRVSectionPage {
  int Paragraph = 0;
  TRVPageSetup Setup;
  bool operator==(const TRVSectionPage&) const = default;
};
// A column break of printed pages: the text from this place on starts the next column.
struct TRVColumnBreak {
  int Paragraph = 0;
  int Offset = 0;
  bool operator==(const TRVColumnBreak&) const = default;
};

// Where a paragraph-and-offset place of data stands in its items: the item and the characters
// before the place in it (for an item that is not text, 0 before it and 1 after). A place past
// a paragraph's end is its end; past the last paragraph, the document's end. Invalid (ItemNo
// -1) only for an empty data.
TRVPosition ParagraphPlaceToPosition(const TCustomRVData& data, int paragraph, int offset);
// The paragraph and offset of the place just after item itemNo (-1: the document's start).
std::pair<int, int> PlaceAfterItem(const TCustomRVData& data, int itemNo);

class TRVDocument : public TCustomRVData {
 public:
  explicit TRVDocument(TRVStyle* style) : TCustomRVData(style) {}
  ~TRVDocument() override;

  // Empties the document, its page setup and its header and footer.
  void Clear() override;

  int LeftMargin = 1;
  int RightMargin = 1;
  int TopMargin = 1;
  int BottomMargin = 1;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  // Lines as tall as on a word processor's paper, the fonts' line gaps included: the print
  // object lays its pages out so. The editor and the tiles keep lines of ascent and descent.
  bool LineGaps = false;

  // ---- pages (what printing and PDF show; the editor and the tiles show neither) ----
  // The paper and margins the document was written for; none for a document that names
  // none (text files, RVF written without one): the printer's own setup applies then.
  std::optional<TRVPageSetup> PageSetup;
  // What the document says of itself (RTF's \info and \deflang); books take their title and
  // language from it.
  struct TRVDocumentInfo {
    QString Title;
    int LanguageId = 0;  // a Windows language id (1033 English, United States); 0: none given
  } Info;
  // Header and footer text, printed at the top and bottom of every page; null when the
  // document has none. Their items refer to the document's style sheet.
  std::unique_ptr<TCustomRVData> Header;
  std::unique_ptr<TCustomRVData> Footer;
  // Footnotes and endnotes in the order of their marks.
  std::vector<TRVNote> Notes;
  // Column settings in the order of their paragraphs (none: one column throughout), and
  // column breaks.
  std::vector<TRVColumns> Columns;
  std::vector<TRVColumnBreak> ColumnBreaks;
  // The sections after the first whose paper or margins differ from the section before, in
  // the order of their paragraphs (the first section's are PageSetup).
  std::vector<TRVSectionPage> SectionPages;
  std::uint32_t Options = rvoAllowSelection | rvoScrollToEnd | rvoShowCheckpoints | rvoShowPageBreaks |
                          rvoFormatInvalidate | rvoDblClickSelectsWord | rvoRClickDeselects;

  // ---- files (RVFFile.h, RVTextFiles.h, RVRTFWriter.h, RVHTMLWriter.h) ----
  std::uint32_t RVFOptions = kDefaultRVFOptions;  // TRVFOption bits
  std::uint32_t RVFWarnings = 0;                  // TRVFWarning bits of the last RVF read
  std::uint32_t RTFOptions = kDefaultRTFOptions;  // TRVRTFOption bits
  TRVFileEvents FileEvents;
  // Why the last file operation failed (a line naming the problem); empty after success.
  QString FileError;

  // ---- layout ----
  // Lays the document out for a window whose client area is clientWidth pixels wide; only
  // paragraphs that changed since the last layout are laid out again.
  TRVLayoutStats Format(int clientWidth);
  // The same, but stops once the document is known to be taller than maxHeight: then
  // DocumentHeight() is above maxHeight but not the whole height, only part of the document
  // is laid out, and the next Format lays out the rest.
  TRVLayoutStats FormatWithin(int clientWidth, int maxHeight);
  TRVLayoutStats ReformatWithin(int maxHeight) { return FormatWithin(clientWidth_, maxHeight); }
  // Again at the last window width.
  TRVLayoutStats Reformat() { return Format(clientWidth_); }
  // The text width a window of clientWidth pixels gives, after MinTextWidth/MaxTextWidth.
  int TextWidthFor(int clientWidth) const;
  // After an edit that changed only the items [first, newEnd), which were [first, oldEnd)
  // when the document was last laid out at revision revisionBefore, and added or removed no
  // list markers: lays out just the paragraphs around them, so a key press in a long document
  // costs one paragraph. Anything else (another revision, width or style sheet) gets Reformat.
  TRVLayoutStats FormatChanged(int first, int oldEnd, int newEnd, std::uint64_t revisionBefore);
  // The document's revision when it was last laid out.
  std::uint64_t FormattedRevision() const { return formattedRevision_; }

  // ---- geometry ----
  // With newWidth, fixes MinTextWidth = MaxTextWidth = newWidth - margins (no re-layout).
  // Returns MaxTextWidth + margins when MaxTextWidth is set, else the formatted width.
  int PageWidth(int newWidth);
  int PageWidth() const;
  int DocumentHeight() const { return documentHeight_; }
  int GetDocumentHeight() const { return documentHeight_; }
  // The full width the document was laid out to (what a horizontal scroll bar spans).
  int FormattedWidth() const { return formattedWidth_; }
  const TRVDocLayout& Layout() const { return layout_; }

  // ---- places ----
  // The place under the point in the document's own items (a table counts as one item).
  TRVPosition HitTest(QPoint point) const;
  // The same, but inside a table the place in the cell under the point.
  TRVDeepPosition HitTestDeep(QPoint point) const;
  // The item whose box holds the point (text with the blanks after its words), down into table
  // cells; nullopt between items and outside the text.
  struct DeepItem {
    const TCustomRVData* Data;
    int ItemNo;
  };
  std::optional<DeepItem> ItemAtDeep(QPoint point) const;
  // The place nearest to x on the line after (down) or before the line whose top is at
  // lineTop, whatever space stands between the two; nullopt at the first or last line.
  std::optional<TRVPosition> HitTestAdjacentLine(int x, int lineTop, bool down) const;
  std::optional<TRVCoords> GetItemCoords(TRVPosition position) const;
  // The rectangle of a whole item on its (first) line.
  std::optional<QRect> GetItemRect(int itemNo) const;
  // The document itself, and the content of cell (row, col) of the table at itemNo (nullopt
  // when there is no such cell or it is not laid out).
  TRVDataView View() const { return {this, &layout_, QPoint(0, 0)}; }
  std::optional<TRVDataView> CellView(int tableItemNo, int row, int col) const { return View().CellView(tableItemNo, row, col); }
  // A cell of any depth, through the cells of the tables holding it; an empty path is the
  // document itself.
  std::optional<TRVDataView> CellView(const std::vector<TRVCellStep>& path) const;
  // Checkpoints are numbered in document order from 0.
  int GetCheckpointCount() const { return static_cast<int>(CheckpointItems().size()); }
  std::optional<QPoint> GetCheckpointXY(int checkpointNo) const;
  int GetCheckpointY(int checkpointNo) const;

 private:

  TRVDocLayout layout_;
  int clientWidth_ = 0;
  int documentHeight_ = 0;
  std::uint64_t formattedRevision_ = 0;
  int formattedWidth_ = 0;
};

}  // namespace richdoc
