// The RTF writer, through a round trip: arbitrary bytes are read as RTF, the document is
// written as RTF, and that output is read and written again. Our own output must read
// without error and write back to the same bytes, so nothing the writer emits is lost or
// changed by reading it; a crash or a sanitizer report anywhere on the way fails too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace {

QByteArray ReadAndWrite(std::string_view bytes, rtf::TRVRTFErrorCode& code) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  richdoc::TRVDocument doc(&style);
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  code = props.ReadFromString(bytes, doc);
  return richdoc::SaveRTFToBytes(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtf::TRVRTFErrorCode code = rtf::rtf_ec_OK;
  const QByteArray first = ReadAndWrite(std::string_view(reinterpret_cast<const char*>(data), size), code);
  const QByteArray second = ReadAndWrite(std::string_view(first.constData(), static_cast<size_t>(first.size())), code);
  if (code != rtf::rtf_ec_OK) std::abort();
  const QByteArray third = ReadAndWrite(std::string_view(second.constData(), static_cast<size_t>(second.size())), code);
  // The first output may still normalise what the input said (styles matched, defaults
  // written out); from then on a round trip changes nothing.
  if (code != rtf::rtf_ec_OK || third != second) {
    // For a look at what changed: RTF_ROUND_TRIP_DUMP=folder keeps both outputs.
    if (const char* folder = std::getenv("RTF_ROUND_TRIP_DUMP")) {
      std::ofstream(std::string(folder) + "/second.rtf", std::ios::binary) << second.toStdString();
      std::ofstream(std::string(folder) + "/third.rtf", std::ios::binary) << third.toStdString();
    }
    std::abort();
  }
  return 0;
}
