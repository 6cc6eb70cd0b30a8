// A picture or a control selected on its own, as word processors select one with a click:
// eight handles around it (corners and the middles of the sides), dragged to resize it. The
// handles are a child of the viewport above everything in it, the live widgets of controls
// too, and masked to their squares, so the rest of the view gets the mouse as before.
//
// A corner keeps the proportions, as LibreOffice keeps a picture's; Shift held frees them. A
// side handle changes that side only. While dragging, a dotted frame shows the new size; the
// release sets it as one undoable change.

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/widget/RichDocEdit.h"

namespace richdoc {

namespace {

constexpr int kHandleSize = 7;
constexpr int kMinItemSize = 4;  // a picture or control dragged smaller stops here
const QColor kHandleFill(0, 120, 215);
const QColor kHandleBorder(0, 60, 120);

bool SelectsOnClick(int styleNo) { return styleNo == rvsPicture || styleNo == rvsHotPicture || styleNo == rvsComponent; }

// The handles of a box, clockwise from the top left corner.
std::vector<QRect> HandlesOf(const QRect& box) {
  const int l = box.left(), t = box.top(), r = box.left() + box.width() - 1, b = box.top() + box.height() - 1;
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  const QPoint centres[] = {{l, t}, {cx, t}, {r, t}, {r, cy}, {r, b}, {cx, b}, {l, b}, {l, cy}};
  std::vector<QRect> rects;
  for (const QPoint& c : centres) rects.emplace_back(c.x() - kHandleSize / 2, c.y() - kHandleSize / 2, kHandleSize, kHandleSize);
  return rects;
}

// Which way a handle moves the right (+1) or left (-1) edge, and the bottom or top edge.
int SideX(int handle) { return handle >= 2 && handle <= 4 ? 1 : (handle == 0 || handle >= 6) ? -1 : 0; }
int SideY(int handle) { return handle >= 4 && handle <= 6 ? 1 : handle <= 2 ? -1 : 0; }

Qt::CursorShape CursorOf(int handle) {
  switch (handle) {
    case 0: case 4: return Qt::SizeFDiagCursor;
    case 2: case 6: return Qt::SizeBDiagCursor;
    case 1: case 5: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
  }
}

}  // namespace

class TRichDocEdit::ItemHandles : public QWidget {
 public:
  explicit ItemHandles(TRichDocEdit& edit) : QWidget(edit.viewport()), edit_(edit) {
    setObjectName(QStringLiteral("itemHandles"));
    setMouseTracking(true);
  }

  bool Dragging() const { return handle_ >= 0; }

  void Show(const TRVItemRef& item, const QRect& box, bool resizable) {
    item_ = item;
    box_ = box;
    resizable_ = resizable;
    setGeometry(edit_.viewport()->rect());
    Mask(box, false);
    raise();
    show();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect box = Dragging() ? preview_ : box_;
    if (Dragging()) {
      painter.setPen(QPen(kHandleBorder, 1, Qt::DotLine));
      painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // A control that keeps its size shows hollow handles: selected, but nothing to drag.
    painter.setPen(kHandleBorder);
    painter.setBrush(resizable_ ? kHandleFill : QColor(Qt::white));
    for (const QRect& handle : HandlesOf(box)) painter.drawRect(handle.adjusted(0, 0, -1, -1));
  }

  void mousePressEvent(QMouseEvent* event) override {
    const int handle = HandleAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || handle < 0 || !resizable_ || edit_.readOnly_) return event->accept();
    handle_ = handle;
    pressAt_ = event->position().toPoint();
    preview_ = box_;
    event->accept();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!Dragging()) {
      const int handle = HandleAt(event->position().toPoint());
      setCursor(handle >= 0 && resizable_ ? CursorOf(handle) : Qt::ArrowCursor);
      return;
    }
    preview_ = Dragged(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    Mask(preview_, true);
    update();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!Dragging()) return;
    preview_ = Dragged(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    handle_ = -1;
    const QSize size = preview_.size();
    Mask(box_, false);
    if (size != box_.size()) {
      edit_.ResizeItem(item_, size);
    } else {
      update();
    }
  }

 private:
  int HandleAt(QPoint point) const {
    const std::vector<QRect> handles = HandlesOf(box_);
    for (int i = 0; i < static_cast<int>(handles.size()); ++i)
      if (handles[static_cast<size_t>(i)].adjusted(-1, -1, 1, 1).contains(point)) return i;
    return -1;
  }

  // The box the drag of handle_ to point gives; the opposite corner or side stays.
  QRect Dragged(QPoint point, bool shift) const {
    const int sx = SideX(handle_), sy = SideY(handle_);
    const QPoint delta = point - pressAt_;
    int width = box_.width() + sx * delta.x();
    int height = box_.height() + sy * delta.y();
    if (sx != 0 && sy != 0 && !shift && box_.width() > 0 && box_.height() > 0) {
      // The side that moved more (relative to its length) decides the scale.
      const double fx = static_cast<double>(width) / box_.width();
      const double fy = static_cast<double>(height) / box_.height();
      double scale = std::abs(fx - 1) >= std::abs(fy - 1) ? fx : fy;
      scale = std::max(scale, static_cast<double>(kMinItemSize) / std::min(box_.width(), box_.height()));
      width = static_cast<int>(std::lround(box_.width() * scale));
      height = static_cast<int>(std::lround(box_.height() * scale));
    }
    width = std::max(width, kMinItemSize);
    height = std::max(height, kMinItemSize);
    const int left = sx < 0 ? box_.left() + box_.width() - width : box_.left();
    const int top = sy < 0 ? box_.top() + box_.height() - height : box_.top();
    return {left, top, width, height};
  }

  // Only the handles (and, while dragging, the frame) take the mouse and paint.
  void Mask(const QRect& box, bool frame) {
    QRegion region;
    for (const QRect& handle : HandlesOf(box)) region += handle;
    if (frame) region += QRegion(box).subtracted(QRegion(box.adjusted(1, 1, -1, -1)));
    setMask(region);
  }

  TRichDocEdit& edit_;
  TRVItemRef item_;
  QRect box_;         // the item in the viewport
  QRect preview_;     // the size being dragged
  QPoint pressAt_;
  int handle_ = -1;   // the handle being dragged
  bool resizable_ = false;
};

std::optional<TRichDocEdit::TRVItemRef> TRichDocEdit::SelectedItem() const {
  const TRVEditor& editor = Active();
  if (!editor.HasSelection()) return std::nullopt;
  auto [start, end] = editor.Selection();
  const TCustomRVData& data = editor.Data();
  // The end of an item is the start of the next one in its paragraph: the selection may
  // begin at the end of the text before the item and end at the start of the text after it.
  if (start.ItemNo + 1 < data.Count() && start.Offset == editor.ItemLength(start.ItemNo) && !data.IsParaStart(start.ItemNo + 1))
    start = {start.ItemNo + 1, 0};
  if (end.ItemNo > 0 && end.ItemNo < data.Count() && end.Offset == 0 && !data.IsParaStart(end.ItemNo))
    end = {end.ItemNo - 1, editor.ItemLength(end.ItemNo - 1)};
  if (start.ItemNo != end.ItemNo || start.Offset != 0 || end.Offset != 1 || start.ItemNo >= data.Count() ||
      !SelectsOnClick(data.GetItemStyle(start.ItemNo)))
    return std::nullopt;
  return TRVItemRef{editor.Cell(), start.ItemNo};
}

std::optional<QRect> TRichDocEdit::ItemRect(const TRVItemRef& item) const {
  const auto view = ViewOf(item.Cell);
  if (!view || item.ItemNo < 0 || item.ItemNo >= view->Data->Count()) return std::nullopt;
  auto rect = view->GetItemRect(item.ItemNo);
  if (!rect) return std::nullopt;
  // The box's edges are rounded outwards from a fractional x: the item is its own width.
  const TCustomRVItemInfo* info = view->Data->GetItem(item.ItemNo);
  if (const auto* control = dynamic_cast<const TRVControlItemInfo*>(info)) {
    rect->setWidth(control->Control.Width);
  } else if (const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(info)) {
    rect->setWidth(std::min(rect->width(), picture->DesiredSize().width()));
  }
  return rect->translated(-HPos(), -VScrollPos());
}

std::vector<QRect> TRichDocEdit::HandleRects() const {
  const auto item = SelectedItem();
  const auto rect = item ? ItemRect(*item) : std::nullopt;
  return rect ? HandlesOf(*rect) : std::vector<QRect>();
}

bool TRichDocEdit::PressOnItem(const TRVCellAddress& cell, QPoint viewportPoint) {
  const auto view = ViewOf(cell);
  if (!view) return false;
  const auto item = doc_.ItemAtDeep(viewportPoint + QPoint(HPos(), VScrollPos()));
  if (!item || item->Data != view->Data || !SelectsOnClick(item->Data->GetItemStyle(item->ItemNo))) return false;
  if (!cell.IsValid()) LeaveCells(0);
  TRVEditor& editor = Active();
  if (editor.Cell() != cell) return false;
  desiredX_ = -1;
  itemPress_ = true;
  editor.SetSelection({item->ItemNo, 0}, {item->ItemNo, 1});
  AfterCaretMove();
  return true;
}

void TRichDocEdit::UpdateItemHandles() {
  if (handles_ && handles_->Dragging()) return;
  const auto item = SelectedItem();
  const auto rect = item ? ItemRect(*item) : std::nullopt;
  if (!rect) {
    if (handles_) handles_->hide();
    return;
  }
  const TCustomRVItemInfo* info = Active().Data().GetItem(item->ItemNo);
  const bool resizable = !readOnly_ && (info->StyleNo != rvsComponent || info->GetExtraIntProperty(rvepResizable) != 0);
  if (!handles_) handles_ = new ItemHandles(*this);
  handles_->Show(*item, *rect, resizable);
}

bool TRichDocEdit::LeaveSelectedItem(bool right) {
  const auto item = SelectedItem();
  if (!item) return false;
  MoveCaret({item->ItemNo, right ? 1 : 0}, false);
  return true;
}

// A new size is a changed copy of the item in its place, so undo gives the old one back.
void TRichDocEdit::ResizeItem(const TRVItemRef& ref, QSize size) {
  const TCustomRVData* data = ref.Cell.ResolveData(doc_);
  if (readOnly_ || !data || ref.ItemNo < 0 || ref.ItemNo >= data->Count() || size.width() < 1 || size.height() < 1) return;
  const TCustomRVItemInfo* item = data->GetItem(ref.ItemNo);
  if (item->StyleNo == rvsComponent) {
    if (item->GetExtraIntProperty(rvepResizable) != 0) ResizeControl(ref.Cell, ref.ItemNo, size);
    return;
  }
  const auto* picture = dynamic_cast<const TRVGraphicItemInfo*>(item);
  if (!picture || picture->DesiredSize() == size) return;
  if (ref.Cell.IsValid() && Active().Cell() != ref.Cell) FocusCell(ref.Cell);
  TRVEditor& editor = ref.Cell.IsValid() ? Active() : editor_;
  if (editor.Cell() != ref.Cell) return;
  auto copy = CloneItem(*picture);
  auto* changed = static_cast<TRVGraphicItemInfo*>(copy.get());
  changed->ImageWidth = size.width();
  changed->ImageHeight = size.height();
  Edit([&] { editor.ReplaceItem(ref.ItemNo, std::move(copy), rvutModifyItem); });
}

}  // namespace richdoc
