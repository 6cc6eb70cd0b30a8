#include "export/TileEncoder.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"

namespace tiles {

namespace {

constexpr std::string_view kPartialSuffix = ".part";

}  // namespace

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

void WriteTileFile(const std::string& fileName, const EncodedTile& bytes) {
  const std::string partial = fileName + std::string(kPartialSuffix);
  std::error_code ignored;
  try {
    png::TFileStream stream(partial, png::TFileMode::fmCreate);
    stream.Write(bytes.data(), bytes.size());
    stream.Close();
  } catch (const png::EFCreateError&) {
    png::RaiseError<png::EFCreateError>(std::string(png::SFCreateErrorText) + fileName);
  } catch (...) {
    std::filesystem::remove(partial, ignored);
    throw;
  }
  std::error_code error;
  std::filesystem::rename(partial, fileName, error);
  if (error) {
    std::filesystem::remove(partial, ignored);
    png::RaiseError<png::EFCreateError>(std::string(png::SFCreateErrorText) + fileName);
  }
}

}  // namespace tiles
