// Breaking a laid-out document into printer pages, drawing the pages and printing them into a
// PDF file.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "richdoc/RichDocFixture.h"
#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/print/TRVPrint.h"

namespace richdoc {
namespace {

using test::DocFixture;
using test::kLorem;

// A stretch of document y that no page may cut: [Top, Bottom).
struct Span {
  int Top;
  int Bottom;
};

// Builds a rows by cols table, puts one text item in each cell and hands the table to data, which
// owns it from then on. The returned reference is for changing the table before layout or reading
// its layout cache afterwards. The text needs the markers %1 for the row and %2 for the column,
// both counted from 0: "row %1 cell %2" gives "row 3 cell 1" in the fourth row's second cell.
TRVTableItemInfo& AddTable(TCustomRVData& data, int rows, int cols, const QString& text) {
  auto table = std::make_unique<TRVTableItemInfo>(rows, cols, data.GetRVStyle());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) table->GetCells(r, c)->AddNL(text.arg(r).arg(c), 0, 0);
  table->ParaNo = 0;
  table->BorderWidth = 1;
  table->CellBorderWidth = 1;
  return static_cast<TRVTableItemInfo&>(*data.AddItem({}, std::move(table)));
}

// The text lines of the document and of its cells, document y; a table line is replaced by
// the lines of its cells.
void CollectLines(const TCustomRVData& data, const TRVDocLayout& layout, QPoint origin, std::vector<Span>& out) {
  // Tops are relative at each level: a line's to its paragraph, a paragraph's to its layout, and
  // the layout's to the origin passed in. The sum of the three is the line's place in the
  // document.
  for (const TRVParaLayout& para : layout.Paragraphs()) {
    for (const TRVLine& line : para.Lines) {
      const int top = origin.y() + para.Top + line.Top;
      // The first piece decides for the whole line: if its item is a table, the line is taken to
      // be that table and nothing else in it is looked at.
      const TRVPiece& first = para.Pieces[static_cast<size_t>(line.FirstPiece)];
      const TCustomRVItemInfo* item = data.GetItem(para.FirstItem + first.ParaItem);
      if (item->StyleNo != rvsTable) {
        out.push_back({top, top + line.Height});
        continue;
      }
      const auto& cache = static_cast<const TRVTableItemInfo*>(item)->LayoutCache();
      // The recursion moves the origin to the cell's content. With the table line at 100 and a
      // cell's content 5 below it, a cell line with top 0 comes out at 105. A table inside a cell
      // goes through the same branch, so nesting can be of any depth. The x part of the origin is
      // carried along but plays no role in the spans.
      for (const TRVCellLayout& cell : cache.Cells())
        CollectLines(*cell.Cell, *cache.CellLayout(cell.Cell), QPoint(0, top) + cell.ContentOrigin, out);
    }
  }
}

// The document must be formatted first, because the spans come from its layout and from the layout
// caches of its tables.
std::vector<Span> LinesOf(const TRVDocument& doc) {
  std::vector<Span> lines;
  CollectLines(doc, doc.Layout(), QPoint(0, 0), lines);
  return lines;
}

// Each line lies wholly on one page, and the pages follow each other in document order.
void ExpectNoLineCut(const std::vector<TRVPageBand>& pages, const std::vector<Span>& lines, int pageHeight) {
  for (size_t p = 0; p < pages.size(); ++p) {
    EXPECT_LT(pages[p].Top, pages[p].Bottom) << "page " << p + 1;
    EXPECT_LE(pages[p].Bottom - pages[p].Top, pageHeight) << "page " << p + 1;
    if (p > 0) {
      // Greater or equal, not equal: space between paragraphs may fall between two pages and
      // belong to neither, but pages may not overlap.
      EXPECT_GE(pages[p].Top, pages[p - 1].Bottom) << "page " << p + 1;
    }
  }
  for (const Span& line : lines) {
    int holding = 0;
    for (const TRVPageBand& page : pages) {
      if (line.Top >= page.Top && line.Bottom <= page.Bottom) ++holding;
      EXPECT_FALSE(line.Top < page.Bottom && page.Bottom < line.Bottom)
          << "line " << line.Top << "-" << line.Bottom << " cut by a page ending at " << page.Bottom;
    }
    // A count of 0 means the line was lost between two pages, which the test for cuts above
    // doesn't notice; a count of 2 means it would be printed twice.
    EXPECT_EQ(holding, 1) << "line " << line.Top << "-" << line.Bottom;
  }
}

// Without paragraphs the result is an empty vector, not one blank page, so callers must not take a
// first page for granted.
TEST(Pagination, EmptyDocumentHasNoPages) {
  DocFixture f;
  f.FormatAt(600);
  EXPECT_TRUE(PaginateDocument(f.Doc, 500).empty());
}

TEST(Pagination, TextBreaksBetweenLinesAndFillsPages) {
  DocFixture f;
  for (int i = 0; i < 40; ++i) f.AddParagraphs({kLorem});
  f.FormatAt(300);
  const int pageHeight = 500;
  const auto pages = PaginateDocument(f.Doc, pageHeight);
  ExpectNoLineCut(pages, LinesOf(f.Doc), pageHeight);
  // All paragraphs share one style, so the first line's height stands for the others.
  const int lineHeight = f.Para(0).Lines[0].Height;
  ASSERT_GT(pages.size(), 2u);
  // The last page is left out since it holds just the remainder. On the others the break comes
  // where the next line no longer fits, which leaves less than one line free; the second line of
  // slack allows for spacing between paragraphs.
  for (size_t p = 0; p + 1 < pages.size(); ++p)
    EXPECT_GT(pages[p].Bottom - pages[p].Top, pageHeight - 2 * lineHeight) << "page " << p + 1 << " is not filled";
}

TEST(Pagination, PageBreakBeforeStartsAPage) {
  DocFixture f;
  f.AddParagraphs({"one", "two", "three", "four"});
  // Each string makes a paragraph of one item, so item 2 is also paragraph 2, "three". The flag
  // has to be set before the formatting below.
  f.Doc.GetItem(2)->SetPageBreakBefore(true);
  f.FormatAt(600);
  // Four short lines fit easily into 1000 pixels, so a second page can come from the forced break
  // alone.
  const auto pages = PaginateDocument(f.Doc, 1000);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_LE(pages[0].Bottom, f.Para(2).Top + f.Para(2).ContentTop);
  // Without this a break placed one paragraph too early would pass, as the check above gives only
  // an upper limit for the end of page 1.
  EXPECT_GT(pages[0].Bottom, f.Para(1).Top + f.Para(1).Lines[0].Top) << "\"two\" stays on page 1";
  EXPECT_LE(pages[1].Top, f.Para(2).Top + f.Para(2).Lines[0].Top);
}

TEST(Pagination, AParagraphStyleThatStartsAPageStartsOne) {
  DocFixture f;
  // A copy of the default style that differs in one option, so the break can be put down to that
  // option. It is appended, which keeps the numbers of the existing styles as they were.
  TParaInfo startsPage = f.Style.ParaStyles[0];
  startsPage.Options |= rvpaoPageBreakBefore;
  f.Style.ParaStyles.push_back(startsPage);
  const int paraNo = static_cast<int>(f.Style.ParaStyles.size()) - 1;
  f.AddParagraphs({"one", "two"});
  f.AddParagraphs({"three"}, paraNo);
  f.AddParagraphs({"four"});
  f.FormatAt(600);
  const auto pages = PaginateDocument(f.Doc, 1000);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_LE(pages[0].Bottom, f.Para(2).Top + f.Para(2).ContentTop);
  EXPECT_LE(pages[1].Top, f.Para(2).Top + f.Para(2).Lines[0].Top);
  // The break belongs to the paragraph that has the style. "four" is back in the default style and
  // must not start a third page.
  EXPECT_GT(pages[1].Bottom, f.Para(3).Top) << "\"four\" follows on the same page";
}

TEST(Pagination, LongTableBreaksBetweenRows) {
  DocFixture f;
  f.AddParagraphs({"before"});
  TRVTableItemInfo& table = AddTable(f.Doc, 60, 3, QStringLiteral("row %1 cell %2"));
  f.AddParagraphs({"after"});
  f.FormatAt(600);
  const int pageHeight = 400;
  const auto pages = PaginateDocument(f.Doc, pageHeight);
  ASSERT_GT(pages.size(), 2u);
  ExpectNoLineCut(pages, LinesOf(f.Doc), pageHeight);
  const TRVTableLayoutCache& cache = table.LayoutCache();
  // "before" is paragraph 0, so the table is paragraph 1. The cache's row tops count from the
  // table's top, which is why each page end is moved into the table's coordinates before it is
  // compared.
  const int tableTop = f.Para(1).Top;
  for (size_t p = 0; p + 1 < pages.size(); ++p) {
    const int cut = pages[p].Bottom - tableTop;
    for (size_t r = 0; r < cache.RowTop().size(); ++r) {
      const int top = cache.RowTop()[r];
      // This is stricter than the check on lines: a cut through a row's padding or border would
      // miss the text lines but still split the row. A page end exactly on a row's edge passes.
      EXPECT_FALSE(top < cut && cut < top + cache.RowHeight()[r]) << "row " << r << " cut at page " << p + 1;
    }
  }
}

TEST(Pagination, RowTallerThanAPageBreaksBetweenItsCellLines) {
  DocFixture f;
  QString tall;
  // Thirty copies of the sample text make the single row several pages high. With one row there is
  // no row boundary to break at, so the breaks have to fall between lines inside the cells.
  for (int i = 0; i < 30; ++i) tall += kLorem + QLatin1Char(' ');
  AddTable(f.Doc, 1, 2, tall + QStringLiteral("%1 %2"));
  f.FormatAt(600);
  const int pageHeight = 300;
  // Guards the setup: content taller than three pages of 300 needs at least four, which the check
  // of the page count relies on.
  ASSERT_GT(f.Doc.Layout().Bottom(), 3 * pageHeight);
  const auto pages = PaginateDocument(f.Doc, pageHeight);
  EXPECT_GT(pages.size(), 3u);
  ExpectNoLineCut(pages, LinesOf(f.Doc), pageHeight);
}

TEST(Pagination, TableInsideATallRowBreaksBetweenItsOwnRows) {
  DocFixture f;
  TRVTableItemInfo& outer = AddTable(f.Doc, 1, 2, QStringLiteral("outer %1 %2"));
  TRVTableCellData& cell = *outer.GetCells(0, 1);
  AddTable(cell, 80, 2, QStringLiteral("inner %1 %2"));
  // The inner table was put straight into the cell's data, behind the outer table's back. This
  // call tells the outer table that its content changed, and it has to come before the formatting.
  outer.Changed();
  f.FormatAt(600);
  const int pageHeight = 400;
  // The outer table has a single row, so with a height of more than two pages the breaks must fall
  // inside the cell, between rows of the inner table.
  ASSERT_GT(f.Doc.Layout().Bottom(), 2 * pageHeight);
  const auto pages = PaginateDocument(f.Doc, pageHeight);
  EXPECT_GT(pages.size(), 2u);
  ExpectNoLineCut(pages, LinesOf(f.Doc), pageHeight);
}

TEST(Pagination, RowsJoinedByASpanningCellStayTogether) {
  DocFixture f;
  TRVTableItemInfo& table = AddTable(f.Doc, 40, 2, QStringLiteral("%1 %2"));
  // Joins the first column's cells in blocks of four rows, 0-3, 4-7 and so on up to 36-39, while
  // the second column keeps single cells. The row edges inside a block look free in the second
  // column but run through the joined cell.
  for (int r = 0; r < 40; r += 4) table.MergeCells(r, 0, 1, 4, true);
  f.FormatAt(600);
  const auto pages = PaginateDocument(f.Doc, 250);
  ASSERT_GT(pages.size(), 1u);
  const TRVTableLayoutCache& cache = table.LayoutCache();
  for (size_t p = 0; p + 1 < pages.size(); ++p) {
    // Cell boxes are measured from the table's top, and the table is paragraph 0 here.
    const int cut = pages[p].Bottom - f.Para(0).Top;
    // bottom() is taken as the last pixel row inside the box, so a cut at that row still counts.
    // For a box with rows 100 to 179, a cut at 179 splits it, while 180 lies just below it and is
    // allowed, as is a cut at 100.
    for (const TRVCellLayout& cell : cache.Cells())
      EXPECT_FALSE(cell.Box.top() < cut && cut <= cell.Box.bottom()) << "merged cell at row " << cell.Row << " cut";
  }
}

TEST(Pagination, PictureTallerThanAPageIsCutAtThePageEnd) {
  DocFixture f;
  f.AddParagraphs({"above"});
  // At 700 pixels the picture can't fit on a page of 300 wherever it starts. It needs at least
  // three pages, for instance parts of 300, 300 and 100.
  QImage picture(50, 700, QImage::Format_RGB32);
  picture.fill(Qt::red);
  f.Doc.AddPictureEx(QStringLiteral("tall"), picture, 0);
  f.AddParagraphs({"below"});
  f.FormatAt(600);
  const auto pages = PaginateDocument(f.Doc, 300);
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0].Bottom, f.Para(1).Top) << "the picture starts its own page";
  EXPECT_EQ(pages[1].Bottom - pages[1].Top, 300) << "and fills it";
}

// The document lives in the base, so it is built before Print and destroyed after it. The pointer
// given to AssignSource therefore stays valid for as long as Print exists.
struct PrintFixture : DocFixture {
  TRVPrint Print;
  PrintFixture() {
    for (int i = 0; i < 80; ++i) AddParagraphs({kLorem});
    // The width differs from that of the printed text on purpose: it lets a test see whether
    // printing has changed this layout.
    FormatAt(400);
    Print.AssignSource(&Doc);
  }
};

TEST(Print, FormatsACopyAtThePagesTextWidth) {
  PrintFixture f;
  // Taken before the pages are formatted, to be compared with the same layout afterwards.
  const int editorLines = static_cast<int>(f.Para(0).Lines.size());
  f.Print.FormatPages(0);
  // A4 minus 20 mm on each side: 170 mm by 257 mm at 96 pixels per inch.
  EXPECT_EQ(f.Print.TextArea().width(), 642);
  // The text area runs from 20 mm to 190 mm across and from 20 mm to 277 mm down. In pixels these
  // edges are 75.6, 718.1, 75.6 and 1046.9, rounded 76, 718, 76 and 1047, which gives 642 by 971.
  EXPECT_EQ(f.Print.TextArea().height(), 971);
  ASSERT_NE(f.Print.Formatted(), nullptr);
  EXPECT_EQ(f.Print.Formatted()->Layout().TextWidth(), 642);
  // The page count must be what the paginator gives for the formatted copy at the text area's
  // height, so both ways of counting stay in step.
  EXPECT_EQ(f.Print.GetPagesCount(), static_cast<int>(PaginateDocument(*f.Print.Formatted(), 971).size()));
  EXPECT_GE(f.Print.GetPagesCount(), 2);
  EXPECT_EQ(static_cast<int>(f.Para(0).Lines.size()), editorLines) << "the editor's layout is left alone";
  EXPECT_EQ(f.Doc.Layout().TextWidth(), 400);

  f.Print.PageSize = QPageSize(QPageSize::Letter);
  f.Print.Orientation = QPageLayout::Landscape;
  // Changed paper or orientation takes effect through a new call of FormatPages. The width is 11 x
  // 96 = 1056 pixels less 151.2 for the margins, 904 between the rounded edges.
  f.Print.FormatPages(0);
  EXPECT_EQ(f.Print.TextArea().width(), 904) << "11 in landscape less 40 mm";
  f.Print.AssignSource(nullptr);
  // With no source, formatting must also drop the pages of the run before; a stale count would let
  // pages of a detached document be printed.
  f.Print.FormatPages(0);
  EXPECT_EQ(f.Print.GetPagesCount(), 0);
}

TEST(Print, CopiesEveryKindOfItem) {
  DocFixture f;
  f.AddParagraphs({"text"});
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  f.Doc.AddPictureEx(QStringLiteral("picture"), picture, 0);
  TRVControl button;
  button.Caption = QStringLiteral("Press");
  f.Doc.AddControlEx(QStringLiteral("button"), button, 0);
  f.Doc.AddBreak();
  TRVControl gauge;
  gauge.ClassName = QStringLiteral("TGauge");  // a class no reader knows
  gauge.Caption = QStringLiteral("42");
  f.Doc.AddControlEx(QStringLiteral("gauge"), gauge, 0);
  // The items are now 0 text, 1 picture, 2 button, 3 break, 4 gauge and 5 table. The loops below
  // depend on this order.
  AddTable(f.Doc, 2, 2, QStringLiteral("%1 %2"));
  f.FormatAt(400);
  TRVPrint print;
  print.AssignSource(&f.Doc);
  print.FormatPages(0);
  EXPECT_TRUE(print.Error.isEmpty()) << print.Error.toStdString();
  EXPECT_EQ(print.GetPagesCount(), 1);
  ASSERT_NE(print.Formatted(), nullptr);
  EXPECT_EQ(print.Formatted()->Count(), f.Doc.Count());
  for (int i = 0; i < f.Doc.Count(); ++i)
    EXPECT_EQ(print.Formatted()->GetItemStyle(i), f.Doc.GetItemStyle(i)) << "item " << i;
  // Items 2 and 4 are the two controls. The cast to the control type is unchecked and relies on
  // the item styles compared just before.
  for (int i : {2, 4}) {
    const auto* control = static_cast<const TRVControlItemInfo*>(print.Formatted()->GetItem(i));
    EXPECT_EQ(control->Control.Caption, i == 2 ? QStringLiteral("Press") : QStringLiteral("42"));
  }
}

TEST(Print, DrawsOnlyTheTextAreaOfAPage) {
  PrintFixture f;
  f.Print.FormatPages(0);
  const QSize paper = f.Print.PaperSize().toSize();
  // At scale 1.0 a layout pixel is an image pixel, so the text area can be compared with the image
  // without conversion.
  QImage page(paper, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  // Page numbers start at 1. The second page is drawn because it also shows that the page's own
  // offset in the document is taken off: otherwise its first line would stand a page too low.
  f.Print.DrawPage(2, painter, 1.0);
  f.Print.DrawPage(99, painter, 1.0);  // out of range: nothing
  // The painter has to finish before the pixels are read.
  painter.end();
  const QRect area = f.Print.TextArea();
  // Starts as a null rectangle, which a union ignores, so it grows to the exact bounds of the
  // pixels that aren't white.
  QRect ink;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(area.contains(ink)) << "ink from " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
                                  << ink.bottom();
  EXPECT_LT(ink.top() - area.top(), 20) << "page 2 starts with a line at the top";
}

TEST(Print, TakesTheDocumentsPaperAndMargins) {
  TRVPrint print;
  TRVPageSetup letter;  // 8.5 x 11 inches, margins 1.25 and 1 inch
  print.UsePageSetup(letter);
  // Page setups are in twips, 1440 to the inch and so 15 to a pixel at 96 per inch. Letter is 8.5
  // x 96 = 816 by 11 x 96 = 1056. Margins of 120 and 96 on both sides leave 576 by 864.
  EXPECT_EQ(print.PaperSize().toSize(), QSize(816, 1056));
  EXPECT_EQ(print.TextArea(), QRect(120, 96, 576, 864));
  TRVPageSetup landscape;
  landscape.PaperWidthTw = 16838;
  landscape.PaperHeightTw = 11906;
  landscape.MarginLeftTw = landscape.MarginRightTw = landscape.MarginTopTw = landscape.MarginBottomTw = 720;
  print.UsePageSetup(landscape);
  // The setup has no orientation of its own here: a width larger than the height means landscape,
  // and the paper is still recognised as A4 with its sides swapped.
  EXPECT_EQ(print.Orientation, QPageLayout::Landscape);
  EXPECT_EQ(print.PageSize.id(), QPageSize::A4);
  // 16838 / 15 = 1122.5 and 11906 / 15 = 793.7, rounded to 1123 and 794. The margins are 720 / 15
  // = 48, which leaves 1027 by 698.
  EXPECT_EQ(print.PaperSize().toSize(), QSize(1123, 794));
  EXPECT_EQ(print.TextArea(), QRect(48, 48, 1027, 698));
}

// A body of kPages pages (a forced break before each "Page N") with a header "Head N of M"
// and a footer "Foot N", N and M page-number fields.
struct PartsFixture : DocFixture {
  static constexpr int kPages = 3;
  TRVPrint Print;
  // Any header lines beyond the first are put above the line with the fields, so that line is the
  // last one of the header.
  PartsFixture(int headerLines = 1) {
    for (int p = 1; p <= kPages; ++p) {
      Doc.AddNL(QStringLiteral("Page %1").arg(p), 0, 0);
      if (p > 1) Doc.GetItem(Doc.Count() - 1)->SetPageBreakBefore(true);
    }
    Doc.Header = std::make_unique<TCustomRVData>(&Style);
    for (int line = 1; line < headerLines; ++line) Doc.Header->AddNL(QStringLiteral("Line %1").arg(line), 0, 0);
    Doc.Header->AddNL(QStringLiteral("Head "), 0, 0);
    AddField(*Doc.Header, rvioPageNumber);
    // A paragraph number of -1 continues the current paragraph, where 0 starts a new one. The
    // header's last line is thus made of four items: text, page number, text, page count.
    Doc.Header->AddNL(QStringLiteral(" of "), 0, -1);
    AddField(*Doc.Header, rvioPageCount);
    Doc.Footer = std::make_unique<TCustomRVData>(&Style);
    Doc.Footer->AddNL(QStringLiteral("Foot "), 0, 0);
    AddField(*Doc.Footer, rvioPageNumber);
    Doc.Footer->AddNL(QStringLiteral("9"), 0, -1);  // a result read as two runs shows once
    // The two neighbouring runs "1" and "9" carry the same field flag and count as one field. On a
    // page numbered 7 the footer must read "Foot 7", not "Foot 77".
    Doc.Footer->GetItem(Doc.Footer->Count() - 1)->ItemOptions |= rvioPageNumber;
    Print.AssignSource(&Doc);
  }
  // Appends the field as a run with the text "1", its last known result, and marks it. The flag is
  // added with OR so that options the item already has are kept.
  static void AddField(TCustomRVData& part, std::uint32_t field) {
    part.AddNL(QStringLiteral("1"), 0, -1);
    part.GetItem(part.Count() - 1)->ItemOptions |= field;
  }
};

TEST(Print, HeaderAndFooterShowTheirPagesNumbers) {
  // The document's numbering holds on the printer's paper too (it is not taken from it).
  PartsFixture f;
  TRVPageSetup numbering;
  numbering.PageNumberStart = 7;
  f.Doc.PageSetup = numbering;
  f.Print.FormatPages(0);
  ASSERT_EQ(f.Print.GetPagesCount(), PartsFixture::kPages);
  for (int p = 1; p <= PartsFixture::kPages; ++p) {
    // The start number shifts the page number but not the count: page 1 reads "Head 7 of 3" and
    // page 3 reads "Head 9 of 3".
    EXPECT_EQ(f.Print.PartText(TRVPagePart::Header, p), QStringLiteral("Head %1 of 3").arg(p + 6)) << p;
    EXPECT_EQ(f.Print.PartText(TRVPagePart::Footer, p), QStringLiteral("Foot %1").arg(p + 6)) << p;
  }
  EXPECT_EQ(f.Print.PartText(TRVPagePart::Header, 4), QString()) << "no such page";
  // Item 1 is the page-number field. Printing has to fill in the numbers in a copy, or the
  // document would be changed by being printed.
  EXPECT_EQ(f.Doc.Header->GetItemText(1), QStringLiteral("1")) << "the document keeps its own text";

  // A title page has parts of its own, which are not kept: it prints none.
  f.Doc.PageSetup->TitlePage = true;
  f.Print.FormatPages(0);
  EXPECT_EQ(f.Print.PartText(TRVPagePart::Header, 1), QString());
  EXPECT_EQ(f.Print.PartText(TRVPagePart::Footer, 1), QString());
  // The title page prints no header or footer but is still counted, so page 2 has number 8, not 7.
  EXPECT_EQ(f.Print.PartText(TRVPagePart::Footer, 2), QStringLiteral("Foot 8"));
}

// The rows of a drawn page that hold ink.
std::vector<int> InkRows(const TRVPrint& print, int pageNo) {
  QImage page(print.PaperSize().toSize(), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  print.DrawPage(pageNo, painter, 1.0);
  painter.end();
  // Each row is listed once and from top to bottom, so front() is the highest ink on the page and
  // back() the lowest. Callers must make sure the list isn't empty before using them.
  std::vector<int> rows;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixel(x, y) != qRgb(255, 255, 255)) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST(Print, HeaderAndFooterAreDrawnInTheirMarginsAndPushTheTextBack) {
  struct Case {
    int headerLines;
    int headerTw, footerTw;  // the document's distances; 0: it names no page (half an inch)
    int headerTop, footerDistance;  // pixels
  };
  // 200 lines do not fit: the text keeps half the page, the header is cut above it.
  for (const Case& c : {Case{1, 0, 0, 48, 48}, Case{12, 0, 0, 48, 48}, Case{200, 0, 0, 48, 48},
                        Case{1, 360, 540, 24, 36}}) {
    const int headerLines = c.headerLines;
    PartsFixture f(headerLines);
    if (c.headerTw > 0) {
      TRVPageSetup distances;
      distances.HeaderDistanceTw = c.headerTw;
      distances.FooterDistanceTw = c.footerTw;
      // Setting the page setup on the document alone passes on the distances; the printer keeps
      // its own A4 paper, as UsePageSetup isn't called.
      f.Doc.PageSetup = distances;
    }
    f.Print.FormatPages(0);
    // A rectangle made from two points includes both of them: 717 and 1046 are the last pixels
    // before the edges at 718 and 1047.
    const QRect margins(QPoint(76, 76), QPoint(717, 1046));  // A4 less 20 mm
    const QRect area = f.Print.TextArea();
    const int headerTop = c.headerTop;
    // A4 is 1122.5 pixels high, cut to 1122. The default distance of 48 puts the footer's lower
    // end at 1074. In the last case 540 twips are 36 pixels, which gives 1086, and 360 twips put
    // the header at 24.
    const int footerBottom = static_cast<int>(f.Print.PaperSize().height()) - c.footerDistance;
    if (headerLines == 1) {
      EXPECT_EQ(area, margins) << "a header and footer that fit their margins take no room";
    } else {
      EXPECT_GT(area.top(), margins.top() + 100) << "the tall header pushes the text down";
      EXPECT_EQ(area.bottom(), margins.bottom());
    }
    const std::vector<int> rows = InkRows(f.Print, 2);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), headerTop) << headerLines;
    // The first ink is allowed up to 20 pixels below the header's top, since letters don't reach
    // up to the top of their line.
    EXPECT_LT(rows.front(), headerTop + 20) << headerLines;
    EXPECT_LE(rows.back(), footerBottom) << headerLines;
    EXPECT_GT(rows.back(), footerBottom - 20) << headerLines;
    // Ink in the header band, in the text area and in the footer band.
    const auto inkBetween = [&](int top, int bottom) {
      // The range includes top and excludes bottom, hence the + 1 where the text area's last row
      // is meant to be included.
      return std::any_of(rows.begin(), rows.end(), [&](int y) { return y >= top && y < bottom; });
    };
    EXPECT_TRUE(inkBetween(area.top(), area.top() + 30)) << "the body's first line";
    // Page 2 has the single body line "Page 2", so the rest of the text area must be blank. Ink
    // there would come from a header or footer running into the text.
    EXPECT_FALSE(inkBetween(area.top() + 40, area.bottom() + 1)) << "the body has one line on page 2";
  }
}

// A body of numbered paragraphs "Para N ..." of lorem text, and notes put at chosen
// paragraphs: their mark "1", "2" … after the paragraph's first word.
struct NotesFixture : DocFixture {
  TRVPrint Print;
  explicit NotesFixture(int paragraphs) {
    // Each paragraph is one item, so the paragraph number used by notes, columns and sections is
    // also the item's index.
    for (int i = 0; i < paragraphs; ++i) AddParagraphs({QStringLiteral("Para%1 ").arg(i) + kLorem});
    Print.AssignSource(&Doc);
  }
  void AddNote(int paragraph, const QString& text, int lines = 1, TRVNoteKind kind = TRVNoteKind::Footnote) {
    TRVNote note;
    note.Kind = kind;
    note.Paragraph = paragraph;
    // The offset is the length of the first word, so the mark goes before the space: note 1 at
    // paragraph 19 prints "Para191 ".
    note.Offset = QStringLiteral("Para%1").arg(paragraph).size();
    // Marks follow the order of the calls, and footnotes and endnotes share one count. Tests add
    // notes in document order so that the marks rise through the text.
    note.Mark = QString::number(Doc.Notes.size() + 1);
    note.Text = std::make_unique<TCustomRVData>(&Style);
    for (int line = 0; line < lines; ++line) note.Text->AddNL(line == 0 ? text : QStringLiteral("%1 line %2").arg(text).arg(line), 0, 0);
    Doc.Notes.push_back(std::move(note));
  }
  // The page whose printed text holds needle (0: none).
  int PageOf(const QString& needle, bool notes) const {
    // Gives the first page that matches, and needs formatted pages. It is a plain search for a
    // substring: "Para2" is also found in "Para20", so most callers end the needle with a space.
    for (int p = 1; p <= Print.GetPagesCount(); ++p) {
      if ((notes ? Print.NotesText(p) : Print.BodyText(p)).contains(needle)) return p;
    }
    return 0;
  }
};

TEST(PrintNotes, AFootnoteIsPrintedAtTheFootOfThePageOfItsMark) {
  struct Case {
    int paragraph;  // of the mark
  };
  // Marks near the beginning, in the middle and close to the end of the text, so that the note's
  // room is taken from different pages.
  for (const Case c : {Case{0}, Case{19}, Case{45}}) {
    NotesFixture f(50);
    f.AddNote(c.paragraph, QStringLiteral("The note text"));
    f.Print.FormatPages(0);
    ASSERT_GT(f.Print.GetPagesCount(), 2);
    const int markPage = f.PageOf(QStringLiteral("Para%1").arg(c.paragraph), false);
    ASSERT_GT(markPage, 0);
    EXPECT_TRUE(f.Print.BodyText(markPage).contains(QStringLiteral("Para%1").arg(c.paragraph) + QStringLiteral("1 ")))
        << "the mark follows the word it was put after: " << f.Print.BodyText(markPage).toStdString();
    EXPECT_EQ(f.PageOf(QStringLiteral("The note text"), true), markPage) << c.paragraph;
    for (int p = 1; p <= f.Print.GetPagesCount(); ++p) {
      const TRVPageBand& band = f.Print.Pages()[static_cast<size_t>(p - 1)];
      // Text and notes share the height of the text area. On the page with the note, 16 more
      // pixels must stay free for what separates the two.
      EXPECT_LE(band.Bottom - band.Top + band.NotesBottom - band.NotesTop + (p == markPage ? 16 : 0),
                f.Print.TextArea().height())
          << "page " << p << " keeps room for its notes";
      if (p != markPage) {
        // Pages without a note have an empty notes band, so they give up no height to it.
        EXPECT_EQ(band.NotesBottom, band.NotesTop) << p;
      }
    }
    EXPECT_EQ(f.Doc.GetItemText(c.paragraph), QStringLiteral("Para%1 ").arg(c.paragraph) + kLorem)
        << "the document itself gets no mark";
  }
}

TEST(PrintNotes, NotesOnSeveralPagesKeepTheirOrderAndNumbers) {
  NotesFixture f(40);
  const int paragraphs[] = {1, 2, 15, 30, 39};
  for (const int p : paragraphs) f.AddNote(p, QStringLiteral("Note at %1").arg(p));
  f.Print.FormatPages(0);
  int lastPage = 0;
  for (size_t n = 0; n < std::size(paragraphs); ++n) {
    const int notePage = f.PageOf(QStringLiteral("Note at %1").arg(paragraphs[n]), true);
    // The needle joins paragraph number and mark: paragraph 15 has the third note and is looked up
    // as "Para153 ".
    const int markPage = f.PageOf(QStringLiteral("Para%1%2 ").arg(paragraphs[n]).arg(n + 1), false);
    EXPECT_GT(markPage, 0) << n;
    EXPECT_EQ(notePage, markPage) << n;
    EXPECT_GE(notePage, lastPage) << n;
    lastPage = notePage;
  }
  EXPECT_GT(lastPage, 1) << "the notes are on several pages";
}

TEST(PrintNotes, ALongNoteGoesOnAtTheFootOfTheNextPage) {
  NotesFixture f(12);
  f.AddNote(0, QStringLiteral("Long"), 120);
  f.Print.FormatPages(0);
  ASSERT_GE(f.Print.GetPagesCount(), 2);
  EXPECT_EQ(f.PageOf(QStringLiteral("Para0"), false), 1);
  EXPECT_EQ(f.PageOf(QStringLiteral("Long\n"), true), 1) << "the note starts on the page of its mark";
  // Every line of the note is printed once, in order, over the pages.
  QString all;
  // Joining the notes of the pages in order and comparing the whole text finds a line that is
  // lost, repeated or out of place where the note is carried over.
  for (int p = 1; p <= f.Print.GetPagesCount(); ++p) all += f.Print.NotesText(p);
  QString expected = QStringLiteral("Long\n");
  for (int line = 1; line < 120; ++line) expected += QStringLiteral("Long line %1\n").arg(line);
  EXPECT_EQ(all, expected);
  EXPECT_FALSE(f.Print.NotesText(2).isEmpty()) << "what did not fit goes on on page 2";
  for (int p = 1; p <= f.Print.GetPagesCount(); ++p) {
    const TRVPageBand& band = f.Print.Pages()[static_cast<size_t>(p - 1)];
    EXPECT_LE(band.Bottom - band.Top + band.NotesBottom - band.NotesTop, f.Print.TextArea().height()) << p;
  }
}

TEST(PrintNotes, EndnotesFollowTheTextFromANewPageAndNotesAreDrawn) {
  NotesFixture f(3);
  f.AddNote(1, QStringLiteral("Foot text"));
  f.AddNote(2, QStringLiteral("End text"), 1, TRVNoteKind::Endnote);
  f.Print.FormatPages(0);
  // Three paragraphs fill just part of a page, so the second page exists for the endnote alone.
  ASSERT_EQ(f.Print.GetPagesCount(), 2);
  EXPECT_EQ(f.PageOf(QStringLiteral("Foot text"), true), 1);
  EXPECT_EQ(f.PageOf(QStringLiteral("End text"), false), 2) << "endnotes are printed as text after the body";
  EXPECT_TRUE(f.Print.BodyText(1).contains(QStringLiteral("Para22 "))) << "the endnote's mark is in the text";
  // The separator rule and the note's line stand in the last rows of the text area.
  const std::vector<int> rows = InkRows(f.Print, 1);
  const int bottom = f.Print.TextArea().bottom();
  // The short body ends far above this strip, so ink in the last 40 rows comes from the note and
  // its rule.
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](int y) { return y > bottom - 40 && y <= bottom; }));
  EXPECT_FALSE(std::any_of(rows.begin(), rows.end(), [&](int y) { return y > bottom; }));
}

TEST(PrintColumns, ASectionInColumnsFlowsColumnByColumn) {
  struct Case {
    int count;
    bool columnBreak;
  };
  for (const Case c : {Case{2, false}, Case{3, false}, Case{2, true}}) {
    NotesFixture f(40);  // paragraphs 0 and 1 in one column, the rest in c.count
    TRVColumns columns;
    columns.Paragraph = 2;
    columns.Count = c.count;
    columns.SpaceTw = 720;
    columns.LineBetween = true;
    // A setting holds from its paragraph until the next one starts. The default entry covers
    // paragraphs 0 and 1, the second one everything from paragraph 2 on.
    f.Doc.Columns = {TRVColumns(), columns};
    // The pair is a paragraph and a character offset in it; offset 0 puts the break before the
    // whole of paragraph 3.
    if (c.columnBreak) f.Doc.ColumnBreaks = {{3, 0}};
    NotesFixture single(40);
    single.Print.FormatPages(0);
    f.Print.FormatPages(0);
    ASSERT_GT(f.Print.GetPagesCount(), 1);
    EXPECT_EQ(f.PageOf(QStringLiteral("Para0 "), false), 1);
    // Every paragraph's words are printed once and in order, as in one column.
    QString all, oneColumn;
    for (int p = 1; p <= f.Print.GetPagesCount(); ++p) all += f.Print.BodyText(p);
    for (int p = 1; p <= single.Print.GetPagesCount(); ++p) oneColumn += single.Print.BodyText(p);
    // Narrow columns break lines at other places than full-width text. Collapsing the white space
    // leaves just the words and their order to compare.
    EXPECT_EQ(all.simplified(), oneColumn.simplified()) << c.count;
    EXPECT_LT(f.Print.GetPagesCount(), single.Print.GetPagesCount() + 1);
    // A break inside paragraph 2 splits it on the page only; the setting that follows (one
    // column from paragraph 30) still starts at paragraph 30.
    NotesFixture split(40);
    TRVColumns back;
    back.Paragraph = 30;
    split.Doc.Columns = {TRVColumns(), columns, back};
    // "Para2 " takes 6 characters and the two words before "dolor" take 12 with their spaces,
    // which makes 18.
    split.Doc.ColumnBreaks = {{2, 18}};  // before "dolor"
    split.Print.FormatPages(0);
    QString splitText;
    for (int p = 1; p <= split.Print.GetPagesCount(); ++p) splitText += split.Print.BodyText(p);
    EXPECT_EQ(splitText.simplified(), oneColumn.simplified());
    const int page30 = split.PageOf(QStringLiteral("Para30 "), false);
    ASSERT_GT(page30, 0);
    const QString text30 = split.Print.BodyText(page30);
    // Takes the printed line from the paragraph's first word up to the line break. Its length in
    // characters tells the column width: at full width a line has more than 60, in a column fewer.
    const QString line30 = text30.mid(text30.indexOf(QStringLiteral("Para30 "))).section(QLatin1Char('\n'), 0, 0);
    EXPECT_GT(line30.size(), 60) << "paragraph 30 is set at the full width again: " << line30.toStdString();
    const QString text29 = split.Print.BodyText(split.PageOf(QStringLiteral("Para29 "), false));
    const QString line29 = text29.mid(text29.indexOf(QStringLiteral("Para29 "))).section(QLatin1Char('\n'), 0, 0);
    EXPECT_LT(line29.size(), 60) << "paragraph 29 is still in columns: " << line29.toStdString();
    // Page 1 holds the columns side by side: ink in each column's band across the page.
    QImage page(f.Print.PaperSize().toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    f.Print.DrawPage(1, painter, 1.0);
    painter.end();
    const QRect area = f.Print.TextArea();
    const int gap = 48;
    // The gap is 720 twips / 15 = 48 pixels. In a text width of 642, two columns are (642 - 48) /
    // 2 = 297 wide and three are (642 - 96) / 3 = 182.
    const int width = (area.width() - (c.count - 1) * gap) / c.count;
    const int y = area.bottom() - 40;  // the columns' lower part: only column text stands there
    for (int col = 0; col < c.count; ++col) {
      bool ink = false;
      // Column bands start every width + gap pixels from the left: at 0 and 345 for two columns,
      // at 0, 230 and 460 for three. The search covers 30 rows so that it can't fall wholly
      // between two text lines.
      for (int x = area.left() + col * (width + gap); x < area.left() + col * (width + gap) + width && !ink; ++x) {
        for (int dy = 0; dy < 30 && !ink; ++dy) ink = page.pixel(x, y + dy) != qRgb(255, 255, 255);
      }
      // After the break, column 1 holds paragraph 2 alone: it ends high on the page.
      const bool expected = !(c.columnBreak && col == 0);
      EXPECT_EQ(ink, expected) << c.count << " columns: column " << col + 1 << " at the page's foot";
    }
    // The middle of the first gap: with two columns 297 + 24 - 1 = 320 pixels from the text area's
    // left edge.
    const int lineX = area.left() + width + gap / 2 - 1;
    EXPECT_NE(page.pixel(lineX, y), qRgb(255, 255, 255)) << "the line between the columns";
    if (c.columnBreak) {
      const QString first = f.Print.BodyText(1);
      EXPECT_LT(first.indexOf(QStringLiteral("Para2 ")), first.indexOf(QStringLiteral("Para3 ")));
    }
  }
}

TEST(Print, PrintedLinesKeepTheFontsLineGapAndTheScreenKeepsItsLines) {
  // Word processors make a line of Times New Roman 12 pt 13.8 pt tall on paper: ascent,
  // descent and the font's line gap. The screen and the tiles keep lines of ascent and descent.
  bool anyGap = false;
  for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
    DocFixture f;
    // A copy of the default text style with another face and size, appended so that style 0 stays
    // as it is for the rest of the document.
    TFontInfo font = f.Style.TextStyles[0];
    font.FontName = QString::fromLatin1(face);
    font.Size = 12;
    f.Style.TextStyles.push_back(font);
    const int styleNo = static_cast<int>(f.Style.TextStyles.size()) - 1;
    f.Doc.AddNL(QStringLiteral("One line"), styleNo, 0);
    f.FormatAt(600);
    const QFontMetrics metrics(font.MakeQFont());
    const int screen = f.Para(0).Lines[0].Height;
    TRVPrint print;
    print.AssignSource(&f.Doc);
    print.FormatPages(0);
    ASSERT_TRUE(print.Formatted());
    const int printed = print.Formatted()->Layout().Paragraphs().at(0).Lines.at(0).Height;
    // A font may report a negative line gap; it counts as 0, so a printed line is never expected
    // to be lower than the one on the screen.
    EXPECT_EQ(printed, screen + std::max(metrics.leading(), 0)) << face;
    EXPECT_EQ(f.Para(0).Lines[0].Height, screen) << face << ": printing leaves the document's layout alone";
    anyGap = anyGap || metrics.leading() > 0;
  }
  // With a gap of 0 in all three fonts, the comparisons above would hold even if printing ignored
  // the gap. The test then fails instead of passing without having shown anything.
  EXPECT_TRUE(anyGap) << "the fonts of this machine give no line gap: the case shows nothing";
}

int PdfPageCount(const QByteArray& pdf) {
  // The character after "/Page" must not be an s, which keeps the "/Pages" nodes of the page tree
  // out of the count. The search works on the raw bytes, so it relies on page objects being
  // written uncompressed.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

TEST(Print, WritesEveryPageOfEveryCopy) {
  PrintFixture f;
  f.Print.FormatPages(0);
  const int pages = f.Print.GetPagesCount();
  // One copy, two copies in collated order and three uncollated. The order changes which page
  // comes when, but not the number of pages or of progress calls.
  for (const auto& [copies, collate] : {std::pair{1, false}, {2, true}, {3, false}}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    std::vector<int> reported;
    // The callback refers to variables of this round of the loop. It is replaced at the start of
    // each round, before Print can call it again.
    f.Print.OnProgress = [&](int done, int total) {
      reported.push_back(done);
      EXPECT_EQ(total, pages * copies);
    };
    ASSERT_TRUE(f.Print.Print(writer, copies, collate)) << f.Print.Error.toStdString();
    // The writer is still alive here, so Print must have ended its painting before it returned: an
    // unfinished PDF would be missing its last parts.
    EXPECT_EQ(PdfPageCount(buffer.data()), pages * copies) << copies << " copies";
    ASSERT_EQ(static_cast<int>(reported.size()), pages * copies);
    EXPECT_EQ(reported.back(), pages * copies);
    EXPECT_EQ(writer.pageLayout().pageSize().id(), QPageSize::A4);
  }
}

// The paper of each page of a PDF, in points, from its page objects' media boxes.
std::vector<QSize> PdfPageSizes(const QByteArray& pdf) {
  // Matches boxes that start at 0 0, so the two captured numbers are the width and height
  // themselves.
  static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  std::vector<QSize> sizes;
  for (auto it = box.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const auto m = it.next();
    // PDF sizes can have fractions: A4 is about 595.28 by 841.89 points and is compared as 595 by
    // 842.
    sizes.emplace_back(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
  }
  return sizes;
}

TEST(PrintSections, ASectionOnAPaperOfItsOwnStartsAPageOfThatPaper) {
  TRVPageSetup portrait;  // Letter, upright
  TRVPageSetup landscape = portrait;
  std::swap(landscape.PaperWidthTw, landscape.PaperHeightTw);
  TRVPageSetup wideMargins = portrait;
  // Two inches on each side, on the same paper as before: a change of margins alone must start a
  // new page too.
  wideMargins.MarginLeftTw = wideMargins.MarginRightTw = 2880;
  struct Case {
    const char* name;
    TRVPageSetup section;
    bool documentsPaper;  // printing on the document's paper (else on the printer's)
    QSize sectionPaper;   // points
  };
  for (const Case& c : {Case{"landscape after portrait", landscape, true, {792, 612}},
                        Case{"other margins", wideMargins, true, {612, 792}},
                        Case{"on the printer's paper", landscape, false, {595, 842}}}) {
    SCOPED_TRACE(c.name);
    NotesFixture f(40);
    f.Doc.PageSetup = portrait;
    // The section's page setup holds from paragraph 20 to the end of the document.
    f.Doc.SectionPages = {{20, c.section}};
    f.Doc.Header = std::make_unique<TCustomRVData>(&f.Style);
    f.Doc.Header->AddNL(kLorem, 0, 0);
    // Without this call the printer's A4 paper stays in force, and the section's paper must then
    // be ignored on each page.
    if (c.documentsPaper) f.Print.UsePageSetup(portrait);
    f.Print.FormatPages(0);
    const int last = f.PageOf(QStringLiteral("Para19 "), false);
    const int first = f.PageOf(QStringLiteral("Para20 "), false);
    ASSERT_GT(last, 0);
    ASSERT_GT(first, 0);
    const int count = f.Print.GetPagesCount();
    if (!c.documentsPaper) {
      for (int p = 1; p <= count; ++p) EXPECT_EQ(f.Print.PaperSize(p), f.Print.PaperSize(1)) << "page " << p;
    } else {
      EXPECT_EQ(first, last + 1) << "the section starts a page";
      EXPECT_FALSE(f.Print.BodyText(first).contains(QStringLiteral("Para19 ")));
      EXPECT_EQ(f.Print.PaperSize(first) * 0.75, QSizeF(c.sectionPaper)) << "points are 3/4 of a pixel";
      // For the landscape section this is 1056 - 2 x 1800 / 15 = 816 pixels, for the wide margins
      // 816 - 2 x 2880 / 15 = 432.
      EXPECT_EQ(f.Print.TextArea(first).width(), qRound(f.Print.PaperSize(first).width()) - 2 * c.section.MarginLeftTw / 15);
      EXPECT_EQ(f.Print.PaperSize(last) * 0.75, QSizeF(612, 792)) << "the pages before keep the document's paper";
      EXPECT_EQ(f.Print.PaperSize(count), f.Print.PaperSize(first)) << "the section's paper holds to its end";
      // The header spans the section's margins: on the landscape paper its first line reaches
      // beyond the width of the portrait text.
      QImage page(f.Print.PaperSize(first).toSize(), QImage::Format_RGB32);
      page.fill(Qt::white);
      QPainter painter(&page);
      f.Print.DrawPage(first, painter, 1.0);
      painter.end();
      bool beyond = false;
      // The portrait text ends at pixel 120 + 576 - 1 = 695 and the landscape text at 120 + 816 -
      // 1 = 935, so the search runs from 703 to 935. Its rows start at 48, half an inch down,
      // where the header begins.
      const int portraitRight = f.Print.TextArea(last).right();
      for (int x = portraitRight + 8; x <= f.Print.TextArea(first).right() && !beyond; ++x)
        for (int y = 48; y < 70 && !beyond; ++y) beyond = page.pixel(x, y) != qRgb(255, 255, 255);
      // With wide margins the section's text ends at 192 + 432 - 1 = 623, left of where the search
      // starts. The loop doesn't run and the result stays false, as expected for paper of the same
      // width.
      EXPECT_EQ(beyond, c.section.PaperWidthTw > portrait.PaperWidthTw);
    }
    // Every word is printed once, in order.
    NotesFixture single(40);
    single.Print.FormatPages(0);
    QString all, oneColumn;
    for (int p = 1; p <= count; ++p) all += f.Print.BodyText(p);
    for (int p = 1; p <= single.Print.GetPagesCount(); ++p) oneColumn += single.Print.BodyText(p);
    EXPECT_EQ(all.simplified(), oneColumn.simplified());
    // The PDF gets each page's own paper.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    ASSERT_TRUE(f.Print.Print(writer, 1, false)) << f.Print.Error.toStdString();
    const std::vector<QSize> sizes = PdfPageSizes(buffer.data());
    // One box is expected per page, which makes the first and last entries below those of the
    // first and last pages.
    ASSERT_EQ(static_cast<int>(sizes.size()), count);
    const QSize documentPaper = c.documentsPaper ? QSize(612, 792) : QSize(595, 842);
    EXPECT_EQ(sizes.front(), documentPaper);
    EXPECT_EQ(sizes.back(), c.documentsPaper ? c.sectionPaper : documentPaper);
  }
}

TEST(PrintColumns, ColumnsOfTheirOwnWidthsStandWhereTheWidthsPutThem) {
  NotesFixture f(60);
  TRVColumns columns;
  columns.Count = 3;
  // An inch, two inches and an inch, with a quarter inch after the first two: 96, 192 and
  // 96 pixels wide at x 0, 120 and 336.
  columns.Widths = {{1440, 360}, {2880, 360}, {1440, 0}};
  f.Doc.Columns = {columns};
  f.Print.FormatPages(0);
  ASSERT_GT(f.Print.GetPagesCount(), 0);
  QImage page(f.Print.PaperSize(1).toSize(), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  f.Print.DrawPage(1, painter, 1.0);
  painter.end();
  const QRect area = f.Print.TextArea(1);
  // Tells whether a vertical strip over the full height of the text area holds ink. The positions
  // count from the area's left edge, with from included and to excluded.
  const auto inkIn = [&](int from, int to) {
    for (int x = area.left() + from; x < area.left() + to; ++x)
      for (int y = area.top(); y <= area.bottom(); ++y)
        if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(inkIn(0, 96));
  // The blank strips start one pixel late, which leaves room for a letter's edge that reaches just
  // past its column.
  EXPECT_FALSE(inkIn(97, 120)) << "the space after the first column";
  EXPECT_TRUE(inkIn(120, 312));
  // A line set 96 pixels wide in this column would end at 120 + 96 = 216, so ink from 240 on needs
  // lines of the column's own width.
  EXPECT_TRUE(inkIn(240, 312)) << "the wide column's lines are set at its own width, not the narrow ones'";
  EXPECT_FALSE(inkIn(313, 336)) << "the space after the second column";
  EXPECT_TRUE(inkIn(336, 432));
  EXPECT_FALSE(inkIn(433, area.width())) << "nothing right of the last column";
  QString all;
  for (int p = 1; p <= f.Print.GetPagesCount(); ++p) all += f.Print.BodyText(p);
  // The space after the number keeps "Para1 " from matching "Para10 ". A count of exactly 1 rules
  // out both a lost paragraph and one printed in two columns.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(all.count(QStringLiteral("Para%1 ").arg(i)), 1) << i;
}

}  // namespace
}  // namespace richdoc
