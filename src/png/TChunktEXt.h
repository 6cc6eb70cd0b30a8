#pragma once
// Text chunks: tEXt holds keyword, a zero byte and the text; zTXt holds keyword, a zero byte,
// the compression method 0 and the text as one zlib stream.

#include <string>

#include "png/TChunk.h"

namespace png {

class TChunktEXt : public TChunkOf<TChunktEXt> {
 public:
  static constexpr std::string_view kName = "tEXt";
  using TChunkOf::TChunkOf;

  // Copies Keyword and Text; the next save rebuilds the data.
  void Assign(const TChunk& source) override;
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;

  std::string Keyword;
  std::string Text;
};

class TChunkzTXt : public TChunkOf<TChunkzTXt, TChunktEXt> {
 public:
  static constexpr std::string_view kName = "zTXt";
  using TChunkOf::TChunkOf;

  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  // Writes nothing and returns false when the text cannot be compressed.
  bool SaveToStream(TStream& stream) override;
};

}  // namespace png
