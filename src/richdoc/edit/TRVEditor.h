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
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "richdoc/edit/RVUndo.h"
#include "richdoc/model/TRVDocument.h"

namespace richdoc {

class TRVTableItemInfo;

class TRVEditor {
 public:
  explicit TRVEditor(TRVDocument& doc) : root_(doc), data_(doc) {}
  // An editor on one cell of a table of host's document (cell must resolve). Its actions go
  // to host's undo list as actions of that cell, so the document's Undo undoes them in
  // order with everything else; host keeps the layout change they make (the table item).
  TRVEditor(TRVEditor& host, TRVCellAddress cell);

  // The document (for a cell editor, the one holding the table).
  TRVDocument& Doc() { return root_; }
  const TRVDocument& Doc() const { return root_; }
  // What this editor edits: the document or the cell.
  TCustomRVData& Data() { return data_; }
  const TCustomRVData& Data() const { return data_; }
  // The cell edited; invalid for the document's own editor.
  const TRVCellAddress& Cell() const { return cell_; }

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
  // Whether position is a place of the data in canonical form (see above); in empty data
  // only the invalid position is one.
  bool IsPlace(TRVPosition position) const;
  // Whether position is where the paragraph's text starts (after its list marker, if any).
  bool AtTextStart(TRVPosition position) const;
  TRVPosition DocumentStart() const;
  TRVPosition DocumentEnd() const;
  // Characters of a text item, 1 for any other item.
  int ItemLength(int itemNo) const;
  // The start of the next word (after the blanks that follow the current one), or the next
  // paragraph's start from a paragraph's end; the start of the current or previous word, or
  // the previous paragraph's end from a paragraph's start. Punctuation counts as a word of
  // its own and an object (picture, tab, control) as one character of one.
  TRVPosition WordLeft(TRVPosition position) const;
  TRVPosition WordRight(TRVPosition position) const;
  // The word at position: the letters and digits around it, else the run of punctuation
  // there, else an empty range at position.
  std::pair<TRVPosition, TRVPosition> WordAt(TRVPosition position) const;
  // The text between two places: paragraphs are separated by "\n", tabs are "\t", other
  // objects are left out.
  QString GetText(TRVPosition start, TRVPosition end) const;
  QString GetSelText() const;

  // ---- current styles ----
  int CurTextStyleNo() const { return curTextStyle_; }
  int CurParaStyleNo() const;

  // ---- editing (each one is one undoable action) ----
  // Typed text joins the typing action right before it (same cell, caret where that action
  // left it, nothing selected); other text is an action of its own.
  void InsertText(const QString& text, bool typed = true);
  void Backspace();
  void DeleteForward();
  void DeleteSelection();
  void InsertParagraph();
  // Text with line ends ("\r\n", "\n" or "\r": new paragraphs) and tabs (tab items), as
  // one action of the given kind.
  void InsertPlainText(const QString& text, TRVUndoType type = rvutInsert);
  // Deletes from the caret to WordLeft / WordRight (the selection, if there is one).
  void DeleteWordLeft();
  void DeleteWordRight();
  // Whether items holding tables nested depth deep (TableNestingDepth) may go at the caret:
  // the tables around this editor's cell and theirs together stay within kMaxTableNesting.
  bool CanNestTables(int depth) const;
  // Puts a non-text item at the caret, in place of the selection; the caret goes after it.
  // A full-width item (a break) stands in a paragraph of its own. name is the item's name.
  // False, and nothing changed, when the item is a table that CanNestTables refuses here.
  bool InsertItem(std::unique_ptr<TCustomRVItemInfo> item, const QString& name = {}, TRVUndoType type = rvutInsert);
  void InsertTab();
  // Moves the items of fragment (paragraphs of a document read from the clipboard or a file,
  // on the same style sheet) to the caret, in place of the selection; fragment ends empty.
  // False, with nothing changed and fragment as it was, when its tables would nest too deep
  // here (CanNestTables).
  bool InsertFragment(TCustomRVData& fragment, TRVUndoType type = rvutInsert);
  // Puts item in the place of item itemNo (a changed copy of it), as one action.
  // With a name, the item gets that name instead of keeping the old one.
  void ReplaceItem(int itemNo, std::unique_ptr<TCustomRVItemInfo> item, TRVUndoType type = rvutModifyItem,
                   const std::optional<QString>& name = std::nullopt);
  // The tag, name (a text item's text) or checkpoint (null: none) of one item, as one action
  // each: rvutTag, rvutModifyItem, and adding, editing or removing a checkpoint.
  void SetItemTag(int itemNo, const TRVTag& tag);
  void SetItemName(int itemNo, const QString& name);
  void SetItemCheckpoint(int itemNo, const TRVCheckpointData* checkpoint);
  // Runs change on a copy of the table at itemNo and puts the copy in its place, as one
  // action of type rvutModifyItem however many grid operations change makes; false (and
  // nothing recorded) when itemNo is no table or change left the grid and its cells as they
  // were.
  bool ModifyTable(int itemNo, const std::function<void(TRVTableItemInfo&)>& change);
  // Lists: the selected paragraphs get markers of list style listNo at level, or lose them.
  void ApplyListStyle(int listNo, int level, int startFrom, bool useStartFrom, bool recursive);
  void RemoveLists(bool recursive);
  // A page break before the caret's paragraph, splitting the paragraph at the caret first
  // when the caret is inside it.
  void InsertPageBreak();
  bool CanRemovePageBreak() const;
  void RemoveCurrentPageBreak();
  void ApplyTextStyle(int styleNo);
  // Gives every selected text the style convert makes of its own (bold added, say), as one
  // action; without a selection, the style typing goes on in.
  void ConvertTextStyles(const std::function<int(int styleNo)>& convert);
  void ApplyParaStyle(int paraNo);

  // ---- search ----
  struct SearchOptions {
    bool MatchCase = false;
    bool Down = true;
    bool WholeWord = false;
  };
  // Finds text after the selection (down) or before it (up) and selects it; false when there
  // is no further match. Matches may span items of one paragraph, not paragraphs.
  bool SearchText(const QString& text, SearchOptions options);
  // Finds text in the whole document in reading order: the cells of a table come where the
  // table stands, row by row, as deep as tables nest. The search starts at from in the data
  // at cell (invalid: the document's own items) and goes on after it (down) or before it;
  // the match's cell and range, or nullopt when there is none up to the document's end (start).
  struct TextMatch {
    TRVCellAddress Cell;
    TRVPosition Start, End;
  };
  std::optional<TextMatch> FindInDocument(const QString& text, SearchOptions options, const TRVCellAddress& cell,
                                          TRVPosition from) const;

  // ---- undo ----
  // How many actions Undo can undo.
  std::size_t UndoCount() const { return Undos().UndoCount(); }
  TRVUndoType UndoAction() const { return Undos().UndoAction(); }
  TRVUndoType RedoAction() const { return Undos().RedoAction(); }
  QString UndoName() const { return Undos().UndoName(); }
  QString RedoName() const { return Undos().RedoName(); }
  bool Undo();
  bool Redo();
  // Undo groups: after BeginUndoGroup(type) and SetUndoGroupMode(true), every action up to
  // SetUndoGroupMode(false) joins one action of that type, undone and redone as one.
  void BeginUndoGroup(TRVUndoType type);
  void SetUndoGroupMode(bool on);

  // The document was replaced or cleared: caret to the start, nothing to undo.
  void Reset();

  // After Undo or Redo of an action made in a table cell: the cell and the selection in it
  // to show (once; the document's caret is on the table then).
  struct CellSelection {
    TRVCellAddress Cell;
    TRVPosition Anchor, Caret;
  };
  std::optional<CellSelection> TakeCellSelection() { return std::exchange(cellSelection_, std::nullopt); }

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
  // Places an item at position without touching an empty paragraph there; returns its index.
  int PlaceItem(TRVStepRecorder& rec, TRVPosition position, const QString& text, std::unique_ptr<TCustomRVItemInfo> item);
  int PlaceFullWidthItem(TRVStepRecorder& rec, TRVPosition position, const QString& text,
                         std::unique_ptr<TCustomRVItemInfo> item);
  // The building blocks of typing, Enter and pasting; each returns the caret after it.
  TRVPosition TextAt(TRVStepRecorder& rec, TRVPosition at, const QString& text);
  TRVPosition ItemAt(TRVStepRecorder& rec, TRVPosition at, std::unique_ptr<TCustomRVItemInfo> item, const QString& name);
  TRVPosition ParagraphAt(TRVStepRecorder& rec, TRVPosition at);
  // Places a pasted item (text keeps its style, tag and hint); returns the caret after it.
  TRVPosition PastedItemAt(TRVStepRecorder& rec, TRVPosition at, std::unique_ptr<TCustomRVItemInfo> item,
                           const QString& text);
  struct ListPlace;
  ListPlace ToListPlace(int firstPara, TRVPosition position) const;
  TRVPosition FromListPlace(int firstPara, ListPlace place) const;
  // Gives every item of the paragraph holding itemNo the paragraph style paraNo.
  void SetParagraphStyle(TRVStepRecorder& rec, int itemNo, int paraNo);
  // The place where inserted content goes: the removed selection's place, or the caret.
  TRVPosition ClearSelectionFor(TRVStepRecorder& rec);
  // A paragraph's text as one string (objects as U+FFFC) and the conversions into it.
  QString ParagraphText(int firstItem, int lastItem) const;
  int ParaOffset(int firstItem, TRVPosition position) const;
  TRVPosition FromParaOffset(int firstItem, int lastItem, int offset) const;
  void DeleteOneFrom(TRVPosition start, TRVPosition end, TRVUndoType type);
  void Finish(std::unique_ptr<TRVUndoAction> action, TRVStepRecorder& rec, TRVPosition caret, TRVPosition anchor);
  void UpdateCurTextStyle();
  // The editor that keeps the undo list, the group state and the layout change.
  TRVEditor& Top() { return host_ ? *host_ : *this; }
  const TRVUndoList& Undos() const { return host_ ? host_->undo_ : undo_; }
  // A change of this editor's data as the document's change: itself, or the table item for a
  // cell.
  TRVChangeRange DocumentRange(const TRVChangeRange& range) const;
  void Undone(const TRVUndoAction& action, bool after);

  TRVDocument& root_;
  TCustomRVData& data_;
  TRVEditor* host_ = nullptr;
  TRVCellAddress cell_;
  std::uint64_t rootRevisionAtStart_ = 0;  // of the action being made, for a cell's range
  std::optional<CellSelection> cellSelection_;
  TRVUndoList undo_;
  TRVPosition caret_;
  TRVPosition anchor_;
  int curTextStyle_ = 0;
  bool typingOpen_ = false;  // the last action is typing that the next key may extend
  bool groupMode_ = false;
  TRVUndoType groupType_ = rvutModifyItem;
  const TRVUndoAction* group_ = nullptr;  // the open group's action once it has steps
  TRVChangeRange pending_;
};

}  // namespace richdoc
