#pragma once
// The open and save dialogs of the File menu (OpenDialog1, SaveDialog1): a title, a filter
// list whose 1-based index chooses the reader or writer, the chosen file. Tests put a
// function in place of the real dialogs.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "app/AppTexts.h"

class QWidget;

namespace app {

struct DocumentFileChoice {
  QString fileName;
  int filterIndex = 0;  // 1-based, as the filter tables of AppTexts number them
};

struct DocumentFileRequest {
  QString title;
  QStringList filters;  // "description|pattern" rows, in order
  bool save = false;
  QString defaultExt;   // saving: added when the typed name has no extension
  QString proposed;     // the file name the dialog starts with (may be empty)
};

using DocumentFileFunction = std::function<std::optional<DocumentFileChoice>(QWidget* parent, const DocumentFileRequest&)>;

class TDocumentFileDialog {
 public:
  static std::optional<DocumentFileChoice> Execute(QWidget* parent, const DocumentFileRequest& request);
  static DocumentFileFunction& Override();
  // The rows as Qt's filter string; Qt separates patterns with blanks, so "(*.htm;*.html)"
  // is shown as "(*.htm *.html)".
  static QString ToQtFilter(const QStringList& filters);
  // Saving: the filter whose writer a typed name asks for. A name ending in an extension of
  // the chosen filter keeps it; one ending in another filter's extension takes the first such
  // filter ("notes.rtf" is RTF whatever filter was chosen); any other name keeps the choice.
  static int FilterForName(const QStringList& filters, int chosen, const QString& fileName);
};

template <std::size_t N>
QStringList FilterRows(const std::array<texts::FilterRow, N>& rows) {
  QStringList out;
  for (const texts::FilterRow& row : rows) out << QString::fromLatin1(row.description) + QLatin1Char('|') + QString::fromLatin1(row.pattern);
  return out;
}

}  // namespace app
