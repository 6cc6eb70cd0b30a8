/*
 * Runs a save-file dialog from the kept filter, name and folder, or hands the same request to a
 * replacement function, and keeps the chosen path as the next proposal.
 */
#include "app/TExportFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace app {

FileDialogFunction& TExportFileDialog::Override() {
  static FileDialogFunction function;
  return function;
}

QString TExportFileDialog::ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList descriptions;
  // The pattern halves are skipped, so Qt filters by the pattern in parentheses inside each
  // description.
  for (qsizetype i = 0; i < parts.size(); i += 2) descriptions << parts[i];
  return descriptions.join(QStringLiteral(";;"));
}

bool TExportFileDialog::Execute(QWidget* parent) {
  const FileDialogRequest request{Filter, FileName, InitialDir};
  std::optional<QString> chosen;
  if (Override()) {
    chosen = Override()(parent, request);
  } else {
    // A proposed name wins over the folder, which counts only while FileName is empty.
    const QString start = FileName.isEmpty() ? QDir(InitialDir).absolutePath() : FileName;
    // No overwrite question: existing tiles of the same names are replaced, as the user expects.
    const QString name = QFileDialog::getSaveFileName(parent, QString(), start, ToQtFilter(Filter), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty()) chosen = name;
  }
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace app
