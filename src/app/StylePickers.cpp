// The two style pickers above the editor: they list the leading standard styles, follow the
// caret, and apply the chosen style to the selection.

#include <QComboBox>
#include <QSignalBlocker>

#include "app/AppTexts.h"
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

namespace {

// The name of a style that adds or drops a look ("Normal, Bold"; "Heading, not Bold").
QString LookName(const richdoc::TFontInfo& from, std::uint32_t fontStyle, bool on) {
  const char* look = fontStyle == richdoc::fsBold     ? texts::kToggleBold
                     : fontStyle == richdoc::fsItalic ? texts::kToggleItalic
                                                      : texts::kToggleUnderline;
  return QString::fromLatin1(on ? texts::kAddedStyleName : texts::kAddedStyleNameOff)
      .arg(from.StyleName, QString::fromLatin1(look));
}

}  // namespace

void MainWindow::ToggleFontStyle(std::uint32_t fontStyle) {
  if (RichDocEdit1->ReadOnly()) return;
  richdoc::TRVStyle& sheet = RVStyle1;
  const bool on = (sheet.TextStyle(RichDocEdit1->CurTextStyleNo()).Style & fontStyle) == 0;
  RichDocEdit1->ConvertTextStyles([&](int styleNo) {
    richdoc::TFontInfo wanted = sheet.TextStyle(styleNo);
    wanted.Style = on ? (wanted.Style | fontStyle) : (wanted.Style & ~fontStyle);
    if (wanted.Style == sheet.TextStyle(styleNo).Style) return styleNo;
    for (int i = 0; i < static_cast<int>(sheet.TextStyles.size()); ++i)
      if (sheet.TextStyles[static_cast<size_t>(i)].IsEqual(wanted)) return i;
    wanted.StyleName = LookName(sheet.TextStyle(styleNo), fontStyle, on);
    wanted.Standard = false;  // not one of the pickers' styles
    sheet.TextStyles.push_back(wanted);
    sheet.Changed();
    return static_cast<int>(sheet.TextStyles.size()) - 1;
  });
  RichDocEdit1->setFocus();
}

}  // namespace app
