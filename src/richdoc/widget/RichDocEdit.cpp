/*
 * Connects a document, its editor and a scrolling viewport: input becomes caret moves or edits,
 * and these become layout, scrolling and painting. Active() is the editor of the main text or of
 * the table cell being edited, and ActiveView gives the matching data and layout. Caret moves end
 * in AfterCaretMove, which lays nothing out; edits end in AfterEdit, which lays out and repaints
 * as little as the change allows. Layout works in document coordinates, and the scroll positions
 * are subtracted to reach the viewport. Both paths update the table and cell state before they ask
 * where the caret is.
 */
#include "richdoc/widget/RichDocEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "richdoc/model/RVTextItems.h"
#include "richdoc/paint/TRVPainter.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

constexpr int kCaretWidth = 1;
constexpr int kScrollStep = 16;
// Height of the caret where there is no line to take it from.
constexpr int kEmptyLineHeight = 16;
// Translucent, because the selection is painted over the text.
const QColor kSelectionColor(0, 120, 215, 90);

}  // namespace

// editor_ works on doc_, so doc_ has to be constructed before it.
TRichDocEdit::TRichDocEdit(TRVStyle* style, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(style), editor_(doc_) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  // Hyperlinks react to the mouse passing over them.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // The paint event fills what it paints, which lets scrolling shift pixels instead of
  // painting the whole view again.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  verticalScrollBar()->setSingleStep(kScrollStep);
  horizontalScrollBar()->setSingleStep(kScrollStep);
}

TRichDocEdit::~TRichDocEdit() = default;

// ---------------------------------------------------------------- layout and scrolling

int TRichDocEdit::ClientWidth() const { return viewport()->width(); }

// Holds may nest: only the end of the last one lays out, once, however many Format calls came in
// between, and not at all if none came.
TRichDocEdit::LayoutHold::~LayoutHold() {
  if (--edit_.layoutHolds_ == 0 && edit_.formatPending_) edit_.Format();
}

void TRichDocEdit::Format() {
  if (layoutHolds_ > 0) {
    formatPending_ = true;
    return;
  }
  formatPending_ = false;
  // The full layout covers whatever was edited so far, so the recorded change is taken and
  // dropped; left in place, it would reach the next Relayout.
  editor_.TakeChange();
  doc_.Format(ClientWidth());
  // New ranges can move the scroll positions, so the controls are placed after them.
  UpdateScrollBars();
  PlaceControls();
  viewport()->update();
}

// Cell editors, active tables, hover and controls belong to the old content, so they are dropped
// before the editor is reset and the new content laid out. The callbacks run last.
void TRichDocEdit::DocumentReplaced() {
  cellEditors_.clear();
  activeTables_.clear();
  SetHover({}, false);
  ForgetControls();
  editor_.Reset();
  desiredX_ = -1;
  Format();
  NotifyStyles();
  if (OnSelect) OnSelect();
  if (OnChange) OnChange();
}

void TRichDocEdit::UpdateScrollBars() {
  const QSize view = viewport()->size();
  verticalScrollBar()->setPageStep(view.height());
  // A document 1000 high in a view 400 high scrolls from 0 to 600. When the range shrinks, Qt
  // pulls the scroll position back into it.
  verticalScrollBar()->setRange(0, std::max(0, doc_.DocumentHeight() - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setRange(0, std::max(0, doc_.FormattedWidth() - view.width()));
}

int TRichDocEdit::HPos() const { return horizontalScrollBar()->value(); }
int TRichDocEdit::VScrollPos() const { return verticalScrollBar()->value(); }
void TRichDocEdit::SetHPos(int x) { horizontalScrollBar()->setValue(x); }
void TRichDocEdit::SetVScrollPos(int y) { verticalScrollBar()->setValue(y); }

// A background fixed to the window must not move with the text, so everything is painted again;
// otherwise the pixels are shifted and only the uncovered strip is painted.
void TRichDocEdit::scrollContentsBy(int dx, int dy) {
  if (BackgroundIsFixed()) {
    viewport()->update();
  } else {
    viewport()->scroll(dx, dy);
  }
  PlaceControls();
}

void TRichDocEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Lines wrap at the viewport's width, so a new size needs a new layout.
  Format();
}

// ---------------------------------------------------------------- caret

std::optional<TRVDataView> TRichDocEdit::ActiveView() const {
  const TRVEditor* cell = CurrentCellEditor();
  // No cell editor means the main text is being edited.
  if (!cell) return doc_.View();
  return doc_.CellView(cell->Cell().Path);
}

// The result is in document coordinates, for a cell too; CaretRect turns it into viewport
// coordinates. It is empty when the active view cannot be had.
std::optional<TRVCoords> TRichDocEdit::CaretCoords() const {
  const auto view = ActiveView();
  if (!view) return std::nullopt;
  const TRVPosition caret = Active().Caret();
  if (!caret.IsValid() || view->Data->Count() == 0) {
    // Nothing to stand beside: the start of the text area (of the cell).
    const QPoint at = CurrentCellEditor() ? view->Origin : QPoint(doc_.LeftMargin, doc_.TopMargin);
    return TRVCoords{at.x(), at.y(), kEmptyLineHeight, at.y() + kEmptyLineHeight};
  }
  return view->CaretCoords(caret);
}

std::optional<QRect> TRichDocEdit::CaretRect() const {
  const auto coords = CaretCoords();
  if (!coords) return std::nullopt;
  return QRect(coords->X - HPos(), coords->LineTop - VScrollPos(), kCaretWidth, coords->LineHeight);
}

void TRichDocEdit::RestartBlink() {
  // The caret is shown at once, so it stays visible while it is moved. The flash time is a whole
  // on-and-off cycle, so 1000 ms toggles it every 500; with a flash time of 0 it stays steady.
  caretShown_ = true;
  const int interval = QApplication::cursorFlashTime() / 2;
  if (interval > 0 && hasFocus()) {
    blink_.start(interval, this);
  } else {
    blink_.stop();
  }
}

void TRichDocEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
  caretShown_ = !caretShown_;
  // Only the caret's own rectangle is repainted; paintEvent draws the caret or leaves it out by
  // caretShown_.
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

// Scrolls by the least that shows the caret's line. In a view 400 high scrolled to 100, a line at
// 520 that is 20 high ends at 540, beyond 500, so the view scrolls to 140. The scroll ranges must
// already fit the layout, or the bars cut the new position short.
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

// Each callback runs only when its style differs from the last one reported. The new value is
// stored first, so a callback that leads back here does not set itself off again.
void TRichDocEdit::NotifyStyles() {
  const int text = Active().CurTextStyleNo();
  const int para = Active().CurParaStyleNo();
  if (text != lastTextStyle_) {
    lastTextStyle_ = text;
    if (OnCurTextStyleChanged) OnCurTextStyleChanged();
  }
  if (para != lastParaStyle_) {
    lastParaStyle_ = para;
    if (OnCurParaStyleChanged) OnCurParaStyleChanged();
  }
}

// The common end of caret and selection changes that leave the text as it is. The table and cell
// steps come first, since the later ones read the caret and styles of the active editor.
void TRichDocEdit::AfterCaretMove() {
  TrackActiveTable();
  SyncCellEditor();
  EnsureCaretVisible();
  RestartBlink();
  viewport()->update();
  UpdateItemHandles();
  NotifyStyles();
  if (OnSelect) OnSelect();
}

// Brings the layout up to date after an edit. The result is the band to repaint, in document
// coordinates, with how far the text below it moved; an empty result asks the caller to repaint
// the whole view.
std::optional<TRichDocEdit::ChangedBand> TRichDocEdit::Relayout() {
  const TRVChangeRange change = editor_.TakeChange();
  const int heightBefore = doc_.DocumentHeight();
  const int widthBefore = doc_.FormattedWidth();
  // A change of markers lays everything out again. With no recorded change that is done only if
  // the document's revision is not the one last laid out.
  if (change.Empty() || change.MarkersChanged) {
    if (!change.Empty() || doc_.Revision() != doc_.FormattedRevision()) doc_.Reformat();
    return std::nullopt;
  }
  const TRVDocLayout& layout = doc_.Layout();
  // Where the paragraphs after the change began before it: everything from there moves.
  const int oldLastPara = layout.ParagraphOfItem(std::min(change.OldEnd(), change.CountBefore - 1));
  // Must be read before FormatChanged, because layout refers to the document's live layout. A
  // paragraph at 100 that is 40 high gives 140; -1 means that no paragraph was found.
  const int oldBottom = oldLastPara < 0 ? -1
                                        : layout.Paragraphs()[static_cast<size_t>(oldLastPara)].Top +
                                              layout.Paragraphs()[static_cast<size_t>(oldLastPara)].Height;
  doc_.FormatChanged(change.First, change.OldEnd(), change.NewEnd(), change.RevisionBefore);
  // A new document width can affect more than the changed paragraphs, so no band is given then.
  if (oldBottom < 0 || doc_.Count() == 0 || doc_.FormattedWidth() != widthBefore) return std::nullopt;
  // The band takes in the items beside the change as well, held within the items that exist, since
  // an edit can join or split the paragraphs next to it.
  const int first = layout.ParagraphOfItem(std::max(change.First - 1, 0));
  const int last = layout.ParagraphOfItem(std::min(change.NewEnd(), doc_.Count() - 1));
  if (first < 0 || last < first) return std::nullopt;
  const TRVParaLayout& bottom = layout.Paragraphs()[static_cast<size_t>(last)];
  const int top = layout.Paragraphs()[static_cast<size_t>(first)].Top;
  // The last value is the growth of the document: from 500 to 520 high gives 20, so the text below
  // went down by 20; a negative value means it went up.
  return ChangedBand{QRect(0, top, std::max(doc_.FormattedWidth(), viewport()->width()), bottom.Top + bottom.Height - top),
                     oldBottom, doc_.DocumentHeight() - heightBefore};
}

void TRichDocEdit::AfterEdit() {
  // The link under the mouse may have moved or gone; the next mouse move finds it again.
  SetHover({}, false);
  // Taken before the steps below, which may scroll, so that their effect can be measured.
  const QPoint scrollBefore(HPos(), VScrollPos());
  const std::optional<ChangedBand> band = Relayout();
  TrackActiveTable();
  SyncCellEditor();
  // Comes before EnsureCaretVisible: a caret on a new last line can lie beyond the old scroll
  // range.
  UpdateScrollBars();
  desiredX_ = -1;
  EnsureCaretVisible();
  RestartBlink();
  // A vertical scroll to keep the caret in view (Enter on the last line) has already shifted
  // the pixels (scrollContentsBy): what the edit changed is then found at the new position.
  if (band && HPos() == scrollBefore.x() && !BackgroundIsFixed()) {
    // Borders and italics may reach a little beyond their paragraph.
    constexpr int kInk = 8;
    // How far the pixels on screen went by scrolling: from position 100 to 120 gives -20, which is
    // upwards.
    const int scrolled = scrollBefore.y() - VScrollPos();
    const QRect view = viewport()->rect();
    if (band->Moved != 0) {
      // What stood below the change only moves: shift its pixels instead of painting it.
      const int below = band->OldBottom + kInk - VScrollPos();
      // Only rows from below downwards are shifted. With OldBottom 140, no scrolling and Moved 20,
      // the rows from 148 go down by 20 and uncover 148 to 168; the changed band now ends at 160,
      // or 168 with kInk.
      if (below < view.height()) viewport()->scroll(0, band->Moved, QRect(0, std::max(below, 0), view.width(), view.height()));
    }
    // Scrolling moves pixels only within its rectangle, so text that goes up does not reach the
    // rows above it. With OldBottom 140 and Moved -20 the rectangle starts at 148, and the rows
    // 128 to 148 must be painted: the band ends at 120 + 8 + 20 = 148.
    QRect dirty = band->Rect.translated(-HPos(), -VScrollPos()).adjusted(0, -kInk, 0, kInk + std::max(-band->Moved, 0));
    // The caret drawn before may have moved with the scroll and with the text below the change.
    if (caretPainted_) dirty |= caretPainted_->translated(0, scrolled) | caretPainted_->translated(0, scrolled + band->Moved);
    // The new caret may stand outside the changed band.
    if (const auto caret = CaretRect()) dirty |= *caret;
    viewport()->update(dirty.intersected(view));
  } else {
    viewport()->update();
  }
  PlaceControls();
  NotifyStyles();
  if (OnSelect) OnSelect();
  if (OnChange) OnChange();
}

// desiredX_ is the x remembered between caret moves, and -1 means none; a move forgets it unless
// the caller asks to keep it.
void TRichDocEdit::MoveCaret(TRVPosition position, bool extend, bool keepDesiredX) {
  if (!keepDesiredX) desiredX_ = -1;
  Active().SetCaret(position, extend);
  AfterCaretMove();
}

// Depth 0 is the main text; cells count from 1.
void TRichDocEdit::MoveDocCaret(TRVPosition position, bool extend) { MoveCaretAt(0, position, extend); }

// ---------------------------------------------------------------- editing commands

void TRichDocEdit::Edit(const std::function<void()>& operation) {
  // Read-only mode stops the operation before it runs. Otherwise AfterEdit follows whatever the
  // operation did, so operations need not lay out or repaint themselves.
  if (readOnly_) return;
  operation();
  AfterEdit();
}

void TRichDocEdit::ApplyTextStyle(int styleNo) {
  Edit([&] { Active().ApplyTextStyle(styleNo); });
}

void TRichDocEdit::ConvertTextStyles(const std::function<int(int styleNo)>& convert) {
  Edit([&] { Active().ConvertTextStyles(convert); });
}

void TRichDocEdit::ApplyParaStyle(int paraNo) {
  Edit([&] { Active().ApplyParaStyle(paraNo); });
}

void TRichDocEdit::Undo() {
  // Undo is asked of the document's editor, even while a cell is being edited. With nothing to
  // undo, no callback runs.
  if (readOnly_ || !editor_.Undo()) return;
  ShowUndoneCell();
  // Cell carets are put right before AfterEdit, which reads the active caret to scroll and to
  // report styles.
  KeepCellCaretsInPlace();
  AfterEdit();
}

void TRichDocEdit::Redo() {
  if (readOnly_ || !editor_.Redo()) return;
  ShowUndoneCell();
  KeepCellCaretsInPlace();
  AfterEdit();
}

// Undo and redo can take away the text a cell's caret or anchor stood in. Ends that are no longer
// places are handed to SetSelection again, at each depth of nested cells; valid ones are left
// alone.
void TRichDocEdit::KeepCellCaretsInPlace() {
  for (int depth = 1; depth <= CellDepth(); ++depth) {
    TRVEditor& cell = EditorAt(depth);
    if (!cell.IsPlace(cell.Caret()) || !cell.IsPlace(cell.Anchor())) cell.SetSelection(cell.Anchor(), cell.Caret());
  }
}

void TRichDocEdit::SelectAll() {
  Active().SelectAll();
  AfterCaretMove();
}

void TRichDocEdit::DeleteSelection() {
  Edit([&] { Active().DeleteSelection(); });
}

void TRichDocEdit::InsertText(const QString& text) {
  Edit([&] { Active().InsertText(text, false); });
}

void TRichDocEdit::TypeText(const QString& text) {
  Edit([&] { Active().InsertText(text); });
}

// The item is given up in either case: in read-only mode it is destroyed on return, without a
// callback. A refusal by the editor is reported through OnTablesTooDeep, after AfterEdit has run.
bool TRichDocEdit::InsertItem(std::unique_ptr<TCustomRVItemInfo> item, const QString& name) {
  if (readOnly_) return false;
  bool inserted = false;
  Edit([&] { inserted = Active().InsertItem(std::move(item), name); });
  if (!inserted) TablesTooDeep();
  return inserted;
}

// Returns false in the same two cases as InsertItem, and only the editor's refusal is reported.
bool TRichDocEdit::InsertFragment(TCustomRVData& fragment) {
  if (readOnly_) return false;
  bool inserted = false;
  Edit([&] { inserted = Active().InsertFragment(fragment); });
  if (!inserted) TablesTooDeep();
  return inserted;
}

void TRichDocEdit::TablesTooDeep() {
  if (OnTablesTooDeep) OnTablesTooDeep();
}

void TRichDocEdit::InsertPageBreak() {
  if (EditingCell()) return;  // the menu entry is disabled there; a shortcut must not get through
  Edit([&] { editor_.InsertPageBreak(); });
}

void TRichDocEdit::RemoveCurrentPageBreak() {
  Edit([&] { editor_.RemoveCurrentPageBreak(); });
}

void TRichDocEdit::SelectCurrentWord() { SelectWordAt(Active().Caret()); }

// The number counts in the active data, so in a cell it is an item of that cell. It is -1 when the
// caret stands at no item, as in an empty text.
int TRichDocEdit::CurItemNo() const {
  const TRVPosition caret = Active().Caret();
  return caret.IsValid() && caret.ItemNo < Active().Data().Count() ? caret.ItemNo : -1;
}

void TRichDocEdit::ApplyListStyle(int listNo, int level, int startFrom, bool useStartFrom, bool recursive) {
  Edit([&] { Active().ApplyListStyle(listNo, level, startFrom, useStartFrom, recursive); });
}

void TRichDocEdit::RemoveLists(bool recursive) {
  Edit([&] { Active().RemoveLists(recursive); });
}

bool TRichDocEdit::SearchText(const QString& text, TRVEditor::SearchOptions options) {
  const TRVEditor& active = Active();
  const auto [start, end] = active.HasSelection() ? active.Selection() : std::pair{active.Caret(), active.Caret()};
  // Searching down starts at the selection's end and up at its start, so the match just shown is
  // not found again: with 5 to 8 selected, down goes on from 8 and up from 5.
  const auto match = editor_.FindInDocument(text, options, active.Cell(), options.Down ? end : start);
  if (!match) return false;
  // The match is shown where it is: in its cell (entered through the cells holding it) or in
  // the main text.
  if (match->Cell.IsValid()) {
    FocusCell(match->Cell);
  } else {
    LeaveCells(0);
  }
  TRVEditor& found = Active();
  // The match's positions count only in its own cell, so they are not applied if another text is
  // active.
  if (found.Cell() != match->Cell) return false;
  // Searching up leaves the caret at the match's start, so the next search goes on before it.
  options.Down ? found.SetSelection(match->Start, match->End) : found.SetSelection(match->End, match->Start);
  desiredX_ = -1;
  AfterCaretMove();
  return true;
}

// Takes the point in the main text even while a cell is edited; EditedPositionAt follows the
// active editor. An empty document gives an invalid position.
TRVPosition TRichDocEdit::PositionAt(QPoint viewportPoint) const {
  if (doc_.Count() == 0) return {};
  return doc_.HitTest(viewportPoint + QPoint(HPos(), VScrollPos()));
}

// ---------------------------------------------------------------- mouse

void TRichDocEdit::mousePressEvent(QMouseEvent* event) {
  // Focus and OnClick come with any button. A left press is then offered in turn to the third
  // click, a hyperlink, a picture or control, and a cell; the first to take it ends the handling,
  // and otherwise the caret goes to the main text.
  setFocus(Qt::MouseFocusReason);
  if (OnClick) OnClick();
  if (event->button() != Qt::LeftButton) return;
  // The timer is invalidated inside, so a fourth click counts as an ordinary press.
  if (IsThirdClick(*event)) {
    // Triple click: the whole paragraph, as word processors select it.
    sinceDoubleClick_.invalidate();
    const TRVPosition at = EditedPositionAt(event->position().toPoint());
    const TCustomRVData& data = Active().Data();
    if (at.IsValid() && at.ItemNo < data.Count()) {
      const int first = data.GetFirstParaItem(at.ItemNo);
      const int last = data.GetLastParaItem(at.ItemNo);
      // A paragraph can consist of several items: with items 3 to 5, the last 7 long, the
      // selection runs from offset 0 in item 3 to offset 7 in item 5.
      Active().SetSelection({first, 0}, {last, Active().ItemLength(last)});
      AfterCaretMove();
    }
    return;
  }
  if (JumpsActive(event->modifiers())) {
    const TRVJumpPoint jump = JumpAt(event->position().toPoint());
    // With no link under the mouse, the press goes on to place the caret.
    if (jump.IsValid()) {
      if (OnJump) OnJump(GetJumpPointId(jump));
      return;
    }
  }
  // A click on a picture or control of the main text selects it (in a cell: PressOnCell).
  if (!(event->modifiers() & Qt::ShiftModifier) && PressOnItem({}, event->position().toPoint())) return;
  if (PressOnCell(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier)) return;
  MoveDocCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TRichDocEdit::mouseMoveEvent(QMouseEvent* event) {
  UpdateHover(event->position().toPoint(), event->modifiers());
  // A press that selected a picture or control does not turn into a text selection by dragging;
  // itemPress_ holds until the button is released.
  if (!(event->buttons() & Qt::LeftButton) || itemPress_) return;
  if (DragOverCells(event->position().toPoint())) return;
  MoveDocCaret(PositionAt(event->position().toPoint()), true);
}

void TRichDocEdit::mouseReleaseEvent(QMouseEvent* event) {
  itemPress_ = false;
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void TRichDocEdit::SelectWordAt(TRVPosition position) {
  const auto [start, end] = Active().WordAt(position);
  Active().SetSelection(start, end);
  AfterCaretMove();
}

TRVPosition TRichDocEdit::EditedPositionAt(QPoint viewportPoint) const {
  if (!CurrentCellEditor()) return PositionAt(viewportPoint);
  const auto view = ActiveView();
  if (!view || view->Data->Count() == 0) return {};
  // The view takes document coordinates, so only the scroll positions are added here.
  return view->HitTest(viewportPoint + QPoint(HPos(), VScrollPos()));
}

// The third press must come within the double-click interval and close to the second: 3 pixels
// across and 4 down count as 7. Before any double click the timer is invalid, so the answer is no.
bool TRichDocEdit::IsThirdClick(const QMouseEvent& event) const {
  return sinceDoubleClick_.isValid() && sinceDoubleClick_.elapsed() <= QApplication::doubleClickInterval() &&
         (event.position().toPoint() - doubleClickPoint_).manhattanLength() <= QApplication::startDragDistance();
}

void TRichDocEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  // With the option off the timer is not started either, so a third click selects no paragraph.
  if (event->button() != Qt::LeftButton || !(doc_.Options & rvoDblClickSelectsWord)) return;
  sinceDoubleClick_.start();
  doubleClickPoint_ = event->position().toPoint();
  // A picture or control stays selected as its first click selected it.
  if (SelectedItem()) {
    const auto rect = ItemRect(*SelectedItem());
    // A double click outside the selected item goes on to select a word.
    if (rect && rect->contains(event->position().toPoint())) return;
  }
  const TRVPosition at = EditedPositionAt(event->position().toPoint());
  if (at.IsValid()) SelectWordAt(at);
}

// ---------------------------------------------------------------- painting

void TRichDocEdit::PaintSelection(QPainter& painter, const QRect& docRectIn) const {
  const auto view = ActiveView();
  // A picture or control selected alone shows its handles instead.
  if (!Active().HasSelection() || !view || SelectedItem()) return;
  const auto [start, end] = Active().Selection();
  const TCustomRVData& data = *view->Data;
  const TRVDocLayout& layout = *view->Layout;
  // The layout's own coordinates from here on.
  painter.save();
  painter.translate(view->Origin);
  // The dirty rectangle has to move along with the painter, or it would be compared with
  // paragraphs in other coordinates.
  const QRect docRect = docRectIn.translated(-view->Origin);
  auto& measurer = const_cast<TRVDocLayout&>(layout).Measurer();
  const auto& paras = layout.Paragraphs();
  // Starts at the first paragraph that is both in the painted area and in the selection; a result
  // of -1 becomes 0 in the loop.
  const int first = std::max(layout.ParagraphAtY(docRect.top()), layout.ParagraphOfItem(start.ItemNo));
  for (int i = std::max(first, 0); i < static_cast<int>(paras.size()); ++i) {
    const TRVParaLayout& para = paras[static_cast<size_t>(i)];
    // Paragraphs run downwards and in item order, so nothing after this one can matter.
    if (para.Top > docRect.bottom() || para.FirstItem > end.ItemNo) break;
    for (const TRVLine& line : para.Lines) {
      for (int k = line.FirstPiece; k < line.FirstPiece + line.PieceCount; ++k) {
        const TRVPiece& piece = para.Pieces[static_cast<size_t>(k)];
        const int itemNo = para.FirstItem + piece.ParaItem;
        if (itemNo < start.ItemNo || itemNo > end.ItemNo) continue;
        const bool text = piece.Kind == TRVPieceKind::Text;
        // A piece that is not text counts as one unit, 0 to 1, so it is selected whole or not at
        // all.
        const int pieceStart = text ? piece.Offset : 0;
        const int pieceEnd = text ? piece.Offset + piece.Length : 1;
        // The piece is cut to the selection. A piece at offset 10 with length 5, in an item
        // selected from 12 on, gives 12 to 15; where the two do not meet, lo reaches hi and
        // nothing is drawn.
        const int lo = std::max(pieceStart, itemNo == start.ItemNo ? start.Offset : 0);
        const int hi = std::min(pieceEnd, itemNo == end.ItemNo ? end.Offset : INT_MAX);
        if (lo >= hi) continue;
        float x1 = piece.X;
        float x2 = piece.X + piece.Width + piece.SpaceWidth;
        if (text) {
          const int styleNo = data.GetItem(itemNo)->StyleNo;
          // Widths are measured on the text as displayed, from the start of the piece: with the
          // piece at 10 and lo at 12, x1 lies two characters in.
          const QString shown = measurer.DisplayText(styleNo, data.GetItemText(itemNo));
          const QFontMetricsF& metrics = measurer.Font(styleNo).Metrics;
          x1 = piece.X + static_cast<float>(metrics.horizontalAdvance(shown.mid(piece.Offset, lo - piece.Offset)));
          x2 = piece.X + static_cast<float>(metrics.horizontalAdvance(shown.mid(piece.Offset, hi - piece.Offset)));
        }
        // At least one pixel wide, so a selected piece without width still shows.
        painter.fillRect(QRectF(x1, para.Top + line.Top, std::max(x2 - x1, 1.0f), line.Height), kSelectionColor);
      }
    }
  }
  painter.restore();
}

void TRichDocEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // A selected item's handles show whether they resize it.
  UpdateItemHandles();
}

// True when a bitmap stays in place while the text scrolls. Scrolling and AfterEdit then repaint
// instead of shifting pixels, which would drag the picture along.
bool TRichDocEdit::BackgroundIsFixed() const {
  return backgroundStyle_ != bsNoBitmap && backgroundStyle_ != bsTiledAndScrolled && !BackgroundBitmap.isNull();
}

void TRichDocEdit::SetBackgroundStyle(TBackgroundStyle style) {
  backgroundStyle_ = style;
  viewport()->update();
}

void TRichDocEdit::PaintBackground(QPainter& painter, const QRect& dirty) const {
  // White goes under every style: a centred or partly transparent picture leaves area uncovered,
  // and with WA_OpaquePaintEvent nothing else clears it.
  painter.fillRect(dirty, Qt::white);
  if (backgroundStyle_ == bsNoBitmap || BackgroundBitmap.isNull()) return;
  const QRect view = viewport()->rect();
  painter.save();
  painter.setClipRect(dirty);
  switch (backgroundStyle_) {
    case bsStretched: painter.drawImage(view, BackgroundBitmap); break;
    case bsTiled: painter.drawTiledPixmap(view, QPixmap::fromImage(BackgroundBitmap)); break;
    // With tiles 100 high and a scroll position of 250, the first row starts 50 pixels into a
    // tile.
    case bsTiledAndScrolled:
      // The tiles are fixed to the document and move with it.
      painter.drawTiledPixmap(view, QPixmap::fromImage(BackgroundBitmap),
                              QPoint(HPos() % BackgroundBitmap.width(), VScrollPos() % BackgroundBitmap.height()));
      break;
    case bsCentered: {
      QRect box(QPoint(), BackgroundBitmap.size());
      // Centred in the window, not in the document.
      box.moveCenter(view.center());
      painter.drawImage(box.topLeft(), BackgroundBitmap);
      break;
    }
    case bsNoBitmap: break;
  }
  painter.restore();
}

void TRichDocEdit::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect dirty = event->rect();
  PaintBackground(painter, dirty);
  // From here the painter works in document coordinates, until resetTransform brings back those of
  // the viewport, which CaretRect uses.
  painter.translate(-HPos(), -VScrollPos());
  const QRect docRect = dirty.translated(HPos(), VScrollPos());
  TRVPaintOptions options;
  options.ShowTableGridLines = true;
  options.Cache = &paintCache_;
  // Off while a bitmap is shown, since that lies under the text.
  options.FillBackground = backgroundStyle_ == bsNoBitmap || BackgroundBitmap.isNull();
  if (hoverHot_) {
    options.HoverData = hover_.Data;
    options.HoverItemNo = hover_.ItemNo;
  }
  TRVPainter::Paint(doc_, painter, docRect, options);
  // Comes after the text, which shows through the tint.
  PaintSelection(painter, docRect);
  PaintCellSelection(painter);
  painter.resetTransform();
  caretPainted_.reset();
  // A selected picture or control shows its handles, not a caret beside it.
  if (caretShown_ && hasFocus() && !SelectedItem()) {
    // Remembered so that AfterEdit can repaint the place where the caret was last drawn.
    caretPainted_ = CaretRect();
    if (caretPainted_) painter.fillRect(*caretPainted_, Qt::black);
  }
  if (OnPaint) {
    // OnPaint gets a painter whose x is the document's and whose y is the viewport's.
    painter.translate(-HPos(), 0);
    OnPaint(*this, painter);
  }
}

}  // namespace richdoc
