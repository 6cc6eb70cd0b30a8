// The editor's keyboard: keys become commands through the key table (RVKeyTable), and each
// command runs one handler of the table below.

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <climits>

#include "richdoc/model/RVTableItem.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/widget/RichDocEdit.h"

namespace richdoc {

namespace {

constexpr int kScrollStep = 16;

bool IsTypedText(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSurrogate(); });
}

}  // namespace

void TRichDocEdit::RunCommand(TRVEditCommand command, bool extend) {
  using Handler = void (*)(TRichDocEdit&, bool extend);
  struct Row {
    TRVEditCommand Command;
    Handler Run;
  };
  using C = TRVEditCommand;
  // In the order of TRVEditCommand (checked below), so a command is its row's index.
  static constexpr std::array<Row, kEditCommandCount> kHandlers{{
      {C::CharLeft, [](TRichDocEdit& e, bool x) { e.MoveChar(false, x); }},
      {C::CharRight, [](TRichDocEdit& e, bool x) { e.MoveChar(true, x); }},
      {C::WordLeft, [](TRichDocEdit& e, bool x) { e.MoveCaret(e.Active().WordLeft(e.Active().Caret()), x); }},
      {C::WordRight, [](TRichDocEdit& e, bool x) { e.MoveCaret(e.Active().WordRight(e.Active().Caret()), x); }},
      {C::LineUp, [](TRichDocEdit& e, bool x) { e.MoveVertically(Vertical::LineUp, x); }},
      {C::LineDown, [](TRichDocEdit& e, bool x) { e.MoveVertically(Vertical::LineDown, x); }},
      {C::PageUp, [](TRichDocEdit& e, bool x) { e.MoveVertically(Vertical::PageUp, x); }},
      {C::PageDown, [](TRichDocEdit& e, bool x) { e.MoveVertically(Vertical::PageDown, x); }},
      {C::LineStart, [](TRichDocEdit& e, bool x) { e.MoveCaret(e.LineEdge(false), x); }},
      {C::LineEnd, [](TRichDocEdit& e, bool x) { e.MoveCaret(e.LineEdge(true), x); }},
      // The document's start and end, out of any cell.
      {C::DocumentStart, [](TRichDocEdit& e, bool x) { e.MoveDocCaret(e.editor_.DocumentStart(), x); }},
      {C::DocumentEnd, [](TRichDocEdit& e, bool x) { e.MoveDocCaret(e.editor_.DocumentEnd(), x); }},
      {C::DeleteCharLeft, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().Backspace(); }); }},
      {C::DeleteCharRight, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().DeleteForward(); }); }},
      {C::DeleteWordLeft, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().DeleteWordLeft(); }); }},
      {C::DeleteWordRight, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().DeleteWordRight(); }); }},
      {C::NewParagraph, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().InsertParagraph(); }); }},
      {C::InsertTab, [](TRichDocEdit& e, bool) { e.Edit([&] { e.Active().InsertTab(); }); }},
      {C::Cut, [](TRichDocEdit& e, bool) { e.CutDef(); }},
      {C::Paste, [](TRichDocEdit& e, bool) { e.Paste(); }},
      {C::Undo, [](TRichDocEdit& e, bool) { e.Undo(); }},
      {C::Redo, [](TRichDocEdit& e, bool) { e.Redo(); }},
      {C::Copy, [](TRichDocEdit& e, bool) { e.CopyDef(); }},
      {C::SelectAll, [](TRichDocEdit& e, bool) { e.SelectAll(); }},
  }};
  static_assert([] {
    for (int i = 0; i < kEditCommandCount; ++i)
      if (static_cast<int>(kHandlers[static_cast<size_t>(i)].Command) != i) return false;
    return true;
  }());
  kHandlers[static_cast<size_t>(command)].Run(*this, extend);
}

// ---------------------------------------------------------------- vertical movement

void TRichDocEdit::MoveChar(bool right, bool extend) {
  // A selected picture or control is left before it or after it, not a character further.
  if (!extend && LeaveSelectedItem(right)) return;
  TRVEditor& active = Active();
  const TRVPosition from = active.Caret();
  const TRVPosition to = right ? active.NextPosition(from) : active.PrevPosition(from);
  const bool stuck = to.ItemNo == from.ItemNo && to.Offset == from.Offset;
  // Past a cell's first or last character: on into the cell before or after it.
  if (CurrentCellEditor() && stuck && !extend) return MoveToAdjacentCell(right);
  MoveCaret(to, extend);
}

TRVPosition TRichDocEdit::VerticalTarget(Vertical direction) const {
  const auto coords = CaretCoords();
  if (!coords || doc_.Count() == 0) return editor_.Caret();
  const int x = desiredX_ >= 0 ? desiredX_ : coords->X;
  const bool up = direction == Vertical::LineUp || direction == Vertical::PageUp;
  if (direction == Vertical::LineUp || direction == Vertical::LineDown) {
    // Line by line through the layout, so that the space before and after paragraphs is
    // stepped over rather than hit.
    if (const auto target = doc_.HitTestAdjacentLine(x, coords->LineTop, !up)) return *target;
    return up ? editor_.DocumentStart() : editor_.DocumentEnd();
  }
  const int page = std::max(viewport()->height() - kScrollStep, kScrollStep);
  const int y = up ? coords->LineTop - page : coords->LineTop + page;
  if (y < doc_.TopMargin) return editor_.DocumentStart();
  if (y >= doc_.DocumentHeight() - doc_.BottomMargin) return editor_.DocumentEnd();
  return doc_.HitTest(QPoint(x, y));
}

void TRichDocEdit::MoveVertically(Vertical direction, bool extend) {
  const auto coords = CaretCoords();
  if (desiredX_ < 0 && coords) desiredX_ = coords->X;
  const bool line = direction == Vertical::LineUp || direction == Vertical::LineDown;
  const bool down = direction == Vertical::LineDown || direction == Vertical::PageDown;
  if (CurrentCellEditor()) {
    const auto view = ActiveView();
    if (line && coords && view) {
      // Within the cell line by line; from its first or last line to the cell above or below.
      if (view->Data->Count() > 0)
        if (const auto target = view->HitTestAdjacentLine(desiredX_, coords->LineTop, down)) {
          // A line move onto a table of the cell goes into it.
          if (!extend && target->ItemNo != Active().Caret().ItemNo &&
              EnterTableAt(Active().Cell(), target->ItemNo, down, desiredX_))
            return;
          return MoveCaret(*target, extend, true);
        }
      if (extend) return MoveCaret(down ? Active().DocumentEnd() : Active().DocumentStart(), true, true);
      if (MoveOutOfCell(down)) return;
    }
    // A page at a time is the document's business: from the table on.
    const int keepX = desiredX_;
    MoveDocCaret(editor_.Caret(), false);
    desiredX_ = keepX;
  }
  const auto docCoords = CaretCoords();
  const TRVPosition target = VerticalTarget(direction);
  if (docCoords && !line) {
    const auto to = doc_.GetItemCoords(target);
    SetVScrollPos(VScrollPos() + (to ? to->LineTop : docCoords->LineTop) - docCoords->LineTop);
  }
  // A line move onto a table goes into its cell under x: the first row going down, the last
  // row going up.
  if (line && !extend && target.IsValid() && target.ItemNo < doc_.Count() && target.ItemNo != editor_.Caret().ItemNo &&
      EnterTableAt({}, target.ItemNo, down, desiredX_))
    return;
  MoveCaret(target, extend, true);
}

TRVPosition TRichDocEdit::LineEdge(bool end) const {
  const auto coords = CaretCoords();
  const auto view = ActiveView();
  if (!coords || !view || view->Data->Count() == 0) return Active().Caret();
  return view->HitTest(QPoint(end ? INT_MAX / 2 : INT_MIN / 2, coords->LineTop));
}

// ---------------------------------------------------------------- key events

bool TRichDocEdit::HandleKey(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && InTableCell() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return MoveToNextCell(event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier));
  if (const auto match = FindKeyCommand(*event, EditorOptions & rvoWantTabs)) {
    RunCommand(match->Command, match->Extend);
    return true;
  }
  if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !IsTypedText(event->text())) return false;
  TypeText(event->text());
  return true;
}

bool TRichDocEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The editor's own keys win over shortcuts of the window's menus, which run the same
    // commands when the focus is elsewhere.
    if (FindKeyCommand(*static_cast<QKeyEvent*>(event), EditorOptions & rvoWantTabs)) {
      event->accept();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    // Tab would otherwise move the focus before the key reaches keyPressEvent; in a table
    // cell it moves between cells.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab && (EditorOptions & rvoWantTabs) && FindKeyCommand(*key, true)) ||
        ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && InTableCell())) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TRichDocEdit::keyPressEvent(QKeyEvent* event) {
  HoverKey(event, true);
  if (HandleKey(event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TRichDocEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty()) TypeText(event->commitString());
  event->accept();
}

}  // namespace richdoc
