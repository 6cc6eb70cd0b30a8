#pragma once
// The About window (TFormAbout): what the program does and what it is built from, in a
// read-only text box. It closes only through its close box.

#include <QDialog>

class QPlainTextEdit;

namespace app {

class AboutBox : public QDialog {  // TFormAbout
 public:
  explicit AboutBox(QWidget* parent);
  QPlainTextEdit* MAbout;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace app
