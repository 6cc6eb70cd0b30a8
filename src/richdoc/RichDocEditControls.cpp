// Controls in the document shown as live widgets: a button or an edit box item gets a real
// QPushButton or QLineEdit placed over the item's box, so it looks and reacts as the desktop
// draws it. The document still measures and paints the item itself (exports and printing
// have no widgets). A click on the widget selects the item; a resizable one is resized by
// dragging its lower right corner, as one undoable change.

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <unordered_map>

#include "richdoc/RVControlItem.h"
#include "richdoc/RVFragments.h"
#include "richdoc/RichDocEdit.h"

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
    QString Caption;  // what the widget was made for: an item at a reused address differs
  };
  std::unordered_map<const TCustomRVItemInfo*, Entry> Widgets;
  QWidget* resizing = nullptr;
  QPoint resizeStart;
  QSize sizeStart;

  int ItemOf(QWidget* widget) const {
    for (const auto& [item, entry] : Widgets)
      if (entry.Widget == widget) return edit_.doc_.GetItemNo(item);
    return -1;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        edit_.SelectControl(widget);
        const int itemNo = ItemOf(widget);
        const bool resizable = itemNo >= 0 && edit_.doc_.GetItem(itemNo)->GetExtraIntProperty(rvepResizable) != 0;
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
        edit_.ResizeControl(ItemOf(widget), widget->size());
        return true;
      }
      default: return false;
    }
  }

  TRichDocEdit& edit_;
};

void TRichDocEdit::SelectControl(QWidget* widget) {
  if (!controls_) return;
  const int itemNo = controls_->ItemOf(widget);
  if (itemNo < 0) return;
  desiredX_ = -1;
  editor_.SetSelection({itemNo, 0}, {itemNo, 1});
  AfterCaretMove();
}

QWidget* TRichDocEdit::ControlWidget(int itemNo) const {
  if (!controls_ || itemNo < 0 || itemNo >= doc_.Count()) return nullptr;
  const auto found = controls_->Widgets.find(doc_.GetItem(itemNo));
  return found == controls_->Widgets.end() ? nullptr : found->second.Widget;
}

// A new size is a changed copy of the item in its place, so undo gives the old one back.
void TRichDocEdit::ResizeControl(int itemNo, QSize size) {
  if (itemNo < 0 || readOnly_) return;
  const auto* item = dynamic_cast<const TRVControlItemInfo*>(doc_.GetItem(itemNo));
  if (!item) return;
  auto copy = CloneItem(*item);
  auto* control = static_cast<TRVControlItemInfo*>(copy.get());
  control->Control.Width = size.width();
  control->Control.Height = size.height();
  Edit([&] { editor_.ReplaceItem(itemNo, std::move(copy)); });
}

// Places a widget over every control item in view and hides the others' widgets. Only the
// paragraphs in view are visited, so a long document costs what a screen holds.
void TRichDocEdit::PlaceControls() {
  if (!controls_) controls_ = new Controls(*this);
  std::unordered_map<const TCustomRVItemInfo*, bool> shown;
  const auto& paras = doc_.Layout().Paragraphs();
  const int top = VScrollPos();
  const int bottom = top + viewport()->height();
  const int first = doc_.Layout().ParagraphAtY(top);
  for (int i = std::max(first, 0); i < static_cast<int>(paras.size()); ++i) {
    const TRVParaLayout& para = paras[static_cast<size_t>(i)];
    if (para.Top > bottom) break;
    for (int k = para.FirstItem; k < para.FirstItem + para.ItemCount; ++k) {
      const auto* item = dynamic_cast<const TRVControlItemInfo*>(doc_.GetItem(k));
      if (!item) continue;
      const auto rect = doc_.GetItemRect(k);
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
        found = controls_->Widgets.emplace(item, Controls::Entry{widget, item->Control.Caption}).first;
      }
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
  for (auto& [item, entry] : controls_->Widgets)
    if (!shown.count(item)) entry.Widget->hide();
}

void TRichDocEdit::ForgetControls() {
  if (!controls_) return;
  for (auto& [item, entry] : controls_->Widgets) delete entry.Widget;
  controls_->Widgets.clear();
}

}  // namespace richdoc
