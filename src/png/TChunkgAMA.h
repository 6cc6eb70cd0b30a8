#pragma once
// Image gamma (gAMA): gamma × 100000 as a 32-bit big-endian integer. Loading one rebuilds the
// object's gamma lookups.

#include "png/TChunk.h"

namespace png {

class TChunkgAMA : public TChunkOf<TChunkgAMA> {
 public:
  static constexpr std::string_view kName = "gAMA";
  explicit TChunkgAMA(TPNGObject* owner) : TChunkOf(owner) { SetValue(1); }

  void Assign(const TChunk& source) override;
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;

  // 1 when the data is not four bytes long (and makes it four bytes).
  std::uint32_t GetValue();
  void SetValue(std::uint32_t value);
};

}  // namespace png
