/*
 * The constructor puts the settings into one PNG object that each Encode call reloads and saves,
 * so one encoder must not serve two threads at once; writing needs no encoder.
 */
#include "export/TileEncoder.h"

#include "png/Stream.h"

namespace tiles {

TileEncoder::TileEncoder(const EncoderSettings& settings) : transparentColor_(settings.TransparentColor) {
  png_.Filters = settings.Filters;
  png_.CompressionLevel = settings.CompressionLevel;
  png_.InterlaceMethod = settings.InterlaceMethod;
}

EncodedTile TileEncoder::Encode(const graphics::Bitmap& tile) {
  png_.Assign(tile);
  if (transparentColor_ != graphics::clNone) png_.SetTransparentColor(transparentColor_);
  png::TMemoryStream stream;
  png_.SaveToStream(stream);
  return stream.Bytes();
}

// The temporary lives to the end of the full expression, so Commit runs before its destructor.
void WriteTileFile(const std::string& fileName, const EncodedTile& bytes) { WriteTilePartial(fileName, bytes).Commit(); }

png::TReplacingFile WriteTilePartial(const std::string& fileName, const EncodedTile& bytes) {
  return png::TReplacingFile(fileName, bytes);
}

}  // namespace tiles
