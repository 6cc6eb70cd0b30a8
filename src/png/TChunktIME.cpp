/*
 * Keeps the date and time of a tIME chunk as separate fields: loading splits the seven data bytes
 * into them, and saving rebuilds those bytes from the fields alone.
 */
#include "png/TChunktIME.h"

namespace png {

namespace {
constexpr std::uint32_t kTimeDataSize = 7;
}

void TChunktIME::Assign(const TChunk& source) {
  TChunk::Assign(source);
  if (const auto* other = dynamic_cast<const TChunktIME*>(&source)) {
    Year = other->Year;
    Month = other->Month;
    Day = other->Day;
    Hour = other->Hour;
    Minute = other->Minute;
    Second = other->Second;
  }
}

bool TChunktIME::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunk::LoadFromStream(stream, chunkName, size);
  // Data of another length leaves the fields as they were, and the load goes on.
  if (size != kTimeDataSize) return true;
  const std::uint8_t* d = Data();
  // Bytes 7 and 232 give 7 * 256 + 232 = 2024.
  Year = static_cast<std::uint16_t>((d[0] << 8) | d[1]);
  Month = d[2];
  Day = d[3];
  Hour = d[4];
  Minute = d[5];
  Second = d[6];
  return true;
}

bool TChunktIME::SaveToStream(TStream& stream) {
  ResizeData(kTimeDataSize);
  std::uint8_t* d = Data();
  d[0] = static_cast<std::uint8_t>(Year >> 8);
  d[1] = static_cast<std::uint8_t>(Year);
  d[2] = Month;
  d[3] = Day;
  d[4] = Hour;
  d[5] = Minute;
  d[6] = Second;
  return SaveData(stream);
}

}  // namespace png
