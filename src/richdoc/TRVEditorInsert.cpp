// Inserting a piece of document (an inserted file, pasted content) at the caret.

#include <algorithm>

#include "richdoc/RVTextItems.h"
#include "richdoc/TRVEditor.h"

namespace richdoc {

namespace {

struct Moved {
  QString Text;
  std::unique_ptr<TCustomRVItemInfo> Item;
};

// Takes the items out from the end, so that removing never hands a paragraph start on.
std::vector<Moved> TakeAll(TCustomRVData& fragment) {
  std::vector<Moved> items;
  for (int i = fragment.Count() - 1; i >= 0; --i) {
    QString text = fragment.GetItemText(i);
    items.push_back({std::move(text), fragment.RemoveItem(i)});
  }
  std::reverse(items.begin(), items.end());
  return items;
}

}  // namespace

bool TRVEditor::InsertItems(TCustomRVData& fragment) {
  if (fragment.Count() == 0) return false;
  auto action = std::make_unique<TRVUndoAction>();
  action->Type = rvutInsert;
  action->CaretBefore = caret_;
  action->AnchorBefore = anchor_;
  TRVStepRecorder rec(doc_);
  const TRVPosition at = HasSelection() ? RemoveRange(rec, Selection().first, Selection().second) : caret_;
  std::vector<Moved> items = TakeAll(fragment);

  int k = 0;
  bool continues = false;  // the first inserted paragraph continues the caret's one
  int paraNo = 0;
  if (doc_.Count() > 0 && at.IsValid()) {
    const bool atParaStart = at.Offset == 0 && doc_.IsParaStart(at.ItemNo);
    k = SplitAt(rec, at);
    continues = !atParaStart && k > 0 && !IsFullWidth(k - 1) && !items.front().Item->GetBoolValue(rvbpFullWidth);
    if (continues) paraNo = doc_.GetItemPara(k - 1);
  }
  // An empty text item standing alone for an empty paragraph gives way to the insertion.
  if (const auto* empty = k < doc_.Count() ? dynamic_cast<const TRVTextItemInfo*>(doc_.GetItem(k)) : nullptr;
      empty && empty->Text.isEmpty() && doc_.IsParaStart(k) && (k + 1 >= doc_.Count() || doc_.IsParaStart(k + 1))) {
    rec.Remove(k);
  }
  bool inFirstParagraph = true;
  for (size_t j = 0; j < items.size(); ++j) {
    TCustomRVItemInfo& item = *items[j].Item;
    if (j > 0 && !item.SameAsPrev()) inFirstParagraph = false;
    if (inFirstParagraph && continues) {
      item.ParaNo = paraNo;
      if (j == 0) item.SetSameAsPrev(true);
    } else if (j == 0) {
      item.SetSameAsPrev(false);
    }
    rec.Insert(k++, items[j].Text, std::move(items[j].Item));
  }
  // What followed the caret goes on after the inserted piece: in its last paragraph, unless
  // either side fills a line of its own.
  if (k < doc_.Count() && doc_.GetItem(k)->SameAsPrev()) {
    TRVItemFields fields = TRVItemFields::Of(*doc_.GetItem(k));
    if (IsFullWidth(k) || IsFullWidth(k - 1)) {
      fields.ItemOptions &= ~static_cast<std::uint32_t>(rvioSameAsPrev);
    } else {
      fields.ParaNo = doc_.GetItemPara(k - 1);
    }
    rec.SetFields(k, fields);
    for (int n = k + 1; n < doc_.Count() && doc_.GetItem(n)->SameAsPrev(); ++n) {
      TRVItemFields f = TRVItemFields::Of(*doc_.GetItem(n));
      f.ParaNo = doc_.GetItemPara(k);
      rec.SetFields(n, f);
    }
  }
  const TRVPosition caret{k - 1, ItemLength(k - 1)};
  Finish(std::move(action), rec, caret, caret);
  return true;
}

}  // namespace richdoc
