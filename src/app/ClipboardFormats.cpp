#include "app/ClipboardFormats.h"

#include <sstream>

#include "richdoc/RichDocEdit.h"
#include "rtf/RVLoadRTF.h"

namespace app {

namespace {

// RTF from the clipboard reads as a file does, with the main window's reading properties,
// so styles it brings are added to the style sheet when no present one matches.
bool ReadRtf(const QByteArray& bytes, richdoc::TRVDocument& fragment) {
  std::istringstream in(bytes.toStdString());
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  return rtf::LoadRTFFromStream(fragment, in, properties) == rtf::rtf_ec_OK;
}

}  // namespace

void RegisterClipboardFormats(richdoc::TRichDocEdit& edit) {
  edit.ClipboardFormats.push_back({richdoc::TRichDocEdit::RTFMimeType(), nullptr, ReadRtf});
}

}  // namespace app
