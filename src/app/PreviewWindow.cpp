/*
 * Shows the print preview with page buttons and an editable zoom box. A page button moves the
 * preview and then rewrites the page label. Zoom runs both ways: cmbExit turns the box's text into
 * a mode or percentage for the preview, and the preview's OnZoomChanged writes the resulting
 * percentage back into the box. The event filter decides when typed text is applied, and
 * applyingZoom_ keeps one application from starting another.
 */
#include "app/PreviewWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "app/WidgetNames.h"
#include "richdoc/print/TRVPrint.h"
#include "richdoc/print/TRVPrintPreview.h"

namespace app {

namespace {


QPushButton* Button(const char* name, const char* caption) {
  auto* button = Named(new QPushButton(QString::fromUtf8(caption)), name);
  // Enter belongs to the zoom box; it must not press a button or close the window.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmPreview"));
  setWindowTitle(QString::fromUtf8(texts::kPreviewCaption));
  resize(499, 337);
  Panel1 = Named(new QWidget, "Panel1");
  Label1 = Named(new QLabel(QStringLiteral("Label1")), "Label1");
  cmb = Named(new QComboBox, "cmb");
  cmb->setEditable(true);
  cmb->setInsertPolicy(QComboBox::NoInsert);
  // Typed numbers stand as typed: completing "10" to the list's "100%" zoomed to 100 %.
  cmb->setCompleter(nullptr);
  cmb->setMaxVisibleItems(20);
  for (const char* choice : texts::kZoomChoices) cmb->addItem(QString::fromUtf8(choice));
  // Adding the first entry to an empty combo selects it; -1 undoes that, so the box shows no zoom
  // until one is reported or entered.
  cmb->setCurrentIndex(-1);
  Button1 = Button("Button1", "First");
  Button2 = Button("Button2", "Previous");
  Button3 = Button("Button3", "Next");
  Button4 = Button("Button4", "Last");
  auto* row = new QHBoxLayout(Panel1);
  row->addWidget(Label1);
  row->addWidget(cmb);
  row->addWidget(Button1);
  row->addWidget(Button2);
  row->addWidget(Button3);
  row->addWidget(Button4);
  row->addStretch(1);
  rvpp = Named(new richdoc::TRVPrintPreview, "rvpp");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(Panel1);
  column->addWidget(rvpp, 1);

  connect(Button1, &QPushButton::clicked, this, &PreviewWindow::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &PreviewWindow::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &PreviewWindow::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &PreviewWindow::Button4Click);
  // activated comes from the user's choice, not from setEditText, so writing the percentage back
  // does not apply it again.
  connect(cmb, &QComboBox::activated, this, &PreviewWindow::cmbExit);
  cmb->installEventFilter(this);
  cmb->lineEdit()->installEventFilter(this);
  rvpp->OnZoomChanged = [this] { rvppZoomChanged(); };
}

void PreviewWindow::ShowPageNo() {
  // Without a print object the label gives 0 as the page total.
  const int pages = rvpp->RVPrint() ? rvpp->RVPrint()->GetPagesCount() : 0;
  Label1->setText(QString::fromUtf8(texts::kPageOfPages).arg(rvpp->PageNo()).arg(pages));
}

void PreviewWindow::Button1Click() {
  // The move comes first because ShowPageNo reads the page number from the preview; the other
  // three buttons keep the same order.
  rvpp->First();
  ShowPageNo();
}

void PreviewWindow::Button2Click() {
  rvpp->Prev();
  ShowPageNo();
}

void PreviewWindow::Button3Click() {
  rvpp->Next();
  ShowPageNo();
}

void PreviewWindow::Button4Click() {
  rvpp->Last();
  ShowPageNo();
}

void PreviewWindow::cmbExit() {
  // The error box below runs its own event loop, so a focus change can call this again before it
  // returns; the flag drops that nested call. Any new early return must clear the flag, or the
  // zoom box stops responding.
  if (applyingZoom_) return;
  applyingZoom_ = true;
  QString text = cmb->currentText().trimmed();
  if (text == QLatin1String(texts::kZoomPageWidth)) {
    rvpp->SetZoomMode(richdoc::rvzmPageWidth);
  } else if (text == QLatin1String(texts::kZoomFullPage)) {
    rvpp->SetZoomMode(richdoc::rvzmFullPage);
  } else {
    // The sign is optional: " 75% " is trimmed, loses the % and gives 75. Empty text, "abc" and
    // "12.5" fail the conversion and end in the same error as a number out of range, leaving the
    // zoom unchanged.
    if (text.endsWith(QLatin1Char('%'))) text.chop(1);
    bool ok = false;
    const int percent = text.toInt(&ok, 10);
    if (!ok || percent < texts::kMinZoom || percent > texts::kMaxZoom) {
      QMessageBox box(QMessageBox::Critical, QString::fromUtf8(texts::kZoomCaption),
                      QString::fromUtf8(texts::kZoomRangeError), QMessageBox::Ok, this);
      box.exec();
    } else {
      rvpp->SetZoom(percent);
    }
  }
  applyingZoom_ = false;
}

void PreviewWindow::rvppZoomChanged() {
  // Written in the form cmbExit accepts, so leaving the box untouched afterwards applies the same
  // percentage, such as "100%".
  cmb->setEditText(QString::number(rvpp->ZoomPercent()) + QLatin1Char('%'));
}

// cmbKeyDown: Enter applies the zoom and goes no further. Leaving the box applies it too,
// but not when the focus only went to the box's own list or to another window.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      cmbExit();
      // Swallowing the key keeps the combo from handling Enter itself, which could raise activated
      // and apply the zoom a second time.
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && watched == cmb) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Tab or a click on another control passes this test and applies the text. The event still
    // goes on below, so the box finishes its own focus handling.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) cmbExit();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace app
