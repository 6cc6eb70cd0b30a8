#include "app/DocumentFiles.h"

#include <QFileInfo>

#include "app/AppTexts.h"
#include "richdoc/TRVDocument.h"
#include "rtf/RVLoadRTF.h"

namespace app {

QString LoadFilter() { return QString::fromLatin1(texts::kRtfFilter); }

// RTF is what the program reads today; RVF and text files are not read yet, so they fail
// like an unreadable file.
bool LoadDocumentFile(richdoc::TRVDocument& doc, const QString& fileName) {
  if (QFileInfo(fileName).suffix().compare(QStringLiteral("rtf"), Qt::CaseInsensitive) != 0) return false;
  return rtf::LoadRTF(doc, QFile::encodeName(fileName).toStdString()) == rtf::rtf_ec_OK;
}

}  // namespace app
