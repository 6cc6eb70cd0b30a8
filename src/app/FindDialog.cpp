/*
 * Builds the find dialog and hands its choices to whoever searches; no searching is done here. The
 * constructor creates the controls, lays them out and wires them, and a press of Find Next calls
 * OnFind if it is set. The accessors read the live controls, so an option changed between two
 * presses counts for the next one.
 */
#include "app/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "app/WidgetNames.h"

namespace app {


FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QString::fromLatin1(texts::kFindCaption));
  setModal(false);
  edtFind = Named(new QLineEdit, "edtFind");
  cbWholeWord = Named(new QCheckBox(QString::fromLatin1(texts::kFindWholeWord)), "cbWholeWord");
  cbMatchCase = Named(new QCheckBox(QString::fromLatin1(texts::kFindMatchCase)), "cbMatchCase");
  rbUp = Named(new QRadioButton(QString::fromLatin1(texts::kFindUp)), "rbUp");
  rbDown = Named(new QRadioButton(QString::fromLatin1(texts::kFindDown)), "rbDown");
  rbDown->setChecked(true);
  btnFindNext = Named(new QPushButton(QString::fromLatin1(texts::kFindNext)), "btnFindNext");
  btnFindNext->setDefault(true);
  btnCancel = Named(new QPushButton(QString::fromLatin1(texts::kCancel)), "btnCancel");

  auto* what = new QHBoxLayout;
  what->addWidget(new QLabel(QString::fromLatin1(texts::kFindWhat)));
  what->addWidget(edtFind, 1);
  auto* direction = new QGroupBox(QString::fromLatin1(texts::kFindDirection));
  auto* directionRow = new QHBoxLayout(direction);
  directionRow->addWidget(rbUp);
  directionRow->addWidget(rbDown);
  auto* checks = new QVBoxLayout;
  checks->addWidget(cbWholeWord);
  checks->addWidget(cbMatchCase);
  auto* options = new QHBoxLayout;
  options->addLayout(checks);
  options->addWidget(direction);
  auto* left = new QVBoxLayout;
  left->addLayout(what);
  left->addLayout(options);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnFindNext);
  buttons->addWidget(btnCancel);
  buttons->addStretch(1);
  // The controls were created without a parent. Joining this layout, which is set on the dialog,
  // makes them its children, and they are deleted with it.
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);

  // The empty field has not sent textChanged yet, so the button is disabled by hand. Spaces count
  // as text and enable it.
  btnFindNext->setEnabled(false);
  connect(edtFind, &QLineEdit::textChanged, this, [this](const QString& text) { btnFindNext->setEnabled(!text.isEmpty()); });
  connect(btnFindNext, &QPushButton::clicked, this, [this] {
    if (OnFind) OnFind();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString FindDialog::FindText() const { return edtFind->text(); }
bool FindDialog::MatchCase() const { return cbMatchCase->isChecked(); }
bool FindDialog::WholeWord() const { return cbWholeWord->isChecked(); }
// The two radio buttons share a group box and exclude each other, so false means Up.
bool FindDialog::Down() const { return rbDown->isChecked(); }

}  // namespace app
