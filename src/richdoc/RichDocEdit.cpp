/*
 * A scrolling editor widget that joins a document, its editing engine and the screen. Key, input
 * method and mouse events become calls on editor_, which works on doc_ and the caret. An edit must
 * then go through AfterEdit, which renews layout, scroll bars and picture; a mere caret or
 * selection move goes through AfterCaretMove. Layout positions are document pixels: scroll
 * positions are subtracted for drawing and added for hit testing. desiredX_ holds the column for
 * runs of vertical moves and is -1 when none is held.
 */
#include "richdoc/RichDocEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <climits>

#include "richdoc/RVTextItems.h"
#include "richdoc/TRVPainter.h"
#include "richdoc/TRVStyle.h"

namespace richdoc {

namespace {

constexpr int kCaretWidth = 1;
constexpr int kScrollStep = 16;
constexpr int kEmptyLineHeight = 16;
// Translucent, because the selection is painted over the finished text.
const QColor kSelectionColor(0, 120, 215, 90);

// Half of a surrogate pair is not printable by itself, so it is let through to allow characters
// outside the basic plane. A single control character refuses the whole text.
bool IsTypedText(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

}  // namespace

TRichDocEdit::TRichDocEdit(TRVStyle* style, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(style), editor_(doc_) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  // The paint event fills what it paints, which lets scrolling shift pixels instead of
  // painting the whole view again.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  verticalScrollBar()->setSingleStep(kScrollStep);
  horizontalScrollBar()->setSingleStep(kScrollStep);
}

// ---------------------------------------------------------------- layout and scrolling

int TRichDocEdit::ClientWidth() const { return viewport()->width(); }

// Lays out the whole document at the current width. The pending change is taken and dropped first,
// since a full layout covers it and the next Relayout must not apply it again.
void TRichDocEdit::Format() {
  editor_.TakeChange();
  doc_.Format(ClientWidth());
  UpdateScrollBars();
  viewport()->update();
}

// For content that was swapped as a whole. OnChange runs last, when layout, scroll bars and style
// state are already up to date.
void TRichDocEdit::DocumentReplaced() {
  editor_.Reset();
  desiredX_ = -1;
  Format();
  NotifyStyles();
  if (OnChange) OnChange();
}

void TRichDocEdit::UpdateScrollBars() {
  const QSize view = viewport()->size();
  verticalScrollBar()->setPageStep(view.height());
  // The range is the part that does not fit: 1000 pixels of document in a view of 300 scroll from
  // 0 to 700, and a document that fits gives 0.
  verticalScrollBar()->setRange(0, std::max(0, doc_.DocumentHeight() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setRange(0, std::max(0, doc_.FormattedWidth() - view.width()));
}

int TRichDocEdit::HPos() const { return horizontalScrollBar()->value(); }
int TRichDocEdit::VScrollPos() const { return verticalScrollBar()->value(); }
void TRichDocEdit::SetHPos(int x) { horizontalScrollBar()->setValue(x); }
void TRichDocEdit::SetVScrollPos(int y) { verticalScrollBar()->setValue(y); }

void TRichDocEdit::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void TRichDocEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Line breaks depend on the width, so the whole document is laid out again.
  Format();
}

// ---------------------------------------------------------------- caret

std::optional<TRVCoords> TRichDocEdit::CaretCoords() const {
  const TRVPosition caret = editor_.Caret();
  // Without a valid caret or any item, the caret still gets a place: a line of fixed height at the
  // margins.
  if (!caret.IsValid() || doc_.Count() == 0)
    return TRVCoords{doc_.LeftMargin, doc_.TopMargin, kEmptyLineHeight, doc_.TopMargin + kEmptyLineHeight};
  if (auto coords = doc_.GetItemCoords(caret)) return coords;
  // An empty paragraph has no pieces to measure: its line is the caret's place.
  const int paraIndex = doc_.Layout().ParagraphOfItem(caret.ItemNo);
  if (paraIndex < 0) return std::nullopt;
  const TRVParaLayout& para = doc_.Layout().Paragraphs()[static_cast<size_t>(paraIndex)];
  // With no lines either, the paragraph's content area stands in, at least one pixel high so that
  // the caret can be seen.
  if (para.Lines.empty())
    return TRVCoords{para.ContentLeft, para.Top + para.ContentTop, std::max(para.ContentBottom - para.ContentTop, 1),
                     para.Top + para.ContentBottom};
  const TRVLine& line = para.Lines.front();
  return TRVCoords{para.ContentLeft, para.Top + line.Top, line.Height, para.Top + line.Baseline};
}

std::optional<QRect> TRichDocEdit::CaretRect() const {
  const auto coords = CaretCoords();
  if (!coords) return std::nullopt;
  return QRect(coords->X - HPos(), coords->LineTop - VScrollPos(), kCaretWidth, coords->LineHeight);
}

// Shows the caret at once and starts a fresh interval, so it stays visible during typing. The
// flash time covers a full on and off cycle, hence the half: 1000 ms toggles every 500. When the
// system turns blinking off, the timer stops and the caret stays on.
void TRichDocEdit::RestartBlink() {
  caretShown_ = true;
  const int interval = QApplication::cursorFlashTime() / 2;
  if (interval > 0 && hasFocus()) {
    blink_.start(interval, this);
  } else {
    blink_.stop();
  }
}

void TRichDocEdit::timerEvent(QTimerEvent* event) {
  // The base class may run timers of its own, which arrive here too.
  if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
  caretShown_ = !caretShown_;
  if (const auto rect = CaretRect()) viewport()->update(*rect);
}

void TRichDocEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void TRichDocEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  caretShown_ = false;
  viewport()->update();
}

// Scrolls by the least amount that shows the caret's line: one above the view goes to its top
// edge, one below to its bottom edge. In a view 300 high, a line at 390 with height 20 needs
// position 110.
void TRichDocEdit::EnsureCaretVisible() {
  const auto coords = CaretCoords();
  if (!coords) return;
  const QSize view = viewport()->size();
  if (coords->LineTop < VScrollPos()) {
    SetVScrollPos(coords->LineTop);
  } else if (coords->LineTop + coords->LineHeight > VScrollPos() + view.height()) {
    SetVScrollPos(coords->LineTop + coords->LineHeight - view.height());
  }
  if (coords->X < HPos()) {
    SetHPos(coords->X);
  } else if (coords->X + kCaretWidth > HPos() + view.width()) {
    SetHPos(coords->X + kCaretWidth - view.width());
  }
}

// The new number is stored before the callback runs, so a handler that leads back here does not
// set off the same callback again.
void TRichDocEdit::NotifyStyles() {
  const int text = editor_.CurTextStyleNo();
  const int para = editor_.CurParaStyleNo();
  if (text != lastTextStyle_) {
    lastTextStyle_ = text;
    if (OnCurTextStyleChanged) OnCurTextStyleChanged();
  }
  if (para != lastParaStyle_) {
    lastParaStyle_ = para;
    if (OnCurParaStyleChanged) OnCurParaStyleChanged();
  }
}

void TRichDocEdit::AfterCaretMove() {
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  NotifyStyles();
}

// Brings the layout up to date with the pending change and returns the band to repaint, or nullopt
// when the whole view must be painted. The old height, width and bottom edge have to be read
// before FormatChanged, because layout is a reference and shows the new state afterwards.
std::optional<TRichDocEdit::ChangedBand> TRichDocEdit::Relayout() {
  const TRVChangeRange change = editor_.TakeChange();
  const int heightBefore = doc_.DocumentHeight();
  const int widthBefore = doc_.FormattedWidth();
  if (change.Empty() || change.MarkersChanged) {
    // A marker change is laid out in full, not by range. With an empty change, work is done only
    // if the document's revision differs from the one laid out.
    if (!change.Empty() || doc_.Revision() != doc_.FormattedRevision()) doc_.Reformat();
    return std::nullopt;
  }
  const TRVDocLayout& layout = doc_.Layout();
  // Where the paragraphs after the change began before it: everything from there moves.
  const int oldLastPara = layout.ParagraphOfItem(std::min(change.OldEnd(), change.CountBefore - 1));
  const int oldBottom = oldLastPara < 0 ? -1
                                        : layout.Paragraphs()[static_cast<size_t>(oldLastPara)].Top +
                                              layout.Paragraphs()[static_cast<size_t>(oldLastPara)].Height;
  doc_.FormatChanged(change.First, change.OldEnd(), change.NewEnd(), change.RevisionBefore);
  // Without an old bottom edge, without items or after a change of width, a band cannot describe
  // what differs on screen.
  if (oldBottom < 0 || doc_.Count() == 0 || doc_.FormattedWidth() != widthBefore) return std::nullopt;
  // Looking one item back takes in the previous paragraph when the change begins at the first item
  // of its own: a change at item 5 looks up item 4.
  const int first = layout.ParagraphOfItem(std::max(change.First - 1, 0));
  const int last = layout.ParagraphOfItem(std::min(change.NewEnd(), doc_.Count() - 1));
  if (first < 0 || last < first) return std::nullopt;
  const TRVParaLayout& bottom = layout.Paragraphs()[static_cast<size_t>(last)];
  const int top = layout.Paragraphs()[static_cast<size_t>(first)].Top;
  return ChangedBand{QRect(0, top, std::max(doc_.FormattedWidth(), viewport()->width()), bottom.Top + bottom.Height - top),
                     oldBottom, doc_.DocumentHeight() - heightBefore};
}

// Must follow an edit made through editor_. The scroll bar ranges are renewed before the caret is
// brought into view, because a scroll bar clamps its value: with the old range, a caret on a new
// last line could stay hidden.
void TRichDocEdit::AfterEdit() {
  const QPoint scrollBefore(HPos(), VScrollPos());
  const std::optional<ChangedBand> band = Relayout();
  UpdateScrollBars();
  desiredX_ = -1;
  EnsureCaretVisible();
  RestartBlink();
  // Shifting pixels is right only if the view itself stayed put. If clamping or following the
  // caret scrolled it, everything is painted.
  if (band && QPoint(HPos(), VScrollPos()) == scrollBefore) {
    // Borders and italics may reach a little beyond their paragraph.
    constexpr int kInk = 8;
    const QRect view = viewport()->rect();
    if (band->Moved != 0) {
      // What stood below the change only moves: shift its pixels instead of painting it.
      const int below = band->OldBottom + kInk - VScrollPos();
      if (below < view.height()) viewport()->scroll(0, band->Moved, QRect(0, std::max(below, 0), view.width(), view.height()));
    }
    // Pixels shifted up do not leave the scrolled rectangle, so the strip just above it would keep
    // old content. It is added to the dirty area: Moved of -20 adds 20 pixels at the bottom.
    QRect dirty = band->Rect.translated(-HPos(), -VScrollPos()).adjusted(0, -kInk, 0, kInk + std::max(-band->Moved, 0));
    // The caret may have stood outside the band, so both its last painted place and its new one
    // are included; otherwise a stale caret could remain.
    if (caretPainted_) dirty |= *caretPainted_;
    if (const auto caret = CaretRect()) dirty |= *caret;
    viewport()->update(dirty.intersected(view));
  } else {
    viewport()->update();
  }
  NotifyStyles();
  if (OnChange) OnChange();
}

void TRichDocEdit::MoveCaret(TRVPosition position, bool extend, bool keepDesiredX) {
  // Forgetting the column makes the next vertical move start from the caret's own x.
  if (!keepDesiredX) desiredX_ = -1;
  editor_.SetCaret(position, extend);
  AfterCaretMove();
}

// ---------------------------------------------------------------- editing commands

void TRichDocEdit::ApplyTextStyle(int styleNo) {
  editor_.ApplyTextStyle(styleNo);
  AfterEdit();
}

void TRichDocEdit::ApplyParaStyle(int paraNo) {
  editor_.ApplyParaStyle(paraNo);
  AfterEdit();
}

void TRichDocEdit::Undo() {
  // When nothing was undone, layout and OnChange are skipped.
  if (editor_.Undo()) AfterEdit();
}

void TRichDocEdit::Redo() {
  if (editor_.Redo()) AfterEdit();
}

void TRichDocEdit::SelectAll() {
  editor_.SelectAll();
  AfterCaretMove();
}

// ---------------------------------------------------------------- keyboard

TRVPosition TRichDocEdit::PositionAt(QPoint viewportPoint) const {
  if (doc_.Count() == 0) return {};
  return doc_.HitTest(viewportPoint + QPoint(HPos(), VScrollPos()));
}

// Finds the line or page to go to by hit testing a point at the held column. LineUp probes one
// pixel above the caret's line and LineDown the first pixel below it, so lines of different
// heights need no special care.
TRVPosition TRichDocEdit::VerticalTarget(Vertical direction) const {
  const auto coords = CaretCoords();
  if (!coords || doc_.Count() == 0) return editor_.Caret();
  const int x = desiredX_ >= 0 ? desiredX_ : coords->X;
  // A page is one scroll step short of the view, so some of the old page stays visible: a view of
  // 300 moves by 284. The step is the minimum for very low views.
  const int page = std::max(viewport()->height() - kScrollStep, kScrollStep);
  int y = coords->LineTop;
  switch (direction) {
    case Vertical::LineUp: y -= 1; break;
    case Vertical::LineDown: y += coords->LineHeight; break;
    case Vertical::PageUp: y -= page; break;
    case Vertical::PageDown: y += page; break;
  }
  // Moving up past the text goes to the document start, and moving beyond its end goes to the
  // document end.
  if (y < doc_.TopMargin) return direction == Vertical::LineUp || direction == Vertical::PageUp ? editor_.DocumentStart()
                                                                                                 : editor_.Caret();
  if (y >= doc_.DocumentHeight() - doc_.BottomMargin) return editor_.DocumentEnd();
  return doc_.HitTest(QPoint(x, y));
}

// Probes far outside the line and relies on HitTest to settle on its nearest edge. Half the
// integer limits leave room for adding to x without overflow.
TRVPosition TRichDocEdit::LineEdge(bool end) const {
  const auto coords = CaretCoords();
  if (!coords || doc_.Count() == 0) return editor_.Caret();
  return doc_.HitTest(QPoint(end ? INT_MAX / 2 : INT_MIN / 2, coords->LineTop));
}

bool TRichDocEdit::HandleMovement(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const auto vertical = [&](Vertical direction) {
    const auto coords = CaretCoords();
    // Set only by the first of a run of vertical moves, so a short line does not lose the column:
    // from x 200 through a line ending at 50, the next long line is entered at 200 again.
    if (desiredX_ < 0 && coords) desiredX_ = coords->X;
    const int oldTop = coords ? coords->LineTop : 0;
    const TRVPosition target = VerticalTarget(direction);
    if (direction == Vertical::PageUp || direction == Vertical::PageDown) {
      // A page move scrolls by as much as the caret's line moves, so the caret keeps its height in
      // the view where the scroll range allows. A target without coordinates leaves the view
      // alone.
      const int delta = coords ? (doc_.GetItemCoords(target) ? doc_.GetItemCoords(target)->LineTop : oldTop) - oldTop : 0;
      SetVScrollPos(VScrollPos() + delta);
    }
    MoveCaret(target, shift, true);
  };
  switch (event->key()) {
    case Qt::Key_Left: MoveCaret(editor_.PrevPosition(editor_.Caret()), shift); return true;
    case Qt::Key_Right: MoveCaret(editor_.NextPosition(editor_.Caret()), shift); return true;
    case Qt::Key_Up: vertical(Vertical::LineUp); return true;
    case Qt::Key_Down: vertical(Vertical::LineDown); return true;
    case Qt::Key_PageUp: vertical(Vertical::PageUp); return true;
    case Qt::Key_PageDown: vertical(Vertical::PageDown); return true;
    case Qt::Key_Home: MoveCaret(ctrl ? editor_.DocumentStart() : LineEdge(false), shift); return true;
    case Qt::Key_End: MoveCaret(ctrl ? editor_.DocumentEnd() : LineEdge(true), shift); return true;
    default: return false;
  }
}

// Returns false for a key it does not use, so that keyPressEvent can pass it to the base class.
// The commands in the switch share the AfterEdit at the end; SelectAll returns early because it
// changes no content.
bool TRichDocEdit::HandleEditing(QKeyEvent* event) {
  if (event == QKeySequence::SelectAll) {
    SelectAll();
    return true;
  }
  switch (event->key()) {
    case Qt::Key_Backspace: editor_.Backspace(); break;
    case Qt::Key_Delete: editor_.DeleteForward(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: editor_.InsertParagraph(); break;
    default:
      // With Ctrl or Alt held, a key is not taken as typed text.
      if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !IsTypedText(event->text())) return false;
      editor_.InsertText(event->text());
      break;
  }
  AfterEdit();
  return true;
}

void TRichDocEdit::keyPressEvent(QKeyEvent* event) {
  if (HandleMovement(event) || HandleEditing(event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TRichDocEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text enters the document; an event with an empty commit string is accepted
  // without an edit.
  if (!event->commitString().isEmpty()) {
    editor_.InsertText(event->commitString());
    AfterEdit();
  }
  event->accept();
}

// ---------------------------------------------------------------- mouse

void TRichDocEdit::mousePressEvent(QMouseEvent* event) {
  // Runs for each button, before the caret moves.
  if (OnClick) OnClick();
  if (event->button() != Qt::LeftButton) return;
  MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TRichDocEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Dragging extends the selection, and since MoveCaret keeps the caret visible, dragging past the
  // edge also scrolls.
  MoveCaret(PositionAt(event->position().toPoint()), true);
}

void TRichDocEdit::SelectWordAt(TRVPosition position) {
  if (!position.IsValid() || !doc_.GetItem(position.ItemNo)->IsText()) return;
  const QString text = doc_.GetItemText(position.ItemNo);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(position.Offset);
  // At the very start of a word the previous boundary would belong to what stands before it, so
  // the position itself is used. In "one two", offset 5 finds the boundaries 4 and 7 and selects
  // "two". With no boundary before, the start is 0.
  const int start = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                        ? position.Offset
                        : std::max<int>(static_cast<int>(finder.toPreviousBoundary()), 0);
  finder.setPosition(position.Offset);
  const qsizetype next = finder.toNextBoundary();
  const int end = next < 0 ? static_cast<int>(text.size()) : static_cast<int>(next);
  editor_.SetSelection({position.ItemNo, start}, {position.ItemNo, end});
  AfterCaretMove();
}

void TRichDocEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !(doc_.Options & rvoDblClickSelectsWord)) return;
  SelectWordAt(PositionAt(event->position().toPoint()));
}

// ---------------------------------------------------------------- painting

void TRichDocEdit::PaintSelection(QPainter& painter, const QRect& docRect) const {
  // Visits the paragraphs that meet both docRect and the selection, starting at the later of the
  // two beginnings and stopping once either is passed, and fills the selected part of each piece.
  if (!editor_.HasSelection()) return;
  const auto [start, end] = editor_.Selection();
  const TRVDocLayout& layout = doc_.Layout();
  auto& measurer = const_cast<TRVDocLayout&>(layout).Measurer();
  const auto& paras = layout.Paragraphs();
  const int first = std::max(layout.ParagraphAtY(docRect.top()), layout.ParagraphOfItem(start.ItemNo));
  for (int i = std::max(first, 0); i < static_cast<int>(paras.size()); ++i) {
    const TRVParaLayout& para = paras[static_cast<size_t>(i)];
    if (para.Top > docRect.bottom() || para.FirstItem > end.ItemNo) break;
    for (const TRVLine& line : para.Lines) {
      for (int k = line.FirstPiece; k < line.FirstPiece + line.PieceCount; ++k) {
        const TRVPiece& piece = para.Pieces[static_cast<size_t>(k)];
        const int itemNo = para.FirstItem + piece.ParaItem;
        if (itemNo < start.ItemNo || itemNo > end.ItemNo) continue;
        const bool text = piece.Kind == TRVPieceKind::Text;
        // Text pieces count in offsets of their item, while other pieces count as one position
        // from 0 to 1. A piece at offset 4 with length 6, selected from 6 to 20, gives lo 6 and hi
        // 10.
        const int pieceStart = text ? piece.Offset : 0;
        const int pieceEnd = text ? piece.Offset + piece.Length : 1;
        const int lo = std::max(pieceStart, itemNo == start.ItemNo ? start.Offset : 0);
        const int hi = std::min(pieceEnd, itemNo == end.ItemNo ? end.Offset : INT_MAX);
        if (lo >= hi) continue;
        float x1 = piece.X;
        float x2 = piece.X + piece.Width + piece.SpaceWidth;
        if (text) {
          const int styleNo = doc_.GetItem(itemNo)->StyleNo;
          // Measured on the displayed text, as the line breaker does when it cuts words. Item
          // offsets index it directly, so it must keep one character for each stored one.
          const QString shown = measurer.DisplayText(styleNo, doc_.GetItemText(itemNo));
          const QFontMetricsF& metrics = measurer.Font(styleNo).Metrics;
          x1 = piece.X + static_cast<float>(metrics.horizontalAdvance(shown.mid(piece.Offset, lo - piece.Offset)));
          x2 = piece.X + static_cast<float>(metrics.horizontalAdvance(shown.mid(piece.Offset, hi - piece.Offset)));
        }
        // The minimum width keeps a selected piece of zero width visible.
        painter.fillRect(QRectF(x1, para.Top + line.Top, std::max(x2 - x1, 1.0f), line.Height), kSelectionColor);
      }
    }
  }
}

void TRichDocEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  painter.fillRect(dirty, Qt::white);
  // Until resetTransform the painter works in document coordinates. The caret is drawn after that,
  // because CaretRect already gives view coordinates.
  painter.translate(-HPos(), -VScrollPos());
  const QRect docRect = dirty.translated(HPos(), VScrollPos());
  TRVPaintOptions options;
  options.ShowTableGridLines = true;
  TRVPainter::Paint(doc_, painter, docRect, options);
  PaintSelection(painter, docRect);
  painter.resetTransform();
  caretPainted_.reset();
  if (caretShown_ && hasFocus()) {
    // Remembered so that AfterEdit can repaint the place where the caret last stood.
    caretPainted_ = CaretRect();
    if (caretPainted_) painter.fillRect(*caretPainted_, Qt::black);
  }
  if (OnPaint) {
    // The callback's x follows horizontal scrolling, but its y is that of the view, so it must
    // subtract VScrollPos itself to draw at a document height.
    painter.translate(-HPos(), 0);
    OnPaint(*this, painter);
  }
}

}  // namespace richdoc
