#include "richdoc/print/TRVPrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "richdoc/files/RVFFile.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/paint/TRVPainter.h"

namespace richdoc {

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kMMPerInch = 25.4;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerTwip = 1.0 / 20;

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

}  // namespace

std::vector<TRVPageBand> PaginateDocument(const TRVDocument& doc, int pageHeight) {
  std::vector<CutUnit> units;
  CollectUnits(doc, doc.Layout(), QPoint(0, 0), units);
  SortUnits(units);
  std::vector<int> forced;
  for (const TRVParaLayout& para : doc.Layout().Paragraphs()) {
    if (para.StartsPage) forced.push_back(para.Top);
  }
  int end = 0;
  for (const CutUnit& u : units) end = std::max(end, u.Bottom);

  std::vector<TRVPageBand> pages;
  pageHeight = std::max(pageHeight, 1);
  int start = units.empty() ? 0 : units.front().Top;
  size_t nextForced = 0;
  while (start < end) {
    while (nextForced < forced.size() && forced[nextForced] <= start) ++nextForced;
    const int forcedAt = nextForced < forced.size() ? forced[nextForced] : end + 1;
    int cut;
    bool clean = true;
    if (forcedAt <= start + pageHeight && forcedAt <= end) {
      cut = forcedAt;
    } else {
      cut = std::min(FindCut(units, start, start + pageHeight), end);
      clean = !InsideAny(units, cut);
    }
    pages.push_back({start, cut});
    start = cut;
    if (clean) {
      // The next page starts with the next line, not with the space above it.
      auto next = std::find_if(units.begin(), units.end(), [cut](const CutUnit& u) { return u.Bottom > cut; });
      if (next != units.end()) start = std::max(cut, next->Top);
    }
  }
  return pages;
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
  Error.clear();
  if (!source_) return;
  std::unique_ptr<TRVDocument> copy = CopyData(*source_);
  if (!copy) return;
  if (displayOptions & rvdoShowCheckpoints) copy->Options |= rvoShowCheckpoints;
  if (displayOptions & rvdoShowPageBreaks) copy->Options |= rvoShowPageBreaks;

  // The header and footer take room from the text area where they are taller than their
  // margins; the text keeps at least half the margins' area.
  const QRect margins = MarginArea();
  QRect area = margins;
  FormatPart(header_, source_->Header.get(), margins.width());
  FormatPart(footer_, source_->Footer.get(), margins.width());
  if (!Error.isEmpty()) return;
  const int minHeight = std::max(margins.height() / 2, 1);
  const TRVPageSetup pages = SanePageSetup(source_->PageSetup.value_or(TRVPageSetup()));
  firstPageNumber_ = pages.PageNumberStart;
  titlePage_ = pages.TitlePage;
  if (header_.Doc) {
    header_.Top = static_cast<int>(std::lround(MMToPixels(TwipsToMM(pages.HeaderDistanceTw))));
    const int below = header_.Top + header_.Doc->DocumentHeight();
    area.setTop(std::min(std::max(area.top(), below), margins.bottom() - minHeight));
  }
  if (footer_.Doc) {
    const int bottom = static_cast<int>(std::lround(PaperSize().height() - MMToPixels(TwipsToMM(pages.FooterDistanceTw))));
    footer_.Top = bottom - footer_.Doc->DocumentHeight();
    area.setBottom(std::max(std::min(area.bottom(), footer_.Top - 1), area.top() + minHeight - 1));
  }
  textArea_ = area;
  copy->PageWidth(area.width());
  copy->Format(area.width());
  pages_ = PaginateDocument(*copy, area.height());
  copy_ = std::move(copy);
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
  FillPageFields(*part.Doc, pageNo);
  const QRect area = TextArea();
  // A part taller than the room the text leaves it is cut there, not drawn over the text:
  // only the band of the part between the paper's edge and the text area is painted.
  const int height = part.Doc->DocumentHeight();
  const int top = &part == &footer_ ? std::clamp(area.bottom() + 1 - part.Top, 0, height) : 0;
  const int bottom = &part == &header_ ? std::clamp(area.top() - part.Top, 0, height) : height;
  if (bottom <= top) return;
  painter.save();
  painter.translate(area.left(), part.Top);
  TRVPaintOptions options;
  options.FillBackground = false;
  options.PaintNeighbours = false;
  options.Cache = cache;
  options.GlyphRunsWhenScaled = cache != nullptr;
  TRVPainter::Paint(*part.Doc, painter, QRect(0, top, area.width(), bottom - top), options);
  painter.restore();
}

void TRVPrint::DrawPage(int pageNo, QPainter& painter, double scale) const { DrawPage(pageNo, painter, scale, nullptr); }

void TRVPrint::DrawPage(int pageNo, QPainter& painter, double scale, TRVPaintCache* cache) const {
  if (!copy_ || pageNo < 1 || pageNo > GetPagesCount()) return;
  const TRVPageBand& band = pages_[static_cast<size_t>(pageNo - 1)];
  const QRect area = TextArea();
  // Content wider than the text area (a wide table) may use the right margin, not more.
  const int width = std::max(static_cast<int>(PaperSize().width()) - area.left(), area.width());
  painter.save();
  painter.scale(scale, scale);
  DrawPart(header_, pageNo, painter, cache);
  DrawPart(footer_, pageNo, painter, cache);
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
  device.setPageSize(PageSize);
  device.setPageOrientation(Orientation);
  device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&device)) {
    Error = QStringLiteral("the printer or file could not be opened for printing");
    return false;
  }
  // Pictures as they are, not as JPEG: a PDF would otherwise blur the sharp edges of drawings
  // and screenshots, and a JPEG of a picture of few colours is several times its size.
  painter.setRenderHint(QPainter::LosslessImageRendering);
  const QRectF paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
  const double scale = device.logicalDpiX() / kLayoutDpi;
  painter.translate(-paint.topLeft());
  copies = std::max(copies, 1);
  const int pages = GetPagesCount();
  int done = 0;
  // A PDF gets a text object per text call: words drawn as glyph runs in one font and colour
  // go out as one, and each word is shaped once for the whole document.
  TRVPaintCache cache;
  auto emitPage = [&](int pageNo) {
    if (done > 0 && !device.newPage()) return false;
    DrawPage(pageNo, painter, scale, &cache);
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
