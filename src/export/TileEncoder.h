#pragma once
// One PNG object with the export's settings, set once, turning tile pictures into the bytes
// of PNG files; and the writing of those bytes the way the PNG object saves a file.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Colors.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace tiles {

using EncodedTile = std::vector<std::uint8_t>;

struct EncoderSettings {
  png::TFilters Filters;
  png::TCompressionLevel CompressionLevel = 0;
  png::TInterlaceMethod InterlaceMethod = png::imNone;
  // clNone: no transparency.
  graphics::TColor TransparentColor = graphics::clNone;
};

class TileEncoder {
 public:
  explicit TileEncoder(const EncoderSettings& settings);
  // Assigns the tile, gives it the transparent colour, and returns the whole PNG file.
  EncodedTile Encode(const graphics::Bitmap& tile);

 private:
  png::TPNGObject png_;
  graphics::TColor transparentColor_;
};

// Replaces fileName with bytes as TPNGObject::SaveToFile does: a partial file beside it is
// renamed over it once complete, so a failure leaves no half-written tile; raises the codec's
// EFCreateError ("Cannot create file <name>") or EWriteError.
void WriteTileFile(const std::string& fileName, const EncodedTile& bytes);
// WriteTileFile's first half, for tiles written on several threads and put in place in order:
// the bytes go to a partial file beside fileName, which takes the name at Commit.
png::TReplacingFile WriteTilePartial(const std::string& fileName, const EncodedTile& bytes);

}  // namespace tiles
