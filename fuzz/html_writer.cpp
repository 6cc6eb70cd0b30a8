// The HTML writer: arbitrary bytes are read as RTF and the document is written as HTML,
// with and without CSS and with the first byte choosing the save options. The writer must
// end with text for every document the reader can build; no picture files are written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "richdoc/files/RVFileTypes.h"
#include "richdoc/files/RVHTMLWriter.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc(&style);
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  (void)props.ReadFromString(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), doc);
  richdoc::THTMLSaveSettings settings;
  // The parts-only options leave the closing tag out on purpose; every other bit is free.
  settings.Options = selector & ~std::uint32_t{richdoc::rvsoFirstOnly | richdoc::rvsoMiddleOnly | richdoc::rvsoLastOnly};
  for (const bool css : {false, true}) {
    const QString html = richdoc::DocumentToHTML(doc, settings, css, QString());
    if (!html.contains(QLatin1String("</html>"), Qt::CaseInsensitive)) std::abort();
  }
  return 0;
}
