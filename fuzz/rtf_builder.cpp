// Feeds arbitrary bytes through the builder into a document, with the style modes chosen
// by the first byte. Every input must end with a result code and leave a document whose
// items refer to styles that exist: no crash, no hang, no dangling style number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVLoadRTF.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace {

constexpr rtf::TRVReaderStyleMode kModes[] = {rtf::rvrsAddIfNeeded, rtf::rvrsUseClosest, rtf::rvrsUseSpecified};
constexpr rtf::TRVReaderUnicode kUnicodeModes[] = {rtf::rvruMixed, rtf::rvruNoUnicode, rtf::rvruOnlyUnicode};

void CheckStyles(const richdoc::TCustomRVData& doc, const richdoc::TRVStyle& style) {
  for (int i = 0; i < doc.Count(); ++i) {
    const richdoc::TCustomRVItemInfo* item = doc.GetItem(i);
    if (item->StyleNo >= static_cast<int>(style.TextStyles.size())) std::abort();
    if (item->ParaNo < 0 || item->ParaNo >= static_cast<int>(style.ParaStyles.size())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault({QStringLiteral("Arial")});
  style.SpacesInTab = (selector & 0x40) ? 4 : 0;
  richdoc::TRVDocument doc(&style);
  rtf::TRVRTFReaderProperties props = rtf::MainWindowRTFProperties();
  props.TextStyleMode = kModes[selector % 3];
  props.ParaStyleMode = kModes[(selector / 3) % 3];
  props.UnicodeMode = kUnicodeModes[(selector / 9) % 3];
  props.SkipHiddenText = (selector & 0x80) == 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const rtf::TRVRTFErrorCode code = props.ReadFromString(bytes, doc);
  if (code > rtf::rtf_ec_Aborted) std::abort();
  doc.MassSimpleConcate(0, doc.Count() - 1);
  CheckStyles(doc, style);
  return 0;
}
