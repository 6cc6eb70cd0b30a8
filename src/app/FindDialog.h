#pragma once
// The find dialog (FindDialog1): the text to find, match case, whole word and the direction.
// It stays open beside the document; "Find Next" reports through OnFind.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace app {

class FindDialog : public QDialog {
 public:
  explicit FindDialog(QWidget* parent);

  QString FindText() const;
  bool MatchCase() const;
  bool WholeWord() const;
  bool Down() const;

  // The user asked for the next match.
  std::function<void()> OnFind;

  QLineEdit* edtFind;
  QCheckBox* cbWholeWord;
  QCheckBox* cbMatchCase;
  QRadioButton* rbUp;
  QRadioButton* rbDown;
  QPushButton* btnFindNext;
  QPushButton* btnCancel;
};

}  // namespace app
