#pragma once
// The print object: a document broken into printer pages and drawn page by page on a printer,
// a PDF file or the preview.
//
//   TRVPrint print;                          // A4, portrait, 20 mm margins
//   if (doc.PageSetup) print.UsePageSetup(*doc.PageSetup);   // or the document's paper
//   print.AssignSource(&doc);
//   print.FormatPages(0);                    // lays a copy of doc out at the page's text width
//   for (int p = 1; p <= print.GetPagesCount(); ++p) print.DrawPage(p, painter, scale);
//   print.Print(pdfWriter, 1, false);
//
// Layout is in screen pixels at 96 per inch, as everywhere in the component; a page is drawn
// at any scale (the printer's dots per inch / 96, the preview's zoom). FormatPages lays out a
// copy of the source, so the editor's own layout and table layouts stay as they are, and the
// pages keep showing the document as it was when they were formatted.
//
// Where pages break:
// - before a paragraph that starts with a page break (rvioPageBreakBefore) or whose style
//   starts a page (rvpaoPageBreakBefore);
// - otherwise at the lowest place that cuts no line and no table row: lines stay whole, tables
//   break between rows (cells spanning rows keep their rows together);
// - a table row taller than a page breaks between the lines of its cells;
// - a line taller than a page (a big picture) is cut at the page's bottom.
// A page after a natural break starts at the next line, so the space between paragraphs does
// not open a page.
//
// Footnotes are printed at the foot of the page that holds their mark, under a short rule,
// and endnotes after the text, from a new page; the printed body gets each note's mark (the
// editor's text has none).
//
// The document's header and footer are printed on every page (but a title page), across the
// margins of the page's paper: the header
// from the header distance below the paper's top edge, the footer up to the footer distance
// above its bottom edge (half an inch each when the document names no page). A part taller
// than its margin pushes the text area back, as word processors do. Their page-number fields
// show the number of the page they are printed on (counted from the document's first page
// number) and the number of pages.

#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "richdoc/model/TRVDocument.h"

class QPagedPaintDevice;
class QPainter;

namespace richdoc {

class TCustomRVData;
class TCustomRVItemInfo;
class TRVPaintCache;

enum class TRVPagePart { Header, Footer };

// What pages show besides the document (FormatPages); the editor shows both, printing
// usually neither.
enum TRVDisplayOption : std::uint32_t {
  rvdoShowCheckpoints = 1u << 0,
  rvdoShowPageBreaks = 1u << 1,
};

// A page as a band of the laid-out document: document y from Top (inclusive) to Bottom, and
// the band of the laid-out footnotes printed at its foot (none when NotesTop == NotesBottom).
struct TRVPageBand {
  int Top = 0;
  int Bottom = 0;
  int NotesTop = 0;
  int NotesBottom = 0;
};

// A footnote for the page breaking: the top of the body line holding its mark, and its band
// in the laid-out notes.
struct TRVNotePlace {
  int AnchorY = 0;
  int Top = 0;
  int Bottom = 0;
};

// Where a page may break, found in a laid-out document (see the rules above). Exposed for
// tests; FormatPages is its user.
std::vector<TRVPageBand> PaginateDocument(const TRVDocument& doc, int pageHeight);
// The same with footnotes: a page keeps room at its foot for the notes whose marks it holds
// (places in the order of their marks) under a separator of separatorHeight, moving lines to
// the next page until they fit. A note that does not fit beside the line of its mark goes on
// at the foot of the next page; notes left when the text ends get pages of their own.
std::vector<TRVPageBand> PaginateDocument(const TRVDocument& doc, int pageHeight, const TRVDocument& notes,
                                          const std::vector<TRVNotePlace>& places, int separatorHeight);

class TRVPrint {
 public:
  TRVPrint();
  ~TRVPrint();
  TRVPrint(const TRVPrint&) = delete;
  TRVPrint& operator=(const TRVPrint&) = delete;

  // Margins in millimetres on each side of the paper.
  double LeftMarginMM = 20;
  double TopMarginMM = 20;
  double RightMarginMM = 20;
  double BottomMarginMM = 20;
  QPageSize PageSize{QPageSize::A4};
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  // Takes the paper and margins of a document's setup (the printer's, 20 mm margins, stay
  // until then). Where the header and footer stand, the first page's number and whether the
  // first page is a title page are always the document's own (FormatPages reads them).
  void UsePageSetup(const TRVPageSetup& setup);
  // Sections of the document with a paper or margins of their own are printed on their own
  // pages, on that paper; set by UsePageSetup (printing on the document's paper), not when
  // the printer's paper is set directly.
  bool SectionPapers = false;

  // The document the next FormatPages takes (null: none). It is read only by FormatPages.
  void AssignSource(const TRVDocument* source) { source_ = source; }
  const TRVDocument* Source() const { return source_; }
  // Copies the source, lays it out at the text width of the page and breaks it into pages.
  // displayOptions: TRVDisplayOption bits. Without a source there are no pages; when the
  // copy cannot be made there are none either, and Error says why.
  void FormatPages(std::uint32_t displayOptions);
  int GetPagesCount() const { return static_cast<int>(pages_.size()); }
  const std::vector<TRVPageBand>& Pages() const { return pages_; }
  // The formatted copy, or null before FormatPages. (A document with columns is laid out in
  // runs of its own: the copy is then empty.)
  const TRVDocument* Formatted() const { return copy_.get(); }

  // The paper and the text area on it, in pixels at 96 per inch. After FormatPages the text
  // area leaves room for the header and footer.
  QSizeF PaperSize() const;
  QRect TextArea() const;
  // The same for page pageNo (from 1), whose section may have a paper of its own; out of
  // range, those of the first page.
  QSizeF PaperSize(int pageNo) const;
  QRect TextArea(int pageNo) const;
  // The paper and orientation page pageNo is printed on.
  QPageLayout PageLayout(int pageNo) const;
  // The text of the header or footer as page pageNo (from 1) prints it, its page-number fields
  // filled in; paragraphs end with a line break. Empty without that part or before FormatPages.
  QString PartText(TRVPagePart part, int pageNo) const;
  // The text printed on page pageNo (from 1): the body's lines, and the footnotes' lines at its
  // foot; paragraphs and lines end with a line break. Empty before FormatPages.
  QString BodyText(int pageNo) const;
  QString NotesText(int pageNo) const;

  // Draws page pageNo (from 1) with the paper's top-left corner at the painter's origin,
  // scale device pixels per layout pixel. Only the content is drawn, not the paper. A page
  // number out of range draws nothing.
  void DrawPage(int pageNo, QPainter& painter, double scale) const;

  // Prints every page on device (a printer or a PDF writer): the device gets this object's
  // paper size and orientation, and copies copies of the document, whole copies one after
  // another when collate is set, else each page copies times. Returns false, with Error
  // saying why, when the device could not be painted on.
  bool Print(QPagedPaintDevice& device, int copies, bool collate);
  // Why the last FormatPages or Print failed; empty when it did not.
  QString Error;
  // Called by Print after each page with the pages drawn so far and the pages to draw.
  std::function<void(int done, int total)> OnProgress;

 private:
  QPageLayout Layout() const;
  // The margins' text area, before the header and footer take their room.
  QRect MarginArea() const;
  // A laid-out copy of a header or footer, and where it stands on the paper.
  struct Part {
    std::unique_ptr<TRVDocument> Doc;
    int Top = 0;
  };
  std::unique_ptr<TRVDocument> CopyData(const TCustomRVData& data);
  void FormatPart(Part& part, const TCustomRVData* source, int width);
  // Fills the page-number fields of a part for page pageNo and lays it out again.
  void FillPageFields(TRVDocument& part, int pageNo) const;
  // Puts the notes' marks into the copy, splits its paragraphs at column breaks (their new
  // first items go to columnStarts) and puts the endnotes after its text; returns the item
  // each note is anchored at (null for notes not printed at the foot of a page).
  std::vector<const TCustomRVItemInfo*> PlaceMarks(TRVDocument& copy, std::set<const TCustomRVItemInfo*>& columnStarts);
  // Lays the footnotes out at width; where each stands, with the y of its anchor.
  std::vector<TRVNotePlace> LayOutNotes(const std::vector<const TCustomRVItemInfo*>& anchors,
                                        const std::function<int(const TCustomRVItemInfo*)>& anchorY, int width);
  // A document whose sections set text in columns: the copy's items move to one laid-out
  // document per run of paragraphs with one setting, which flow over the pages in slices.
  // starts: the first item of each section's first paragraph with its setting.
  // starts: the first item of each section's first paragraph with its setting and the page
  // format it is printed in.
  struct SectionStart {
    const TCustomRVItemInfo* Item = nullptr;
    TRVColumns Columns;
    int Format = 0;
  };
  void FormatColumns(TRVDocument& copy, const std::vector<SectionStart>& starts,
                     const std::set<const TCustomRVItemInfo*>& columnStarts,
                     const std::vector<const TCustomRVItemInfo*>& anchors);
  void PaginateColumns(const std::vector<int>& base, const std::vector<TRVNotePlace>& places);
  // A paper and its margins, the page layout of a section with a paper of its own.
  struct PageFormat {
    QPageSize Size;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QMarginsF MarginsMM;
    QRect TextArea;   // after the header and footer take their room
    int FooterTop = 0;
    // The header and footer laid out at this paper's width, where it is not the first
    // format's (null: those of the first format).
    std::shared_ptr<TRVDocument> Header, Footer;
    // The margins' text area, before the header and footer take their room.
    QRect MarginArea() const;
    QPageLayout Layout() const;
    QSizeF Paper() const;
  };
  PageFormat FormatOf(const TRVPageSetup& setup) const;
  // Fills in a format's text area (from its margins, less the header's and footer's room).
  void PlaceParts(PageFormat& format, const TRVPageSetup& pages) const;
  const PageFormat* FormatOfPage(int pageNo) const;
  void DrawNotes(int pageNo, const TRVPageBand& band, QPainter& painter, TRVPaintCache* cache) const;
  void DrawSlices(int pageNo, QPainter& painter, TRVPaintCache* cache) const;
  // With a cache, words are drawn as glyph runs (see TRVPaintOptions::GlyphRunsWhenScaled).
  void DrawPart(const Part& part, int pageNo, QPainter& painter, TRVPaintCache* cache) const;
  void DrawPage(int pageNo, QPainter& painter, double scale, TRVPaintCache* cache) const;

  const TRVDocument* source_ = nullptr;
  std::unique_ptr<TRVDocument> copy_;
  std::vector<TRVPageBand> pages_;
  Part header_, footer_;
  // The footnotes, laid out one after another (null without any).
  std::unique_ptr<TRVDocument> notes_;
  // With columns: the runs of paragraphs of one setting, each laid out at its column width,
  // and for each page the bands of them it shows, where (in the text area) and in which order.
  struct Segment {
    std::unique_ptr<TRVDocument> Doc;
    int Format = 0;
    int Columns = 1;
    int Width = 0;
    int Gap = 0;
    // Where each column stands from the text area's left, and how wide it is.
    std::vector<int> ColumnX;
    std::vector<int> ColumnWidth;
    // Columns of their own widths: the run laid out again at each other width (Doc is laid out
    // at the first column's), and the layout each column takes (0: Doc, n: Layouts[n - 1]).
    std::vector<std::unique_ptr<TRVDocument>> Layouts;
    std::vector<int> ColumnLayout;
    const TRVDocument& LayoutDoc(int layout) const { return layout == 0 ? *Doc : *Layouts[static_cast<size_t>(layout - 1)]; }
    bool LineBetween = false;
    std::vector<int> ColumnBreaks;  // the paragraphs (numbered in the run) that start a column
  };
  struct Slice {
    int Segment = 0;
    int Layout = 0;
    int Top = 0;
    int Bottom = 0;
    int X = 0;
    int Y = 0;
  };
  // Gives the columns of a setting with widths of its own their places in a text area width wide.
  static void PlaceColumns(Segment& segment, const TRVColumns& setting, int width);
  std::vector<Segment> segments_;
  std::vector<std::vector<Slice>> slices_;
  // The page formats (the first: this object's paper) and each page's format.
  std::vector<PageFormat> formats_;
  std::vector<int> pageFormats_;
  // Set by FormatPages from the source.
  QRect textArea_;
  int firstPageNumber_ = 1;
  bool titlePage_ = false;
};

}  // namespace richdoc
