#include "richdoc/RVSafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace richdoc {

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error) {
  // A file marked read-only stays as it is, also for a user whose rights would let the
  // rename replace it (root): the mark says the user wants it kept.
  const QFileInfo target(fileName);
  constexpr auto kWriteBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;  // mode bits, not access()
  if (target.exists() && target.isFile() && !(target.permissions() & kWriteBits)) {
    if (error) *error = QStringLiteral("cannot write %1: the file is read-only").arg(fileName);
    return false;
  }
  QSaveFile file(fileName);
  bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  if (ok) ok = file.commit();
  if (!ok) {
    if (error) *error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
    file.cancelWriting();
  }
  return ok;
}

bool ReadWholeFile(const QString& fileName, QByteArray& bytes, QString* error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
    return false;
  }
  bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString());
    return false;
  }
  return true;
}

}  // namespace richdoc
