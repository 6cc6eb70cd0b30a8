#pragma once
// Single-colour transparency (tRNS): for indexed images one alpha value per palette entry,
// for grey and RGB images the transparent sample values.

#include <array>
#include <cstdint>

#include "png/TChunk.h"

namespace png {

class TChunktRNS : public TChunkOf<TChunktRNS> {
 public:
  static constexpr std::string_view kName = "tRNS";
  using TChunkOf::TChunkOf;

  void Assign(const TChunk& source) override;
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;

  // rgb is 0x00BBGGRR (a TColor already resolved to RGB).
  void SetTransparentColor(std::uint32_t rgb);
  // 0x00BBGGRR; 0 (black) when nothing is transparent.
  std::uint32_t GetTransparentColor() const;

  bool SingleColorTransparency = false;
  // The chunk's data as it will be written.
  std::array<std::uint8_t, 256> AlphaValues{};
};

}  // namespace png
