#include "app/ClipboardFormats.h"

#include <sstream>

#include "richdoc/files/RVFFile.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/widget/RichDocEdit.h"
#include "rtf/builder/RVLoadRTF.h"

namespace app {

namespace {

// RTF from the clipboard reads as a file does, with the main window's reading properties,
// so styles it brings are added to the style sheet when no present one matches.
bool ReadRtf(const QByteArray& bytes, richdoc::TRVDocument& fragment) {
  std::istringstream in(bytes.toStdString());
  rtf::TRVRTFReaderProperties properties = rtf::MainWindowRTFProperties();
  return rtf::LoadRTFFromStream(fragment, in, properties) == rtf::rtf_ec_OK;
}

QByteArray WriteRtf(const richdoc::TRVDocument& fragment) { return richdoc::SaveRTFToBytes(fragment); }

// RVF between Lumentile windows carries everything, styles included, whatever the options
// for files say; what the reader cannot restore becomes a placeholder rather than no paste.
constexpr std::uint32_t kClipboardRVFWrite = richdoc::rvfoSaveBinary | richdoc::rvfoSaveTextStyles |
                                             richdoc::rvfoSaveParaStyles | richdoc::rvfoSavePicturesBody |
                                             richdoc::rvfoSaveControlsBody;
constexpr std::uint32_t kClipboardRVFRead = richdoc::rvfoIgnoreUnknownPicFmt | richdoc::rvfoIgnoreUnknownCtrls |
                                            richdoc::rvfoConvUnknownStylesToZero | richdoc::rvfoConvLargeImageIdxToZero;

QByteArray WriteRvf(const richdoc::TRVDocument& fragment) {
  return richdoc::SaveRVFDataToBytes(fragment, {kClipboardRVFWrite, &fragment.FileEvents});
}

bool ReadRvf(const QByteArray& bytes, richdoc::TRVDocument& fragment) {
  return richdoc::InsertRVFFromBytes(fragment, 0, bytes, {kClipboardRVFRead, &fragment.FileEvents}).Ok;
}

}  // namespace

// RVF first: pasting takes the first format present, and between our windows RVF loses nothing.
void RegisterClipboardFormats(richdoc::TRichDocEdit& edit) {
  edit.ClipboardFormats.push_back({richdoc::TRichDocEdit::RVFMimeType(), WriteRvf, ReadRvf});
  edit.ClipboardFormats.push_back({richdoc::TRichDocEdit::RTFMimeType(), WriteRtf, ReadRtf});
}

}  // namespace app
