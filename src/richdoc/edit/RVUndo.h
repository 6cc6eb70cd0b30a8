#pragma once
// Undo and redo for the editor. Every edit is recorded as a list of small reversible steps on
// the item list (change a text, change an item's style/paragraph fields, insert or remove an
// item). A step swaps the document's state with the state it keeps, so the same call undoes
// and redoes it; removed items move into the step and back, so nothing is ever copied.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "richdoc/model/RVCellAddress.h"
#include "richdoc/model/TCustomRVItemInfo.h"
#include "richdoc/model/TRVDocument.h"

namespace richdoc {

// The kind of an undoable action; the main window turns it into the words of its Undo and
// Redo menu entries.
enum TRVUndoType {
  rvutNone,
  rvutDelete,
  rvutInsert,
  rvutPara,
  rvutMiscTyping,
  rvutInsertPageBreak,
  rvutRemovePageBreak,
  rvutTyping,
  rvutTag,
  rvutStyleNo,
  rvutAddCheckpoint,
  rvutRemoveCheckpoint,
  rvutModifyCheckpoint,
  rvutModifyItem,
  rvutList,
  rvutCustom,
};

// The fields of an item that decide its style and place in the paragraph structure.
struct TRVItemFields {
  int StyleNo = 0;
  int ParaNo = 0;
  std::uint32_t ItemOptions = 0;
  static TRVItemFields Of(const TCustomRVItemInfo& item) { return {item.StyleNo, item.ParaNo, item.ItemOptions}; }
  void ApplyTo(TCustomRVItemInfo& item) const;
};

// Which items an edit touched: everything before First and the last TailKept items are as they
// were. Counting the untouched tail from the end keeps it valid across insertions and removals,
// so the ranges of successive edits combine by taking the smaller of each.
struct TRVChangeRange {
  int First = -1;  // -1: nothing changed
  int TailKept = 0;
  int CountBefore = 0;
  int CountAfter = 0;
  bool MarkersChanged = false;  // list numbering must be recomputed over the whole document
  std::uint64_t RevisionBefore = 0;

  bool Empty() const { return First < 0; }
  int OldEnd() const { return CountBefore - TailKept; }
  int NewEnd() const { return CountAfter - TailKept; }
  // Notes a step at itemNo that leaves the items from itemNo + keptFrom on (counted before
  // the step) untouched, in a document of count items.
  void Note(int itemNo, int keptFrom, int count);
  // This range followed by later.
  void Append(const TRVChangeRange& later);
  // The range of undoing this change.
  TRVChangeRange Reversed() const;
};

class TRVUndoStep {
 public:
  virtual ~TRVUndoStep() = default;
  // Exchanges the document's state with the kept one: the first call undoes, the next redoes.
  virtual void Swap(TCustomRVData& doc) = 0;
};

// Steps recorded in a table cell, kept in an action of the data holding the table (an undo
// group that spans several cells): they are swapped in the cell, in the order the direction
// of the swap needs.
std::unique_ptr<TRVUndoStep> MakeCellStep(TRVCellAddress cell, std::vector<std::unique_ptr<TRVUndoStep>> steps);

// Makes the change and records it, so the change code and its undo cannot drift apart.
class TRVStepRecorder {
 public:
  explicit TRVStepRecorder(TCustomRVData& doc) : doc_(doc) {}

  void SetText(int itemNo, const QString& text);
  void SetFields(int itemNo, const TRVItemFields& fields);
  void SetTag(int itemNo, const TRVTag& tag);
  // Gives the item this checkpoint (null: none).
  void SetCheckpoint(int itemNo, std::unique_ptr<TRVCheckpointData> checkpoint);
  void Insert(int itemNo, const QString& text, std::unique_ptr<TCustomRVItemInfo> item);
  void Remove(int itemNo);

  TCustomRVData& Doc() { return doc_; }
  std::vector<std::unique_ptr<TRVUndoStep>> Take() { return std::move(steps_); }
  bool Empty() const { return steps_.empty(); }
  const TRVChangeRange& Range() const { return range_; }

 private:
  void Run(std::unique_ptr<TRVUndoStep> step);
  void Note(int itemNo, int keptFrom);
  TCustomRVData& doc_;
  std::vector<std::unique_ptr<TRVUndoStep>> steps_;
  TRVChangeRange range_;
};

// One undoable action with the selection before and after it. An action made inside a table
// cell (Cell valid) has its steps and carets in that cell, and its Range is the document's
// (the table item).
struct TRVUndoAction {
  TRVUndoType Type = rvutNone;
  QString Name;  // the action's own name, shown for rvutCustom
  std::vector<std::unique_ptr<TRVUndoStep>> Steps;
  TRVCellAddress Cell;
  TRVPosition CaretBefore, AnchorBefore;
  TRVPosition CaretAfter, AnchorAfter;
  TRVChangeRange Range;  // of doing the action

  // On the document (root) the action was recorded in; false when its cell is not there.
  bool Undo(TCustomRVData& root);
  bool Redo(TCustomRVData& root);
};

class TRVUndoList {
 public:
  // Records a finished action; clears what could be redone. An empty action is dropped.
  void Push(std::unique_ptr<TRVUndoAction> action);
  // The newest action if it can still take more of the same typing.
  TRVUndoAction* Last() { return undo_.empty() ? nullptr : undo_.back().get(); }

  std::size_t UndoCount() const { return undo_.size(); }
  TRVUndoType UndoAction() const { return undo_.empty() ? rvutNone : undo_.back()->Type; }
  TRVUndoType RedoAction() const { return redo_.empty() ? rvutNone : redo_.back()->Type; }
  QString UndoName() const { return undo_.empty() ? QString() : undo_.back()->Name; }
  QString RedoName() const { return redo_.empty() ? QString() : redo_.back()->Name; }

  // Moves the newest action to the other list and returns it (nullptr when there is none).
  TRVUndoAction* Undo(TCustomRVData& root);
  TRVUndoAction* Redo(TCustomRVData& root);
  void Clear();

 private:
  std::vector<std::unique_ptr<TRVUndoAction>> undo_;
  std::vector<std::unique_ptr<TRVUndoAction>> redo_;
};

}  // namespace richdoc
