// The editor's operations on the current item (the item at the caret), its checkpoints and
// its hyperlinks: what item dialogs read and write, and what the mouse does over a link.

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/RVTextItems.h"
#include "richdoc/widget/RichDocEdit.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

// ---------------------------------------------------------------- the current item

template <class Item>
const Item* TRichDocEdit::CurrentAs() const {
  // Null means either no current item or an item of another class, so callers need only one test.
  // The cast also accepts derived classes: asked for TRVBulletItemInfo, it returns a hotspot too.
  const int itemNo = CurItemNo();
  return itemNo < 0 ? nullptr : dynamic_cast<const Item*>(Active().Data().GetItem(itemNo));
}

// Without a current item the result is 0, which is also the number of a text style, so 0 alone
// does not prove that there is an item.
int TRichDocEdit::GetCurItemStyle() const {
  const int itemNo = CurItemNo();
  return itemNo < 0 ? 0 : Active().Data().GetItemStyle(itemNo);
}

QString TRichDocEdit::GetCurrentItemText() const {
  const int itemNo = CurItemNo();
  return itemNo < 0 ? QString() : Active().Data().GetItemText(itemNo);
}

std::string TRichDocEdit::GetCurrentItemTextA() const {
  const int itemNo = CurItemNo();
  return itemNo < 0 ? std::string() : Active().Data().GetItemTextA(itemNo);
}

void TRichDocEdit::SetCurrentItemText(const QString& text) {
  const int itemNo = CurItemNo();
  // Setting the text the item already has starts no edit.
  if (itemNo < 0 || Active().Data().GetItemText(itemNo) == text) return;
  Edit([&] { Active().SetItemName(itemNo, text); });
}

TRVTag TRichDocEdit::GetCurrentTag() const {
  const int itemNo = CurItemNo();
  return itemNo < 0 ? TRVTag() : Active().Data().GetItemTag(itemNo);
}

void TRichDocEdit::SetCurrentTag(const TRVTag& tag) {
  const int itemNo = CurItemNo();
  // A null tag and an empty one are different tags (none, and an empty string).
  if (itemNo < 0) return;
  const TRVTag old = Active().Data().GetItemTag(itemNo);
  // Both tests are needed because a null and an empty tag may compare equal. With no tag set and
  // an empty string given, isNull differs and the edit goes ahead.
  if (old == tag && old.isNull() == tag.isNull()) return;
  Edit([&] { Active().SetItemTag(itemNo, tag); });
}

// The last step of the SetCurrent...Info methods: they clone the item, change the clone and hand
// over its ownership here, so the item in the document is never altered in place. There is no
// check for a missing item, so the caller must have found one through CurrentAs first.
void TRichDocEdit::ReplaceCurrent(std::unique_ptr<TCustomRVItemInfo> copy, const QString& name) {
  const int itemNo = CurItemNo();
  Edit([&] { Active().ReplaceItem(itemNo, std::move(copy), rvutModifyItem, name); });
}

std::optional<TRVPictureInfo> TRichDocEdit::GetCurrentPictureInfo() const {
  const auto* picture = CurrentAs<TRVGraphicItemInfo>();
  if (!picture) return std::nullopt;
  // Image is filled only when there is no Graphic; SetCurrentPictureInfo gives Graphic the same
  // precedence.
  return TRVPictureInfo{GetCurrentItemText(), picture->Graphic, picture->Graphic ? QImage() : picture->Image,
                        picture->Align, picture->Tag};
}

void TRichDocEdit::SetCurrentPictureInfo(const TRVPictureInfo& info) {
  const auto* picture = CurrentAs<TRVGraphicItemInfo>();
  // An info with neither a Graphic nor an Image is refused, so a picture item cannot be emptied
  // this way.
  if (!picture || (!info.Graphic && info.Image.isNull())) return;
  auto copy = CloneItem(*picture);
  auto* changed = static_cast<TRVGraphicItemInfo*>(copy.get());
  // Images are compared only when the new info has no Graphic, since Image is ignored otherwise.
  // Writing back an unchanged info therefore counts as the same picture, and a size set on the
  // item survives a change of only its name, tag or alignment.
  const bool newPicture = info.Graphic != picture->Graphic || (!info.Graphic && info.Image != picture->Image);
  changed->Graphic = info.Graphic;
  changed->Image = info.Graphic ? QImage() : info.Image;
  changed->Align = info.VAlign;
  changed->Tag = info.Tag;
  if (newPicture) {
    // A size fixed for the old picture would stretch the new one: it shows at its own size.
    changed->ImageWidth = 0;
    changed->ImageHeight = 0;
    changed->Valid = true;
  }
  ReplaceCurrent(std::move(copy), info.Name);
}

std::optional<TRVBulletInfo> TRichDocEdit::GetCurrentBulletInfo() const {
  const auto* bullet = CurrentAs<TRVBulletItemInfo>();
  if (!bullet) return std::nullopt;
  const auto* hotspot = dynamic_cast<const TRVHotspotItemInfo*>(bullet);
  // A plain bullet has no hot image, so its own index stands in: a bullet with image 3 reports 3
  // for both.
  return TRVBulletInfo{GetCurrentItemText(), bullet->ImageIndex, hotspot ? hotspot->HotImageIndex : bullet->ImageIndex,
                       bullet->ImageList, bullet->Tag};
}

void TRichDocEdit::SetCurrentBulletInfo(const QString& name, int imageIndex, const TRVImageList* imageList,
                                        const TRVTag& tag) {
  const auto* bullet = CurrentAs<TRVBulletItemInfo>();
  // CurrentAs lets hotspots through as bullets, so the style number is what keeps them out;
  // SetCurrentHotspotInfo handles those with both of their indexes.
  if (!bullet || bullet->StyleNo != rvsBullet) return;
  auto copy = CloneItem(*bullet);
  auto* changed = static_cast<TRVBulletItemInfo*>(copy.get());
  changed->ImageIndex = imageIndex;
  // A null list keeps the item's present list, and imageIndex then refers to that one.
  if (imageList) changed->ImageList = imageList;
  changed->Tag = tag;
  ReplaceCurrent(std::move(copy), name);
}

void TRichDocEdit::SetCurrentHotspotInfo(const QString& name, int imageIndex, int hotImageIndex,
                                         const TRVImageList* imageList, const TRVTag& tag) {
  const auto* hotspot = CurrentAs<TRVHotspotItemInfo>();
  if (!hotspot) return;
  auto copy = CloneItem(*hotspot);
  auto* changed = static_cast<TRVHotspotItemInfo*>(copy.get());
  changed->ImageIndex = imageIndex;
  changed->HotImageIndex = hotImageIndex;
  if (imageList) changed->ImageList = imageList;
  changed->Tag = tag;
  ReplaceCurrent(std::move(copy), name);
}

std::optional<TRVControlInfo> TRichDocEdit::GetCurrentControlInfo() const {
  const auto* control = CurrentAs<TRVControlItemInfo>();
  if (!control) return std::nullopt;
  return TRVControlInfo{GetCurrentItemText(), control->Control, control->Align, control->Tag};
}

// Changes only name, alignment and tag; the size goes through ResizeCurrentControl.
void TRichDocEdit::SetCurrentControlInfo(const QString& name, TRVVAlign align, const TRVTag& tag) {
  const auto* control = CurrentAs<TRVControlItemInfo>();
  if (!control) return;
  auto copy = CloneItem(*control);
  auto* changed = static_cast<TRVControlItemInfo*>(copy.get());
  changed->Align = align;
  changed->Tag = tag;
  ReplaceCurrent(std::move(copy), name);
}

void TRichDocEdit::ResizeCurrentControl(int width, int height) {
  const auto* control = CurrentAs<TRVControlItemInfo>();
  if (!control || (control->Control.Width == width && control->Control.Height == height)) return;
  // The item number counts within the data being edited, which may be a table cell, so the cell's
  // address has to go with it.
  ResizeControl(Active().Cell(), CurItemNo(), QSize(width, height));
}

std::optional<TRVBreakInfo> TRichDocEdit::GetCurrentBreakInfo() const {
  const auto* line = CurrentAs<TRVBreakItemInfo>();
  if (!line) return std::nullopt;
  return TRVBreakInfo{static_cast<std::uint8_t>(line->LineWidth), line->BreakStyle, line->Color, line->Tag};
}

void TRichDocEdit::SetCurrentBreakInfo(std::uint8_t width, TRVBreakStyle style, graphics::TColor color,
                                       const TRVTag& tag) {
  const auto* line = CurrentAs<TRVBreakItemInfo>();
  if (!line) return;
  auto copy = CloneItem(*line);
  auto* changed = static_cast<TRVBreakItemInfo*>(copy.get());
  changed->LineWidth = width;
  changed->BreakStyle = style;
  changed->Color = color;
  changed->Tag = tag;
  // TRVBreakInfo has no name, but ReplaceCurrent sets one, so the present name is passed back to
  // keep it.
  ReplaceCurrent(std::move(copy), GetCurrentItemText());
}

// ---------------------------------------------------------------- checkpoints

// Checkpoints are the document's own: in a table cell, the table's item carries them.
namespace {
int CaretItem(const TRVEditor& editor) {
  const TRVPosition caret = editor.Caret();
  // The second test covers a caret whose item does not exist, as item 0 of an empty document.
  return caret.IsValid() && caret.ItemNo < editor.Data().Count() ? caret.ItemNo : -1;
}
}  // namespace

TRVCheckpointRef TRichDocEdit::GetCurrentCheckpoint() const {
  const int itemNo = CaretItem(editor_);
  return itemNo >= 0 && doc_.GetCheckpoint(itemNo) ? TRVCheckpointRef{itemNo} : TRVCheckpointRef{};
}

// Starting from -1 makes the search begin at item 0.
TRVCheckpointRef TRichDocEdit::GetFirstCheckpoint() const { return GetNextCheckpoint(TRVCheckpointRef{-1}); }

TRVCheckpointRef TRichDocEdit::GetNextCheckpoint(TRVCheckpointRef checkpoint) const {
  for (int i = checkpoint.ItemNo + 1; i < doc_.Count(); ++i) {
    if (doc_.GetCheckpoint(i)) return TRVCheckpointRef{i};
  }
  return {};
}

// The reference must name an item that has a checkpoint now, since the pointer is dereferenced
// unchecked. An edit that removes the checkpoint or shifts item numbers makes an earlier reference
// unusable here.
const TRVCheckpointData& TRichDocEdit::GetCheckpointInfo(TRVCheckpointRef checkpoint) const {
  return *doc_.GetCheckpoint(checkpoint.ItemNo);
}

// The number is the count of checkpoints before the item: with checkpoints on items 2, 5 and 9,
// the one on item 5 is number 1.
int TRichDocEdit::GetCheckpointNo(TRVCheckpointRef checkpoint) const {
  int no = 0;
  for (int i = 0; i < checkpoint.ItemNo; ++i) no += doc_.GetCheckpoint(i) ? 1 : 0;
  return no;
}

QPoint TRichDocEdit::GetCheckpointXY(TRVCheckpointRef checkpoint) const {
  // The document looks checkpoints up by their number, not by item, hence the conversion. Without
  // a known position the result is (0, 0).
  return doc_.GetCheckpointXY(GetCheckpointNo(checkpoint)).value_or(QPoint());
}

void TRichDocEdit::SetCurrentCheckpointInfo(const TRVTag& tag, const QString& name, bool raiseEvent) {
  const int itemNo = CaretItem(editor_);
  if (itemNo < 0) return;
  const TRVCheckpointData checkpoint{name, tag, raiseEvent};
  Edit([&] { editor_.SetItemCheckpoint(itemNo, &checkpoint); });
}

void TRichDocEdit::RemoveCurrentCheckpoint() {
  const int itemNo = CaretItem(editor_);
  if (itemNo < 0) return;
  // A null checkpoint removes the one on the item.
  Edit([&] { editor_.SetItemCheckpoint(itemNo, nullptr); });
}

// ---------------------------------------------------------------- hyperlinks

namespace {

// Style numbers from 0 up are text styles, where the style decides; negative ones are item kinds,
// of which only hot pictures and hotspots are links.
bool IsJump(const TCustomRVData& data, int itemNo) {
  const int styleNo = data.GetItemStyle(itemNo);
  if (styleNo >= 0) return data.GetRVStyle()->TextStyle(styleNo).Jump;
  return styleNo == rvsHotPicture || styleNo == rvsHotspot;
}

// Visits the hyperlinks of data in document order until visit returns true; returns whether
// it did.
template <class Visit>
bool ForEachJump(const TCustomRVData& data, Visit&& visit) {
  // A table's links are visited at the table's own place, row by row and into nested tables. With
  // one link before a table, two in its cells and one after, the visits run 0, 1 and 2, 3.
  for (int i = 0; i < data.Count(); ++i) {
    if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i))) {
      for (int r = 0; r < table->RowCount(); ++r) {
        for (int c = 0; c < table->ColCount(); ++c) {
          const TCustomRVData* cell = table->GetCells(r, c);
          // Passing true up through each level of the recursion stops the whole walk, not just
          // this cell.
          if (cell && ForEachJump(*cell, visit)) return true;
        }
      }
    } else if (IsJump(data, i) && visit(TRVJumpPoint{&data, i})) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Link ids are not stored: an id is the link's place in the ForEachJump order, so adding or
// removing a link shifts the ids after it. An id past the last link gives an invalid point.
TRVJumpPoint TRichDocEdit::GetJumpPointLocation(int id) const {
  TRVJumpPoint found;
  if (id < 0) return found;
  int n = 0;
  ForEachJump(doc_, [&](TRVJumpPoint point) {
    if (n++ != id) return false;
    found = point;
    return true;
  });
  return found;
}

// The inverse of GetJumpPointLocation, by the same walk; -1 when the point is not a link of the
// document.
int TRichDocEdit::GetJumpPointId(TRVJumpPoint point) const {
  int n = 0;
  const bool found = ForEachJump(doc_, [&](TRVJumpPoint each) {
    if (each == point) return true;
    ++n;
    return false;
  });
  return found ? n : -1;
}

TRVJumpPoint TRichDocEdit::JumpAt(QPoint viewportPoint) const {
  if (doc_.Count() == 0) return {};
  // The scroll position turns viewport into document coordinates: y 40 with the text scrolled by
  // 300 is 340. The item found may lie in a cell, so its number is meaningful only together with
  // its Data.
  const auto item = doc_.ItemAtDeep(viewportPoint + QPoint(HPos(), VScrollPos()));
  if (!item || !IsJump(*item->Data, item->ItemNo)) return {};
  return TRVJumpPoint{item->Data, item->ItemNo};
}

bool TRichDocEdit::JumpsActive(Qt::KeyboardModifiers modifiers) const {
  // In a read-only editor links need no key; while editing, they need both the option and Ctrl
  // held.
  if (readOnly_) return true;
  return (EditorOptions & rvoCtrlJumps) && (modifiers & Qt::ControlModifier);
}

// hover_ keeps the link under the mouse even when it is not hot, so that HoverKey can tell whether
// Ctrl matters.
void TRichDocEdit::SetHover(TRVJumpPoint point, bool hot) {
  viewport()->setCursor(hot ? Qt::PointingHandCursor : Qt::IBeamCursor);
  if (point == hover_ && hot == hoverHot_) return;
  // Must be worked out before hover_ is overwritten below.
  const bool moved = !(point == hover_);
  // Only a link drawn in its hover colours needs painting again when it changes.
  if (hoverHot_ || hot) viewport()->update();
  hover_ = point;
  hoverHot_ = hot;
  // Raised only when the link itself changes, not when Ctrl merely turns it hot or cold; -1
  // reports that the mouse is over no link. The new state is already stored, so a handler that
  // leads back here with the same link does not raise it again.
  if (moved && OnRVMouseMove) OnRVMouseMove(point.IsValid() ? GetJumpPointId(point) : -1);
}

void TRichDocEdit::UpdateHover(QPoint viewportPoint, Qt::KeyboardModifiers modifiers) {
  // A point outside the viewport would still map to text scrolled out of sight, so it counts as no
  // link.
  const TRVJumpPoint point = viewport()->rect().contains(viewportPoint) ? JumpAt(viewportPoint) : TRVJumpPoint{};
  SetHover(point, point.IsValid() && JumpsActive(modifiers));
}

// The mouse leaving the text leaves every link.
bool TRichDocEdit::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Leave) SetHover({}, false);
  return QAbstractScrollArea::viewportEvent(event);
}

// Ctrl pressed or let go over a link turns the hand and the hover colours on or off.
void TRichDocEdit::HoverKey(QKeyEvent* event, bool pressed) {
  if (event->key() != Qt::Key_Control || !hover_.IsValid()) return;
  Qt::KeyboardModifiers modifiers = event->modifiers();
  // The event's modifiers may not yet reflect the Ctrl key that caused it, so the flag is set from
  // pressed.
  modifiers.setFlag(Qt::ControlModifier, pressed);
  // A key event carries no mouse position, so the cursor is asked for it.
  UpdateHover(viewport()->mapFromGlobal(QCursor::pos()), modifiers);
}

void TRichDocEdit::keyReleaseEvent(QKeyEvent* event) {
  // The counterpart of the call in keyPressEvent; the base class still gets the event.
  HoverKey(event, false);
  QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace richdoc
