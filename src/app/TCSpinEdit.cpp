#include "app/TCSpinEdit.h"

#include <QLineEdit>

namespace app {

TCSpinEdit::TCSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
  lineEdit()->setText(QStringLiteral("0"));
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] { emit Changed(); });
}

QString TCSpinEdit::Text() const { return lineEdit()->text(); }

void TCSpinEdit::SetText(const QString& text) {
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

int TCSpinEdit::Value() {
  bool ok = false;
  const int value = Text().toInt(&ok);
  if (ok) return value;
  SetText(QStringLiteral("0"));
  return 0;
}

void TCSpinEdit::SetValue(int value) { SetText(QString::number(value)); }

void TCSpinEdit::stepBy(int steps) { SetValue(Value() + steps); }

// Any text may stand in the box; it only counts as a number when it is one.
QValidator::State TCSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

void TCSpinEdit::fixup(QString&) const {}

}  // namespace app
