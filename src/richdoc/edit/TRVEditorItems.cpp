// Changes to one item that leave the item list as it is: its tag, its name and its
// checkpoint; and the undo groups that make several changes one action.

#include "richdoc/edit/TRVEditor.h"
#include "richdoc/edit/TRVEditorAction.h"

namespace richdoc {

void TRVEditor::SetItemTag(int itemNo, const TRVTag& tag) {
  if (itemNo < 0 || itemNo >= data_.Count()) return;
  auto action = Action::Start(*this, rvutTag);
  TRVStepRecorder rec(data_);
  rec.SetTag(itemNo, tag);
  Finish(std::move(action), rec, caret_, anchor_);
}

void TRVEditor::SetItemName(int itemNo, const QString& name) {
  if (itemNo < 0 || itemNo >= data_.Count()) return;
  auto action = Action::Start(*this, rvutModifyItem);
  TRVStepRecorder rec(data_);
  rec.SetText(itemNo, name);
  // A text item shortened under the caret keeps the caret inside it.
  TRVPosition caret = caret_, anchor = anchor_;
  const int length = ItemLength(itemNo);
  if (caret.ItemNo == itemNo) caret.Offset = std::min(caret.Offset, length);
  if (anchor.ItemNo == itemNo) anchor.Offset = std::min(anchor.Offset, length);
  Finish(std::move(action), rec, caret, anchor);
}

void TRVEditor::SetItemCheckpoint(int itemNo, const TRVCheckpointData* checkpoint) {
  if (itemNo < 0 || itemNo >= data_.Count()) return;
  const bool had = data_.GetCheckpoint(itemNo) != nullptr;
  if (!had && !checkpoint) return;
  const TRVUndoType type = !checkpoint ? rvutRemoveCheckpoint : had ? rvutModifyCheckpoint : rvutAddCheckpoint;
  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  rec.SetCheckpoint(itemNo, checkpoint ? std::make_unique<TRVCheckpointData>(*checkpoint) : nullptr);
  Finish(std::move(action), rec, caret_, anchor_);
}

void TRVEditor::BeginUndoGroup(TRVUndoType type) {
  if (host_) return host_->BeginUndoGroup(type);
  groupType_ = type;
  group_ = nullptr;
}

void TRVEditor::SetUndoGroupMode(bool on) {
  if (host_) return host_->SetUndoGroupMode(on);
  groupMode_ = on;
  if (!on) group_ = nullptr;
}

}  // namespace richdoc
