#pragma once
// Reading document files into the editor's document, chosen by the file's extension.

#include <QString>

namespace richdoc {
class TRVDocument;
}

namespace app {

// The open dialog's filter of the formats that can be loaded.
QString LoadFilter();
// Appends the file's content to the document; false when the file could not be read or its
// format is not one the program reads (what was read before an error stays); reason, when
// given, then receives where and why ("unmatched brace at byte 27").
bool LoadDocumentFile(richdoc::TRVDocument& doc, const QString& fileName, QString* reason = nullptr);

}  // namespace app
