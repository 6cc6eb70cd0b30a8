#include "png/TChunktRNS.h"

#include <algorithm>
#include <cstring>

#include "graphics/Colors.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr std::uint8_t kOpaque = 255;
constexpr std::uint32_t kGreyTransparencySize = 2;
constexpr std::uint32_t kRgbTransparencySize = 6;

// Which byte of a stored 16-bit sample carries the 8-bit value the pixel memory holds.
std::size_t SampleByte(const TChunkIHDR& header) { return header.HeaderFields.BitDepth == 16 ? 0 : 1; }

}  // namespace

void TChunktRNS::Assign(const TChunk& source) {
  if (const auto* other = dynamic_cast<const TChunktRNS*>(&source)) {
    AlphaValues = other->AlphaValues;
    SingleColorTransparency = other->SingleColorTransparency;
  }
  TChunk::Assign(source);
}

bool TChunktRNS::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  if (size > AlphaValues.size()) RaiseError<EPNGInvalidPalette>(EPNGInvalidPaletteText);
  TChunk::LoadFromStream(stream, chunkName, size);
  AlphaValues.fill(kOpaque);
  std::copy_n(Data(), size, AlphaValues.begin());
  SingleColorTransparency = false;
  const TChunkIHDR* header = GetHeader();
  const std::uint8_t colorType = header ? header->HeaderFields.ColorType : 0xFF;
  if (colorType == COLOR_GRAYSCALE || colorType == COLOR_RGB) {
    SingleColorTransparency = true;
  } else if (colorType == COLOR_PALETTE) {
    // Only the count of values other than opaque decides, not how transparent they are.
    SingleColorTransparency = std::count_if(Data(), Data() + size, [](std::uint8_t a) { return a != kOpaque; }) == 1;
  }
  return true;
}

bool TChunktRNS::SaveToStream(TStream& stream) {
  if (DataSize() <= AlphaValues.size()) std::copy_n(AlphaValues.begin(), DataSize(), Data());
  return SaveData(stream);
}

void TChunktRNS::SetTransparentColor(std::uint32_t rgb) {
  AlphaValues.fill(0);
  SingleColorTransparency = true;
  const TChunkIHDR* header = GetHeader();
  if (!header) return;
  const auto color = static_cast<graphics::TColor>(rgb);
  const std::uint8_t red = graphics::GetRValue(color);
  const std::uint8_t green = graphics::GetGValue(color);
  const std::uint8_t blue = graphics::GetBValue(color);
  // 16-bit images write each sample as the 8-bit value followed by 0, so the transparent
  // value must be stored the same way to match them.
  const std::size_t low = SampleByte(*header);
  switch (header->HeaderFields.ColorType) {
    case COLOR_GRAYSCALE:
      ResizeData(kGreyTransparencySize);
      AlphaValues[low] = red;
      break;
    case COLOR_RGB:
      ResizeData(kRgbTransparencySize);
      AlphaValues[low] = red;
      AlphaValues[2 + low] = green;
      AlphaValues[4 + low] = blue;
      break;
    case COLOR_PALETTE: {
      const graphics::PaletteColor wanted{blue, green, red, 0};
      const auto& table = header->ColorTable;
      const auto found = std::find(table.begin(), table.end(), wanted);
      // A colour the table lacks ends the search at entry 0, which becomes transparent.
      const std::size_t index = found == table.end() ? 0 : static_cast<std::size_t>(found - table.begin());
      std::fill_n(AlphaValues.begin(), index, kOpaque);
      ResizeData(static_cast<std::uint32_t>(index + 1));
      break;
    }
    default: break;
  }
}

std::uint32_t TChunktRNS::GetTransparentColor() const {
  const TChunkIHDR* header = GetHeader();
  if (!header) return 0;
  const std::size_t low = SampleByte(*header);
  switch (header->HeaderFields.ColorType) {
    case COLOR_GRAYSCALE: {
      // The level as the grey ramp of the pixel memory shows it.
      const std::uint8_t level = AlphaValues[low];
      if (header->HeaderFields.BitDepth < 8) {
        const graphics::PaletteColor& c = header->ColorTable[level];
        return static_cast<std::uint32_t>(graphics::RGBColor(c.red, c.green, c.blue));
      }
      return static_cast<std::uint32_t>(graphics::RGBColor(level, level, level));
    }
    case COLOR_RGB:
      return static_cast<std::uint32_t>(
          graphics::RGBColor(AlphaValues[low], AlphaValues[2 + low], AlphaValues[4 + low]));
    case COLOR_PALETTE:
      for (std::uint32_t i = 0; i < DataSize() && i < AlphaValues.size(); ++i)
        if (AlphaValues[i] == 0) {
          const graphics::PaletteColor& c = header->ColorTable[i];
          return static_cast<std::uint32_t>(graphics::RGBColor(c.red, c.green, c.blue));
        }
      return 0;
    default: return 0;
  }
}

}  // namespace png
