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

namespace {

void WriteBytes(png::TFileStream& stream, const EncodedTile& bytes) { stream.Write(bytes.data(), bytes.size()); }

}  // namespace

void WriteTileFile(const std::string& fileName, const EncodedTile& bytes) {
  png::WriteFileReplacing(fileName, [&bytes](png::TFileStream& stream) { WriteBytes(stream, bytes); });
}

png::TReplacingFile WriteTilePartial(const std::string& fileName, const EncodedTile& bytes) {
  return png::TReplacingFile(fileName, [&bytes](png::TFileStream& stream) { WriteBytes(stream, bytes); });
}

}  // namespace tiles
