#pragma once
// The editing operations of the editor, on the document model alone: the caret and the
// selection, typing, deleting, splitting and joining paragraphs, applying styles, undo and
// redo. The widget (TRichDocEdit) adds keys, mouse, scrolling and painting on top; tests and
// benchmarks can edit without a widget.
//
// Positions are kept in one canonical form: offset 0 only at a paragraph's first item, so a
// place between two items of a paragraph is always "after the left one" and the current text
// style is the style of the text left of the caret.

#include <QString>
#include <memory>
#include <utility>

#include "richdoc/RVUndo.h"
#include "richdoc/TRVDocument.h"

namespace richdoc {

class TRVEditor {
 public:
  explicit TRVEditor(TRVDocument& doc) : doc_(doc) {}

  TRVDocument& Doc() { return doc_; }
  const TRVDocument& Doc() const { return doc_; }

  // ---- caret and selection ----
  TRVPosition Caret() const { return caret_; }
  TRVPosition Anchor() const { return anchor_; }
  // Moves the caret; extend keeps the anchor (Shift), otherwise the selection collapses.
  void SetCaret(TRVPosition position, bool extend);
  void SetSelection(TRVPosition anchor, TRVPosition caret);
  bool HasSelection() const;
  // The selection as (start, end) in document order.
  std::pair<TRVPosition, TRVPosition> Selection() const;
  void SelectAll();
  // The place one character to the left or right.
  TRVPosition PrevPosition(TRVPosition position) const;
  TRVPosition NextPosition(TRVPosition position) const;
  TRVPosition Normalize(TRVPosition position) const;
  TRVPosition DocumentStart() const;
  TRVPosition DocumentEnd() const;
  // Characters of a text item, 1 for any other item.
  int ItemLength(int itemNo) const;

  // ---- current styles ----
  int CurTextStyleNo() const { return curTextStyle_; }
  int CurParaStyleNo() const;

  // ---- editing (each one is one undoable action) ----
  void InsertText(const QString& text);
  void Backspace();
  void DeleteForward();
  void DeleteSelection();
  void InsertParagraph();
  void ApplyTextStyle(int styleNo);
  void ApplyParaStyle(int paraNo);
  // Moves every item of fragment (whose style indices are this document's) to the caret,
  // replacing the selection, as one undoable "inserting"; fragment is left empty. The
  // fragment's first paragraph continues the caret's paragraph, its last one is continued by
  // the rest of it. Returns false when the fragment was empty.
  bool InsertItems(TCustomRVData& fragment);

  // ---- undo ----
  TRVUndoType UndoAction() const { return undo_.UndoAction(); }
  TRVUndoType RedoAction() const { return undo_.RedoAction(); }
  QString UndoName() const { return undo_.UndoName(); }
  QString RedoName() const { return undo_.RedoName(); }
  bool Undo();
  bool Redo();

  // The document was replaced or cleared: caret to the start, nothing to undo.
  void Reset();

  // What the edits since the last call changed, for laying out only that.
  TRVChangeRange TakeChange();

 private:
  class Action;
  int SplitAt(TRVStepRecorder& rec, TRVPosition position);
  TRVPosition RemoveRange(TRVStepRecorder& rec, TRVPosition start, TRVPosition end);
  void JoinWithPrevious(TRVStepRecorder& rec, int itemNo);
  bool RemoveIfEmptyText(TRVStepRecorder& rec, int itemNo);
  std::unique_ptr<TCustomRVItemInfo> NewTextItem(int styleNo, int paraNo, bool sameAsPrev) const;
  bool IsFullWidth(int itemNo) const;
  // Puts text in a new item (or an empty paragraph's item) and returns that item's index.
  int InsertNewText(TRVStepRecorder& rec, TRVPosition position, const QString& text);
  void DeleteOneFrom(TRVPosition start, TRVPosition end, TRVUndoType type);
  void Finish(std::unique_ptr<TRVUndoAction> action, TRVStepRecorder& rec, TRVPosition caret, TRVPosition anchor);
  void UpdateCurTextStyle();

  TRVDocument& doc_;
  TRVUndoList undo_;
  TRVPosition caret_;
  TRVPosition anchor_;
  int curTextStyle_ = 0;
  bool typingOpen_ = false;  // the last action is typing that the next key may extend
  TRVChangeRange pending_;
};

}  // namespace richdoc
