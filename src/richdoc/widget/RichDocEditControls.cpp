// Controls in the document shown as live widgets: a button or an edit box item gets a real
// QPushButton or QLineEdit placed over the item's box, so it looks and reacts as the desktop
// draws it. The document still measures and paints the item itself (exports and printing
// have no widgets). A click on the widget selects the item; a resizable one is resized by
// dragging its lower right corner, as one undoable change. Controls in table cells (of any
// depth) are widgets as well; selecting or resizing one goes into its cell.

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <unordered_map>

#include "richdoc/model/RVControlItem.h"
#include "richdoc/model/RVFragments.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/widget/RichDocEdit.h"

namespace richdoc {

namespace {

constexpr int kGripSize = 6;  // pixels of the corner that resize instead of clicking

QWidget* NewWidgetFor(const TRVControl& control, QWidget* parent) {
  QWidget* widget = nullptr;
  switch (control.Kind()) {
    case TRVControlKind::Button: widget = new QPushButton(control.Caption, parent); break;
    case TRVControlKind::Edit: widget = new QLineEdit(control.Caption, parent); break;
    case TRVControlKind::Other: return nullptr;
  }
  widget->setObjectName(control.ClassName);
  widget->setCursor(Qt::ArrowCursor);
  return widget;
}

}  // namespace

struct TRichDocEdit::Controls : QObject {
  explicit Controls(TRichDocEdit& edit) : QObject(&edit), edit_(edit) {}

  struct Entry {
    QWidget* Widget;
    QString Caption;       // what the widget was made for: an item at a reused address differs
    TRVCellAddress Cell;   // where the item was last placed (invalid: the main text)
  };
  std::unordered_map<const TCustomRVItemInfo*, Entry> Widgets;
  QWidget* resizing = nullptr;
  QPoint resizeStart;
  QSize sizeStart;

  // The cell and item number of the item a widget shows; ItemNo -1 when it is gone.
  struct Place {
    TRVCellAddress Cell;
    int ItemNo = -1;
  };
  Place ItemOf(QWidget* widget) const {
    for (const auto& [item, entry] : Widgets) {
      if (entry.Widget != widget) continue;
      const TCustomRVData* data = entry.Cell.ResolveData(edit_.doc_);
      return {entry.Cell, data ? data->GetItemNo(item) : -1};
    }
    return {};
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        edit_.SelectControl(widget);
        const Place place = ItemOf(widget);
        const TCustomRVData* data = place.Cell.ResolveData(edit_.doc_);
        const bool resizable = place.ItemNo >= 0 && data->GetItem(place.ItemNo)->GetExtraIntProperty(rvepResizable) != 0;
        const QPoint p = mouse->position().toPoint();
        if (resizable && p.x() >= widget->width() - kGripSize && p.y() >= widget->height() - kGripSize && !edit_.readOnly_) {
          resizing = widget;
          resizeStart = mouse->globalPosition().toPoint();
          sizeStart = widget->size();
          return true;
        }
        return false;
      }
      case QEvent::MouseMove: {
        if (resizing != widget) return false;
        const QPoint delta = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - resizeStart;
        widget->resize(std::max(sizeStart.width() + delta.x(), kGripSize * 2),
                       std::max(sizeStart.height() + delta.y(), kGripSize * 2));
        return true;
      }
      case QEvent::MouseButtonRelease: {
        if (resizing != widget) return false;
        resizing = nullptr;
        const Place place = ItemOf(widget);
        edit_.ResizeControl(place.Cell, place.ItemNo, widget->size());
        return true;
      }
      default: return false;
    }
  }

  TRichDocEdit& edit_;
};

void TRichDocEdit::SelectControl(QWidget* widget) {
  if (!controls_) return;
  const Controls::Place place = controls_->ItemOf(widget);
  if (place.ItemNo < 0) return;
  desiredX_ = -1;
  // The editor of the item's cell (entered through the cells holding it) selects it.
  if (place.Cell.IsValid()) {
    FocusCell(place.Cell);
  } else {
    LeaveCells(0);
  }
  TRVEditor& editor = Active();
  if (editor.Cell() != place.Cell) return;
  editor.SetSelection({place.ItemNo, 0}, {place.ItemNo, 1});
  AfterCaretMove();
}

QWidget* TRichDocEdit::ControlWidget(const TRVCellAddress& cell, int itemNo) const {
  const TCustomRVData* data = cell.ResolveData(const_cast<TRVDocument&>(doc_));
  if (!controls_ || !data || itemNo < 0 || itemNo >= data->Count()) return nullptr;
  const auto found = controls_->Widgets.find(data->GetItem(itemNo));
  return found == controls_->Widgets.end() ? nullptr : found->second.Widget;
}

// A new size is a changed copy of the item in its place, so undo gives the old one back.
void TRichDocEdit::ResizeControl(const TRVCellAddress& cell, int itemNo, QSize size) {
  const TCustomRVData* data = cell.ResolveData(doc_);
  if (!data || itemNo < 0 || itemNo >= data->Count() || readOnly_) return;
  const auto* item = dynamic_cast<const TRVControlItemInfo*>(data->GetItem(itemNo));
  if (!item) return;
  if (cell.IsValid() && Active().Cell() != cell) FocusCell(cell);
  TRVEditor& editor = cell.IsValid() ? Active() : editor_;
  if (editor.Cell() != cell) return;
  auto copy = CloneItem(*item);
  auto* control = static_cast<TRVControlItemInfo*>(copy.get());
  control->Control.Width = size.width();
  control->Control.Height = size.height();
  Edit([&] { editor.ReplaceItem(itemNo, std::move(copy)); });
}

// Places a widget over every control item in view and hides the others' widgets. Only the
// paragraphs in view are visited, so a long document costs what a screen holds; tables in
// view are visited cell by cell.
void TRichDocEdit::PlaceControls() {
  if (!controls_) controls_ = new Controls(*this);
  std::unordered_map<const TCustomRVItemInfo*, bool> shown;
  PlaceControlsIn(doc_.View(), {}, shown);
  for (auto& [item, entry] : controls_->Widgets)
    if (!shown.count(item)) entry.Widget->hide();
  UpdateItemHandles();
}

void TRichDocEdit::PlaceControlsIn(const TRVDataView& view, const TRVCellAddress& cell,
                                   std::unordered_map<const TCustomRVItemInfo*, bool>& shown) {
  const auto& paras = view.Layout->Paragraphs();
  const int top = VScrollPos() - view.Origin.y();
  const int bottom = top + viewport()->height();
  const int first = view.Layout->ParagraphAtY(top);
  for (int i = std::max(first, 0); i < static_cast<int>(paras.size()); ++i) {
    const TRVParaLayout& para = paras[static_cast<size_t>(i)];
    if (para.Top > bottom) break;
    for (int k = para.FirstItem; k < para.FirstItem + para.ItemCount; ++k) {
      const TCustomRVItemInfo* any = view.Data->GetItem(k);
      if (const auto* table = dynamic_cast<const TRVTableItemInfo*>(any)) {
        table->ForEachCell([&](int r, int c, const TRVTableCellData&) {
          if (const auto cellView = view.CellView(k, r, c)) PlaceControlsIn(*cellView, cell.Child(k, r, c), shown);
        });
        continue;
      }
      const auto* item = dynamic_cast<const TRVControlItemInfo*>(any);
      if (!item) continue;
      const auto rect = view.GetItemRect(k);
      if (!rect) continue;
      auto found = controls_->Widgets.find(item);
      if (found != controls_->Widgets.end() && found->second.Caption != item->Control.Caption) {
        delete found->second.Widget;
        controls_->Widgets.erase(found);
        found = controls_->Widgets.end();
      }
      if (found == controls_->Widgets.end()) {
        QWidget* widget = NewWidgetFor(item->Control, viewport());
        if (!widget) continue;
        widget->installEventFilter(controls_);
        found = controls_->Widgets.emplace(item, Controls::Entry{widget, item->Control.Caption, cell}).first;
      }
      found->second.Cell = cell;
      QWidget* widget = found->second.Widget;
      // The box's left edge is rounded down from a fractional x; the size is the control's own.
      if (controls_->resizing != widget)
        widget->setGeometry(QRect(rect->topLeft() - QPoint(HPos(), VScrollPos()),
                                  QSize(item->Control.Width, item->Control.Height)));
      widget->setEnabled(!readOnly_);
      widget->show();
      shown[item] = true;
    }
  }
}

void TRichDocEdit::ForgetControls() {
  if (!controls_) return;
  for (auto& [item, entry] : controls_->Widgets) delete entry.Widget;
  controls_->Widgets.clear();
}

}  // namespace richdoc
