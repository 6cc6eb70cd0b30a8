/*
 * Lays out a modeless window for replacing text and turns its button clicks into callbacks; the
 * searching and replacing are done by whoever sets them. A callback gets no arguments, so its
 * owner reads the texts and options through the getters, which return what the controls hold at
 * that moment. The find text also decides which buttons can be pressed.
 */
#include "app/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppTexts.h"
#include "app/WidgetNames.h"

namespace app {


ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReplaceDialog1"));
  setWindowTitle(QString::fromLatin1(texts::kReplaceCaption));
  setModal(false);
  edtFind = Named(new QLineEdit, "edtFind");
  edtReplace = Named(new QLineEdit, "edtReplace");
  cbWholeWord = Named(new QCheckBox(QString::fromLatin1(texts::kFindWholeWord)), "cbWholeWord");
  cbMatchCase = Named(new QCheckBox(QString::fromLatin1(texts::kFindMatchCase)), "cbMatchCase");
  btnFindNext = Named(new QPushButton(QString::fromLatin1(texts::kFindNext)), "btnFindNext");
  btnFindNext->setDefault(true);
  btnReplace = Named(new QPushButton(QString::fromLatin1(texts::kReplaceOne)), "btnReplace");
  btnReplaceAll = Named(new QPushButton(QString::fromLatin1(texts::kReplaceAll)), "btnReplaceAll");
  btnCancel = Named(new QPushButton(QString::fromLatin1(texts::kCancel)), "btnCancel");

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QString::fromLatin1(texts::kFindWhat)), 0, 0);
  fields->addWidget(edtFind, 0, 1);
  fields->addWidget(new QLabel(QString::fromLatin1(texts::kReplaceWith)), 1, 0);
  fields->addWidget(edtReplace, 1, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addWidget(cbWholeWord);
  left->addWidget(cbMatchCase);
  left->addStretch(1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {btnFindNext, btnReplace, btnReplaceAll, btnCancel}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* all = new QHBoxLayout(this);
  // The controls were created without a parent; joining the dialog's layout makes them its
  // children, so the dialog deletes them.
  all->addLayout(left, 1);
  all->addLayout(buttons);

  // Cancel is left out, so the window can be closed with an empty find text. Blanks count as text.
  const auto enable = [this] {
    const bool some = !edtFind->text().isEmpty();
    for (QPushButton* button : {btnFindNext, btnReplace, btnReplaceAll}) button->setEnabled(some);
  };
  // textChanged is not raised for the initially empty box, so the first state is set by hand.
  enable();
  connect(edtFind, &QLineEdit::textChanged, this, enable);
  connect(btnFindNext, &QPushButton::clicked, this, [this] {
    // Tested at each click, so callbacks may be set after construction, and an unset one makes the
    // button do nothing.
    if (OnFind) OnFind();
  });
  connect(btnReplace, &QPushButton::clicked, this, [this] {
    if (OnReplace) OnReplace();
  });
  connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
    if (OnReplaceAll) OnReplaceAll();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

QString ReplaceDialog::FindText() const { return edtFind->text(); }
QString ReplaceDialog::ReplaceText() const { return edtReplace->text(); }
bool ReplaceDialog::MatchCase() const { return cbMatchCase->isChecked(); }
bool ReplaceDialog::WholeWord() const { return cbWholeWord->isChecked(); }

}  // namespace app
