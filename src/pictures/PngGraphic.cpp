/*
 * Decodes PNG files or bytes with the png codec, keeps the encoded bytes beside the result, and
 * converts pixels to a QImage row by row.
 */
#include "pictures/PngGraphic.h"

#include <fstream>
#include <iterator>

#include "png/ArgbReader.h"
#include "png/Stream.h"

namespace pictures {

QImage PngToQImage(const png::TPNGObject& image) {
  if (!image.HeaderPresent()) return {};
  const png::ArgbReader reader(image);
  const QImage::Format format = image.GetTransparent() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  QImage result(static_cast<int>(reader.Width()), static_cast<int>(reader.Height()), format);
  for (std::uint32_t y = 0; y < reader.Height(); ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(result.scanLine(static_cast<int>(y)));
    // Writes straight into the image's memory, one 32-bit value per pixel in both formats.
    reader.ReadRow(y, line);
    // Format_RGB32 wants 0xFF in the top byte whatever the reader's alpha says.
    if (format == QImage::Format_RGB32)
      for (std::uint32_t x = 0; x < reader.Width(); ++x) line[x] |= 0xFF000000u;
  }
  return result;
}

std::unique_ptr<TGraphic> PngGraphic::LoadFromFile(const std::string& fileName) {
  auto graphic = std::make_unique<PngGraphic>();
  graphic->png_.LoadFromFile(fileName);
  // The file is read a second time for its raw bytes, after decoding has succeeded.
  std::ifstream in(fileName, std::ios::binary);
  graphic->SetOriginal("png", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  return graphic;
}

std::unique_ptr<PngGraphic> PngGraphic::FromBytes(std::vector<std::uint8_t> bytes) {
  auto graphic = std::make_unique<PngGraphic>();
  png::TMemoryStream stream;
  stream.Write(bytes.data(), bytes.size());
  // Back to the start, so that decoding begins at the first byte written.
  stream.SetPosition(0);
  graphic->png_.LoadFromStream(stream);
  // Gives the buffer away, so it must come after the Write that reads it.
  graphic->SetOriginal("png", std::move(bytes));
  return graphic;
}

}  // namespace pictures
