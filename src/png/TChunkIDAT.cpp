#include "png/TChunkIDAT.h"

#include "png/IdatDecoder.h"
#include "png/IdatEncoder.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {

bool TChunkIDAT::SaveToStream(TStream& stream) {
  const TChunkIHDR* header = GetHeader();
  if (!header) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  Owner()->Encoder().Encode(*Owner(), *header, stream);
  return true;
}

bool TChunkIDAT::LoadFromStream(TStream& stream, const TChunkName&, std::uint32_t size) {
  TChunkIHDR* header = GetHeader();
  if (!header) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  IdatDecoder& decoder = Owner()->Decoder();
  decoder.Decode(*Owner(), *header, stream, size);
  LoadedChunkCount = decoder.ChunksRead();
  LoadedDataSize = decoder.DataBytesRead();
  return true;
}

}  // namespace png
