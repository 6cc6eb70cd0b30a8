#include "richdoc/print/TRVPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "richdoc/files/RVFFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kMMPerInch = 25.4;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerTwip = 1.0 / 20;

// Above a page's footnotes: a rule in the middle of this band, a third of the text wide
// and at most two inches, as word processors draw it.
constexpr int kNoteSeparatorHeight = 16;
constexpr int kNoteRuleMaxWidth = 192;

double MMToPixels(double mm) { return mm * kLayoutDpi / kMMPerInch; }
double TwipsToMM(int twips) { return twips / kTwipsPerInch * kMMPerInch; }

// A stretch of the document a page break must not cross, in document y from Top to Bottom.
// Inner holds the smaller stretches it may break between when it is taller than a page
// (the lines of a row's cells); a stretch without Inner is cut where the page ends.
struct CutUnit {
  int Top = 0;
  int Bottom = 0;
  std::vector<CutUnit> Inner;
};

void CollectUnits(const TCustomRVData& data, const TRVDocLayout& layout, QPoint origin, std::vector<CutUnit>& out);

// Rows joined by cells that span them form one unit; the first starts at the table's top and
// the last ends at its bottom, so borders go with the rows next to them.
void CollectTableUnits(const TRVTableItemInfo& table, QPoint origin, std::vector<CutUnit>& out) {
  const TRVTableLayoutCache& cache = table.LayoutCache();
  std::vector<CutUnit> groups;
  for (int r = 0; r < static_cast<int>(cache.RowTop().size()); ++r) {
    const int top = cache.RowTop()[static_cast<size_t>(r)];
    const int bottom = top + cache.RowHeight()[static_cast<size_t>(r)];
    if (!groups.empty() && groups.back().Bottom > top) {
      groups.back().Bottom = std::max(groups.back().Bottom, bottom);
    } else {
      groups.push_back({top, bottom, {}});
    }
    for (const TRVCellLayout& placed : cache.Cells()) {
      if (placed.Row == r) groups.back().Bottom = std::max(groups.back().Bottom, placed.Box.bottom() + 1);
    }
  }
  if (groups.empty()) {
    out.push_back({origin.y(), origin.y() + cache.Height(), {}});
    return;
  }
  groups.front().Top = 0;
  groups.back().Bottom = std::max(groups.back().Bottom, cache.Height());
  for (CutUnit& g : groups) {
    for (const TRVCellLayout& placed : cache.Cells()) {
      if (placed.Box.top() < g.Top || placed.Box.top() >= g.Bottom) continue;
      const TRVDocLayout* cellLayout = cache.CellLayout(placed.Cell);
      if (cellLayout) CollectUnits(*placed.Cell, *cellLayout, origin + placed.ContentOrigin, g.Inner);
    }
    g.Top += origin.y();
    g.Bottom += origin.y();
    out.push_back(std::move(g));
  }
}

const TRVTableItemInfo* TableOnLine(const TCustomRVData& data, const TRVParaLayout& para, const TRVLine& line,
                                    int& x) {
  for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    const TRVPiece& piece = para.Pieces[static_cast<size_t>(i)];
    const TCustomRVItemInfo* item = data.GetItem(para.FirstItem + piece.ParaItem);
    if (item->StyleNo == rvsTable) {
      x = static_cast<int>(piece.X);
      return static_cast<const TRVTableItemInfo*>(item);
    }
  }
  return nullptr;
}

void CollectUnits(const TCustomRVData& data, const TRVDocLayout& layout, QPoint origin, std::vector<CutUnit>& out) {
  for (const TRVParaLayout& para : layout.Paragraphs()) {
    for (const TRVLine& line : para.Lines) {
      const int top = origin.y() + para.Top + line.Top;
      int x = 0;
      if (const TRVTableItemInfo* table = TableOnLine(data, para, line, x)) {
        CollectTableUnits(*table, QPoint(origin.x() + x, top), out);
      } else if (line.Height > 0) {
        out.push_back({top, top + line.Height, {}});
      }
    }
  }
}

// The lowest y in (start, limit] where a page may end, given the units of one level.
int FindCut(const std::vector<CutUnit>& units, int start, int limit) {
  int y = limit;
  for (;;) {
    // A unit y falls inside: move up to its top if that is still on the page; a unit that
    // began at or above the page's top is taller than the page and is broken inside.
    const CutUnit* movable = nullptr;
    const CutUnit* tooTall = nullptr;
    for (const CutUnit& u : units) {
      if (u.Top >= y) break;
      if (u.Bottom <= y) continue;
      if (u.Top > start) {
        if (!movable || u.Top < movable->Top) movable = &u;
      } else {
        tooTall = &u;
      }
    }
    if (movable) {
      y = movable->Top;
      continue;
    }
    if (!tooTall || tooTall->Inner.empty()) return y;
    const int inner = FindCut(tooTall->Inner, start, y);
    return inner > start ? inner : y;
  }
}

// FindCut walks the units of each level in order of their tops.
void SortUnits(std::vector<CutUnit>& units) {
  std::stable_sort(units.begin(), units.end(), [](const CutUnit& a, const CutUnit& b) { return a.Top < b.Top; });
  for (CutUnit& u : units) SortUnits(u.Inner);
}

bool InsideAny(const std::vector<CutUnit>& units, int y) {
  return std::any_of(units.begin(), units.end(), [y](const CutUnit& u) { return u.Top < y && y < u.Bottom; });
}

std::vector<CutUnit> SortedUnits(const TRVDocument& doc) {
  std::vector<CutUnit> units;
  CollectUnits(doc, doc.Layout(), QPoint(0, 0), units);
  SortUnits(units);
  return units;
}

int UnitsEnd(const std::vector<CutUnit>& units) {
  int end = 0;
  for (const CutUnit& u : units) end = std::max(end, u.Bottom);
  return end;
}

// The next page starts with the next line, not with the space above it.
int NextLineTop(const std::vector<CutUnit>& units, int cut) {
  auto next = std::find_if(units.begin(), units.end(), [cut](const CutUnit& u) { return u.Bottom > cut; });
  return next != units.end() ? std::max(cut, next->Top) : cut;
}

// The footnotes' side of the page breaking: the notes laid out one after another, and how far
// they have been printed.
class NoteStream {
 public:
  NoteStream(const TRVDocument* notes, const std::vector<TRVNotePlace>* places, int separatorHeight)
      : places_(places), separator_(separatorHeight) {
    if (notes && places && !places->empty()) units_ = SortedUnits(*notes);
  }
  bool Empty() const { return !places_ || places_->empty(); }
  // The room the notes need on a page whose text ends at cut: what is left of earlier notes
  // and the notes whose marks stand before cut, with the separator.
  int Room(int cut) const { return Needed(cut) > printed_ ? Needed(cut) - printed_ + separator_ : 0; }
  // Prints the notes of a page whose text ends at cut, in at most room pixels: the band of the
  // notes it shows.
  std::pair<int, int> Take(int cut, int room) {
    if (Empty()) return {0, 0};
    const int wanted = Needed(cut);
    while (taken_ < Count() && At(taken_).AnchorY < cut) ++taken_;
    if (wanted <= printed_) return {printed_, printed_};
    const int top = printed_;
    int bottom = wanted;
    if (wanted - printed_ + separator_ > room) {
      // A line of a note is not cut unless it alone is taller than the room.
      const int limit = top + std::max(room - separator_, 1);
      bottom = FindCut(units_, top, limit);
      if (bottom <= top) bottom = limit;
    }
    printed_ = bottom < wanted ? bottom : NextLineTop(units_, bottom);
    return {top, std::min(bottom, wanted)};
  }
  // Notes left when the text has ended.
  bool Pending() const { return !Empty() && printed_ < At(Count() - 1).Bottom; }

 private:
  int Count() const { return static_cast<int>(places_->size()); }
  const TRVNotePlace& At(int i) const { return (*places_)[static_cast<size_t>(i)]; }
  int Needed(int cut) const {
    if (Empty()) return 0;
    int last = taken_;
    while (last < Count() && At(last).AnchorY < cut) ++last;
    return last > 0 ? std::max(At(last - 1).Bottom, printed_) : printed_;
  }

  const std::vector<TRVNotePlace>* places_;
  int separator_;
  std::vector<CutUnit> units_;
  int taken_ = 0;    // notes whose marks are on earlier pages
  int printed_ = 0;  // notes' y printed so far
};

std::vector<TRVPageBand> Paginate(const TRVDocument& doc, int pageHeight, NoteStream notes) {
  const std::vector<CutUnit> units = SortedUnits(doc);
  std::vector<int> forced;
  for (const TRVParaLayout& para : doc.Layout().Paragraphs()) {
    if (para.StartsPage) forced.push_back(para.Top);
  }
  const int end = UnitsEnd(units);

  std::vector<TRVPageBand> pages;
  pageHeight = std::max(pageHeight, 1);
  int start = units.empty() ? 0 : units.front().Top;
  size_t nextForced = 0;
  while (start < end) {
    while (nextForced < forced.size() && forced[nextForced] <= start) ++nextForced;
    const int forcedAt = nextForced < forced.size() ? forced[nextForced] : end + 1;
    const auto cutAt = [&](int limit, bool& clean) {
      clean = true;
      if (forcedAt <= limit && forcedAt <= end) return forcedAt;
      const int cut = std::min(FindCut(units, start, limit), end);
      clean = !InsideAny(units, cut);
      return cut;
    };
    bool clean = true;
    int cut = cutAt(start + pageHeight, clean);
    // Lines go to the next page until the page holds the notes of its marks; the first line
    // stays whatever its notes need (they go on on the next page).
    for (int limit = start + pageHeight; cut - start + notes.Room(cut) > pageHeight;) {
      limit = std::min(cut - 1, start + pageHeight - notes.Room(cut));
      bool shorterClean = true;
      const int shorter = limit > start ? cutAt(limit, shorterClean) : start;
      if (shorter <= start) {
        const auto first = std::find_if(units.begin(), units.end(), [&](const CutUnit& u) { return u.Bottom > start; });
        if (first != units.end() && first->Bottom < cut) cut = cutAt(first->Bottom, clean);
        break;
      }
      cut = shorter;
      clean = shorterClean;
    }
    TRVPageBand page{start, cut};
    std::tie(page.NotesTop, page.NotesBottom) = notes.Take(cut, pageHeight - (cut - start));
    pages.push_back(page);
    start = clean ? NextLineTop(units, cut) : cut;
  }
  while (notes.Pending()) {
    TRVPageBand page{end, end};
    std::tie(page.NotesTop, page.NotesBottom) = notes.Take(end + 1, pageHeight);
    pages.push_back(page);
  }
  return pages;
}

}  // namespace

std::vector<TRVPageBand> PaginateDocument(const TRVDocument& doc, int pageHeight) {
  return Paginate(doc, pageHeight, NoteStream(nullptr, nullptr, 0));
}

std::vector<TRVPageBand> PaginateDocument(const TRVDocument& doc, int pageHeight, const TRVDocument& notes,
                                          const std::vector<TRVNotePlace>& places, int separatorHeight) {
  return Paginate(doc, pageHeight, NoteStream(&notes, &places, separatorHeight));
}

TRVPrint::TRVPrint() = default;
TRVPrint::~TRVPrint() = default;

void TRVPrint::UsePageSetup(const TRVPageSetup& setup) {
  // A point is 20 twips (Qt keeps a paper in whole points). A size close to a standard paper
  // (A4, Letter) is taken as that paper, so the printer and the PDF name it.
  const bool landscape = setup.PaperWidthTw > setup.PaperHeightTw;
  const double shortSide = std::min(setup.PaperWidthTw, setup.PaperHeightTw) * kPointsPerTwip;
  const double longSide = std::max(setup.PaperWidthTw, setup.PaperHeightTw) * kPointsPerTwip;
  PageSize = QPageSize(QSizeF(shortSide, longSide), QPageSize::Point);
  Orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  LeftMarginMM = TwipsToMM(setup.MarginLeftTw);
  RightMarginMM = TwipsToMM(setup.MarginRightTw);
  TopMarginMM = TwipsToMM(setup.MarginTopTw);
  BottomMarginMM = TwipsToMM(setup.MarginBottomTw);
  SectionPapers = true;
}

TRVPrint::PageFormat TRVPrint::FormatOf(const TRVPageSetup& setup) const {
  TRVPrint paper;
  paper.UsePageSetup(setup);
  PageFormat format;
  format.Size = paper.PageSize;
  format.Orientation = paper.Orientation;
  format.MarginsMM = QMarginsF(paper.LeftMarginMM, paper.TopMarginMM, paper.RightMarginMM, paper.BottomMarginMM);
  return format;
}

QPageLayout TRVPrint::PageFormat::Layout() const {
  return QPageLayout(Size, Orientation, MarginsMM, QPageLayout::Millimeter);
}

QSizeF TRVPrint::PageFormat::Paper() const {
  const QSizeF mm = Layout().fullRect(QPageLayout::Millimeter).size();
  return QSizeF(MMToPixels(mm.width()), MMToPixels(mm.height()));
}

// The header and footer take room from the text area where they are taller than their
// margins; the text keeps at least half the margins' area.
QRect TRVPrint::PageFormat::MarginArea() const {
  const QSizeF paper = Paper();
  const QMarginsF& m = MarginsMM;
  const int left = static_cast<int>(std::lround(MMToPixels(m.left())));
  const int top = static_cast<int>(std::lround(MMToPixels(m.top())));
  const int right = static_cast<int>(std::lround(paper.width() - MMToPixels(m.right())));
  const int bottom = static_cast<int>(std::lround(paper.height() - MMToPixels(m.bottom())));
  return QRect(QPoint(left, top), QPoint(std::max(right, left + 1) - 1, std::max(bottom, top + 1) - 1));
}

void TRVPrint::PlaceParts(PageFormat& format, const TRVPageSetup& pages) const {
  const QSizeF paper = format.Paper();
  const QRect margins = format.MarginArea();
  QRect area = margins;
  const int minHeight = std::max(margins.height() / 2, 1);
  const TRVDocument* header = format.Header ? format.Header.get() : header_.Doc.get();
  const TRVDocument* footer = format.Footer ? format.Footer.get() : footer_.Doc.get();
  if (header) {
    const int below = header_.Top + header->DocumentHeight();
    area.setTop(std::min(std::max(area.top(), below), margins.bottom() - minHeight));
  }
  if (footer) {
    const int footerBottom = static_cast<int>(std::lround(paper.height() - MMToPixels(TwipsToMM(pages.FooterDistanceTw))));
    format.FooterTop = footerBottom - footer->DocumentHeight();
    area.setBottom(std::max(std::min(area.bottom(), format.FooterTop - 1), area.top() + minHeight - 1));
  }
  format.TextArea = area;
}

const TRVPrint::PageFormat* TRVPrint::FormatOfPage(int pageNo) const {
  if (formats_.empty()) return nullptr;
  if (pageNo < 1 || pageNo > static_cast<int>(pageFormats_.size())) return &formats_.front();
  return &formats_[static_cast<size_t>(pageFormats_[static_cast<size_t>(pageNo - 1)])];
}

QSizeF TRVPrint::PaperSize(int pageNo) const {
  const PageFormat* format = FormatOfPage(pageNo);
  return format ? format->Paper() : PaperSize();
}

QRect TRVPrint::TextArea(int pageNo) const {
  const PageFormat* format = FormatOfPage(pageNo);
  return copy_ && format ? format->TextArea : TextArea();
}

QPageLayout TRVPrint::PageLayout(int pageNo) const {
  const PageFormat* format = FormatOfPage(pageNo);
  return format ? format->Layout() : Layout();
}

QPageLayout TRVPrint::Layout() const {
  return QPageLayout(PageSize, Orientation, QMarginsF(LeftMarginMM, TopMarginMM, RightMarginMM, BottomMarginMM),
                     QPageLayout::Millimeter);
}

QSizeF TRVPrint::PaperSize() const {
  const QSizeF mm = Layout().fullRect(QPageLayout::Millimeter).size();
  return QSizeF(MMToPixels(mm.width()), MMToPixels(mm.height()));
}

QRect TRVPrint::TextArea() const { return copy_ ? textArea_ : MarginArea(); }

QRect TRVPrint::MarginArea() const {
  const QSizeF paper = PaperSize();
  const int left = static_cast<int>(std::lround(MMToPixels(LeftMarginMM)));
  const int top = static_cast<int>(std::lround(MMToPixels(TopMarginMM)));
  const int right = static_cast<int>(std::lround(paper.width() - MMToPixels(RightMarginMM)));
  const int bottom = static_cast<int>(std::lround(paper.height() - MMToPixels(BottomMarginMM)));
  return QRect(QPoint(left, top), QPoint(std::max(right, left + 1) - 1, std::max(bottom, top + 1) - 1));
}

// A copy of data as a document of its own, without margins, or null (Error says why).
std::unique_ptr<TRVDocument> TRVPrint::CopyData(const TCustomRVData& data) {
  auto copy = std::make_unique<TRVDocument>(source_->GetRVStyle());
  TRVFContext context;
  // Everything the document holds is copied whole and taken back as it is: a control whose
  // class this program does not register, a picture no reader decodes.
  context.Options = source_->RVFOptions | rvfoSavePicturesBody | rvfoSaveControlsBody | rvfoSaveBinary |
                    rvfoIgnoreUnknownCtrls | rvfoIgnoreUnknownPicFmt;
  if (data.Count() > 0) {
    const TRVFLoadResult copied = InsertRVFFromBytes(*copy, -1, SaveRVFDataToBytes(data, context), context);
    if (!copied.Ok) {
      Error = QStringLiteral("the document could not be prepared for printing: ") + copied.Error;
      return nullptr;
    }
  }
  copy->LeftMargin = copy->RightMargin = copy->TopMargin = copy->BottomMargin = 0;
  copy->Options &= ~static_cast<std::uint32_t>(rvoShowCheckpoints | rvoShowPageBreaks);
  copy->LineGaps = true;
  return copy;
}

void TRVPrint::FormatPart(Part& part, const TCustomRVData* source, int width) {
  part = Part();
  if (!source || source->Count() == 0 || !Error.isEmpty()) return;
  part.Doc = CopyData(*source);
  if (!part.Doc) return;
  part.Doc->PageWidth(width);
  part.Doc->Format(width);
}

void TRVPrint::FormatPages(std::uint32_t displayOptions) {
  pages_.clear();
  copy_.reset();
  header_ = Part();
  footer_ = Part();
  notes_.reset();
  segments_.clear();
  slices_.clear();
  formats_.clear();
  pageFormats_.clear();
  Error.clear();
  if (!source_) return;
  std::unique_ptr<TRVDocument> copy = CopyData(*source_);
  if (!copy) return;
  if (displayOptions & rvdoShowCheckpoints) copy->Options |= rvoShowCheckpoints;
  if (displayOptions & rvdoShowPageBreaks) copy->Options |= rvoShowPageBreaks;

  const QRect margins = MarginArea();
  FormatPart(header_, source_->Header.get(), margins.width());
  FormatPart(footer_, source_->Footer.get(), margins.width());
  if (!Error.isEmpty()) return;
  const TRVPageSetup pages = SanePageSetup(source_->PageSetup.value_or(TRVPageSetup()));
  firstPageNumber_ = pages.PageNumberStart;
  titlePage_ = pages.TitlePage;
  if (header_.Doc) header_.Top = static_cast<int>(std::lround(MMToPixels(TwipsToMM(pages.HeaderDistanceTw))));
  formats_.clear();
  formats_.push_back({PageSize, Orientation, QMarginsF(LeftMarginMM, TopMarginMM, RightMarginMM, BottomMarginMM), {}, 0, nullptr, nullptr});
  PlaceParts(formats_.front(), pages);
  footer_.Top = formats_.front().FooterTop;
  textArea_ = formats_.front().TextArea;
  const QRect area = textArea_;
  // The sections' settings at the items that start them, before column breaks split
  // paragraphs: where the columns change and where a section's own paper starts.
  struct Change {
    int Paragraph;
    const TRVColumns* Columns;  // null: a section's page
    int Format;
  };
  std::vector<Change> changes;
  for (const TRVColumns& columns : source_->Columns) changes.push_back({columns.Paragraph, &columns, 0});
  if (SectionPapers) {
    for (const TRVSectionPage& section : source_->SectionPages) {
      PageFormat format = FormatOf(SanePageSetup(section.Setup));
      // The header and footer span this paper's margins.
      const int width = format.MarginArea().width();
      if (width != margins.width()) {
        Part header, footer;
        FormatPart(header, source_->Header.get(), width);
        FormatPart(footer, source_->Footer.get(), width);
        if (!Error.isEmpty()) return;
        format.Header = std::move(header.Doc);
        format.Footer = std::move(footer.Doc);
      }
      PlaceParts(format, pages);
      formats_.push_back(format);
      changes.push_back({section.Paragraph, nullptr, static_cast<int>(formats_.size()) - 1});
    }
  }
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.Paragraph < b.Paragraph; });
  std::vector<SectionStart> sections;
  TRVColumns columnsInForce;
  int formatInForce = 0;
  for (const Change& change : changes) {
    if (copy->Count() == 0) break;
    if (change.Columns) {
      columnsInForce = *change.Columns;
    } else {
      formatInForce = change.Format;
    }
    const TRVPosition at = ParagraphPlaceToPosition(*copy, change.Paragraph, 0);
    if (!at.IsValid() || !copy->IsParaStart(at.ItemNo)) continue;
    const TCustomRVItemInfo* item = copy->GetItem(at.ItemNo);
    if (!sections.empty() && sections.back().Item == item) {
      sections.back().Columns = columnsInForce;
      sections.back().Format = formatInForce;
    } else {
      sections.push_back({item, columnsInForce, formatInForce});
    }
  }
  std::set<const TCustomRVItemInfo*> columnStarts;
  const std::vector<const TCustomRVItemInfo*> anchors = PlaceMarks(*copy, columnStarts);
  if (!Error.isEmpty()) return;
  const bool columns = formats_.size() > 1 || std::any_of(source_->Columns.begin(), source_->Columns.end(),
                                                          [](const TRVColumns& c) { return c.Count > 1; });
  if (columns) {
    FormatColumns(*copy, sections, columnStarts, anchors);
  } else {
    copy->PageWidth(area.width());
    copy->Format(area.width());
    const std::vector<TRVNotePlace> places = LayOutNotes(anchors, [&](const TCustomRVItemInfo* item) {
      const std::optional<QRect> rect = copy->GetItemRect(copy->GetItemNo(item));
      return rect ? rect->top() : 0;
    }, area.width());
    if (!Error.isEmpty()) return;
    pages_ = notes_ ? PaginateDocument(*copy, area.height(), *notes_, places, kNoteSeparatorHeight)
                    : PaginateDocument(*copy, area.height());
    pageFormats_.assign(pages_.size(), 0);
  }
  copy_ = std::move(copy);
}

namespace {

// Puts a note's mark into data before the character offset of item itemNo (for an item that is
// not text, 0 is before it and 1 after); returns the mark's item, or null where no mark can
// stand (at a table or a line).
TCustomRVItemInfo* InsertMark(TCustomRVData& data, TRVPosition at, const QString& mark, int styleNo) {
  TCustomRVItemInfo* item = data.GetItem(at.ItemNo);
  if (item->StyleNo == rvsTable || item->StyleNo == rvsBreak) return nullptr;
  const int length = item->IsText() ? static_cast<int>(data.GetItemText(at.ItemNo).size()) : 1;
  int index = at.ItemNo + 1;
  if (at.Offset > 0 && at.Offset < length && item->IsText()) {
    // The mark goes between the two halves of the text.
    const QString text = data.GetItemText(at.ItemNo);
    std::unique_ptr<TCustomRVItemInfo> tail = data.CreateRichDocItem(item->StyleNo);
    tail->ParaNo = item->ParaNo;
    tail->ItemOptions = (item->ItemOptions & ~(rvioBR | rvioPageBreakBefore)) | rvioSameAsPrev;
    tail->Tag = item->Tag;
    tail->Hint = item->Hint;
    data.SetItemText(at.ItemNo, text.left(at.Offset));
    data.InsertItem(index, text.mid(at.Offset), std::move(tail));
  }
  std::unique_ptr<TCustomRVItemInfo> markItem = data.CreateRichDocItem(styleNo);
  markItem->ParaNo = item->ParaNo;
  markItem->ItemOptions = rvioSameAsPrev;
  if (at.Offset == 0) {
    // Before the item: the mark takes its place in the paragraph.
    index = at.ItemNo;
    markItem->ItemOptions = item->ItemOptions & (rvioSameAsPrev | rvioBR | rvioPageBreakBefore);
    item->ItemOptions = (item->ItemOptions & ~(rvioBR | rvioPageBreakBefore)) | rvioSameAsPrev;
  }
  return data.InsertItem(index, mark, std::move(markItem));
}

// The text of the lines of a laid-out document whose tops lie in [top, bottom).
QString BandText(const TRVDocument& doc, int top, int bottom) {
  QString text;
  for (const TRVParaLayout& para : doc.Layout().Paragraphs()) {
    for (const TRVLine& line : para.Lines) {
      const int y = para.Top + line.Top;
      if (y < top || y >= bottom) continue;
      QString lineText;
      for (int i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
        const TRVPiece& piece = para.Pieces[static_cast<size_t>(i)];
        const int itemNo = para.FirstItem + piece.ParaItem;
        if (doc.GetItem(itemNo)->IsText()) lineText += doc.GetItemText(itemNo).mid(piece.Offset, piece.Length);
      }
      while (lineText.endsWith(QLatin1Char(' '))) lineText.chop(1);
      text += lineText + QLatin1Char('\n');
    }
  }
  return text;
}

// Makes the paragraph holding the place at start a new paragraph there; returns its first item
// (null at the document's end).
TCustomRVItemInfo* SplitParagraph(TCustomRVData& data, TRVPosition at) {
  TCustomRVItemInfo* item = data.GetItem(at.ItemNo);
  const int length = item->IsText() ? static_cast<int>(data.GetItemText(at.ItemNo).size()) : 1;
  int first = at.ItemNo;
  if (at.Offset > 0 && at.Offset < length && item->IsText()) {
    const QString text = data.GetItemText(at.ItemNo);
    std::unique_ptr<TCustomRVItemInfo> tail = data.CreateRichDocItem(item->StyleNo);
    tail->ParaNo = item->ParaNo;
    tail->Tag = item->Tag;
    tail->Hint = item->Hint;
    data.SetItemText(at.ItemNo, text.left(at.Offset));
    data.InsertItem(at.ItemNo + 1, text.mid(at.Offset), std::move(tail));
    first = at.ItemNo + 1;
  } else if (at.Offset > 0) {
    first = at.ItemNo + 1;
  }
  if (first >= data.Count()) return nullptr;
  TCustomRVItemInfo* head = data.GetItem(first);
  head->ItemOptions &= ~static_cast<std::uint32_t>(rvioSameAsPrev | rvioBR);
  return head;
}

}  // namespace

std::vector<const TCustomRVItemInfo*> TRVPrint::PlaceMarks(TRVDocument& copy, std::set<const TCustomRVItemInfo*>& columnStarts) {
  const std::vector<TRVNote>& notes = source_->Notes;
  // The marks and column breaks, from the last place to the first, so that each place is still
  // where the document says; each note remembers the item it is anchored at.
  struct Place {
    int Paragraph, Offset;
    int Note;  // -1: a column break
  };
  std::vector<Place> places;
  for (size_t i = 0; i < notes.size(); ++i) places.push_back({notes[i].Paragraph, notes[i].Offset, static_cast<int>(i)});
  for (const TRVColumnBreak& br : source_->ColumnBreaks) places.push_back({br.Paragraph, br.Offset, -1});
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    return std::pair(a.Paragraph, a.Offset) > std::pair(b.Paragraph, b.Offset);
  });
  std::vector<const TCustomRVItemInfo*> anchors(notes.size(), nullptr);
  const int styleCount = static_cast<int>(source_->GetRVStyle()->TextStyles.size());
  for (const Place& place : places) {
    if (copy.Count() == 0) break;
    const TRVPosition at = ParagraphPlaceToPosition(copy, place.Paragraph, place.Offset);
    if (!at.IsValid()) continue;
    if (place.Note < 0) {
      if (const TCustomRVItemInfo* head = SplitParagraph(copy, at)) columnStarts.insert(head);
      continue;
    }
    const TRVNote& note = notes[static_cast<size_t>(place.Note)];
    if (note.Kind != TRVNoteKind::Footnote && note.Mark.isEmpty()) continue;
    const int styleNo = note.MarkStyleNo >= 0 && note.MarkStyleNo < styleCount ? note.MarkStyleNo : 0;
    const TCustomRVItemInfo* mark = note.Mark.isEmpty() ? nullptr : InsertMark(copy, at, note.Mark, styleNo);
    anchors[static_cast<size_t>(place.Note)] = mark ? mark : copy.GetItem(std::min(at.ItemNo, copy.Count() - 1));
  }
  // Endnotes follow the text, from a page of their own.
  bool firstEndnote = true;
  for (const TRVNote& note : notes) {
    if (note.Kind != TRVNoteKind::Endnote || !note.Text || note.Text->Count() == 0) continue;
    std::unique_ptr<TRVDocument> text = CopyData(*note.Text);
    if (!text) return {};
    if (firstEndnote && copy.Count() > 0) text->GetItem(0)->SetPageBreakBefore(true);
    firstEndnote = false;
    copy.DrainFrom(*text);
  }
  return anchors;
}

std::vector<TRVNotePlace> TRVPrint::LayOutNotes(const std::vector<const TCustomRVItemInfo*>& anchors,
                                                const std::function<int(const TCustomRVItemInfo*)>& anchorY, int width) {
  notes_.reset();
  const std::vector<TRVNote>& notes = source_->Notes;
  // The footnotes one after another, each from a paragraph of its own.
  auto laidOut = std::make_unique<TRVDocument>(source_->GetRVStyle());
  laidOut->LeftMargin = laidOut->RightMargin = laidOut->TopMargin = laidOut->BottomMargin = 0;
  laidOut->LineGaps = true;
  laidOut->Options &= ~static_cast<std::uint32_t>(rvoShowCheckpoints | rvoShowPageBreaks);
  std::vector<std::pair<int, int>> ranges;  // items of each footnote
  std::vector<int> ys;
  for (size_t i = 0; i < notes.size() && i < anchors.size(); ++i) {
    const TRVNote& note = notes[i];
    if (note.Kind != TRVNoteKind::Footnote || !anchors[i] || !note.Text || note.Text->Count() == 0) continue;
    std::unique_ptr<TRVDocument> text = CopyData(*note.Text);
    if (!text) return {};
    text->GetItem(0)->SetSameAsPrev(false);
    const int first = laidOut->Count();
    laidOut->DrainFrom(*text);
    ranges.emplace_back(first, laidOut->Count());
    ys.push_back(anchorY(anchors[i]));
  }
  if (ranges.empty()) return {};
  laidOut->PageWidth(width);
  laidOut->Format(width);
  std::vector<TRVNotePlace> places;
  for (size_t n = 0; n < ranges.size(); ++n) {
    TRVNotePlace place{ys[n], std::numeric_limits<int>::max(), 0};
    for (const TRVParaLayout& para : laidOut->Layout().Paragraphs()) {
      if (para.FirstItem < ranges[n].first || para.FirstItem >= ranges[n].second) continue;
      place.Top = std::min(place.Top, para.Top);
      place.Bottom = std::max(place.Bottom, para.Top + para.Height);
    }
    if (place.Bottom > place.Top) places.push_back(place);
  }
  notes_ = std::move(laidOut);
  return places;
}

void TRVPrint::FormatColumns(TRVDocument& copy, const std::vector<SectionStart>& starts,
                             const std::set<const TCustomRVItemInfo*>& columnStarts,
                             const std::vector<const TCustomRVItemInfo*>& anchors) {
  // Each run of paragraphs with one setting becomes a document of its own, laid out at its
  // column width; the items move there from the copy, last run first.
  // (A mark put before a section's first item now starts its paragraph.)
  std::vector<int> firstItems;
  std::vector<SectionStart> settings;
  for (const SectionStart& start : starts) {
    const int itemNo = copy.GetItemNo(start.Item);
    if (itemNo < 0) continue;
    const int first = copy.GetFirstParaItem(itemNo);
    if (!firstItems.empty() && firstItems.back() >= first) {
      settings.back() = start;
      continue;
    }
    if (firstItems.empty() && first > 0) {
      firstItems.push_back(0);
      settings.push_back(SectionStart());
    }
    firstItems.push_back(first);
    settings.push_back(start);
  }
  if (firstItems.empty()) {
    firstItems.push_back(0);
    settings.push_back(SectionStart());
  }
  segments_.clear();
  segments_.resize(firstItems.size());
  for (size_t s = firstItems.size(); s-- > 0;) {
    Segment& segment = segments_[s];
    segment.Doc = std::make_unique<TRVDocument>(source_->GetRVStyle());
    segment.Doc->LeftMargin = segment.Doc->RightMargin = segment.Doc->TopMargin = segment.Doc->BottomMargin = 0;
    segment.Doc->Options = copy.Options;
    segment.Doc->LineGaps = true;
    std::vector<std::pair<QString, std::unique_ptr<TCustomRVItemInfo>>> items;
    while (copy.Count() > firstItems[s]) {
      const int last = copy.Count() - 1;
      QString text = copy.GetItemText(last);
      items.emplace_back(std::move(text), copy.RemoveItem(last));
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) segment.Doc->AddItem(it->first, std::move(it->second));
    const TRVColumns& setting = settings[s].Columns;
    segment.Format = std::clamp(settings[s].Format, 0, static_cast<int>(formats_.size()) - 1);
    const int width = formats_[static_cast<size_t>(segment.Format)].TextArea.width();
    segment.Columns = std::max(setting.Count, 1);
    segment.Gap = static_cast<int>(std::lround(MMToPixels(TwipsToMM(setting.SpaceTw))));
    segment.Gap = std::min(segment.Gap, width / (2 * segment.Columns));
    segment.LineBetween = setting.LineBetween;
    segment.Width = std::max((width - (segment.Columns - 1) * segment.Gap) / segment.Columns, 1);
    for (int c = 0; c < segment.Columns; ++c) {
      segment.ColumnX.push_back(c * (segment.Width + segment.Gap));
      segment.ColumnWidth.push_back(segment.Width);
    }
    PlaceColumns(segment, setting, width);
    // Columns of other widths get layouts of their own, one per width.
    std::vector<int> layoutWidths = {segment.ColumnWidth.front()};
    segment.ColumnLayout.assign(segment.ColumnWidth.size(), 0);
    if (!setting.Widths.empty()) {
      for (size_t c = 0; c < segment.ColumnWidth.size(); ++c) {
        const auto known = std::find(layoutWidths.begin(), layoutWidths.end(), segment.ColumnWidth[c]);
        segment.ColumnLayout[c] = static_cast<int>(known - layoutWidths.begin());
        if (known == layoutWidths.end()) layoutWidths.push_back(segment.ColumnWidth[c]);
      }
      segment.Width = layoutWidths.front();
    }
    for (size_t l = 1; l < layoutWidths.size(); ++l) {
      std::unique_ptr<TRVDocument> layout = CopyData(*segment.Doc);
      if (!layout) return;
      layout->Options = copy.Options;
      layout->PageWidth(layoutWidths[l]);
      layout->Format(layoutWidths[l]);
      segment.Layouts.push_back(std::move(layout));
    }
    segment.Doc->PageWidth(segment.Width);
    segment.Doc->Format(segment.Width);
    const std::vector<TRVParaLayout>& paragraphs = segment.Doc->Layout().Paragraphs();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
      if (columnStarts.count(segment.Doc->GetItem(paragraphs[p].FirstItem)) && paragraphs[p].Top > 0) {
        segment.ColumnBreaks.push_back(static_cast<int>(p));
      }
    }
  }
  // The notes' marks in one y running through the runs, one after another.
  std::vector<int> base(segments_.size(), 0);
  for (size_t s = 1; s < segments_.size(); ++s) base[s] = base[s - 1] + segments_[s - 1].Doc->DocumentHeight() + 1;
  std::vector<TRVNotePlace> places = LayOutNotes(anchors, [&](const TCustomRVItemInfo* item) {
    for (size_t s = 0; s < segments_.size(); ++s) {
      const int itemNo = segments_[s].Doc->GetItemNo(item);
      if (itemNo < 0) continue;
      const std::optional<QRect> rect = segments_[s].Doc->GetItemRect(itemNo);
      return base[s] + (rect ? rect->top() : 0);
    }
    return 0;
  }, formats_.front().TextArea.width());
  if (!Error.isEmpty()) return;
  PaginateColumns(base, places);
}

// Columns of their own widths stand where the widths and spaces put them, shrunk in proportion
// where they add up to more than the text area. A run is laid out once, at the narrowest
// column's width, so its lines fit in every column.
void TRVPrint::PlaceColumns(Segment& segment, const TRVColumns& setting, int width) {
  if (static_cast<int>(setting.Widths.size()) != segment.Columns || segment.Columns < 2) return;
  std::vector<double> widths, spaces;
  double total = 0;
  for (size_t c = 0; c < setting.Widths.size(); ++c) {
    widths.push_back(MMToPixels(TwipsToMM(setting.Widths[c].WidthTw)));
    spaces.push_back(c + 1 < setting.Widths.size() ? MMToPixels(TwipsToMM(setting.Widths[c].SpaceTw)) : 0.0);
    total += widths.back() + spaces.back();
  }
  const double shrink = total > width ? width / total : 1.0;
  segment.ColumnX.clear();
  segment.ColumnWidth.clear();
  double x = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    segment.ColumnX.push_back(static_cast<int>(std::lround(x)));
    segment.ColumnWidth.push_back(std::max(static_cast<int>(std::floor(widths[c] * shrink)), 1));
    x += (widths[c] + spaces[c]) * shrink;
  }
  segment.Gap = static_cast<int>(std::lround(spaces.front() * shrink));
}

namespace {

// One layout of a run of paragraphs as the page breaking walks it.
struct Flow {
  const TRVDocument* Doc = nullptr;
  std::vector<CutUnit> Units;
  int End = 0;
  std::vector<int> ForcedPage;    // tops of the paragraphs that start a page
  std::vector<int> ColumnBreaks;  // tops of the paragraphs that start a column
  std::vector<int> ParaTops;      // the top of each paragraph's first line
};

Flow MakeFlow(const TRVDocument& doc, const std::vector<int>& columnBreakParas) {
  Flow flow;
  flow.Doc = &doc;
  flow.Units = SortedUnits(doc);
  flow.End = UnitsEnd(flow.Units);
  const std::vector<TRVParaLayout>& paragraphs = doc.Layout().Paragraphs();
  for (const TRVParaLayout& para : paragraphs) {
    if (para.StartsPage) flow.ForcedPage.push_back(para.Top);
    flow.ParaTops.push_back(para.Top + (para.Lines.empty() ? 0 : para.Lines.front().Top));
  }
  for (const int p : columnBreakParas) {
    if (p >= 0 && p < static_cast<int>(paragraphs.size())) flow.ColumnBreaks.push_back(paragraphs[static_cast<size_t>(p)].Top);
  }
  return flow;
}

// The paragraph whose first line starts at y, or -1.
int ParagraphStartingAt(const Flow& flow, int y) {
  const auto it = std::find(flow.ParaTops.begin(), flow.ParaTops.end(), y);
  return it != flow.ParaTops.end() ? static_cast<int>(it - flow.ParaTops.begin()) : -1;
}

// The last paragraph start in (start, cut], or cut itself when none.
int LastParagraphStart(const Flow& flow, int start, int cut) {
  int best = cut;
  bool found = false;
  for (const int top : flow.ParaTops) {
    if (top > start && top <= cut) {
      best = top;
      found = true;
    }
  }
  return found ? best : cut;
}

}  // namespace

// The runs of paragraphs flow over the pages column by column; a run starts below the tallest
// column of the run before it on the same page, or on a new page when its first paragraph
// starts one.
void TRVPrint::PaginateColumns(const std::vector<int>& base, const std::vector<TRVNotePlace>& places) {
  NoteStream notes(notes_.get(), notes_ ? &places : nullptr, kNoteSeparatorHeight);
  pages_.clear();
  slices_.clear();
  pageFormats_.clear();
  int format = 0;   // the page's format
  int height = std::max(formats_.front().TextArea.height(), 1);
  int used = 0;     // the text area's height the page's slices take
  int lastKey = 0;  // the notes' y where the page's text ends
  const auto closePage = [&] {
    TRVPageBand band;
    std::tie(band.NotesTop, band.NotesBottom) = notes.Take(lastKey, height - used);
    pages_.push_back(band);
    pageFormats_.push_back(format);
  };
  slices_.emplace_back();
  for (size_t s = 0; s < segments_.size(); ++s) {
    const Segment& segment = segments_[s];
    std::vector<Flow> flows;
    flows.push_back(MakeFlow(*segment.Doc, segment.ColumnBreaks));
    for (const auto& layout : segment.Layouts) flows.push_back(MakeFlow(*layout, segment.ColumnBreaks));
    if (flows.front().Units.empty()) continue;
    if (segment.Format != format) {
      // Another paper starts a page of its own.
      if (!slices_.back().empty()) {
        closePage();
        slices_.emplace_back();
        used = 0;
      }
      format = segment.Format;
      height = std::max(formats_[static_cast<size_t>(format)].TextArea.height(), 1);
    }
    int layout = 0;  // the flow being walked
    const Flow* flow = &flows.front();
    int start = flow->Units.front().Top;
    const auto newPage = [&] {
      closePage();
      slices_.emplace_back();
      used = 0;
    };
    if (!slices_.back().empty() && !flow->ForcedPage.empty() && flow->ForcedPage.front() <= start) newPage();
    int column = 0;
    int top = used;
    // A column of another width takes its own layout where a paragraph starts; inside a
    // paragraph the lines go on as they were set.
    const auto enterColumn = [&] {
      const int wanted = segment.ColumnLayout.empty() ? 0 : segment.ColumnLayout[static_cast<size_t>(column)];
      if (wanted == layout) return;
      const int paragraph = ParagraphStartingAt(*flow, start);
      if (paragraph < 0) return;
      const Flow& next = flows[static_cast<size_t>(wanted)];
      if (paragraph >= static_cast<int>(next.ParaTops.size())) return;
      layout = wanted;
      flow = &next;
      start = next.ParaTops[static_cast<size_t>(paragraph)];
    };
    const auto nextLayoutDiffers = [&] {
      if (segment.ColumnLayout.empty()) return false;
      const size_t next = column + 1 < segment.Columns ? static_cast<size_t>(column) + 1 : 0;
      return segment.ColumnLayout[next] != layout;
    };
    enterColumn();
    while (start < flow->End) {
      const std::vector<CutUnit>& units = flow->Units;
      const int end = flow->End;
      const auto after = [&](const std::vector<int>& ys) {
        auto it = std::upper_bound(ys.begin(), ys.end(), start);
        return it != ys.end() ? *it : end + 1;
      };
      const int pageAt = after(flow->ForcedPage);
      const int columnAt = after(flow->ColumnBreaks);
      const int forcedAt = std::min(pageAt, columnAt);
      const auto cutAt = [&](int limit, bool& clean) {
        clean = true;
        if (forcedAt <= limit && forcedAt <= end) return forcedAt;
        int cut = std::min(FindCut(units, start, limit), end);
        // Before a column of another width the column ends with a whole paragraph, so the
        // next one starts it at its own width.
        if (cut < end && nextLayoutDiffers()) cut = LastParagraphStart(*flow, start, cut);
        clean = !InsideAny(units, cut);
        return cut;
      };
      const int room = height - top;
      bool clean = true;
      int cut = room > 0 ? cutAt(start + room, clean) : start;
      for (int limit = start + room; cut > start && cut - start + notes.Room(base[s] + cut) > room;) {
        limit = std::min(cut - 1, start + room - notes.Room(base[s] + cut));
        bool shorterClean = true;
        const int shorter = limit > start ? cutAt(limit, shorterClean) : start;
        if (shorter <= start) break;
        cut = shorter;
        clean = shorterClean;
      }
      if (cut <= start || (top > 0 && cut - start + notes.Room(base[s] + cut) > room)) {
        // Nothing fits below what the page holds: the next column, or the next page.
        if (column + 1 < segment.Columns && top < height) {
          ++column;
        } else {
          newPage();
          column = 0;
          top = 0;
        }
        enterColumn();
        continue;
      }
      slices_.back().push_back({static_cast<int>(s), layout, start, cut, segment.ColumnX[static_cast<size_t>(column)], top});
      used = std::max(used, top + cut - start);
      lastKey = base[s] + cut;
      start = clean ? NextLineTop(units, cut) : cut;
      if (start >= end) break;
      if (cut == pageAt || column + 1 >= segment.Columns) {
        newPage();
        column = 0;
        top = 0;
      } else {
        ++column;
      }
      enterColumn();
    }
  }
  closePage();
  while (notes.Pending()) {
    slices_.emplace_back();
    used = 0;
    TRVPageBand band;
    std::tie(band.NotesTop, band.NotesBottom) = notes.Take(lastKey + 1, height);
    pages_.push_back(band);
    pageFormats_.push_back(format);
  }
  if (pages_.size() == 1 && slices_.front().empty() && pages_.front().NotesBottom == pages_.front().NotesTop) {
    pages_.clear();
    slices_.clear();
    pageFormats_.clear();
  }
}

QString TRVPrint::BodyText(int pageNo) const {
  if (!copy_ || pageNo < 1 || pageNo > GetPagesCount()) return {};
  if (!segments_.empty()) {
    QString text;
    for (const Slice& slice : slices_[static_cast<size_t>(pageNo - 1)]) {
      text += BandText(segments_[static_cast<size_t>(slice.Segment)].LayoutDoc(slice.Layout), slice.Top, slice.Bottom);
    }
    return text;
  }
  const TRVPageBand& band = pages_[static_cast<size_t>(pageNo - 1)];
  return BandText(*copy_, band.Top, band.Bottom);
}

QString TRVPrint::NotesText(int pageNo) const {
  if (!notes_ || pageNo < 1 || pageNo > GetPagesCount()) return {};
  const TRVPageBand& band = pages_[static_cast<size_t>(pageNo - 1)];
  return BandText(*notes_, band.NotesTop, band.NotesBottom);
}

// The slices of the runs of paragraphs a page shows, and the lines between their columns.
void TRVPrint::DrawSlices(int pageNo, QPainter& painter, TRVPaintCache* cache) const {
  const QRect area = TextArea(pageNo);
  const std::vector<Slice>& slices = slices_[static_cast<size_t>(pageNo - 1)];
  for (const Slice& slice : slices) {
    const Segment& segment = segments_[static_cast<size_t>(slice.Segment)];
    if (segment.LineBetween && slice.X > 0) {
      // From the top of the run's columns on this page to the bottom of the tallest.
      int top = slice.Y, bottom = slice.Y + slice.Bottom - slice.Top;
      for (const Slice& other : slices) {
        if (other.Segment != slice.Segment) continue;
        top = std::min(top, other.Y);
        bottom = std::max(bottom, other.Y + other.Bottom - other.Top);
      }
      // In the middle of the space left of the column.
      const auto column = std::find(segment.ColumnX.begin(), segment.ColumnX.end(), slice.X) - segment.ColumnX.begin();
      const int spaceLeft = column > 0 ? slice.X - (segment.ColumnX[static_cast<size_t>(column) - 1] +
                                                    segment.ColumnWidth[static_cast<size_t>(column) - 1])
                                       : segment.Gap;
      const int x = area.left() + slice.X - spaceLeft / 2 - 1;
      painter.fillRect(QRect(x, area.top() + top, 1, bottom - top), QColor(Qt::black));
    }
    painter.save();
    painter.translate(area.left() + slice.X, area.top() + slice.Y - slice.Top);
    TRVPaintOptions options;
    options.FillBackground = false;
    options.PaintNeighbours = false;
    options.Cache = cache;
    options.GlyphRunsWhenScaled = cache != nullptr;
    // One column's width; a single column may use the right margin, as the body does.
    const auto column = std::find(segment.ColumnX.begin(), segment.ColumnX.end(), slice.X) - segment.ColumnX.begin();
    const int width = segment.Columns > 1 ? segment.ColumnWidth[static_cast<size_t>(column) % segment.ColumnWidth.size()]
                                          : std::max(static_cast<int>(PaperSize(pageNo).width()) - area.left(), area.width());
    // Lines that went on from a column of another width keep theirs.
    const TRVDocument& doc = segment.LayoutDoc(slice.Layout);
    TRVPainter::Paint(doc, painter, QRect(0, slice.Top, std::max(width, doc.Layout().TextWidth()), slice.Bottom - slice.Top),
                      options);
    painter.restore();
  }
}

// The page's footnotes stand at the foot of its text area, under a short rule.
void TRVPrint::DrawNotes(int pageNo, const TRVPageBand& band, QPainter& painter, TRVPaintCache* cache) const {
  if (!notes_ || band.NotesBottom <= band.NotesTop) return;
  const QRect area = TextArea(pageNo);
  const int height = band.NotesBottom - band.NotesTop;
  const int top = area.bottom() + 1 - height - kNoteSeparatorHeight;
  const int ruleWidth = std::min(area.width() / 3, kNoteRuleMaxWidth);
  painter.fillRect(QRect(area.left(), top + kNoteSeparatorHeight / 2, ruleWidth, 1), QColor(Qt::black));
  painter.save();
  painter.translate(area.left(), top + kNoteSeparatorHeight - band.NotesTop);
  TRVPaintOptions options;
  options.FillBackground = false;
  options.PaintNeighbours = false;
  options.Cache = cache;
  options.GlyphRunsWhenScaled = cache != nullptr;
  TRVPainter::Paint(*notes_, painter, QRect(0, band.NotesTop, area.width(), height), options);
  painter.restore();
}

void TRVPrint::FillPageFields(TRVDocument& part, int pageNo) const {
  const QString number = QString::number(firstPageNumber_ + pageNo - 1);
  const QString count = QString::number(GetPagesCount());
  bool changed = false;
  for (int i = 0; i < part.Count(); ++i) {
    const TCustomRVItemInfo& item = *part.GetItem(i);
    const std::uint32_t field = item.ItemOptions & kPageFieldOptions;
    if (!field || !item.IsText()) continue;
    // A field result read as several runs shows the value once, in its first run.
    const bool continues = i > 0 && !part.IsParaStart(i) && (part.GetItem(i - 1)->ItemOptions & field);
    const QString text = continues ? QString() : (field & rvioPageNumber) ? number : count;
    if (part.GetItemText(i) != text) {
      part.SetItemText(i, text);
      changed = true;
    }
  }
  if (changed) part.Reformat();
}

QString TRVPrint::PartText(TRVPagePart which, int pageNo) const {
  const Part& part = which == TRVPagePart::Header ? header_ : footer_;
  if (!part.Doc || pageNo < 1 || pageNo > GetPagesCount() || (titlePage_ && pageNo == 1)) return {};
  FillPageFields(*part.Doc, pageNo);
  QString text;
  for (int i = 0; i < part.Doc->Count(); ++i) {
    if (i > 0 && part.Doc->IsParaStart(i)) text += QLatin1Char('\n');
    if (part.Doc->GetItem(i)->IsText()) text += part.Doc->GetItemText(i);
  }
  return text;
}

void TRVPrint::DrawPart(const Part& part, int pageNo, QPainter& painter, TRVPaintCache* cache) const {
  if (!part.Doc || (titlePage_ && pageNo == 1)) return;
  const QRect area = TextArea(pageNo);
  const PageFormat* format = FormatOfPage(pageNo);
  const int partTop = &part == &footer_ && format ? format->FooterTop : part.Top;
  const std::shared_ptr<TRVDocument>* own = format ? (&part == &header_ ? &format->Header : &format->Footer) : nullptr;
  TRVDocument& doc = own && *own ? **own : *part.Doc;
  FillPageFields(doc, pageNo);
  // A part taller than the room the text leaves it is cut there, not drawn over the text:
  // only the band of the part between the paper's edge and the text area is painted.
  const int height = doc.DocumentHeight();
  const int top = &part == &footer_ ? std::clamp(area.bottom() + 1 - partTop, 0, height) : 0;
  const int bottom = &part == &header_ ? std::clamp(area.top() - partTop, 0, height) : height;
  if (bottom <= top) return;
  painter.save();
  painter.translate(area.left(), partTop);
  TRVPaintOptions options;
  options.FillBackground = false;
  options.PaintNeighbours = false;
  options.Cache = cache;
  options.GlyphRunsWhenScaled = cache != nullptr;
  TRVPainter::Paint(doc, painter, QRect(0, top, area.width(), bottom - top), options);
  painter.restore();
}

void TRVPrint::DrawPage(int pageNo, QPainter& painter, double scale) const { DrawPage(pageNo, painter, scale, nullptr); }

void TRVPrint::DrawPage(int pageNo, QPainter& painter, double scale, TRVPaintCache* cache) const {
  if (!copy_ || pageNo < 1 || pageNo > GetPagesCount()) return;
  const TRVPageBand& band = pages_[static_cast<size_t>(pageNo - 1)];
  const QRect area = TextArea(pageNo);
  // Content wider than the text area (a wide table) may use the right margin, not more.
  const int width = std::max(static_cast<int>(PaperSize(pageNo).width()) - area.left(), area.width());
  painter.save();
  painter.scale(scale, scale);
  DrawPart(header_, pageNo, painter, cache);
  DrawPart(footer_, pageNo, painter, cache);
  DrawNotes(pageNo, band, painter, cache);
  if (!segments_.empty()) {
    DrawSlices(pageNo, painter, cache);
    painter.restore();
    return;
  }
  painter.translate(area.left(), area.top() - band.Top);
  TRVPaintOptions options;
  options.FillBackground = false;
  options.PaintNeighbours = false;
  options.Cache = cache;
  options.GlyphRunsWhenScaled = cache != nullptr;
  TRVPainter::Paint(*copy_, painter, QRect(0, band.Top, width, band.Bottom - band.Top), options);
  painter.restore();
}

bool TRVPrint::Print(QPagedPaintDevice& device, int copies, bool collate) {
  Error.clear();
  if (GetPagesCount() == 0) return true;
  // The paper the pages were broken for. The device's own margins are asked to be none; a
  // printer may keep its hardware margins, and the painter is moved back by them below.
  // Each page's paper is set before the page starts: the first here, the others before
  // newPage.
  const auto setPaper = [&](int pageNo) {
    const QPageLayout layout = PageLayout(pageNo);
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  };
  setPaper(1);
  QPainter painter;
  if (!painter.begin(&device)) {
    Error = QStringLiteral("the printer or file could not be opened for printing");
    return false;
  }
  // Pictures as they are, not as JPEG: a PDF would otherwise blur the sharp edges of drawings
  // and screenshots, and a JPEG of a picture of few colours is several times its size.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const double scale = device.logicalDpiX() / kLayoutDpi;
  int paper = FormatOfPage(1) - formats_.data();
  copies = std::max(copies, 1);
  const int pages = GetPagesCount();
  int done = 0;
  // A PDF gets a text object per text call: words drawn as glyph runs in one font and colour
  // go out as one, and each word is shaped once for the whole document.
  TRVPaintCache cache;
  auto emitPage = [&](int pageNo) {
    const int pageFormat = static_cast<int>(FormatOfPage(pageNo) - formats_.data());
    if (done > 0) {
      if (pageFormat != paper) setPaper(pageNo);
      if (!device.newPage()) return false;
    }
    paper = pageFormat;
    const QRectF paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    painter.save();
    painter.translate(-paint.topLeft());
    DrawPage(pageNo, painter, scale, &cache);
    painter.restore();
    ++done;
    if (OnProgress) OnProgress(done, pages * copies);
    return true;
  };
  bool ok = true;
  for (int outer = 0; ok && outer < (collate ? copies : pages); ++outer) {
    for (int inner = 0; ok && inner < (collate ? pages : copies); ++inner) ok = emitPage(collate ? inner + 1 : outer + 1);
  }
  if (!painter.end() || !ok) {
    Error = QStringLiteral("printing failed while writing the pages");
    return false;
  }
  return true;
}

}  // namespace richdoc
