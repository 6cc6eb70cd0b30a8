/*
 * Edits a document, or one cell of a table in it, through a caret and an anchor that are kept in
 * one normal form. An edit starts an action, makes its changes through a TRVStepRecorder on data_,
 * and hands both to Finish, which places the caret and files the action. The building blocks for
 * splitting, joining, placing and removing items take the recorder as an argument, so several of
 * them can add up to one action. An editor of a cell keeps no history of its own: its actions and
 * change ranges go to the top editor, where Undo and Redo are carried out. The ranges gather in
 * pending_ until TakeChange collects them.
 */
#include "richdoc/edit/TRVEditor.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/edit/TRVEditorAction.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

bool Before(TRVPosition a, TRVPosition b) {
  return a.ItemNo < b.ItemNo || (a.ItemNo == b.ItemNo && a.Offset < b.Offset);
}

bool Same(TRVPosition a, TRVPosition b) { return a.ItemNo == b.ItemNo && a.Offset == b.Offset; }

// Numbers outside the document give false, so callers can pass the -1 that stands for no item.
bool IsListMarker(const TCustomRVData& doc, int itemNo) {
  return itemNo >= 0 && itemNo < doc.Count() && doc.GetItem(itemNo)->StyleNo == rvsListMarker;
}

// Null for an item that is not text. The number itself is not checked here.
const TRVTextItemInfo* AsText(const TCustomRVData& doc, int itemNo) {
  return dynamic_cast<const TRVTextItemInfo*>(doc.GetItem(itemNo));
}

// Works on a copy of the fields. The document changes when the result goes to
// TRVStepRecorder::SetFields, which is what makes the change undoable.
TRVItemFields WithOption(TRVItemFields fields, TRVItemOption option, bool on) {
  fields.ItemOptions = on ? (fields.ItemOptions | option) : (fields.ItemOptions & ~static_cast<std::uint32_t>(option));
  return fields;
}

}  // namespace

// ---------------------------------------------------------------- positions

int TRVEditor::ItemLength(int itemNo) const {
  // Offsets in a text count UTF-16 units. Any other item has length 1: offset 0 is before it and
  // offset 1 after it.
  if (const auto* text = AsText(data_, itemNo)) return static_cast<int>(text->Text.size());
  return 1;
}

// Numbers outside the document give false, so neighbours such as i - 1 and k + 1 can be asked
// about without a check.
bool TRVEditor::IsFullWidth(int itemNo) const {
  return itemNo >= 0 && itemNo < data_.Count() && data_.GetItem(itemNo)->GetBoolValue(rvbpFullWidth);
}

TRVPosition TRVEditor::Normalize(TRVPosition position) const {
  // An empty document has no place for a caret, which the default position stands for.
  if (data_.Count() == 0) return {};
  position.ItemNo = std::clamp(position.ItemNo, 0, data_.Count() - 1);
  position.Offset = std::clamp(position.Offset, 0, ItemLength(position.ItemNo));
  // Never between the two halves of a character outside the BMP (a click on an emoji can
  // land there): the place before it.
  if (const auto* text = AsText(data_, position.ItemNo); text && position.Offset > 0 &&
                                                         position.Offset < text->Text.size() &&
                                                         text->Text[position.Offset].isLowSurrogate() &&
                                                         text->Text[position.Offset - 1].isHighSurrogate())
    --position.Offset;
  // Between two items of a paragraph one place has two spellings, and the end of the earlier item
  // is the one kept. With "ab" and "cd" as items 0 and 1 of a paragraph, {1, 0} becomes {0, 2}. In
  // the normal form offset 0 is therefore found only at a paragraph's start, and the code below
  // relies on that.
  if (position.Offset == 0 && !data_.IsParaStart(position.ItemNo))
    return {position.ItemNo - 1, ItemLength(position.ItemNo - 1)};
  // Nothing goes before a list marker: a list item's text starts after it.
  if (position.Offset == 0 && IsListMarker(data_, position.ItemNo)) return {position.ItemNo, 1};
  return position;
}

bool TRVEditor::AtTextStart(TRVPosition position) const {
  if (!position.IsValid() || data_.Count() == 0) return false;
  // Both sides are normalized, so in a list item the place just after the marker counts as the
  // start of the text.
  return Same(Normalize(position), Normalize({data_.GetFirstParaItem(position.ItemNo), 0}));
}

// True for a position that Normalize would leave unchanged. In an empty document that is the
// invalid position.
bool TRVEditor::IsPlace(TRVPosition position) const {
  if (data_.Count() == 0) return !position.IsValid();
  if (position.ItemNo < 0 || position.ItemNo >= data_.Count()) return false;
  if (position.Offset < 0 || position.Offset > ItemLength(position.ItemNo)) return false;
  if (const auto* text = AsText(data_, position.ItemNo); text && position.Offset > 0 &&
                                                         position.Offset < text->Text.size() &&
                                                         text->Text[position.Offset].isLowSurrogate() &&
                                                         text->Text[position.Offset - 1].isHighSurrogate())
    return false;
  return Same(Normalize(position), position);
}

TRVPosition TRVEditor::DocumentStart() const { return Normalize({0, 0}); }

TRVPosition TRVEditor::DocumentEnd() const {
  if (data_.Count() == 0) return {};
  return {data_.Count() - 1, ItemLength(data_.Count() - 1)};
}

TRVPosition TRVEditor::PrevPosition(TRVPosition p) const {
  if (!p.IsValid()) return p;
  // From the start of a paragraph's text the step goes to the end of the paragraph before, passing
  // over a list marker. At the first paragraph the position stays.
  if (AtTextStart(p)) {
    const int first = data_.GetFirstParaItem(p.ItemNo);
    return first == 0 ? p : TRVPosition{first - 1, ItemLength(first - 1)};
  }
  if (p.Offset > 0) {
    // A character made of two surrogates is passed in one step, so the caret never stops between
    // its halves.
    int step = 1;
    if (const auto* text = AsText(data_, p.ItemNo); text && p.Offset >= 2 && text->Text[p.Offset - 1].isLowSurrogate() &&
                                                   text->Text[p.Offset - 2].isHighSurrogate())
      step = 2;
    return Normalize({p.ItemNo, p.Offset - step});
  }
  if (p.ItemNo == 0) return p;
  return {p.ItemNo - 1, ItemLength(p.ItemNo - 1)};
}

TRVPosition TRVEditor::NextPosition(TRVPosition p) const {
  if (!p.IsValid()) return p;
  const int length = ItemLength(p.ItemNo);
  if (p.Offset < length) {
    int step = 1;
    if (const auto* text = AsText(data_, p.ItemNo); text && p.Offset + 1 < length && text->Text[p.Offset].isHighSurrogate())
      step = 2;
    return {p.ItemNo, p.Offset + step};
  }
  if (p.ItemNo + 1 >= data_.Count()) return p;
  // Going into the next paragraph passes the break alone; Normalize then puts the caret after a
  // list marker.
  if (data_.IsParaStart(p.ItemNo + 1)) return Normalize({p.ItemNo + 1, 0});
  // Crossing into the next item of the same paragraph passes its first character.
  return NextPosition({p.ItemNo + 1, 0});
}

void TRVEditor::SetCaret(TRVPosition position, bool extend) {
  // With extend the anchor stays and the selection reaches from it to the new caret. Moving the
  // caret also ends the run of typing, so the next character typed starts an undo action of its
  // own.
  caret_ = Normalize(position);
  if (!extend) anchor_ = caret_;
  typingOpen_ = false;
  UpdateCurTextStyle();
}

void TRVEditor::SetSelection(TRVPosition anchor, TRVPosition caret) {
  anchor_ = Normalize(anchor);
  caret_ = Normalize(caret);
  typingOpen_ = false;
  UpdateCurTextStyle();
}

void TRVEditor::SelectAll() { SetSelection(DocumentStart(), DocumentEnd()); }

bool TRVEditor::HasSelection() const { return caret_.IsValid() && !Same(caret_, anchor_); }

std::pair<TRVPosition, TRVPosition> TRVEditor::Selection() const {
  // Returns the earlier end first, whichever way the selection was made. RemoveRange and SplitAt
  // need that order.
  return Before(anchor_, caret_) ? std::pair{anchor_, caret_} : std::pair{caret_, anchor_};
}

int TRVEditor::CurParaStyleNo() const {
  if (!caret_.IsValid() || caret_.ItemNo >= data_.Count()) return 0;
  return data_.GetItemPara(caret_.ItemNo);
}

void TRVEditor::UpdateCurTextStyle() {
  if (!caret_.IsValid() || caret_.ItemNo >= data_.Count()) return;
  const TCustomRVItemInfo* item = data_.GetItem(caret_.ItemNo);
  // The normal form puts the caret at the end of the item before it, so new text takes the style
  // of what stands to its left. Items that are neither text nor a tab leave the style as it was.
  if (item->IsText()) {
    curTextStyle_ = item->StyleNo;
  } else if (const auto* tab = dynamic_cast<const TRVTabItemInfo*>(item)) {
    curTextStyle_ = tab->TextStyleNo;
  }
}

TRVEditor::TRVEditor(TRVEditor& host, TRVCellAddress cell)
    : root_(host.root_), data_(*cell.Resolve(host.root_)), host_(&host.Top()), cell_(cell) {
  SetCaret(DocumentStart(), false);
}

void TRVEditor::Reset() {
  cellSelection_.reset();
  undo_.Clear();
  // group_ points into the history just cleared and would be left dangling.
  group_ = nullptr;
  pending_ = TRVChangeRange();
  curTextStyle_ = 0;
  SetCaret(DocumentStart(), false);
}

// ---------------------------------------------------------------- building blocks

std::unique_ptr<TCustomRVItemInfo> TRVEditor::NewTextItem(int styleNo, int paraNo, bool sameAsPrev) const {
  // The text is not set here; it goes to the recorder's Insert together with the item.
  auto item = std::make_unique<TRVTextItemInfo>(styleNo);
  item->ParaNo = paraNo;
  item->SetSameAsPrev(sameAsPrev);
  return item;
}

// Splits so that an item starts exactly at position; returns that item's index (Count()
// when the position is the document's end).
int TRVEditor::SplitAt(TRVStepRecorder& rec, TRVPosition position) {
  const int i = position.ItemNo;
  // At either edge of an item nothing has to be cut. Inside it, "hello" as item 3 split at offset
  // 2 leaves "he" in item 3, puts "llo" into item 4 and returns 4.
  if (position.Offset <= 0) return i;
  if (position.Offset >= ItemLength(i)) return i + 1;
  const auto* text = AsText(data_, i);
  auto right = NewTextItem(text->StyleNo, text->ParaNo, true);
  right->Tag = text->Tag;
  // Kept because SetText shortens the item before the right half is taken from it.
  const QString all = text->Text;
  rec.SetText(i, all.left(position.Offset));
  rec.Insert(i + 1, all.mid(position.Offset), std::move(right));
  return i + 1;
}

// Makes the paragraph starting at itemNo continue the previous one.
void TRVEditor::JoinWithPrevious(TRVStepRecorder& rec, int itemNo) {
  if (itemNo <= 0 || itemNo >= data_.Count() || !data_.IsParaStart(itemNo)) return;
  // A full-width item shares its paragraph with nothing, so there is nothing to join on either
  // side of it.
  if (IsFullWidth(itemNo) || IsFullWidth(itemNo - 1)) return;
  if (IsListMarker(data_, itemNo)) {
    // A list item joined to the paragraph before brings its text, not its bullet.
    const bool alone = itemNo + 1 >= data_.Count() || data_.IsParaStart(itemNo + 1);
    // The item after the marker moves down to itemNo and takes over the paragraph start, so the
    // loop below begins at the right item.
    rec.Remove(itemNo);
    if (alone) return;
  }
  const int paraNo = data_.GetItemPara(itemNo - 1);
  const int last = data_.GetLastParaItem(itemNo);
  // Every item carries its paragraph's style number, so all of them change, but only the first has
  // to be marked as continuing the line before.
  for (int k = itemNo; k <= last; ++k) {
    TRVItemFields fields = TRVItemFields::Of(*data_.GetItem(k));
    fields.ParaNo = paraNo;
    if (k == itemNo) fields = WithOption(fields, rvioSameAsPrev, true);
    rec.SetFields(k, fields);
  }
}

// Empty text items only stand for empty paragraphs; beside other items they go.
bool TRVEditor::RemoveIfEmptyText(TRVStepRecorder& rec, int itemNo) {
  if (itemNo < 0 || itemNo >= data_.Count()) return false;
  const auto* text = AsText(data_, itemNo);
  if (!text || !text->Text.isEmpty()) return false;
  const bool alone = data_.IsParaStart(itemNo) && (itemNo + 1 >= data_.Count() || data_.IsParaStart(itemNo + 1));
  if (alone) return false;
  rec.Remove(itemNo);
  return true;
}

// Removes everything between start and end (start before end) and returns the place where
// the removed part was.
TRVPosition TRVEditor::RemoveRange(TRVStepRecorder& rec, TRVPosition start, TRVPosition end) {
  // These facts are read before anything is split or removed, as the item numbers in start and end
  // then stop matching.
  const bool startsParagraph = start.Offset == 0 && data_.IsParaStart(start.ItemNo);
  const int firstParaItem = data_.GetFirstParaItem(start.ItemNo);
  const bool crossesParagraphs = firstParaItem != data_.GetFirstParaItem(end.ItemNo);
  const int paraNo = data_.GetItemPara(start.ItemNo);
  const int styleNo = curTextStyle_;

  const int countBefore = data_.Count();
  const int b = SplitAt(rec, start);
  // A split at start moves end. Removing offsets 1 to 3 of "abcd" in item 0 leaves "a" and "bcd",
  // so end becomes {1, 2}. The second split cuts "bcd" into "bc" and "d", and item 1 alone is
  // removed.
  if (data_.Count() != countBefore && end.ItemNo == start.ItemNo) {
    end = {b, end.Offset - start.Offset};
  } else if (data_.Count() != countBefore) {
    ++end.ItemNo;
  }
  const int a = SplitAt(rec, end);
  // The text after the removed part: the rest of the end's paragraph, or a paragraph of its own.
  const bool restStartsParagraph = a >= data_.Count() || data_.IsParaStart(a);
  // From the last to the first, so the numbers of the items still to be removed stay right.
  for (int k = a - 1; k >= b; --k) rec.Remove(k);

  int place = b;
  if (startsParagraph && end.Offset > 0 && restStartsParagraph) {
    // The removed part ended inside a paragraph it had emptied: that paragraph stays, empty.
    rec.Insert(place, QString(), NewTextItem(styleNo, paraNo, false));
    return {place, 0};
  }
  // The range took away a paragraph break, so what follows joins the paragraph it began in. If the
  // range ended after a whole paragraph, what follows is a separate paragraph and stays one. With
  // end.Offset 0 the break before end's paragraph was itself removed, and that paragraph is
  // joined.
  if (crossesParagraphs && !startsParagraph && (!restStartsParagraph || end.Offset == 0)) JoinWithPrevious(rec, place);
  // Splitting and removing can leave an empty text on either side. When the one before goes, the
  // place moves down by one with the items after it.
  if (RemoveIfEmptyText(rec, place - 1)) --place;
  RemoveIfEmptyText(rec, place);
  if (place >= data_.Count()) return DocumentEnd();
  // A removal that began inside a paragraph leaves the caret in that paragraph, also when
  // what followed the removed part is the next paragraph (Backspace at a paragraph's end);
  // only a break before the place sends it on to the paragraph after.
  if (!startsParagraph && place > 0 && !IsFullWidth(place - 1)) return {place - 1, ItemLength(place - 1)};
  return Normalize({place, 0});
}

TRVChangeRange TRVEditor::DocumentRange(const TRVChangeRange& range) const {
  // In the document's own editor the range already counts the document's items.
  if (!host_ || range.Empty()) return range;
  // The cell is laid out again with its table: the document sees its table item change.
  TRVChangeRange r;
  // An edit within a cell leaves the number of items in the document as it is, so both counts are
  // the same.
  r.CountBefore = r.CountAfter = root_.Count();
  r.RevisionBefore = rootRevisionAtStart_;
  r.Note(cell_.Outer().TableItemNo, 1, root_.Count());
  r.MarkersChanged = range.MarkersChanged;
  return r;
}

void TRVEditor::Finish(std::unique_ptr<TRVUndoAction> action, TRVStepRecorder& rec, TRVPosition caret,
                       TRVPosition anchor) {
  // Ranges, groups and history belong to the top editor, also when the edit was made in a cell.
  // The caret and the anchor stay with this editor, in the terms of its own data.
  TRVEditor& top = Top();
  const TRVChangeRange range = DocumentRange(rec.Range());
  top.pending_.Append(range);
  action->Range = range;
  action->Steps = rec.Take();
  caret_ = Normalize(caret);
  anchor_ = Normalize(anchor);
  action->CaretAfter = caret_;
  action->AnchorAfter = anchor_;
  typingOpen_ = false;
  if (top.groupMode_ && !action->Steps.empty()) {
    TRVUndoAction* open = top.undo_.Last();
    // A group is continued only while its action is still the newest one in the history.
    if (top.group_ && open == top.group_ && open->Cell != action->Cell) {
      // A group spanning cells (Replace All) keeps its steps as the document's: each cell's
      // steps swapped in their cell; after undo the caret goes to the document's start.
      for (TRVUndoAction* part : {open, action.get()}) {
        // A part whose steps are already the document's needs no wrapping, as happens from the
        // third cell on.
        if (!part->Cell.IsValid()) continue;
        std::vector<std::unique_ptr<TRVUndoStep>> inner = std::move(part->Steps);
        part->Steps.clear();
        part->Steps.push_back(MakeCellStep(part->Cell, std::move(inner)));
        const TRVPosition onTable{part->Cell.Outer().TableItemNo, 0};
        part->Cell = {};
        part->CaretBefore = part->AnchorBefore = onTable;
      }
    }
    // Also reached after the wrapping above, which leaves both actions without a cell and
    // therefore equal here. The new steps are added after the old ones, so undo takes them back
    // first.
    if (top.group_ && open == top.group_ && open->Cell == action->Cell) {
      for (auto& step : action->Steps) open->Steps.push_back(std::move(step));
      open->Range.Append(action->Range);
      // A place in a cell means nothing in an action of the document, so the caret is put on the
      // table item.
      const bool fromCell = cell_.IsValid() && !open->Cell.IsValid();
      open->CaretAfter = fromCell ? TRVPosition{cell_.Outer().TableItemNo, 0} : caret_;
      open->AnchorAfter = fromCell ? open->CaretAfter : anchor_;
      UpdateCurTextStyle();
      return;
    }
    // The first action of a group takes the group's type and becomes the one that later edits add
    // to. Its address stays the same when the owning pointer moves into the list.
    action->Type = top.groupType_;
    top.group_ = action.get();
  }
  top.undo_.Push(std::move(action));
  UpdateCurTextStyle();
}

// ---------------------------------------------------------------- typing

int TRVEditor::InsertNewText(TRVStepRecorder& rec, TRVPosition position, const QString& text) {
  // The style is taken once, so the fields, the Unicode option and the new item all agree on it.
  const int styleNo = curTextStyle_;
  if (data_.Count() > 0) {
    // After the marker of an empty list item, the item's empty text takes the text.
    if (const int next = position.ItemNo + 1; IsListMarker(data_, position.ItemNo) && next < data_.Count() &&
                                              !data_.IsParaStart(next) && ItemLength(next) == 0 &&
                                              AsText(data_, next))
      position = {next, 0};
    if (const auto* item = AsText(data_, position.ItemNo); item && item->Text.isEmpty()) {
      // An empty paragraph takes the style the text is typed in.
      TRVItemFields fields = TRVItemFields::Of(*item);
      fields.StyleNo = styleNo;
      fields = WithOption(fields, rvioUnicode, data_.GetRVStyle()->TextStyle(styleNo).Unicode);
      rec.SetFields(position.ItemNo, fields);
      rec.SetText(position.ItemNo, text);
      return position.ItemNo;
    }
  }
  // The paragraph number and the start flag are provisional; PlaceItem sets both from the
  // surroundings.
  auto item = NewTextItem(styleNo, 0, false);
  if (data_.GetRVStyle()->TextStyle(styleNo).Unicode) item->ItemOptions |= rvioUnicode;
  return PlaceItem(rec, position, text, std::move(item));
}

int TRVEditor::PlaceItem(TRVStepRecorder& rec, TRVPosition position, const QString& text,
                         std::unique_ptr<TCustomRVItemInfo> item) {
  if (data_.Count() == 0) {
    item->ParaNo = 0;
    item->SetSameAsPrev(false);
    rec.Insert(0, text, std::move(item));
    return 0;
  }
  // Expects a normalized position, in which offset 0 means the start of a paragraph.
  const bool atParaStart = position.Offset == 0;
  const int k = SplitAt(rec, position);
  // After a full-width item the text goes on in a paragraph of its own.
  const bool afterFullWidth = !atParaStart && IsFullWidth(k - 1);
  const bool newParagraph = atParaStart || afterFullWidth;
  // After a split the item before k is the left part, so the new item takes its paragraph style
  // from there. At a paragraph's start it comes from the old first item, now at k.
  item->ParaNo = afterFullWidth ? 0 : data_.GetItemPara(atParaStart ? k : k - 1);
  item->SetSameAsPrev(!newParagraph);
  // Read before the insertion, while the paragraph's old first item is still number k.
  const bool pageBreak = atParaStart && k < data_.Count() && data_.GetItem(k)->PageBreakBefore();
  item->SetPageBreakBefore(pageBreak);
  rec.Insert(k, text, std::move(item));
  // A full-width item keeps its own paragraph and does not become the second item of the new one.
  if (atParaStart && k + 1 < data_.Count() && !IsFullWidth(k + 1)) {
    // The paragraph's old first item now follows the new one, and the page break moves with
    // the paragraph start.
    TRVItemFields fields = WithOption(TRVItemFields::Of(*data_.GetItem(k + 1)), rvioSameAsPrev, true);
    rec.SetFields(k + 1, WithOption(fields, rvioPageBreakBefore, false));
  }
  return k;
}

int TRVEditor::PlaceFullWidthItem(TRVStepRecorder& rec, TRVPosition position, const QString& text,
                                  std::unique_ptr<TCustomRVItemInfo> item) {
  // The item starts a paragraph wherever it is put. In "ab|cd" the result is three paragraphs:
  // "ab", the item, and "cd".
  item->SetSameAsPrev(false);
  if (data_.Count() == 0) {
    item->ParaNo = 0;
    rec.Insert(0, text, std::move(item));
    return 0;
  }
  const bool atParaStart = position.Offset == 0;
  const int k = SplitAt(rec, position);
  item->ParaNo = data_.GetItemPara(atParaStart ? k : k - 1);
  // What followed the caret in its paragraph goes on after the item, as a paragraph.
  if (k < data_.Count() && !data_.IsParaStart(k))
    rec.SetFields(k, WithOption(WithOption(TRVItemFields::Of(*data_.GetItem(k)), rvioSameAsPrev, false), rvioBR, false));
  rec.Insert(k, text, std::move(item));
  // Put into an empty paragraph, the item takes its place.
  if (atParaStart && k + 1 < data_.Count()) {
    const auto* empty = AsText(data_, k + 1);
    // Removed only when the empty text is the whole paragraph. An empty text with more items after
    // it stays.
    if (empty && empty->Text.isEmpty() && (k + 2 >= data_.Count() || data_.IsParaStart(k + 2))) rec.Remove(k + 1);
  }
  return k;
}

TRVPosition TRVEditor::ClearSelectionFor(TRVStepRecorder& rec) {
  // Without a selection nothing is recorded and the caret is the place to insert at.
  return HasSelection() ? RemoveRange(rec, Selection().first, Selection().second) : caret_;
}

TRVPosition TRVEditor::TextAt(TRVStepRecorder& rec, TRVPosition at, const QString& text) {
  const auto* item = at.IsValid() && data_.Count() > 0 ? AsText(data_, at.ItemNo) : nullptr;
  // Text of the current style is added to the item at the caret: "b" put into "ac" at offset 1
  // gives "abc" and offset 2. Another style, an item that is not text or an empty text goes
  // through InsertNewText, and the caret ends after the text inserted there.
  if (item && item->StyleNo == curTextStyle_ && !item->Text.isEmpty()) {
    // The insertion works on a copy, because the item's text may change only through the recorder.
    rec.SetText(at.ItemNo, QString(item->Text).insert(at.Offset, text));
    return {at.ItemNo, at.Offset + static_cast<int>(text.size())};
  }
  return {InsertNewText(rec, at, text), static_cast<int>(text.size())};
}

TRVPosition TRVEditor::ItemAt(TRVStepRecorder& rec, TRVPosition at, std::unique_ptr<TCustomRVItemInfo> item,
                              const QString& name) {
  // Offset 1 is the place just after an item that is not text.
  if (item->GetBoolValue(rvbpFullWidth)) return {PlaceFullWidthItem(rec, at, name, std::move(item)), 1};
  const int k = PlaceItem(rec, at, name, std::move(item));
  // Put into an empty paragraph, the item takes the place of its empty text.
  if (k + 1 < data_.Count() && !data_.IsParaStart(k + 1)) RemoveIfEmptyText(rec, k + 1);
  return {k, 1};
}

void TRVEditor::InsertText(const QString& text, bool typed) {
  if (text.isEmpty()) return;
  TRVUndoAction* last = Top().undo_.Last();
  // Typing goes into the newest action only if that is typing in the same cell, ended where the
  // caret is now, and no caret move or other edit has closed the run. Typing over a selection
  // starts a new action.
  const bool extend = typed && typingOpen_ && last && !HasSelection() && last->Type == rvutTyping &&
                      last->Cell == cell_ && Same(last->CaretAfter, caret_);
  auto action = Action::Start(*this, rvutTyping);
  TRVStepRecorder rec(data_);
  const TRVPosition caret = TextAt(rec, ClearSelectionFor(rec), text);
  // Does by hand what Finish does for a new action: the range goes to pending_ and to the action,
  // the steps are added and the caret after it moves on. The action started above is then dropped
  // unused.
  if (extend) {
    const TRVChangeRange range = DocumentRange(rec.Range());
    Top().pending_.Append(range);
    last->Range.Append(range);
    for (auto& step : rec.Take()) last->Steps.push_back(std::move(step));
    caret_ = anchor_ = last->CaretAfter = last->AnchorAfter = caret;
    UpdateCurTextStyle();
  } else {
    Finish(std::move(action), rec, caret, caret);
  }
  // Set after Finish, which closes the run of typing.
  typingOpen_ = typed;
}

// Depth 0 passes at once. Otherwise the tables around this cell and those in the item are counted
// together against the limit.
bool TRVEditor::CanNestTables(int depth) const { return depth == 0 || cell_.Depth() + depth <= kMaxTableNesting; }

bool TRVEditor::InsertItem(std::unique_ptr<TCustomRVItemInfo> item, const QString& name, TRVUndoType type) {
  // Having nothing to insert counts as success. False is kept for an item that would nest too
  // deeply, and is returned before the selection is removed or an action started.
  if (!item) return true;
  if (!CanNestTables(TableNestingDepth(*item))) return false;
  // Done before the table is recorded, so that the filled cells are part of the item that undo
  // takes out and redo puts back.
  if (auto* table = dynamic_cast<TRVTableItemInfo*>(item.get())) table->FillEmptyCells();
  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  const TRVPosition caret = ItemAt(rec, ClearSelectionFor(rec), std::move(item), name);
  Finish(std::move(action), rec, caret, caret);
  return true;
}

// Goes through InsertItem and Finish, which closes the run of typing, so text typed after a tab
// begins a new action.
void TRVEditor::InsertTab() { InsertItem(std::make_unique<TRVTabItemInfo>(curTextStyle_), {}, rvutTyping); }

void TRVEditor::InsertPlainText(const QString& text, TRVUndoType type) {
  // The pair \r\n comes first in the pattern, so it counts as one line end and not two.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\n|\r"));
  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  TRVPosition at = ClearSelectionFor(rec);
  const QStringList lines = text.split(kLineEnd);
  // "a\tb\r\nc" gives a, a tab and b in one paragraph and c in the next, all in one action. Empty
  // parts insert nothing, so two tabs in a row give just two tab items.
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) at = ParagraphAt(rec, at);
    const QStringList parts = lines[i].split(QLatin1Char('\t'));
    for (qsizetype j = 0; j < parts.size(); ++j) {
      if (j > 0) at = Normalize(ItemAt(rec, at, std::make_unique<TRVTabItemInfo>(curTextStyle_), {}));
      if (!parts[j].isEmpty()) at = Normalize(TextAt(rec, at, parts[j]));
    }
  }
  Finish(std::move(action), rec, at, at);
}

// ---------------------------------------------------------------- deleting

void TRVEditor::DeleteOneFrom(TRVPosition start, TRVPosition end, TRVUndoType type) {
  // start must come before end, since RemoveRange does not sort them.
  auto action = Action::Start(*this, type);
  TRVStepRecorder rec(data_);
  const TRVPosition place = RemoveRange(rec, start, end);
  Finish(std::move(action), rec, place, place);
}

void TRVEditor::DeleteSelection() {
  if (!HasSelection()) return;
  const auto [start, end] = Selection();
  DeleteOneFrom(start, end, rvutDelete);
}

void TRVEditor::Backspace() {
  if (HasSelection()) return DeleteSelection();
  if (!caret_.IsValid()) return;
  // At the start of a list item the first Backspace takes the bullet away, the next one joins.
  if (AtTextStart(caret_) && IsListMarker(data_, data_.GetFirstParaItem(caret_.ItemNo))) return RemoveLists(false);
  if (caret_.Offset > 0) return DeleteOneFrom(PrevPosition(caret_), caret_, rvutTyping);
  // Below this line the caret is at the start of a paragraph: in the normal form offset 0 occurs
  // nowhere else.
  const int i = caret_.ItemNo;
  if (i == 0) return;
  // Nothing can be joined to a full-width item, so the item itself is removed.
  if (IsFullWidth(i - 1)) return DeleteOneFrom({i - 1, 0}, {i - 1, 1}, rvutDelete);
  // A full-width item cannot join the paragraph before, so only the caret moves there.
  if (IsFullWidth(i)) return SetCaret({i - 1, ItemLength(i - 1)}, false);
  // The range from the end of the item before to the start of this one holds just the paragraph
  // break, and RemoveRange joins the two paragraphs.
  DeleteOneFrom({i - 1, ItemLength(i - 1)}, {i, 0}, rvutMiscTyping);
}

void TRVEditor::DeleteWordLeft() {
  // With a selection, or at a paragraph's start where there is no word to the left in the
  // paragraph, this acts as a plain Backspace.
  if (HasSelection() || !caret_.IsValid() || (caret_.Offset == 0 && data_.IsParaStart(caret_.ItemNo))) return Backspace();
  DeleteOneFrom(WordLeft(caret_), caret_, rvutDelete);
}

void TRVEditor::DeleteWordRight() {
  if (HasSelection() || !caret_.IsValid()) return DeleteForward();
  const int last = data_.GetLastParaItem(caret_.ItemNo);
  // At the end of the paragraph there is no word left to delete, so the break is handled by
  // DeleteForward.
  if (caret_.ItemNo == last && caret_.Offset >= ItemLength(last)) return DeleteForward();
  DeleteOneFrom(caret_, WordRight(caret_), rvutDelete);
}

void TRVEditor::DeleteForward() {
  if (HasSelection()) return DeleteSelection();
  if (!caret_.IsValid()) return;
  const int i = caret_.ItemNo;
  if (caret_.Offset < ItemLength(i)) return DeleteOneFrom(caret_, NextPosition(caret_), rvutTyping);
  if (i + 1 >= data_.Count()) return;
  // The caret is at the end of an item and the character to delete is the first of the next item
  // in the paragraph, so the range begins there and not at the caret.
  if (!data_.IsParaStart(i + 1)) return DeleteOneFrom({i + 1, 0}, NextPosition({i + 1, 0}), rvutTyping);
  if (IsFullWidth(i + 1)) return DeleteOneFrom({i + 1, 0}, {i + 1, 1}, rvutDelete);
  // A full-width item cannot take the next paragraph in, so nothing is deleted.
  if (IsFullWidth(i)) return;
  DeleteOneFrom(caret_, {i + 1, 0}, rvutMiscTyping);
}

// ---------------------------------------------------------------- paragraphs

TRVPosition TRVEditor::ParagraphAt(TRVStepRecorder& rec, TRVPosition at) {
  // An empty document first gets an empty paragraph, so that there is one to break. The break then
  // adds a second, and the caret ends in the lower one.
  if (data_.Count() == 0) {
    rec.Insert(0, QString(), NewTextItem(curTextStyle_, 0, false));
    at = {0, 0};
  }
  const bool atParaStart = at.Offset == 0 && data_.IsParaStart(at.ItemNo);
  const int k = SplitAt(rec, at);
  TRVPosition caret{k, 0};
  if (k < data_.Count() && !data_.IsParaStart(k)) {
    // Breaking inside a paragraph inserts nothing: the rest just stops continuing the line before.
    // In "ab|cd" the split makes "cd" item k, which then starts a paragraph.
    rec.SetFields(k, WithOption(WithOption(TRVItemFields::Of(*data_.GetItem(k)), rvioSameAsPrev, false), rvioBR, false));
  } else {
    // At a paragraph's end the new paragraph takes the styles that follow the current ones.
    const int paraNo = data_.GetItemPara(atParaStart ? k : k - 1);
    const int nextPara = data_.GetRVStyle()->ParaStyle(paraNo).NextParaNo;
    const int nextText = data_.GetRVStyle()->TextStyle(curTextStyle_).NextStyleNo;
    const bool useNext = !atParaStart;
    // At a paragraph's start an empty paragraph with the current styles goes in above, and the
    // caret stays with the old text, now at k + 1. A negative following style means that the
    // current one is kept.
    rec.Insert(k, QString(),
               NewTextItem(useNext && nextText >= 0 ? nextText : curTextStyle_,
                           useNext && nextPara >= 0 ? nextPara : paraNo, false));
    if (atParaStart) caret = {k + 1, 0};
  }
  return caret;
}

void TRVEditor::InsertParagraph() {
  // Enter on an empty list item ends the list there, as a word processor does.
  if (!HasSelection() && caret_.IsValid() && data_.Count() > 0) {
    const int first = data_.GetFirstParaItem(caret_.ItemNo);
    const int last = data_.GetLastParaItem(first);
    const bool emptyItem = IsListMarker(data_, first) && (last == first || (last == first + 1 && ItemLength(last) == 0 &&
                                                                             data_.GetItem(last)->IsText()));
    if (emptyItem) return RemoveLists(false);
  }
  auto action = Action::Start(*this, rvutMiscTyping);
  TRVStepRecorder rec(data_);
  const TRVPosition at = ClearSelectionFor(rec);
  const int first = data_.Count() > 0 && at.IsValid() ? data_.GetFirstParaItem(at.ItemNo) : -1;
  const auto* marker = IsListMarker(data_, first) ? static_cast<const TRVMarkerItemInfo*>(data_.GetItem(first)) : nullptr;
  // Copied by value before ParagraphAt changes the items, so nothing depends on the marker pointer
  // afterwards.
  const std::optional<std::pair<int, int>> list =
      marker ? std::optional{std::pair{marker->ListNo, marker->Level}} : std::nullopt;
  TRVPosition caret = ParagraphAt(rec, at);
  if (list) {
    // The new paragraph is the list's next item (Enter in the middle of an item splits it
    // into two items).
    const int start = data_.GetFirstParaItem(caret.ItemNo);
    if (!IsListMarker(data_, start)) {
      // Put before the paragraph's first item, the marker takes over the paragraph start, and the
      // text follows it in the same paragraph.
      PlaceItem(rec, {start, 0}, QString(), std::make_unique<TRVMarkerItemInfo>(list->first, list->second));
      // An empty new item is the marker and its empty text.
      caret = {start, 1};
    }
  }
  Finish(std::move(action), rec, caret, caret);
}

// ---------------------------------------------------------------- page breaks

void TRVEditor::InsertPageBreak() {
  if (!caret_.IsValid() || data_.Count() == 0) return;
  auto action = Action::Start(*this, rvutInsertPageBreak);
  TRVStepRecorder rec(data_);
  TRVPosition at = caret_;
  // The break is an option of a paragraph's first item, so a caret elsewhere first starts a new
  // paragraph there.
  if (!(at.Offset == 0 && data_.IsParaStart(at.ItemNo))) at = ParagraphAt(rec, at);
  const int first = data_.GetFirstParaItem(at.ItemNo);
  // When the option is already set no step is recorded here, so at a paragraph's start the action
  // stays empty and the history drops it.
  if (!data_.GetItem(first)->PageBreakBefore())
    rec.SetFields(first, WithOption(TRVItemFields::Of(*data_.GetItem(first)), rvioPageBreakBefore, true));
  Finish(std::move(action), rec, at, at);
}

bool TRVEditor::CanRemovePageBreak() const {
  return caret_.IsValid() && caret_.ItemNo < data_.Count() &&
         data_.GetItem(data_.GetFirstParaItem(caret_.ItemNo))->PageBreakBefore();
}

void TRVEditor::RemoveCurrentPageBreak() {
  if (!CanRemovePageBreak()) return;
  auto action = Action::Start(*this, rvutRemovePageBreak);
  TRVStepRecorder rec(data_);
  // The caret may be anywhere in the paragraph; the option sits on its first item.
  const int first = data_.GetFirstParaItem(caret_.ItemNo);
  rec.SetFields(first, WithOption(TRVItemFields::Of(*data_.GetItem(first)), rvioPageBreakBefore, false));
  Finish(std::move(action), rec, caret_, anchor_);
}

// ---------------------------------------------------------------- styles

void TRVEditor::ApplyTextStyle(int styleNo) {
  ConvertTextStyles([styleNo](int) { return styleNo; });
}

void TRVEditor::ConvertTextStyles(const std::function<int(int styleNo)>& convert) {
  if (!HasSelection()) {
    const int styleNo = convert(curTextStyle_);
    // An empty text at the caret takes the style as well, so an empty paragraph keeps it even if
    // nothing is typed. Otherwise the style changes only for the text typed next, and no action is
    // recorded.
    const auto* item = caret_.IsValid() ? AsText(data_, caret_.ItemNo) : nullptr;
    if (item && item->Text.isEmpty() && item->StyleNo != styleNo) {
      auto action = Action::Start(*this, rvutStyleNo);
      TRVStepRecorder rec(data_);
      TRVItemFields fields = TRVItemFields::Of(*item);
      fields.StyleNo = styleNo;
      rec.SetFields(caret_.ItemNo, fields);
      Finish(std::move(action), rec, caret_, anchor_);
    }
    // Comes after Finish, which sets the current style from the item at the caret and would
    // overwrite this one.
    curTextStyle_ = styleNo;
    typingOpen_ = false;
    return;
  }
  // Remembered so that the caret is at the same end of the selection afterwards.
  const bool caretAtEnd = Before(anchor_, caret_);
  auto [start, end] = Selection();
  auto action = Action::Start(*this, rvutStyleNo);
  TRVStepRecorder rec(data_);
  const int countBefore = data_.Count();
  const int b = SplitAt(rec, start);
  // end follows the split as it does in RemoveRange: it moves into the right half, or one item on
  // when it lies in a later item.
  if (data_.Count() != countBefore) end = end.ItemNo == start.ItemNo ? TRVPosition{b, end.Offset - start.Offset}
                                                                    : TRVPosition{end.ItemNo + 1, end.Offset};
  const int a = SplitAt(rec, end);
  for (int k = b; k < a; ++k) {
    const TCustomRVItemInfo* item = data_.GetItem(k);
    if (!item->IsText()) continue;
    const int styleNo = convert(item->StyleNo);
    // Text already in the wanted style gets no step.
    if (item->StyleNo == styleNo) continue;
    TRVItemFields fields = TRVItemFields::Of(*item);
    fields.StyleNo = styleNo;
    rec.SetFields(k, WithOption(fields, rvioUnicode, data_.GetRVStyle()->TextStyle(styleNo).Unicode));
  }
  // The converted items run from b to a - 1. The old positions may no longer fit after the splits,
  // so the selection is set again from the items.
  const TRVPosition first{b, 0};
  const TRVPosition last{a - 1, ItemLength(a - 1)};
  Finish(std::move(action), rec, caretAtEnd ? last : first, caretAtEnd ? first : last);
}

void TRVEditor::ApplyParaStyle(int paraNo) {
  if (!caret_.IsValid()) return;
  const auto [start, end] = Selection();
  auto action = Action::Start(*this, rvutPara);
  TRVStepRecorder rec(data_);
  const int last = data_.GetLastParaItem(end.ItemNo);
  // Goes from the first item of the first paragraph touched to the last item of the last one, so
  // whole paragraphs change even if the selection covers part of them. Without a selection that is
  // the caret's paragraph.
  for (int k = data_.GetFirstParaItem(start.ItemNo); k <= last; ++k) {
    const TCustomRVItemInfo* item = data_.GetItem(k);
    if (item->ParaNo == paraNo) continue;
    TRVItemFields fields = TRVItemFields::Of(*item);
    fields.ParaNo = paraNo;
    rec.SetFields(k, fields);
  }
  Finish(std::move(action), rec, caret_, anchor_);
}

// ---------------------------------------------------------------- undo

TRVChangeRange TRVEditor::TakeChange() { return std::exchange(Top().pending_, TRVChangeRange()); }

// after is true for a redo, which shows the selection as the action left it, and false for an
// undo, which shows it as it was before.
void TRVEditor::Undone(const TRVUndoAction& action, bool after) {
  const TRVPosition anchor = after ? action.AnchorAfter : action.AnchorBefore;
  const TRVPosition caret = after ? action.CaretAfter : action.CaretBefore;
  if (!action.Cell.IsValid()) {
    cellSelection_.reset();
    SetSelection(anchor, caret);
    return;
  }
  // The document's caret goes onto the table; the place in the cell is handed out.
  SetCaret({action.Cell.Outer().TableItemNo, 0}, false);
  // The positions count items of the cell, so they cannot be this editor's own caret.
  cellSelection_ = CellSelection{action.Cell, anchor, caret};
}

bool TRVEditor::Undo() {
  // The history is in the top editor, so a cell's editor passes the call on.
  if (host_) return host_->Undo();
  // The open group's action may be about to leave the undo list; edits after this must not be
  // added to it.
  group_ = nullptr;
  // Read before the steps are swapped, because the pending range needs the revision the document
  // had just before the undo, not the one stored when the action was first made.
  const std::uint64_t revision = root_.Revision();
  const TRVUndoAction* action = undo_.Undo(root_);
  if (!action) return false;
  TRVChangeRange range = action->Range.Reversed();
  range.RevisionBefore = revision;
  pending_.Append(range);
  Undone(*action, false);
  return true;
}

bool TRVEditor::Redo() {
  if (host_) return host_->Redo();
  // As in Undo, the group is closed and the revision is read before the steps run. The range is
  // used as recorded, since a redo goes in the action's own direction.
  group_ = nullptr;
  const std::uint64_t revision = root_.Revision();
  const TRVUndoAction* action = undo_.Redo(root_);
  if (!action) return false;
  TRVChangeRange range = action->Range;
  range.RevisionBefore = revision;
  pending_.Append(range);
  Undone(*action, true);
  return true;
}

}  // namespace richdoc
