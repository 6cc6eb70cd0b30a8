#pragma once
// The header chunk. Besides the IHDR fields it owns the image's pixels, which every other
// chunk reads and writes through GetHeader():
//   - the pixel rows, RowStride bytes each (a multiple of 4), top row first: 1-, 4- or 8-bit
//     colour-table indexes packed from the high bit, or 24-bit blue, green, red;
//   - a colour table of 256 entries (the palette of indexed images, a grey ramp for grey ones);
//   - for colour types 4 and 6 an alpha plane of Width × Height bytes, top row first.

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/Palettes.h"
#include "png/TChunk.h"

namespace png {

struct TIHDRData {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint8_t BitDepth = 0;
  std::uint8_t ColorType = 0;
  std::uint8_t CompressionMethod = 0;
  std::uint8_t FilterMethod = 0;
  std::uint8_t InterlaceMethod = 0;
};

class TChunkIHDR : public TChunkOf<TChunkIHDR> {
 public:
  static constexpr std::string_view kName = "IHDR";
  using TChunkOf::TChunkOf;

  void Assign(const TChunk& source) override;
  // Checks the header fields (see the implementation for what is refused) and prepares the
  // pixel memory.
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;

  // (Re)creates empty pixel memory, colour table and alpha plane for HeaderFields.
  void PrepareImageData();
  // As PrepareImageData, but builds the pixel memory from storage (no allocation when its
  // capacity suffices) and leaves its content to the caller, who overwrites every row.
  void PrepareImageDataFrom(std::vector<std::uint8_t> storage);
  void FreeImageData();
  // Hands the pixel memory over for reuse; the header is left without pixels.
  std::vector<std::uint8_t> TakePixelStorage() { return std::move(dibBits_); }
  std::size_t PixelStorageCapacity() const { return dibBits_.capacity(); }
  // Bytes of pixel memory the header fields need (0 for a combination PNG does not allow).
  static std::uint64_t PixelBytesFor(const TIHDRData& fields);

  // Bits per pixel of the pixel rows: 1, 4, 8 or 24; 0 when the header describes no
  // storable image (a bit depth the colour type does not allow).
  int DibBitsPerPixel() const { return dibBitsPerPixel_; }
  bool Indexed() const { return indexed_; }
  int RowStride() const { return rowStride_; }
  std::uint8_t* Scanline(std::uint32_t row) { return dibBits_.data() + static_cast<std::size_t>(row) * rowStride_; }
  const std::uint8_t* Scanline(std::uint32_t row) const {
    return dibBits_.data() + static_cast<std::size_t>(row) * rowStride_;
  }
  // nullptr unless the colour type carries alpha.
  std::uint8_t* AlphaScanline(std::uint32_t row);
  const std::uint8_t* AlphaScanline(std::uint32_t row) const;
  void AllocateAlphaPlane(std::uint8_t fill);

  TIHDRData HeaderFields;
  std::array<graphics::PaletteColor, kMaxPaletteEntries> ColorTable{};
  // For an RGB image with a tRNS colour, read with gamma or at 16 bits: one flag per pixel
  // (row by row from the top), set where the raw samples equal the tRNS colour. Pixel memory
  // cannot tell, since gamma and the dropped low bytes make other colours look the same.
  // Empty otherwise.
  std::vector<bool> KeyMask;

 private:
  std::vector<std::uint8_t> dibBits_;
  std::vector<std::uint8_t> alphaBits_;
  int rowStride_ = 0;
  int dibBitsPerPixel_ = 0;
  bool indexed_ = false;
};

class TChunkPLTE : public TChunkOf<TChunkPLTE> {
 public:
  static constexpr std::string_view kName = "PLTE";
  using TChunkOf::TChunkOf;

  void Assign(const TChunk& source) override;
  // Takes the colours through the owner's DecodeGamma into the header's colour table.
  bool LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) override;
  bool SaveToStream(TStream& stream) override;
  // Colour-table entry Index as 0x00RRGGBB (blue in the lowest byte); raises EPngError
  // beyond EntryCount.
  std::uint32_t GetPaletteItem(int index) const;

  // The colours themselves live in the header's ColorTable.
  int EntryCount = 0;
};

}  // namespace png
