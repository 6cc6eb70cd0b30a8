#include "app/DocumentFiles.h"

#include <QFileInfo>

#include "app/AppTexts.h"
#include "richdoc/TRVDocument.h"
#include "rtf/RVLoadRTF.h"

namespace app {

QString LoadFilter() { return QString::fromLatin1(texts::kRtfFilter); }

// RTF is what the program reads today; RVF and text files are not read yet, so they fail
// like an unreadable file.
bool LoadDocumentFile(richdoc::TRVDocument& doc, const QString& fileName, QString* reason) {
  if (QFileInfo(fileName).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) != 0) {
    if (reason) *reason = QString::fromLatin1(texts::kNotReadableFormat);
    return false;
  }
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  const bool ok = rtf::LoadRTF(doc, QFile::encodeName(fileName).toStdString(), properties) == rtf::rtf_ec_OK;
  if (!ok && reason) *reason = QString::fromStdString(properties.ErrorText());
  return ok;
}

}  // namespace app
