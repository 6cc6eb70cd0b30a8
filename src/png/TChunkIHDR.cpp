/*
 * Turns header fields into pixel memory and moves the header and the palette to and from a stream.
 * Loading a header checks its fields, then sizes the rows and, for types with alpha, a separate
 * plane; loading and assigning share this step through PrepareImageData. The palette chunk keeps
 * only a count, because its colours sit in the header's ColorTable. The header must therefore be
 * loaded before the palette, and preparing its image data again wipes the colours.
 */
#include "png/TChunkIHDR.h"

#include <algorithm>
#include <limits>
#include <new>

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
    // Alpha has its own plane, so both types need just three bytes per pixel here, at either
    // sample depth.
    case COLOR_RGBALPHA: return bitDepth == 8 || bitDepth == 16 ? 24 : 0;
    default: return 0;
  }
}

constexpr std::uint32_t kMaxDimension = 65535;
constexpr std::uint8_t kDeflateCompression = 0;
constexpr std::uint8_t kAdaptiveFiltering = 0;  // the one filter method: five filter types per row
constexpr int kPaletteEntryBytes = 3;

bool HasAlpha(std::uint8_t colorType) { return colorType == COLOR_GRAYSCALEALPHA || colorType == COLOR_RGBALPHA; }

}  // namespace

// Leaves HeaderFields and ColorTable alone; zero bits per pixel marks the header as having no
// image.
void TChunkIHDR::FreeImageData() {
  dibBits_ = {};
  alphaBits_ = {};
  KeyMask = {};
  rowStride_ = 0;
  dibBitsPerPixel_ = 0;
  indexed_ = false;
}

std::uint64_t TChunkIHDR::PixelBytesFor(const TIHDRData& fields) {
  const int bits = DibBitsFor(fields.ColorType, fields.BitDepth);
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4
  // words, so a row takes 16 bytes, not 15. Widening bits first keeps the product from wrapping at
  // 32 bits.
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
  // The old image has been dropped by now, so fields without a row format end with no pixels
  // rather than stale ones.
  if (bits == 0) return;
  const std::uint64_t stride = (static_cast<std::uint64_t>(bits) * HeaderFields.Width + 31) / 32 * 4;
  const std::uint64_t pixelBytes = PixelBytesFor(HeaderFields);
  const std::uint64_t alphaBytes = std::uint64_t{HeaderFields.Width} * HeaderFields.Height;
  // rowStride_ is an int, so the 64-bit stride is checked before it is narrowed below.
  if (stride > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
      pixelBytes > std::numeric_limits<std::size_t>::max() / 2)
    RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  if (HasAlpha(HeaderFields.ColorType)) alphaBits_.assign(alphaBytes, 0);
  // Reused storage keeps its old bytes, as resize zeroes only what it adds; that is why the caller
  // has to overwrite every row.
  storage.resize(static_cast<std::size_t>(pixelBytes));
  dibBits_ = std::move(storage);
  dibBitsPerPixel_ = bits;
  indexed_ = bits <= 8;
  rowStride_ = static_cast<int>(stride);
}

std::uint8_t* TChunkIHDR::AlphaScanline(std::uint32_t row) {
  // Alpha rows are not padded: at width 5, row 3 starts at byte 15 here but at byte 48 in 24-bit
  // pixel rows.
  return alphaBits_.empty() ? nullptr : alphaBits_.data() + static_cast<std::size_t>(row) * HeaderFields.Width;
}

const std::uint8_t* TChunkIHDR::AlphaScanline(std::uint32_t row) const {
  return alphaBits_.empty() ? nullptr : alphaBits_.data() + static_cast<std::size_t>(row) * HeaderFields.Width;
}

void TChunkIHDR::AllocateAlphaPlane(std::uint8_t fill) {
  // Gives a plane to colour types without alpha too; preparing or freeing the image data drops it
  // again.
  alphaBits_.assign(std::size_t{HeaderFields.Width} * HeaderFields.Height, fill);
}

void TChunkIHDR::Assign(const TChunk& source) {
  const auto* header = dynamic_cast<const TChunkIHDR*>(&source);
  if (!header) RaiseError<EPngError>(EPNGCannotAssignChunkText);
  HeaderFields = header->HeaderFields;
  // Derives stride, bits per pixel and the indexed flag from the copied fields. It also clears the
  // rows, alpha, mask and colour table, so it has to run before those are copied.
  PrepareImageData();
  dibBits_ = header->dibBits_;
  alphaBits_ = header->alphaBits_;
  KeyMask = header->KeyMask;
  ColorTable = header->ColorTable;
}

bool TChunkIHDR::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunk::LoadFromStream(stream, chunkName, size);
  // A longer chunk is accepted and its extra bytes are not looked at.
  if (size < static_cast<std::uint32_t>(kIhdrDataSize)) RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
  const std::uint8_t* d = Data();
  TIHDRData fields;
  fields.Width = GetBigEndian32(d);
  fields.Height = GetBigEndian32(d + 4);
  fields.BitDepth = d[8];
  fields.ColorType = d[9];
  fields.CompressionMethod = d[10];
  fields.FilterMethod = d[11];
  fields.InterlaceMethod = d[12];
  // Stored ahead of the checks, so a refused header still shows the values it was read with.
  HeaderFields = fields;
  if (fields.Width > kMaxDimension || fields.Height > kMaxDimension)
    RaiseError<EPNGSizeExceeds>(EPNGSizeExceedsText);
  if (fields.CompressionMethod != kDeflateCompression)
    RaiseError<EPNGUnknownCompression>(EPNGUnknownCompressionText);
  if (fields.InterlaceMethod != imNone && fields.InterlaceMethod != imAdam7)
    RaiseError<EPNGUnknownInterlace>(EPNGUnknownInterlaceText);
  if (std::uint64_t{fields.Width} * fields.Height > kMaxImagePixels) RaiseError<EPNGSizeExceeds>(EPNGPixelLimitText);
  // An empty image, a bit depth the colour type does not allow (there would be no pixel
  // memory to decode into), a filter method the standard does not define and a second header
  // (a header that owns no image) are refused.
  if (fields.Width == 0 || fields.Height == 0 || !BitDepthAllowed(fields.ColorType, fields.BitDepth) ||
      fields.FilterMethod != kAdaptiveFiltering || GetHeader() != this)
    RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
  if (Owner()) Owner()->InterlaceMethod = static_cast<TInterlaceMethod>(fields.InterlaceMethod);
  try {
    PrepareImageData();
  } catch (const std::bad_alloc&) {
    // The alpha plane is allocated before the rows, so when the rows fail a plane without pixels
    // would otherwise remain.
    FreeImageData();
    RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  }
  return true;
}

// Saving a 2-bit image changes HeaderFields itself. The rows stay valid, because depths 2 and 4
// share the same 4-bit layout.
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
  // The colours come over with the header's own Assign.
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
    // The table holds decoded colours, so EncodeGamma maps them back towards the values of the
    // file.
    d[3 * i] = gamma[c.red];
    d[3 * i + 1] = gamma[c.green];
    d[3 * i + 2] = gamma[c.blue];
  }
  return SaveData(stream);
}

bool TChunkPLTE::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  TChunk::LoadFromStream(stream, chunkName, size);
  // 6 bytes give 2 entries; 7 bytes would leave a partial one and are refused.
  if (size % kPaletteEntryBytes != 0 || size / kPaletteEntryBytes > static_cast<std::uint32_t>(kMaxPaletteEntries))
    RaiseError<EPNGInvalidPalette>(EPNGInvalidPaletteText);
  EntryCount = static_cast<int>(size / kPaletteEntryBytes);
  TChunkIHDR* header = GetHeader();
  if (!header) return true;
  // Grey images keep their grey ramp: a palette there is only a suggestion for display.
  const std::uint8_t type = header->HeaderFields.ColorType;
  if (type == COLOR_GRAYSCALE || type == COLOR_GRAYSCALEALPHA) return true;
  const auto& gamma = Owner()->DecodeGamma;
  const std::uint8_t* d = Data();
  // The file stores red, green, blue, while the table entry is filled blue first. Entries from
  // EntryCount on keep what they held.
  for (int i = 0; i < EntryCount; ++i, d += kPaletteEntryBytes)
    header->ColorTable[static_cast<std::size_t>(i)] = {gamma[d[2]], gamma[d[1]], gamma[d[0]], 0};
  return true;
}

std::uint32_t TChunkPLTE::GetPaletteItem(int index) const {
  if (index < 0 || index > EntryCount - 1) RaiseError<EPngError>(EPNGUnknownPalEntryText);
  const graphics::PaletteColor& c = GetHeader()->ColorTable[static_cast<std::size_t>(index)];
  // Red 0x12, green 0x34 and blue 0x56 give 0x00123456.
  return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

}  // namespace png
