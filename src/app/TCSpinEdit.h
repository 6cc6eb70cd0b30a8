#pragma once
// A spin box whose value is the integer written in its text. The text may hold anything:
// reading a text that is not an integer resets it to "0" and gives 0. No minimum or maximum.
// Changed() is raised whenever the text changes, by typing, the arrows (step 1) or SetValue;
// setting the value the box already shows raises nothing.

#include <QAbstractSpinBox>

namespace app {

class TCSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TCSpinEdit(QWidget* parent = nullptr);

  int Value();
  void SetValue(int value);
  QString Text() const;
  void SetText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 signals:
  void Changed();

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

}  // namespace app
