#include "png/TChunkIDAT.h"

#include "png/IdatEncoder.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {

bool TChunkIDAT::SaveToStream(TStream& stream) {
  const TChunkIHDR* header = GetHeader();
  if (!header) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  IdatEncoder encoder(*Owner(), *header, stream);
  encoder.Encode();
  return true;
}

}  // namespace png
