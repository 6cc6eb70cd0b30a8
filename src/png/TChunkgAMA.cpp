/*
 * Reads and stores the gamma value and, on loading, fills the owner's two lookup tables from it.
 * The palette chunk uses those tables, so a gamma chunk affects only palettes loaded after it.
 * Setting or assigning a value leaves the tables as they are.
 */
#include "png/TChunkgAMA.h"

#include <algorithm>
#include <cmath>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr std::uint32_t kGammaDataSize = 4;
constexpr double kGammaScale = 100000.0;
constexpr double kDisplayExponent = 2.2;

// DecodeGamma[i] = v and EncodeGamma[v] = i for v = round((i/255)^(1/(gamma×2.2)) × 255);
// where several i give one v the last wins, and unreached EncodeGamma entries keep their value.
void BuildGammaTables(TPNGObject& owner, std::uint32_t value) {
  // A value of 100000 gives 1 / 2.2, about 0.4545: level 64 then decodes to 136, and
  // EncodeGamma[136] leads back to 64. A value of 45455 gives nearly 1, which leaves levels
  // unchanged.
  const double exponent = 1.0 / (value / kGammaScale * kDisplayExponent);
  for (int i = 0; i < 256; ++i) {
    const double base = i / 255.0;
    const double v = base == 0.0 ? 0.0 : std::nearbyint(std::pow(base, exponent) * 255.0);
    const auto level = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    owner.DecodeGamma[static_cast<std::size_t>(i)] = level;
    owner.EncodeGamma[level] = static_cast<std::uint8_t>(i);
  }
}

}  // namespace

void TChunkgAMA::Assign(const TChunk& source) {
  auto* other = dynamic_cast<const TChunkgAMA*>(&source);
  if (!other) RaiseError<EPngError>(EPNGCannotAssignChunkText);
  // GetValue may resize the data and so is not const, hence the cast.
  SetValue(const_cast<TChunkgAMA*>(other)->GetValue());
}

bool TChunkgAMA::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunk::LoadFromStream(stream, chunkName, size);
  const std::uint32_t value = GetValue();
  // Zero would make the exponent infinite, so it leaves the tables untouched.
  if (value != 0 && Owner()) BuildGammaTables(*Owner(), value);
  return true;
}

std::uint32_t TChunkgAMA::GetValue() {
  if (DataSize() == kGammaDataSize) return GetBigEndian32(Data());
  ResizeData(kGammaDataSize);
  return 1;
}

void TChunkgAMA::SetValue(std::uint32_t value) {
  if (DataSize() != kGammaDataSize) ResizeData(kGammaDataSize);
  PutBigEndian32(Data(), value);
}

}  // namespace png
