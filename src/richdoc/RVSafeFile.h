#pragma once
// Reading and writing whole files for the document formats. A write goes to a temporary
// file beside the target that is renamed over it only when everything was written, so a
// failed save (full disk, no permission) leaves the previous file as it was.

#include <QByteArray>
#include <QString>

namespace richdoc {

// On failure error names the file and the reason.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error);
bool ReadWholeFile(const QString& fileName, QByteArray& bytes, QString* error);

}  // namespace richdoc
