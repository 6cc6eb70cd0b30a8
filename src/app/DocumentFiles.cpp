/*
 * Runs the open and save dialogs and settles which filter and file name come out of them. A
 * request goes either to the replacement function or to Qt's dialog, and both results then pass
 * through the same steps. When saving, a name without an extension gets one, and a name with one
 * may change the filter index instead.
 */
#include "app/DocumentFiles.h"

#include <QFileDialog>
#include <QFileInfo>

namespace app {

// An empty function, the initial state, tests false and leaves Execute on the real dialogs.
// Assigning through the returned reference replaces them for the whole process.
DocumentFileFunction& TDocumentFileDialog::Override() {
  static DocumentFileFunction function;
  return function;
}

QString TDocumentFileDialog::ToQtFilter(const QStringList& filters) {
  QStringList descriptions;
  for (const QString& row : filters) {
    QString description = row.section(QLatin1Char('|'), 0, 0);
    // Only the part from the last parenthesis on is changed, so a semicolon in the wording before
    // it stays.
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open >= 0) description = description.left(open) + description.mid(open).replace(QLatin1Char(';'), QLatin1Char(' '));
    descriptions << description;
  }
  return descriptions.join(QStringLiteral(";;"));
}

namespace {

// The first extension of a filter row's pattern ("*.htm;*.html" gives "htm").
QString FilterExtension(const QString& row) {
  const QString pattern = row.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0);
  return pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : QString();
}

// Every extension of a filter row's pattern, in lower case.
QStringList FilterExtensions(const QString& row) {
  QStringList out;
  for (const QString& pattern : row.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';')))
    if (pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2) out << pattern.mid(2).toLower();
  return out;
}

}  // namespace

int TDocumentFileDialog::FilterForName(const QStringList& filters, int chosen, const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix.isEmpty()) return chosen;
  // The chosen filter is tested first, so when two rows list the same extension the user's choice
  // wins over the earlier row. The range check also covers index 0, which means no known filter.
  if (chosen >= 1 && chosen <= filters.size() && FilterExtensions(filters[chosen - 1]).contains(suffix)) return chosen;
  for (int i = 0; i < filters.size(); ++i)
    if (FilterExtensions(filters[i]).contains(suffix)) return i + 1;
  return chosen;
}

std::optional<DocumentFileChoice> TDocumentFileDialog::Execute(QWidget* parent, const DocumentFileRequest& request) {
  std::optional<DocumentFileChoice> choice;
  if (Override()) {
    choice = Override()(parent, request);
  } else {
    const QString qtFilter = ToQtFilter(request.filters);
    const QStringList shown = qtFilter.split(QStringLiteral(";;"));
    QString selected;
    const QString name = request.save
                             ? QFileDialog::getSaveFileName(parent, request.title, request.proposed, qtFilter, &selected)
                             : QFileDialog::getOpenFileName(parent, request.title, QString(), qtFilter, &selected);
    // A selected filter that matches no row gives -1 from indexOf, hence index 0 here.
    if (!name.isEmpty()) choice = DocumentFileChoice{name, static_cast<int>(shown.indexOf(selected)) + 1};
  }
  if (!choice || choice->fileName.isEmpty()) return std::nullopt;
  if (request.save && QFileInfo(choice->fileName).suffix().isEmpty()) {
    const int i = choice->filterIndex - 1;
    // With the row "*.htm;*.html" chosen, "notes" becomes "notes.htm". An index outside the rows,
    // or a pattern not starting with "*.", falls back to defaultExt; if that is empty too, the
    // name stays as typed.
    QString ext = i >= 0 && i < request.filters.size() ? FilterExtension(request.filters[i]) : QString();
    if (ext.isEmpty()) ext = request.defaultExt;
    if (!ext.isEmpty()) choice->fileName += QLatin1Char('.') + ext;
  } else if (request.save) {
    choice->filterIndex = FilterForName(request.filters, choice->filterIndex, choice->fileName);
  }
  return choice;
}

}  // namespace app
