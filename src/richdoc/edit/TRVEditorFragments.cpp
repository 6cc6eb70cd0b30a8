// Pasting: the items of a fragment document moved into the document at the caret.

#include <algorithm>
#include <optional>
#include <vector>

#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/edit/TRVEditorAction.h"

namespace richdoc {

namespace {

bool IsMarker(const TCustomRVData& doc, int itemNo) {
  return itemNo >= 0 && itemNo < doc.Count() && doc.GetItem(itemNo)->StyleNo == rvsListMarker;
}

}  // namespace

void TRVEditor::SetParagraphStyle(TRVStepRecorder& rec, int itemNo, int paraNo) {
  const int last = data_.GetLastParaItem(itemNo);
  for (int k = data_.GetFirstParaItem(itemNo); k <= last; ++k) {
    if (data_.GetItem(k)->ParaNo == paraNo) continue;
    TRVItemFields fields = TRVItemFields::Of(*data_.GetItem(k));
    fields.ParaNo = paraNo;
    rec.SetFields(k, fields);
  }
}

TRVPosition TRVEditor::PastedItemAt(TRVStepRecorder& rec, TRVPosition at, std::unique_ptr<TCustomRVItemInfo> item,
                                    const QString& text) {
  auto* pasted = dynamic_cast<TRVTextItemInfo*>(item.get());
  if (!pasted) return ItemAt(rec, at, std::move(item), text);
  // Text of the caret's style and tag joins the text there, as typing would.
  const auto* there = at.IsValid() && data_.Count() > 0 ? dynamic_cast<const TRVTextItemInfo*>(data_.GetItem(at.ItemNo))
                                                       : nullptr;
  if (there && !there->Text.isEmpty() && there->StyleNo == pasted->StyleNo && there->Tag == pasted->Tag) {
    rec.SetText(at.ItemNo, QString(there->Text).insert(at.Offset, text));
    return {at.ItemNo, at.Offset + static_cast<int>(text.size())};
  }
  const int k = PlaceItem(rec, at, text, std::move(item));
  if (k + 1 < data_.Count() && !data_.IsParaStart(k + 1)) RemoveIfEmptyText(rec, k + 1);
  return {k, static_cast<int>(text.size())};
}

bool TRVEditor::InsertFragment(TCustomRVData& fragment, TRVUndoType type) {
  if (!CanNestTables(TableNestingDepth(fragment))) return false;
  const int count = fragment.Count();
  // Take the items out from the back (cheap), noting first where paragraphs start.
  std::vector<bool> starts(static_cast<size_t>(count));
  std::vector<int> paraNos(static_cast<size_t>(count));
  std::vector<QString> texts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    starts[static_cast<size_t>(i)] = fragment.IsParaStart(i);
    paraNos[static_cast<size_t>(i)] = fragment.GetItemPara(i);
    texts[static_cast<size_t>(i)] = fragment.GetItemText(i);
  }
  std::vector<std::unique_ptr<TCustomRVItemInfo>> items(static_cast<size_t>(count));
  for (int i = count - 1; i >= 0; --i) items[static_cast<size_t>(i)] = fragment.RemoveItem(i);
  for (auto& item : items)
    if (auto* table = dynamic_cast<TRVTableItemInfo*>(item.get())) table->FillEmptyCells();

  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  TRVPosition at = ClearSelectionFor(rec);
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<size_t>(i);
    if (i > 0 && starts[index]) {
      at = ParagraphAt(rec, at);
      // The pasted paragraph brings its own paragraph style; the first one takes the style of
      // the paragraph it is pasted into.
      SetParagraphStyle(rec, at.ItemNo, paraNos[index]);
    }
    auto* text = dynamic_cast<TRVTextItemInfo*>(items[index].get());
    if (text && texts[index].isEmpty()) continue;
    // A list marker stands only at a paragraph's start: pasted into a paragraph (or after its
    // own marker), the pasted paragraph joins that one without its bullet.
    if (items[index]->StyleNo == rvsListMarker &&
        !(data_.Count() > 0 && at.Offset == 0 && data_.IsParaStart(at.ItemNo) && !IsMarker(data_, at.ItemNo)))
      continue;
    items[index]->SetBR(items[index]->BR() && !starts[index]);
    at = Normalize(PastedItemAt(rec, at, std::move(items[index]), texts[index]));
  }
  Finish(std::move(action), rec, at, at);
  return true;
}

}  // namespace richdoc

// ---------------------------------------------------------------- lists
// Kept here beside pasting: both put items at paragraph starts through PlaceItem.

namespace richdoc {

// A place kept across adding and removing markers: the paragraph, counted from the first one
// the command changes, and the offset in it after its marker.
struct TRVEditor::ListPlace {
  int Paragraph = 0;
  int Offset = 0;
};

TRVEditor::ListPlace TRVEditor::ToListPlace(int firstPara, TRVPosition position) const {
  ListPlace place;
  int k = firstPara;
  const int target = data_.GetFirstParaItem(position.ItemNo);
  for (; k < target; k = data_.GetLastParaItem(k) + 1) ++place.Paragraph;
  place.Offset = std::max(ParaOffset(k, position) - (IsMarker(data_, k) ? 1 : 0), 0);
  return place;
}

TRVPosition TRVEditor::FromListPlace(int firstPara, ListPlace place) const {
  int k = firstPara;
  for (int i = 0; i < place.Paragraph && k < data_.Count(); ++i) k = data_.GetLastParaItem(k) + 1;
  k = std::min(k, data_.Count() - 1);
  return FromParaOffset(k, data_.GetLastParaItem(k), place.Offset + (IsMarker(data_, k) ? 1 : 0));
}

void TRVEditor::ApplyListStyle(int listNo, int level, int startFrom, bool useStartFrom, bool recursive) {
  (void)recursive;  // no nested documents are edited yet (table cells come with table editing)
  if (!caret_.IsValid() || data_.Count() == 0) return;
  const auto [start, end] = Selection();
  auto action = Action::Start(*this, rvutList);
  TRVStepRecorder rec(data_);
  const int firstPara = data_.GetFirstParaItem(start.ItemNo);
  const ListPlace caret = ToListPlace(firstPara, caret_);
  const ListPlace anchor = ToListPlace(firstPara, anchor_);
  int lastItem = data_.GetLastParaItem(end.ItemNo);
  bool first = true;
  for (int k = firstPara; k <= lastItem && k < data_.Count(); k = data_.GetLastParaItem(k) + 1) {
    if (IsFullWidth(k)) continue;
    auto marker = std::make_unique<TRVMarkerItemInfo>(listNo, level, startFrom, useStartFrom && first);
    first = false;
    if (IsMarker(data_, k) && (k + 1 >= data_.Count() || data_.IsParaStart(k + 1))) {
      // A paragraph of nothing but its marker: the new marker takes its place (placing it
      // after removing the old one would start the next paragraph with it).
      marker->ParaNo = data_.GetItemPara(k);
      marker->SetPageBreakBefore(data_.GetItem(k)->PageBreakBefore());
      rec.Remove(k);
      rec.Insert(k, QString(), std::move(marker));
      continue;
    }
    if (IsMarker(data_, k)) {
      rec.Remove(k);
      --lastItem;
    }
    PlaceItem(rec, {k, 0}, QString(), std::move(marker));
    ++lastItem;
  }
  Finish(std::move(action), rec, FromListPlace(firstPara, caret), FromListPlace(firstPara, anchor));
}

void TRVEditor::RemoveLists(bool recursive) {
  (void)recursive;
  if (!caret_.IsValid() || data_.Count() == 0) return;
  const auto [start, end] = Selection();
  auto action = Action::Start(*this, rvutList);
  TRVStepRecorder rec(data_);
  const int firstPara = data_.GetFirstParaItem(start.ItemNo);
  const ListPlace caret = ToListPlace(firstPara, caret_);
  const ListPlace anchor = ToListPlace(firstPara, anchor_);
  int lastItem = data_.GetLastParaItem(end.ItemNo);
  for (int k = firstPara; k <= lastItem && k < data_.Count(); k = data_.GetLastParaItem(k) + 1) {
    if (!IsMarker(data_, k)) continue;
    const bool alone = k + 1 >= data_.Count() || data_.IsParaStart(k + 1);
    const int paraNo = data_.GetItemPara(k);
    rec.Remove(k);
    if (alone) {
      // A list paragraph without text stays as an empty paragraph.
      rec.Insert(k, QString(), NewTextItem(curTextStyle_, paraNo, false));
    } else {
      --lastItem;
    }
  }
  Finish(std::move(action), rec, FromListPlace(firstPara, caret), FromListPlace(firstPara, anchor));
}

}  // namespace richdoc

namespace richdoc {

void TRVEditor::ReplaceItem(int itemNo, std::unique_ptr<TCustomRVItemInfo> item, TRVUndoType type,
                            const std::optional<QString>& name) {
  if (!item || itemNo < 0 || itemNo >= data_.Count()) return;
  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  // Removing a paragraph's first item hands the start to the next item; it gets it back.
  std::optional<TRVItemFields> next;
  if (itemNo + 1 < data_.Count() && !data_.IsParaStart(itemNo + 1)) next = TRVItemFields::Of(*data_.GetItem(itemNo + 1));
  const QString newName = name.value_or(data_.GetItemText(itemNo));
  rec.Remove(itemNo);
  rec.Insert(itemNo, newName, std::move(item));
  if (next) rec.SetFields(itemNo + 1, *next);
  Finish(std::move(action), rec, caret_, anchor_);
}

bool TRVEditor::ModifyTable(int itemNo, const std::function<void(TRVTableItemInfo&)>& change) {
  if (itemNo < 0 || itemNo >= data_.Count()) return false;
  const auto* table = dynamic_cast<const TRVTableItemInfo*>(data_.GetItem(itemNo));
  if (!table) return false;
  std::unique_ptr<TCustomRVItemInfo> copy = CloneItem(*table);
  auto& modified = static_cast<TRVTableItemInfo&>(*copy);
  const std::uint64_t before = modified.Revision();
  change(modified);
  if (modified.Revision() == before) return false;
  modified.FillEmptyCells();
  ReplaceItem(itemNo, std::move(copy), rvutModifyItem);
  return true;
}

}  // namespace richdoc
