/*
 * Copies items and selected ranges from one document's data into another. CopyRange goes through
 * the items from start to end, has CloneItem duplicate each, cuts the text at both ends of the
 * selection and appends the result. CloneItem in turn gets an object of the right class from
 * NewOfKind and adds the fields all items share.
 */
#include "richdoc/model/RVFragments.h"

#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"

namespace richdoc {

namespace {

template <class T>
const T* As(const TCustomRVItemInfo& item) {
  return dynamic_cast<const T*>(&item);
}

// Carries over only what belongs to each class; the shared fields are left to CloneItem. A new
// item class needs a branch here, or its items give null and CopyRange leaves them out.
std::unique_ptr<TCustomRVItemInfo> NewOfKind(const TCustomRVItemInfo& item) {
  if (const auto* text = As<TRVTextItemInfo>(item)) return std::make_unique<TRVTextItemInfo>(text->StyleNo, text->Text);
  if (const auto* tab = As<TRVTabItemInfo>(item)) return std::make_unique<TRVTabItemInfo>(tab->TextStyleNo);
  if (const auto* line = As<TRVBreakItemInfo>(item))
    return std::make_unique<TRVBreakItemInfo>(line->LineWidth, line->BreakStyle, line->Color);
  if (const auto* picture = As<TRVGraphicItemInfo>(item)) {
    // Whether the picture is a hot one is told by its StyleNo, as both kinds share one class.
    auto copy = std::make_unique<TRVGraphicItemInfo>(picture->Image, picture->Align, picture->StyleNo == rvsHotPicture);
    copy->Graphic = picture->Graphic;
    copy->Valid = picture->Valid;
    copy->ImageWidth = picture->ImageWidth;
    copy->ImageHeight = picture->ImageHeight;
    return copy;
  }
  if (const auto* hotspot = As<TRVHotspotItemInfo>(item))
    return std::make_unique<TRVHotspotItemInfo>(hotspot->ImageIndex, hotspot->HotImageIndex, hotspot->ImageList);
  if (const auto* bullet = As<TRVBulletItemInfo>(item))
    return std::make_unique<TRVBulletItemInfo>(bullet->ImageIndex, bullet->ImageList, bullet->StyleNo);
  if (const auto* control = As<TRVControlItemInfo>(item)) {
    auto copy = std::make_unique<TRVControlItemInfo>(control->Control, control->Align);
    copy->Resizable = control->Resizable;
    return copy;
  }
  if (const auto* table = As<TRVTableItemInfo>(item)) return table->Clone();
  if (const auto* marker = As<TRVMarkerItemInfo>(item))
    return std::make_unique<TRVMarkerItemInfo>(marker->ListNo, marker->Level, marker->StartFrom, marker->Reset);
  return nullptr;
}

}  // namespace

std::unique_ptr<TCustomRVItemInfo> CloneItem(const TCustomRVItemInfo& item) {
  auto copy = NewOfKind(item);
  if (!copy) return nullptr;
  copy->StyleNo = item.StyleNo;
  copy->ParaNo = item.ParaNo;
  copy->ItemOptions = item.ItemOptions;
  copy->Tag = item.Tag;
  copy->Hint = item.Hint;
  // The checkpoint is owned by its item, so the copy gets one of its own.
  if (item.Checkpoint) copy->Checkpoint = std::make_unique<TRVCheckpointData>(*item.Checkpoint);
  return copy;
}

void CopyRange(const TCustomRVData& from, TRVPosition start, TRVPosition end, TCustomRVData& into) {
  if (!start.IsValid() || !end.IsValid() || from.Count() == 0) return;
  bool first = true;
  for (int k = start.ItemNo; k <= end.ItemNo && k < from.Count(); ++k) {
    const TCustomRVItemInfo& item = *from.GetItem(k);
    auto copy = CloneItem(item);
    if (!copy) continue;
    QString text = from.GetItemText(k);
    if (auto* t = dynamic_cast<TRVTextItemInfo*>(copy.get())) {
      // Only the end items are cut: with "Hello world" as both first and last item and offsets 6
      // and 11, mid(6, 5) leaves "world". An item between them is taken whole.
      const int a = k == start.ItemNo ? start.Offset : 0;
      const int b = k == end.ItemNo ? end.Offset : static_cast<int>(t->Text.size());
      // An empty slice is dropped, except when the item's text is itself empty, so that blank
      // paragraphs survive the copy.
      if (a >= b && !(a == 0 && b == 0 && t->Text.isEmpty())) continue;
      t->Text = t->Text.mid(a, b - a);
      text = t->Text;
    } else if ((k == start.ItemNo && start.Offset >= 1) || (k == end.ItemNo && end.Offset == 0)) {
      continue;  // the selection only touches the object's edge
    }
    // The first item actually copied may come from the middle of a paragraph or line, so it is
    // made a paragraph start and given its paragraph's style. Skipped items leave the flag set for
    // the next one.
    if (first) {
      copy->SetSameAsPrev(false);
      copy->SetBR(false);
      copy->ParaNo = from.GetItemPara(k);
      first = false;
    }
    into.InsertItem(into.Count(), text, std::move(copy));
  }
}

}  // namespace richdoc
