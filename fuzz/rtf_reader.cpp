// Feeds arbitrary bytes to the RTF reader with every event assigned. The reader must end
// each input with a result code: no crash, no hang, no unbounded growth.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf/reader/RtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtf::TRVRTFReader reader;
  std::size_t textBytes = 0;
  // Touch what a client reads during events, so stale state shows up under ASan.
  reader.OnNewText = [&](rtf::TRVRTFReader& r, const std::string& text, rtf::TRVRTFPosition) {
    textBytes += text.size();
    const auto& cf = r.CurrentState().CharFormat;
    if (cf.FontListIndex >= 0 && static_cast<std::size_t>(cf.FontListIndex) < r.FontTable().Count()) {
      textBytes += r.FontTable().Get(cf.FontListIndex).FaceName.size();
    }
    textBytes += r.AnsiToUnicode(text, r.CodePage()).size();
  };
  reader.OnNewUnicodeText = [&](rtf::TRVRTFReader&, const std::u16string& text, rtf::TRVRTFPosition) {
    textBytes += text.size();
  };
  reader.OnNewPicture = [](rtf::TRVRTFReader&, rtf::TRVRTFPicture*, std::shared_ptr<rtf::TGraphic>,
                           rtf::TRVRTFPosition, bool&) {};
  reader.OnNewObject = [](rtf::TRVRTFReader&, rtf::TRVRTFObject*, rtf::TRVRTFPosition, bool& inserted) {
    inserted = true;
  };
  reader.OnUpdateMarker = [](rtf::TRVRTFReader& r) { (void)r.CurrentState().ParaFormat.HasMarker(); };
  reader.OnTable = [](rtf::TRVRTFReader&, rtf::TRVRTFTableEventKind) {};
  reader.OnRequiredPageBreak = [](rtf::TRVRTFReader&) {};
  reader.OnHeaderFooter = [](rtf::TRVRTFReader&, rtf::TRVRTFHeaderFooterType, bool, bool& supported) {
    supported = true;
  };
  reader.OnImportPicture = [](rtf::TRVRTFReader&, const std::string&, std::shared_ptr<rtf::TGraphic>&,
                              bool&) {};
  reader.OnProgress = [](rtf::TRVRTFReader&, rtf::TRVRTFProgressStage, std::uint8_t) {};
  reader.OnEndParsing = [](rtf::TRVRTFReader&) {};
  const auto result = reader.ReadFromString(
      std::string_view(reinterpret_cast<const char*>(data), size));
  (void)result;
  int index = 0;
  (void)rtf::TRVRTFReader::GetFieldCommandValueEx(
      std::string(reinterpret_cast<const char*>(data), size < 200 ? size : 200), index);
  return 0;
}
