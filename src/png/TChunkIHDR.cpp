#include "png/TChunkIHDR.h"

#include <algorithm>
#include <limits>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

// Bits per pixel of the pixel rows for a header; 0 for combinations PNG does not allow.
int DibBitsFor(std::uint8_t colorType, std::uint8_t bitDepth) {
  switch (colorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE:
    case COLOR_GRAYSCALEALPHA:
      switch (bitDepth) {
        case 1: return 1;
        case 2:  // each 2-bit value is held as a 4-bit index
        case 4: return 4;
        case 8:
        case 16: return 8;  // 16-bit samples keep their high byte
        default: return 0;
      }
    case COLOR_RGB:
    case COLOR_RGBALPHA: return bitDepth == 8 || bitDepth == 16 ? 24 : 0;
    default: return 0;
  }
}

bool HasAlpha(std::uint8_t colorType) { return colorType == COLOR_GRAYSCALEALPHA || colorType == COLOR_RGBALPHA; }

}  // namespace

void TChunkIHDR::FreeImageData() {
  dibBits_ = {};
  alphaBits_ = {};
  rowStride_ = 0;
  dibBitsPerPixel_ = 0;
  indexed_ = false;
}

std::uint64_t TChunkIHDR::PixelBytesFor(const TIHDRData& fields) {
  const int bits = DibBitsFor(fields.ColorType, fields.BitDepth);
  return (static_cast<std::uint64_t>(bits) * fields.Width + 31) / 32 * 4 * fields.Height;
}

void TChunkIHDR::PrepareImageData() {
  PrepareImageDataFrom({});
  std::fill(dibBits_.begin(), dibBits_.end(), 0);
}

void TChunkIHDR::PrepareImageDataFrom(std::vector<std::uint8_t> storage) {
  ColorTable.fill({});
  FreeImageData();
  const int bits = DibBitsFor(HeaderFields.ColorType, HeaderFields.BitDepth);
  if (bits == 0) return;
  const std::uint64_t stride = (static_cast<std::uint64_t>(bits) * HeaderFields.Width + 31) / 32 * 4;
  const std::uint64_t pixelBytes = PixelBytesFor(HeaderFields);
  const std::uint64_t alphaBytes = std::uint64_t{HeaderFields.Width} * HeaderFields.Height;
  if (stride > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
      pixelBytes > std::numeric_limits<std::size_t>::max() / 2)
    RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  if (HasAlpha(HeaderFields.ColorType)) alphaBits_.assign(alphaBytes, 0);
  storage.resize(static_cast<std::size_t>(pixelBytes));
  dibBits_ = std::move(storage);
  dibBitsPerPixel_ = bits;
  indexed_ = bits <= 8;
  rowStride_ = static_cast<int>(stride);
}

std::uint8_t* TChunkIHDR::AlphaScanline(std::uint32_t row) {
  return alphaBits_.empty() ? nullptr : alphaBits_.data() + static_cast<std::size_t>(row) * HeaderFields.Width;
}

const std::uint8_t* TChunkIHDR::AlphaScanline(std::uint32_t row) const {
  return alphaBits_.empty() ? nullptr : alphaBits_.data() + static_cast<std::size_t>(row) * HeaderFields.Width;
}

void TChunkIHDR::AllocateAlphaPlane(std::uint8_t fill) {
  alphaBits_.assign(std::size_t{HeaderFields.Width} * HeaderFields.Height, fill);
}

void TChunkIHDR::Assign(const TChunk& source) {
  const auto* header = dynamic_cast<const TChunkIHDR*>(&source);
  if (!header) RaiseError<EPngError>(EPNGCannotAssignChunkText);
  HeaderFields = header->HeaderFields;
  PrepareImageData();
  dibBits_ = header->dibBits_;
  alphaBits_ = header->alphaBits_;
  ColorTable = header->ColorTable;
}

bool TChunkIHDR::SaveToStream(TStream& stream) {
  // A 2-bit image is held as 4-bit indexes, so it is written as a 4-bit one.
  if (HeaderFields.BitDepth == 2) HeaderFields.BitDepth = 4;
  ResizeData(kIhdrDataSize);
  std::uint8_t* d = Data();
  PutBigEndian32(d, HeaderFields.Width);
  PutBigEndian32(d + 4, HeaderFields.Height);
  d[8] = HeaderFields.BitDepth;
  d[9] = HeaderFields.ColorType;
  d[10] = HeaderFields.CompressionMethod;
  d[11] = HeaderFields.FilterMethod;
  // The object's setting decides, so a caller can switch interlacing after assigning.
  d[12] = Owner() ? static_cast<std::uint8_t>(Owner()->InterlaceMethod) : HeaderFields.InterlaceMethod;
  return SaveData(stream);
}

void TChunkPLTE::Assign(const TChunk& source) {
  const auto* palette = dynamic_cast<const TChunkPLTE*>(&source);
  if (!palette) RaiseError<EPngError>(EPNGCannotAssignChunkText);
  EntryCount = palette->EntryCount;
}

bool TChunkPLTE::SaveToStream(TStream& stream) {
  const TChunkIHDR* header = GetHeader();
  if (!header) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  const auto& gamma = Owner()->EncodeGamma;
  ResizeData(static_cast<std::uint32_t>(3 * EntryCount));
  std::uint8_t* d = Data();
  for (int i = 0; i < EntryCount; ++i) {
    const graphics::PaletteColor& c = header->ColorTable[static_cast<std::size_t>(i)];
    d[3 * i] = gamma[c.red];
    d[3 * i + 1] = gamma[c.green];
    d[3 * i + 2] = gamma[c.blue];
  }
  return SaveData(stream);
}

std::uint32_t TChunkPLTE::GetPaletteItem(int index) const {
  if (index < 0 || index > EntryCount - 1) RaiseError<EPngError>(EPNGUnknownPalEntryText);
  const graphics::PaletteColor& c = GetHeader()->ColorTable[static_cast<std::size_t>(index)];
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

}  // namespace png
