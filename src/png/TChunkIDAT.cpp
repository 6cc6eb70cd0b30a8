/*
 * Saves the image data by handing the owner, its header and the stream to the owner's encoder;
 * without a header it raises instead.
 */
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
  Owner()->Encoder().Encode(*Owner(), *header, stream);
  return true;
}

}  // namespace png
