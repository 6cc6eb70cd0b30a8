#include "app/DocumentFiles.h"

#include "app/AppTexts.h"

namespace app {

QString LoadFilter() { return QString::fromLatin1(texts::kRtfFilter); }

bool LoadDocumentFile(richdoc::TRVDocument&, const QString&) { return false; }

}  // namespace app
