#pragma once
// Last modification time (tIME): year (16-bit big-endian), month, day, hour, minute, second.

#include <cstdint>

#include "png/TChunk.h"

namespace png {

class TChunktIME : public TChunkOf<TChunktIME> {
 public:
  static constexpr std::string_view kName = "tIME";
  using TChunkOf::TChunkOf;

  void Assign(const TChunk& source) override;
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;

  std::uint16_t Year = 0;
  std::uint8_t Month = 0;
  std::uint8_t Day = 0;
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Second = 0;
};

}  // namespace png
