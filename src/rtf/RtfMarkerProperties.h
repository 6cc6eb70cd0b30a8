#pragma once
// Paragraph numbering collected from a \pn group. The lists work adds the numbering
// fields and the copy modes; the reader already keeps the texts around the number.

#include <cstdint>
#include <string>

namespace rtf {

class TRVRTFMarkerProperties {
 public:
  std::string PNTextBefore;  // \pntxtb
  std::string PNTextAfter;   // \pntxta
  std::int32_t FontIndex = -1;

  void Reset() { *this = TRVRTFMarkerProperties(); }
  // The plain copy: every field as it stands.
  void Assign(const TRVRTFMarkerProperties& source) { *this = source; }
};

}  // namespace rtf
