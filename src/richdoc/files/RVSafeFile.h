#pragma once
// Reading and writing whole files for the document formats. A write goes to a temporary
// file beside the target that is renamed over it only when everything was written, so a
// failed save (full disk, no permission) leaves the previous file as it was.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace richdoc {

struct TFileToWrite {
  QString FileName;
  QByteArray Bytes;
};

// On failure error names the file and the reason.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error);
// Several files that belong together (a page and its pictures): all are written before the
// first replaces its target, so a failure leaves every previous file as it was.
bool WriteFilesSafely(const std::vector<TFileToWrite>& files, QString* error);
bool ReadWholeFile(const QString& fileName, QByteArray& bytes, QString* error);

}  // namespace richdoc
