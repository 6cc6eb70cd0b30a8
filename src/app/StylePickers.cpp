// The two style pickers above the editor: they list the leading standard styles, follow the
// caret, and apply the chosen style to the selection.

#include <QComboBox>
#include <QSignalBlocker>

#include "app/MainWindow.h"
#include "richdoc/widget/RichDocEdit.h"

namespace app {

template <class Collection>
void MainWindow::FillStyleCombo(const Collection& collection, QComboBox* combo) {
  const QSignalBlocker blocker(combo);
  combo->setUpdatesEnabled(false);
  combo->clear();
  // The list position must equal the style index, so the list stops at the first style that
  // loading added.
  for (const auto& style : collection) {
    if (!style.Standard) break;
    combo->addItem(style.StyleName);
  }
  combo->setUpdatesEnabled(true);
}

template void MainWindow::FillStyleCombo(const std::vector<richdoc::TFontInfo>&, QComboBox*);
template void MainWindow::FillStyleCombo(const std::vector<richdoc::TParaInfo>&, QComboBox*);

namespace {

void SelectIndex(QComboBox* combo, int index) {
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

}  // namespace

void MainWindow::ConnectStylePickers() {
  connect(cmbText, &QComboBox::activated, this, &MainWindow::cmbTextClick);
  connect(cmbPara, &QComboBox::activated, this, &MainWindow::cmbParaClick);
}

void MainWindow::SelectCurrentStyles() {
  SelectIndex(cmbPara, RichDocEdit1->CurParaStyleNo());
  SelectIndex(cmbText, RichDocEdit1->CurTextStyleNo());
}

void MainWindow::RichDocEdit1CurTextStyleChanged() { SelectIndex(cmbText, RichDocEdit1->CurTextStyleNo()); }

void MainWindow::RichDocEdit1CurParaStyleChanged() { SelectIndex(cmbPara, RichDocEdit1->CurParaStyleNo()); }

void MainWindow::cmbTextClick(int index) {
  RichDocEdit1->ApplyTextStyle(index);
  RichDocEdit1->setFocus();
}

void MainWindow::cmbParaClick(int index) {
  RichDocEdit1->ApplyParaStyle(index);
  RichDocEdit1->setFocus();
}

}  // namespace app
