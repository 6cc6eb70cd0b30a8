/*
 * Carries out the reversible steps behind every edit and keeps the history of finished actions.
 * TRVStepRecorder builds a step with the new state and swaps it at once, which makes the change
 * and leaves the old state in the step, while its range notes which items were touched. An action
 * swaps its steps in reverse order to undo and in forward order to redo, because a step's item
 * number holds only in the document as it stood around that step. TRVUndoList moves actions
 * between its two lists and drops both when an action no longer finds its cell.
 */
#include "richdoc/edit/RVUndo.h"

#include <stdexcept>

#include <algorithm>
#include <optional>

#include "richdoc/model/RVTableItem.h"

namespace richdoc {

namespace {

// Exchanges the text of an item; itemNo_ counts items as they stand when this step is due.
class TextStep : public TRVUndoStep {
 public:
  TextStep(int itemNo, QString text) : itemNo_(itemNo), text_(std::move(text)) {}
  void Swap(TCustomRVData& doc) override {
    QString current = doc.GetItemText(itemNo_);
    doc.SetItemText(itemNo_, text_);
    text_ = std::move(current);
  }

 private:
  int itemNo_;
  QString text_;
};

class FieldsStep : public TRVUndoStep {
 public:
  FieldsStep(int itemNo, TRVItemFields fields) : itemNo_(itemNo), fields_(fields) {}
  void Swap(TCustomRVData& doc) override {
    TCustomRVItemInfo& item = *doc.GetItem(itemNo_);
    // The present fields are taken before ApplyTo overwrites them. ApplyTo writes straight into
    // the item, so the document has to be told through ItemChanged.
    const TRVItemFields current = TRVItemFields::Of(item);
    fields_.ApplyTo(item);
    doc.ItemChanged(itemNo_);
    fields_ = current;
  }

 private:
  int itemNo_;
  TRVItemFields fields_;
};

class TagStep : public TRVUndoStep {
 public:
  TagStep(int itemNo, TRVTag tag) : itemNo_(itemNo), tag_(std::move(tag)) {}
  void Swap(TCustomRVData& doc) override {
    TRVTag current = doc.GetItemTag(itemNo_);
    doc.SetItemTag(itemNo_, tag_);
    tag_ = std::move(current);
  }

 private:
  int itemNo_;
  TRVTag tag_;
};

// Keeps the other state of the item's checkpoint: null stands for "no checkpoint".
class CheckpointStep : public TRVUndoStep {
 public:
  CheckpointStep(int itemNo, std::unique_ptr<TRVCheckpointData> checkpoint)
      : itemNo_(itemNo), checkpoint_(std::move(checkpoint)) {}
  void Swap(TCustomRVData& doc) override {
    // The checkpoint changes owner in the exchange and is not copied, so either side may be null.
    std::swap(doc.GetItem(itemNo_)->Checkpoint, checkpoint_);
    doc.ItemChanged(itemNo_);
  }

 private:
  int itemNo_;
  std::unique_ptr<TRVCheckpointData> checkpoint_;
};

// Holds the item while it is out of the document. Removing a paragraph's first item hands
// the paragraph start to the next item; putting it back gives the next item its old fields.
class PlacementStep : public TRVUndoStep {
 public:
  // A step made with an item inserts it on the first swap; one made with null removes the item at
  // itemNo and keeps it. From then on the two directions alternate, told apart by whether item_ is
  // set.
  PlacementStep(int itemNo, QString name, std::unique_ptr<TCustomRVItemInfo> item)
      : itemNo_(itemNo), name_(std::move(name)), item_(std::move(item)) {}
  void Swap(TCustomRVData& doc) override {
    if (item_) {
      doc.InsertItem(itemNo_, name_, std::move(item_));
      // Empty on the first run of an insertion, where there are no old fields to give back. After
      // a removal it holds those of the item that followed, which stands at itemNo_ + 1 again once
      // this item is back.
      if (nextFields_ && itemNo_ + 1 < doc.Count()) {
        nextFields_->ApplyTo(*doc.GetItem(itemNo_ + 1));
        doc.ItemChanged(itemNo_ + 1);
      }
      return;
    }
    nextFields_.reset();
    // Read before RemoveItem, which may change these fields by handing on the paragraph start.
    if (itemNo_ + 1 < doc.Count()) nextFields_ = TRVItemFields::Of(*doc.GetItem(itemNo_ + 1));
    name_ = doc.GetItemText(itemNo_);
    item_ = doc.RemoveItem(itemNo_);
  }

 private:
  int itemNo_;
  QString name_;
  std::unique_ptr<TCustomRVItemInfo> item_;  // null while the item is in the document
  std::optional<TRVItemFields> nextFields_;
};

}  // namespace

// Changing item 2 of 5 with keptFrom 1 keeps 5 - 3 = 2 items at the end, and removing it with
// keptFrom 2 keeps 1. Inserting at the end, item 5 of 5, gives -1, which is raised to 0.
void TRVChangeRange::Note(int itemNo, int keptFrom, int count) {
  const int kept = std::max(count - (itemNo + keptFrom), 0);
  if (Empty()) {
    First = itemNo;
    TailKept = kept;
    return;
  }
  First = std::min(First, itemNo);
  TailKept = std::min(TailKept, kept);
}

void TRVChangeRange::Append(const TRVChangeRange& later) {
  if (later.Empty()) return;
  if (Empty()) {
    *this = later;
    return;
  }
  // CountBefore and RevisionBefore stay those of the earlier range, because the combined change
  // starts where it did. Ranges with First 2, TailKept 3 and then First 4, TailKept 1 combine to 2
  // and 1.
  First = std::min(First, later.First);
  TailKept = std::min(TailKept, later.TailKept);
  CountAfter = later.CountAfter;
  MarkersChanged = MarkersChanged || later.MarkersChanged;
}

// First and TailKept describe the untouched ends, which are the same in both directions.
// RevisionBefore is copied as it is; TRVEditor::Undo sets it anew.
TRVChangeRange TRVChangeRange::Reversed() const {
  TRVChangeRange r = *this;
  std::swap(r.CountBefore, r.CountAfter);
  return r;
}

void TRVItemFields::ApplyTo(TCustomRVItemInfo& item) const {
  item.StyleNo = StyleNo;
  item.ParaNo = ParaNo;
  item.ItemOptions = ItemOptions;
}

void TRVStepRecorder::Run(std::unique_ptr<TRVUndoStep> step) {
  // The first swap makes the change, and what the step then holds is the state to go back to.
  // CountAfter is read last, since the step may have added or removed an item.
  step->Swap(doc_);
  steps_.push_back(std::move(step));
  range_.CountAfter = doc_.Count();
}

// Each step notes which items it may touch: its own, and the one after for the steps that
// move a paragraph start onto it or back.
void TRVStepRecorder::SetText(int itemNo, const QString& text) {
  Note(itemNo, 1);
  Run(std::make_unique<TextStep>(itemNo, text));
}

void TRVStepRecorder::SetFields(int itemNo, const TRVItemFields& fields) {
  Note(itemNo, 1);
  // Looks at the old and the new style before the step replaces one by the other: an item that
  // becomes a marker or stops being one affects the numbering.
  if (doc_.GetItem(itemNo)->StyleNo == rvsListMarker || fields.StyleNo == rvsListMarker) range_.MarkersChanged = true;
  Run(std::make_unique<FieldsStep>(itemNo, fields));
}

void TRVStepRecorder::SetTag(int itemNo, const TRVTag& tag) {
  Note(itemNo, 1);
  Run(std::make_unique<TagStep>(itemNo, tag));
}

void TRVStepRecorder::SetCheckpoint(int itemNo, std::unique_ptr<TRVCheckpointData> checkpoint) {
  Note(itemNo, 1);
  Run(std::make_unique<CheckpointStep>(itemNo, std::move(checkpoint)));
}

void TRVStepRecorder::Insert(int itemNo, const QString& text, std::unique_ptr<TCustomRVItemInfo> item) {
  Note(itemNo, 1);
  // Must come before the item is moved into the step.
  if (item->StyleNo == rvsListMarker) range_.MarkersChanged = true;
  Run(std::make_unique<PlacementStep>(itemNo, text, std::move(item)));
}

void TRVStepRecorder::Remove(int itemNo) {
  // Two items count as touched, because the next one may take over the paragraph start.
  Note(itemNo, 2);
  if (doc_.GetItem(itemNo)->StyleNo == rvsListMarker) range_.MarkersChanged = true;
  Run(std::make_unique<PlacementStep>(itemNo, QString(), nullptr));
}

void TRVStepRecorder::Note(int itemNo, int keptFrom) {
  // The count and revision of the first step are those of the whole recording. Note runs before
  // the step does, so they show the document unchanged.
  if (range_.Empty()) {
    range_.CountBefore = doc_.Count();
    range_.RevisionBefore = doc_.Revision();
  }
  range_.Note(itemNo, keptFrom, doc_.Count());
}


namespace {

class CellStep : public TRVUndoStep {
 public:
  CellStep(TRVCellAddress cell, std::vector<std::unique_ptr<TRVUndoStep>> steps)
      : cell_(std::move(cell)), steps_(std::move(steps)) {}
  void Swap(TCustomRVData& root) override {
    // The cell is looked up again for each swap, so the step depends on its address and not on a
    // pointer that other steps may have made stale.
    TCustomRVData* data = cell_.Resolve(root);
    if (!data) throw std::logic_error("undo: a cell of the history is not in the document");
    // The first swap undoes (newest step first), the next one redoes.
    if (undone_) {
      for (auto& step : steps_) step->Swap(*data);
    } else {
      for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->Swap(*data);
    }
    undone_ = !undone_;
  }

 private:
  TRVCellAddress cell_;
  std::vector<std::unique_ptr<TRVUndoStep>> steps_;
  // False at first, because the steps have already been carried out when they are wrapped.
  bool undone_ = false;
};

}  // namespace

std::unique_ptr<TRVUndoStep> MakeCellStep(TRVCellAddress cell, std::vector<std::unique_ptr<TRVUndoStep>> steps) {
  return std::make_unique<CellStep>(std::move(cell), std::move(steps));
}

// False leaves the document as it was: the cell is resolved before any step is swapped.
bool TRVUndoAction::Undo(TCustomRVData& root) {
  TCustomRVData* data = Cell.IsValid() ? Cell.Resolve(root) : &root;
  if (!data) return false;
  for (auto it = Steps.rbegin(); it != Steps.rend(); ++it) (*it)->Swap(*data);
  return true;
}

bool TRVUndoAction::Redo(TCustomRVData& root) {
  TCustomRVData* data = Cell.IsValid() ? Cell.Resolve(root) : &root;
  if (!data) return false;
  for (auto& step : Steps) step->Swap(*data);
  return true;
}

// An action without steps returns early, so an edit that changed nothing does not cost the user
// the redo list.
void TRVUndoList::Push(std::unique_ptr<TRVUndoAction> action) {
  if (!action || action->Steps.empty()) return;
  undo_.push_back(std::move(action));
  redo_.clear();
}

TRVUndoAction* TRVUndoList::Undo(TCustomRVData& root) {
  if (undo_.empty()) return nullptr;
  if (!undo_.back()->Undo(root)) {
    // The history no longer fits the document: it is dropped rather than applied elsewhere.
    Clear();
    return nullptr;
  }
  // The action changes lists only after it has succeeded. The pointer returned still belongs to
  // the list and holds until that list is changed.
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return redo_.back().get();
}

TRVUndoAction* TRVUndoList::Redo(TCustomRVData& root) {
  if (redo_.empty()) return nullptr;
  // Failure is handled as in Undo: both lists are cleared.
  if (!redo_.back()->Redo(root)) {
    Clear();
    return nullptr;
  }
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return undo_.back().get();
}

void TRVUndoList::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace richdoc
