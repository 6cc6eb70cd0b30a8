#pragma once
// The editor's dialogs whose commands come later: each exists from start-up with its caption
// and controls, so the windows and their creation order are those of the finished program.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QPlainTextEdit;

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

class PreviewWindow : public QDialog {  // TfrmPreview
 public:
  explicit PreviewWindow(QWidget* parent);
};

class ItemPropertiesDialog : public QDialog {  // TfrmProp
 public:
  explicit ItemPropertiesDialog(QWidget* parent);
  QTabWidget* PageControl1;
  QLineEdit* txtName;
  QLineEdit* txtTag;
};

class OptionsDialog : public QDialog {  // TfrmOptions
 public:
  explicit OptionsDialog(QWidget* parent);
  QTabWidget* PageControl1;
  QLineEdit* txtHTMLTitle;
};

class AboutBox : public QDialog {  // TFormAbout
 public:
  explicit AboutBox(QWidget* parent);
  QPlainTextEdit* MAbout;
};

}  // namespace app
