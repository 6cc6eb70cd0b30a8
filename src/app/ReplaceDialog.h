#pragma once
// Edit › Replace (Ctrl+H): the text to find and its replacement, match case and whole word;
// Find Next, Replace (the selected match, then the next one) and Replace All. It stays open
// beside the document like the find dialog and reports through its callbacks.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace app {

class ReplaceDialog : public QDialog {
 public:
  explicit ReplaceDialog(QWidget* parent);

  QString FindText() const;
  QString ReplaceText() const;
  bool MatchCase() const;
  bool WholeWord() const;

  std::function<void()> OnFind;
  std::function<void()> OnReplace;
  std::function<void()> OnReplaceAll;

  QLineEdit* edtFind;
  QLineEdit* edtReplace;
  QCheckBox* cbWholeWord;
  QCheckBox* cbMatchCase;
  QPushButton* btnFindNext;
  QPushButton* btnReplace;
  QPushButton* btnReplaceAll;
  QPushButton* btnCancel;
};

}  // namespace app
