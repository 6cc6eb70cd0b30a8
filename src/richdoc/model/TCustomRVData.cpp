/*
 * Keeps a list of items and the paragraphs they form in step while items are added, moved, removed
 * and edited. Appending puts the item into the list first and then lets PlaceInParagraph decide
 * whether it continues the last paragraph; InsertItem alone leaves that choice to its caller.
 * Names of non-text items sit in a separate hash keyed by the item's address, so code that moves
 * or removes items has to update both. Changes end in Changed, which carries a new revision up
 * through the owners.
 */
#include "richdoc/model/TCustomRVData.h"

#include <QRegularExpression>
#include <stdexcept>

#include "codepages/RVCodePage.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

TCustomRVData::~TCustomRVData() {
  for (auto& item : items_) item->AttachTo(nullptr);
}

void TCustomRVData::Changed() {
  revision_ = NextRevision();
  // Changed on the owner's data repeats these steps there, so an edit in a nested table climbs
  // cell by cell until it reaches data without an owner.
  if (ownerItem_) ownerItem_->Touch();
  if (ownerData_) ownerData_->Changed();
}

void TCustomRVData::DrainFrom(TCustomRVData& source) {
  // Draining data into itself would append to the vector being walked. An empty source leaves both
  // revisions as they were.
  if (&source == this || source.items_.empty()) return;
  items_.reserve(items_.size() + source.items_.size());
  for (auto& item : source.items_) {
    // The name has to be copied before the move below empties the pointer. The key stays right
    // afterwards, because moving a unique_ptr does not change the item's address.
    if (auto it = source.names_.find(item.get()); it != source.names_.end()) names_.insert(item.get(), it.value());
    item->AttachTo(this);
    item->Touch();
    items_.push_back(std::move(item));
  }
  // Only null pointers are left in the vector by now; clearing it brings Count back to 0.
  source.items_.clear();
  source.names_.clear();
  source.Changed();
  Changed();
}

TCustomRVItemInfo* TCustomRVData::GetItem(int itemNo) const {
  if (itemNo < 0 || itemNo >= Count()) throw std::out_of_range("item index out of range");
  return items_[static_cast<size_t>(itemNo)].get();
}

// Reads the style from the paragraph's first item, whatever the given item itself holds.
int TCustomRVData::GetItemPara(int itemNo) const { return GetItem(GetFirstParaItem(itemNo))->ParaNo; }

QString TCustomRVData::GetItemText(int itemNo) const {
  const TCustomRVItemInfo* item = GetItem(itemNo);
  if (const auto* text = dynamic_cast<const TRVTextItemInfo*>(item)) return text->Text;
  // An item that was never named gives an empty string.
  return names_.value(item);
}

std::string TCustomRVData::GetItemTextA(int itemNo) const {
  const TCustomRVItemInfo* item = GetItem(itemNo);
  // IsText comes first because other items have a negative StyleNo, which is no index into the
  // text styles. They, and data without a style sheet, use code page 0.
  const std::uint32_t codePage = item->IsText() && style_ ? CharsetToCodePage(style_->TextStyle(item->StyleNo).Charset) : 0;
  const QString text = GetItemText(itemNo);
  return Utf16ToCodePage(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())),
                         codePage);
}

// Item 0 starts a paragraph whatever its flag says, so the backward walks can stop there.
bool TCustomRVData::IsParaStart(int itemNo) const { return itemNo == 0 || !GetItem(itemNo)->SameAsPrev(); }

bool TCustomRVData::IsFromNewLine(int itemNo) const { return IsParaStart(itemNo) || GetItem(itemNo)->BR(); }

int TCustomRVData::GetFirstParaItem(int itemNo) const {
  // Called for its range check alone: it throws on a bad index, and the loop can then index the
  // vector directly.
  GetItem(itemNo);
  while (itemNo > 0 && items_[static_cast<size_t>(itemNo)]->SameAsPrev()) --itemNo;
  return itemNo;
}

int TCustomRVData::GetLastParaItem(int itemNo) const {
  GetItem(itemNo);
  while (itemNo + 1 < Count() && items_[static_cast<size_t>(itemNo) + 1]->SameAsPrev()) ++itemNo;
  return itemNo;
}

void TCustomRVData::Clear() {
  for (auto& item : items_) item->AttachTo(nullptr);
  items_.clear();
  names_.clear();
  Changed();
}

// Appends the item and returns a pointer the list still owns. Its paragraph fields are not set
// yet, so the caller must go on to PlaceInParagraph.
TRVTextItemInfo* TCustomRVData::NewTextItem(int styleNo, const QString& text) {
  auto item = std::make_unique<TRVTextItemInfo>(styleNo, text);
  if (style_ && style_->TextStyle(styleNo).Unicode) item->ItemOptions |= rvioUnicode;
  auto* raw = item.get();
  items_.push_back(std::move(item));
  return raw;
}

// A full-width item (break, table) never shares a paragraph, so it neither continues one
// nor is continued; it keeps the paragraph style it was given, or 0.
void TCustomRVData::PlaceInParagraph(TCustomRVItemInfo& item, int paraNo) {
  // The item must already be the last in the list; index - 1 is then the item before it, and an
  // index of 0 means there is none.
  const int index = Count() - 1;
  const bool alone = index > 0 && (item.GetBoolValue(rvbpFullWidth) ||
                                   items_[static_cast<size_t>(index) - 1]->GetBoolValue(rvbpFullWidth));
  // After an item with ParaNo 2, a paraNo of -1 continues that paragraph and copies the 2, while a
  // paraNo of 3 starts a new one in style 3.
  if (paraNo < 0 && index > 0 && !alone) {
    item.SetSameAsPrev(true);
    item.ParaNo = items_[static_cast<size_t>(index) - 1]->ParaNo;
  } else {
    item.SetSameAsPrev(false);
    // Reached with -1 when the item is the first or has to stand alone. A break after a paragraph
    // of style 2 starts its own paragraph in style 2; as the first item it gets 0.
    item.ParaNo = paraNo >= 0 ? paraNo : (index > 0 ? items_[static_cast<size_t>(index) - 1]->ParaNo : 0);
  }
  item.Touch();
  Changed();
}

void TCustomRVData::AddNL(const QString& text, int styleNo, int paraNo) {
  PlaceInParagraph(*NewTextItem(styleNo, ReplaceTabs(text, styleNo, false)), paraNo);
}

void TCustomRVData::AddNLA(const std::string& text, int styleNo, int paraNo) {
  const std::uint32_t codePage = style_ ? CharsetToCodePage(style_->TextStyle(styleNo).Charset) : 0;
  const std::u16string wide = CodePageToUtf16(text, codePage);
  // The length is passed along, so zero characters inside the text do not end it.
  AddNL(QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size())), styleNo, paraNo);
}

void TCustomRVData::AddTab(int textStyleNo, int paraNo) {
  auto item = std::make_unique<TRVTabItemInfo>(textStyleNo);
  item->ParaNo = paraNo;
  AddItem({}, std::move(item));
}

void TCustomRVData::AddBreak(int width, TRVBreakStyle style, graphics::TColor color) {
  // ParaNo keeps the -1 set by the item's constructor, so the break takes the style of the
  // paragraph before it.
  auto item = std::make_unique<TRVBreakItemInfo>(width, style, color);
  AddItem({}, std::move(item));
}

void TCustomRVData::AddPictureEx(const QString& name, QImage image, int paraNo, TRVVAlign align) {
  auto item = std::make_unique<TRVGraphicItemInfo>(std::move(image), align, false);
  item->ParaNo = paraNo;
  AddItem(name, std::move(item));
}

void TCustomRVData::AddHotPicture(const QString& name, QImage image, int paraNo, TRVVAlign align) {
  auto item = std::make_unique<TRVGraphicItemInfo>(std::move(image), align, true);
  item->ParaNo = paraNo;
  AddItem(name, std::move(item));
}

void TCustomRVData::AddBulletEx(const QString& name, int imageIndex, const TRVImageList* imageList, int paraNo) {
  auto item = std::make_unique<TRVBulletItemInfo>(imageIndex, imageList);
  item->ParaNo = paraNo;
  AddItem(name, std::move(item));
}

void TCustomRVData::AddHotspotEx(const QString& name, int imageIndex, int hotImageIndex,
                                 const TRVImageList* imageList, int paraNo) {
  auto item = std::make_unique<TRVHotspotItemInfo>(imageIndex, hotImageIndex, imageList);
  item->ParaNo = paraNo;
  AddItem(name, std::move(item));
}

void TCustomRVData::AddControlEx(const QString& name, TRVControl control, int paraNo, TRVVAlign align) {
  auto item = std::make_unique<TRVControlItemInfo>(std::move(control), align);
  item->ParaNo = paraNo;
  AddItem(name, std::move(item));
}

TCustomRVItemInfo* TCustomRVData::AddItem(const QString& name, std::unique_ptr<TCustomRVItemInfo> item) {
  // Read before the move below, which leaves item null.
  const int paraNo = item->ParaNo;
  TCustomRVItemInfo* raw = InsertItem(Count(), name, std::move(item));
  PlaceInParagraph(*raw, paraNo);
  return raw;
}

// Apart from index 0, the item's SameAsPrev and ParaNo are kept as given, so a caller inserting
// inside a paragraph must set them beforehand. Items after it that continue a paragraph will then
// continue the inserted item's.
TCustomRVItemInfo* TCustomRVData::InsertItem(int index, const QString& text, std::unique_ptr<TCustomRVItemInfo> item) {
  if (index < 0 || index > Count()) throw std::out_of_range("insertion index out of range");
  if (auto* textItem = dynamic_cast<TRVTextItemInfo*>(item.get())) {
    textItem->Text = text;
    if (style_ && style_->TextStyle(textItem->StyleNo).Unicode) textItem->ItemOptions |= rvioUnicode;
  } else if (!text.isEmpty()) {
    names_.insert(item.get(), text);
  }
  // Nothing stands before index 0 to be continued.
  if (index == 0) item->SetSameAsPrev(false);
  item->Touch();
  TCustomRVItemInfo* raw = item.get();
  raw->AttachTo(this);
  items_.insert(items_.begin() + index, std::move(item));
  // The following item has a new neighbour, so it is marked as well.
  if (index + 1 < Count()) items_[static_cast<size_t>(index) + 1]->Touch();
  Changed();
  return raw;
}

std::unique_ptr<TCustomRVItemInfo> TCustomRVData::RemoveItem(int itemNo) {
  // Throws on a bad index before anything has changed.
  GetItem(itemNo);
  auto item = std::move(items_[static_cast<size_t>(itemNo)]);
  // From here on itemNo means the item that followed the removed one.
  items_.erase(items_.begin() + itemNo);
  // The returned item no longer has its name; a caller that wants to put it back must read the
  // name before removing it. A text item carries its text with it.
  names_.remove(item.get());
  item->AttachTo(nullptr);
  // The item after a removed paragraph start takes over the start of its paragraph.
  if (itemNo < Count() && !item->SameAsPrev() && items_[static_cast<size_t>(itemNo)]->SameAsPrev()) {
    // Removing the start of a paragraph with ParaNo 3 makes the next item the start, with ParaNo
    // 3. Otherwise it would join the paragraph before.
    items_[static_cast<size_t>(itemNo)]->SetSameAsPrev(false);
    items_[static_cast<size_t>(itemNo)]->ParaNo = item->ParaNo;
  }
  if (itemNo < Count()) items_[static_cast<size_t>(itemNo)]->Touch();
  Changed();
  return item;
}

void TCustomRVData::SetItemText(int itemNo, const QString& text) {
  TCustomRVItemInfo* item = GetItem(itemNo);
  if (auto* textItem = dynamic_cast<TRVTextItemInfo*>(item)) {
    textItem->Text = text;
  } else {
    // Replaces an earlier name, as the hash holds one per item.
    names_.insert(item, text);
  }
  ItemChanged(itemNo);
}

void TCustomRVData::SetItemTag(int itemNo, const TRVTag& tag) {
  GetItem(itemNo)->Tag = tag;
  Changed();
}

void TCustomRVData::SetItemExtraIntProperty(int itemNo, TRVExtraItemIntProperty prop, int value) {
  GetItem(itemNo)->SetExtraIntProperty(prop, value);
  ItemChanged(itemNo);
}

void TCustomRVData::ItemChanged(int itemNo) {
  GetItem(itemNo)->Touch();
  Changed();
}

void TCustomRVData::SetCheckpointInfo(int itemNo, const TRVTag& tag, const QString& name, bool raiseEvent) {
  auto& cp = GetItem(itemNo)->Checkpoint;
  // An existing checkpoint is reused and overwritten, so an item has at most one and a pointer
  // from GetCheckpoint stays valid.
  if (!cp) cp = std::make_unique<TRVCheckpointData>();
  cp->Tag = tag;
  cp->Name = name;
  cp->RaiseEvent = raiseEvent;
  ItemChanged(itemNo);
}

void TCustomRVData::RemoveCheckpoint(int itemNo) {
  GetItem(itemNo)->Checkpoint.reset();
  ItemChanged(itemNo);
}

std::vector<int> TCustomRVData::CheckpointItems() const {
  std::vector<int> out;
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)]->Checkpoint) out.push_back(i);
  }
  return out;
}

QString TCustomRVData::ReplaceTabs(const QString& text, int, bool) const {
  // The number of blanks does not depend on the column: with SpacesInTab at 4, a tab always
  // becomes four. Without a style sheet the tabs stay.
  if (!style_ || style_->SpacesInTab <= 0 || !text.contains(QLatin1Char('\t'))) return text;
  QString spaces(style_->SpacesInTab, QLatin1Char(' '));
  QString out = text;
  out.replace(QLatin1Char('\t'), spaces);
  return out;
}

namespace {

bool IsEmptyText(const TCustomRVItemInfo& item) {
  const auto* text = dynamic_cast<const TRVTextItemInfo*>(&item);
  return text && text->Text.isEmpty();
}

}  // namespace

// Reports the first fault in list order and stops there. Without a style sheet the style ranges
// are not checked, but the paragraph rules still are.
QString TCustomRVData::ConsistencyFault() const {
  const auto fault = [](int itemNo, const char* what) {
    return QStringLiteral("item %1: %2").arg(itemNo).arg(QString::fromLatin1(what));
  };
  const int textStyles = style_ ? static_cast<int>(style_->TextStyles.size()) : 0;
  const int paraStyles = style_ ? static_cast<int>(style_->ParaStyles.size()) : 0;
  for (int i = 0; i < Count(); ++i) {
    const TCustomRVItemInfo& item = *items_[static_cast<size_t>(i)];
    const bool paraStart = IsParaStart(i);
    const bool paraEnd = i + 1 >= Count() || IsParaStart(i + 1);
    // The flag itself is tested, because IsParaStart answers true for item 0 even when it is set.
    if (i == 0 && item.SameAsPrev()) return fault(i, "the first item continues a paragraph");
    if (item.IsText() && style_ && item.StyleNo >= textStyles) return fault(i, "text style out of range");
    if (style_ && (item.ParaNo < 0 || item.ParaNo >= paraStyles)) return fault(i, "paragraph style out of range");
    // Comparing with the item just before is enough, since equality carries along from the
    // paragraph's start.
    if (!paraStart && item.ParaNo != items_[static_cast<size_t>(i) - 1]->ParaNo)
      return fault(i, "a paragraph style other than its paragraph's");
    if (item.GetBoolValue(rvbpFullWidth) && !(paraStart && paraEnd))
      return fault(i, "a full-width item shares its paragraph");
    // An empty paragraph is one empty text, after its list marker in a list.
    const bool afterMarker = !paraStart && IsParaStart(i - 1) && items_[static_cast<size_t>(i) - 1]->StyleNo == rvsListMarker;
    // An empty text passes alone or as the last item right after a marker; after another text it
    // fails. afterMarker looks at item i - 1 only when i is not a paragraph start, which rules out
    // i = 0.
    if (IsEmptyText(item) && !((paraStart || afterMarker) && paraEnd)) return fault(i, "an empty text beside other items");
    if (item.StyleNo == rvsListMarker && !paraStart) return fault(i, "a list marker inside a paragraph");
    if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(&item)) {
      if (table->RowCount() == 0 || table->ColCount() == 0) return fault(i, "a table without cells");
      QString inner;
      table->ForEachCell([&](int r, int c, const TRVTableCellData& cell) {
        // The walk over the cells goes on after a fault, so this keeps the first one from being
        // overwritten.
        if (!inner.isEmpty()) return;
        if (cell.Count() == 0) {
          inner = QStringLiteral("an empty cell");
        } else if (QString cellFault = cell.ConsistencyFault(); !cellFault.isEmpty()) {
          // The recursion builds a path through nested tables, such as "item 4: cell 1,0: item 0:
          // text style out of range".
          inner = QStringLiteral("cell %1,%2: %3").arg(r).arg(c).arg(cellFault);
        }
      });
      if (!inner.isEmpty()) return QStringLiteral("item %1: %2").arg(i).arg(inner);
    }
  }
  return {};
}

}  // namespace richdoc
