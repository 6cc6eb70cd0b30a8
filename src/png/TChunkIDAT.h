#pragma once
// The image data. The chunk object holds no data of its own: saving encodes the header's
// pixels and writes them as one or more IDAT chunks of at most MaxIdatSize bytes; loading
// decodes all consecutive IDAT chunks of a file into the header's pixels.

#include "png/TChunk.h"

namespace png {

class TChunkIDAT : public TChunkOf<TChunkIDAT> {
 public:
  static constexpr std::string_view kName = "IDAT";
  using TChunkOf::TChunkOf;

  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;

  // What the last load read: the IDAT chunks taken as this image's data and their data bytes.
  std::uint32_t LoadedChunkCount = 0;
  std::uint64_t LoadedDataSize = 0;
};

}  // namespace png
