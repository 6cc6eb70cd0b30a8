#pragma once
// The editor's dialogs whose commands come later: each exists from start-up with its caption
// and controls, so the windows and their creation order are those of the finished program.

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace app {

class CheckpointDialog : public QDialog {  // TfrmCP
 public:
  explicit CheckpointDialog(QWidget* parent);
  QLabel* lblStatus;
  QLineEdit* txtName;
  QLineEdit* txtTag;
  QPushButton* btnDelete;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};

class CheckpointListDialog : public QDialog {  // TfrmList
 public:
  explicit CheckpointListDialog(QWidget* parent);
  QListWidget* lst;
  QPushButton* Button1;
};

class ItemPropertiesDialog : public QDialog {  // TfrmProp
 public:
  explicit ItemPropertiesDialog(QWidget* parent);
  QTabWidget* PageControl1;
  QLineEdit* txtName;
  QLineEdit* txtTag;
};

// The RVF and HTML options (OptionsFrm.cpp fills and reads the boxes).
class OptionsDialog : public QDialog {  // TfrmOptions
 public:
  explicit OptionsDialog(QWidget* parent);
  QTabWidget* PageControl1;
  QLineEdit* txtHTMLTitle;

  // Ticks exactly the boxes whose members are in the sets; the title goes to txtHTMLTitle.
  void Fill(std::uint32_t rvfOptions, std::uint32_t htmlOptions, const QString& htmlTitle);
  // The sets built anew from the ticked boxes (members without a box end up absent).
  std::uint32_t RVFOptions() const;
  std::uint32_t HTMLOptions() const;
};

}  // namespace app
