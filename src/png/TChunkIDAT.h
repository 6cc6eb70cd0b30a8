#pragma once
// The image data. The chunk object holds no data of its own: saving encodes the header's
// pixels and writes them as one or more IDAT chunks of at most MaxIdatSize bytes.

#include "png/TChunk.h"

namespace png {

class TChunkIDAT : public TChunkOf<TChunkIDAT> {
 public:
  static constexpr std::string_view kName = "IDAT";
  using TChunkOf::TChunkOf;

  bool SaveToStream(TStream& stream) override;
};

}  // namespace png
