#pragma once
// Loading RTF into a document, as the document component's LoadRTF does it. The document
// classes cannot depend on the RTF reader, so these are free functions taking the data.
//
//   richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
//   richdoc::TRVDocument doc(&style);
//   rtf::TRVRTFErrorCode code = rtf::LoadRTF(doc, "letter.rtf");
//   if (code != rtf::rtf_ec_OK) ... rtf::ErrorCodeName(code) ...
//
// What was read before an error stays in the document; nothing throws.

#include <istream>
#include <string>

#include "richdoc/model/TCustomRVData.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/reader/RtfTypes.h"

namespace rtf {

// The settings the main window gives its document: mixed Unicode, styles added as needed.
TRVRTFReaderProperties MainWindowRTFProperties();

// Appends the file's content; BasePath is the file's folder while the read runs. Adjacent
// plain text items of the new content that can be one item are merged afterwards.
TRVRTFErrorCode LoadRTF(richdoc::TCustomRVData& data, const std::string& fileName,
                        TRVRTFReaderProperties& properties);
TRVRTFErrorCode LoadRTF(richdoc::TCustomRVData& data, const std::string& fileName);
TRVRTFErrorCode LoadRTFFromStream(richdoc::TCustomRVData& data, std::istream& stream,
                                  TRVRTFReaderProperties& properties);
TRVRTFErrorCode LoadRTFFromStream(richdoc::TCustomRVData& data, std::istream& stream);

// The reader takes any bytes as RTF text (an empty input reads as an empty document), so a
// caller that must refuse other files looks at the start first.
enum class TRtfSignature { Rtf, Empty, NotRtf, Unreadable, Folder };
// Rtf when the file begins with "{\rtf", after an optional UTF-8 byte-order mark and white space.
TRtfSignature CheckRtfSignature(const std::string& fileName);
const char* RtfSignatureText(TRtfSignature signature);

}  // namespace rtf
