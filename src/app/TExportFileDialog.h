#pragma once
// The export dialog's file dialog (DlgExp): a filter in the "description|pattern" form, the
// proposed file name and the initial folder, kept between showings. Tests put a function in
// place of the real dialog.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace app {

struct FileDialogRequest {
  QString filter;  // "description|pattern|description|pattern…"
  QString fileName;
  QString initialDir;
};

using FileDialogFunction = std::function<std::optional<QString>(QWidget* parent, const FileDialogRequest&)>;

class TExportFileDialog {
 public:
  QString Filter;
  QString FileName;
  QString InitialDir = QStringLiteral(".");

  // Shows the dialog; true when the user chose a file (then in FileName).
  bool Execute(QWidget* parent);

  // Replaces the real dialog for every TExportFileDialog while set.
  static FileDialogFunction& Override();
  // "A (*.a)|*.a|B (*.b)|*.b" as Qt writes it: "A (*.a);;B (*.b)".
  static QString ToQtFilter(const QString& filter);
};

}  // namespace app
