/*
 * Shows one page of a print object at a chosen zoom, or at one fitted to the window, and paints
 * the desk, shadow, paper, margin frame and page content in the viewport. Changes of zoom pass
 * through ApplyZoom, which limits the percentage, sets the scroll ranges again and repaints. The
 * scroll ranges and the painting both take the page's size from PageOnScreen, so they agree. The
 * print object is not owned and is asked for its page count and paper when they are needed, so it
 * must live as long as it is set here.
 */
#include "richdoc/print/TRVPrintPreview.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "richdoc/print/TRVPrint.h"

namespace richdoc {

namespace {

constexpr int kShadow = 3;
// Zoom outside these bounds is refused by the preview window; the control keeps its own
// percentages within them as well, so a tiny window does not give a zero-sized page.
constexpr int kMinPercent = 1;
constexpr int kMaxPercent = 1000;

// Without a print object the paper is that of a default TRVPrint, built once at first need, so
// zoom and scroll ranges can be worked out before one is set.
QSizeF PaperOf(const TRVPrint* print, int pageNo) {
  if (print) return print->PaperSize(pageNo);
  static const QSizeF a4 = TRVPrint().PaperSize();
  return a4;
}

}  // namespace

TRVPrintPreview::TRVPrintPreview(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  // The vertical bar stays, so fitting the page's width does not change the width it fits.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TRVPrintPreview::SetRVPrint(const TRVPrint* print) {
  print_ = print;
  pageNo_ = 1;
  if (zoomMode_ != rvzmCustom) ApplyZoom(FittingPercent(zoomMode_), false);
  // Needed for rvzmCustom, where ApplyZoom is not called although the new paper may have another
  // size.
  UpdateScrollBars();
  viewport()->update();
}

void TRVPrintPreview::SetPageNo(int pageNo) {
  const int count = print_ ? print_->GetPagesCount() : 0;
  // std::clamp needs a low bound no higher than the high one: with no pages the range is 1 to 1.
  pageNo = std::clamp(pageNo, 1, std::max(count, 1));
  if (pageNo == pageNo_) return;
  pageNo_ = pageNo;
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void TRVPrintPreview::First() { SetPageNo(1); }
void TRVPrintPreview::Prev() { SetPageNo(pageNo_ - 1); }
void TRVPrintPreview::Next() { SetPageNo(pageNo_ + 1); }
void TRVPrintPreview::Last() { SetPageNo(print_ ? print_->GetPagesCount() : 1); }

void TRVPrintPreview::SetZoom(int percent) {
  zoomMode_ = rvzmCustom;
  ApplyZoom(percent, true);
}

void TRVPrintPreview::SetZoomMode(TRVZoomMode mode) {
  zoomMode_ = mode;
  ApplyZoom(mode == rvzmCustom ? zoomPercent_ : FittingPercent(mode), true);
}

// With notify, OnZoomChanged runs even if the percentage stays the same, so a listener learns of a
// mere change of mode.
void TRVPrintPreview::ApplyZoom(int percent, bool notify) {
  percent = std::clamp(percent, kMinPercent, kMaxPercent);
  const bool changed = percent != zoomPercent_;
  zoomPercent_ = percent;
  UpdateScrollBars();
  viewport()->update();
  if ((notify || changed) && OnZoomChanged) OnZoomChanged();
}

// The room is the viewport less 23 pixels each way for desk and shadow. An 800 by 1000 paper in an
// 823 by 523 viewport has 800 by 500: 100 % by width, 50 % as a full page. Rounding down keeps the
// page within the room, and a tiny window still gives 1 %.
int TRVPrintPreview::FittingPercent(TRVZoomMode mode) const {
  const QSizeF paper = PaperOf(print_, pageNo_);
  const QSize room = viewport()->size() - QSize(2 * kDeskMargin + kShadow, 2 * kDeskMargin + kShadow);
  const double byWidth = room.width() * 100.0 / paper.width();
  const double byHeight = room.height() * 100.0 / paper.height();
  const double fit = mode == rvzmPageWidth ? byWidth : std::min(byWidth, byHeight);
  return std::max(static_cast<int>(std::floor(fit)), kMinPercent);
}

QSize TRVPrintPreview::PageOnScreen() const {
  const QSizeF paper = PaperOf(print_, pageNo_) * (zoomPercent_ / 100.0);
  return QSize(static_cast<int>(std::lround(paper.width())), static_cast<int>(std::lround(paper.height())));
}

// The ranges cover what the desk has beyond the view: a desk 1023 high in a view 523 high scrolls
// from 0 to 500, a smaller one not at all.
void TRVPrintPreview::UpdateScrollBars() {
  const QSize page = PageOnScreen();
  const QSize desk = page + QSize(2 * kDeskMargin + kShadow, 2 * kDeskMargin + kShadow);
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(desk.width() - view.width(), 0));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(desk.height() - view.height(), 0));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(std::max(view.height() / 10, 1));
}

void TRVPrintPreview::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (zoomMode_ != rvzmCustom) ApplyZoom(FittingPercent(zoomMode_), false);
  UpdateScrollBars();
}

void TRVPrintPreview::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  if (zoomMode_ != rvzmCustom) ApplyZoom(FittingPercent(zoomMode_), false);
}

void TRVPrintPreview::scrollContentsBy(int, int) { viewport()->update(); }

void TRVPrintPreview::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), QColor(128, 128, 128));
  const QSize page = PageOnScreen();
  const QSize view = viewport()->size();
  // A page 400 wide in a view 1000 wide starts at 300; one 1200 wide starts at the desk margin,
  // 10, less the scroll position.
  const int x = std::max(kDeskMargin, (view.width() - page.width()) / 2) - horizontalScrollBar()->value();
  const int y = std::max(kDeskMargin, (view.height() - page.height()) / 2) - verticalScrollBar()->value();
  const QRect paper(QPoint(x, y), page);
  p.fillRect(paper.translated(kShadow, kShadow), Qt::black);
  p.fillRect(paper, Qt::white);
  if (!print_) return;
  const double scale = zoomPercent_ / 100.0;
  const QRect area = print_->TextArea(pageNo_);
  QPen dotted(QColor(160, 160, 160));
  dotted.setStyle(Qt::DotLine);
  p.setPen(dotted);
  p.drawRect(QRectF(x + area.left() * scale, y + area.top() * scale, area.width() * scale, area.height() * scale));
  // Clip before translating: the paper's rectangle is in viewport coordinates, while DrawPage
  // expects the paper's corner at the origin.
  p.setClipRect(paper);
  p.translate(x, y);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  print_->DrawPage(pageNo_, p, scale);
}

}  // namespace richdoc
