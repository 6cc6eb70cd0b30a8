#pragma once
// Turns the header's pixels into PNG image data: each row (or each row of each Adam7 pass)
// is converted to PNG sample layout, filtered with one of the allowed filters, and fed with
// its filter type byte to one deflate stream whose output is cut into IDAT chunks.
//
// Image data of up to kWholeBufferLimit filtered bytes (every export tile) is gathered and
// compressed at once by the copy of libdeflate in third_party/libdeflate (true colour, and 2-
// and 4-bit images at levels 6 and 7, with its shorter matches), several times faster than
// zlib at the same level and no larger on text; larger images are streamed through zlib, so
// memory stays bounded by a row and one IDAT chunk.
//
// One encoder serves every save of a PNG object: its row buffers, output buffer and deflate
// state are kept and reset between images, because an export saves hundreds of tiles in a row
// and fresh allocations of that size cost more than the encoding of a small tile.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

#include "png/PNGShared.h"

struct libdeflate_compressor;

namespace png {

class TChunkIHDR;
class TPNGObject;
class TStream;

// The compressor of libdeflate's level 0-12 (the copy in third_party/libdeflate, with or
// without its shorter matches) for the calling thread, made once per thread and kept.
libdeflate_compressor* ThreadCompressor(int level, bool shorterMatches);

class IdatEncoder {
 public:
  IdatEncoder() = default;
  ~IdatEncoder();
  IdatEncoder(const IdatEncoder&) = delete;
  IdatEncoder& operator=(const IdatEncoder&) = delete;

  // Encodes the header's pixels with the owner's options and writes the IDAT chunks.
  void Encode(const TPNGObject& owner, const TChunkIHDR& header, TStream& stream);

  // Filtered image data (filter type bytes included) up to this size is compressed in one
  // piece; 32 MiB holds a 3,800 × 2,800 true-colour picture and any export tile.
  static constexpr std::uint64_t kWholeBufferLimit = std::uint64_t{32} << 20;

 private:
  void Start(const TPNGObject& owner, const TChunkIHDR& header, TStream& stream);
  void StartWholeBuffer(std::size_t size, libdeflate_compressor* compressor);
  void StartDeflate(int level);
  void AllocateBuffer(int index, std::size_t size);
  // Chooses and applies the filter for the row in the raw buffer and returns its type; the
  // raw row becomes the prior row of the next call.
  TFilter FilterToEncode();

  // Fills the raw buffer with count pixels of image row `row`, taking every step-th pixel
  // from column start.
  using RowConverter = void (IdatEncoder::*)(std::uint32_t row, std::uint32_t start, std::uint32_t step,
                                             std::uint32_t count);

  void EncodeNonInterlaced();
  void EncodeInterlacedAdam7();
  void EncodeRow(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  RowConverter ChooseConverter() const;

  void EncodePalette148(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeGrayscale16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeRGB8(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeRGB16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeGrayscaleAlpha8(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeGrayscaleAlpha16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeRGBAlpha8(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  void EncodeRGBAlpha16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);

  void ApplyFilters();
  TFilter ChooseFilter() const;

  // Hands one filtered row to the compressor, and at the end writes what is left.
  void WriteRow(const std::uint8_t* data, std::size_t count);
  void Finish();
  void CompressWholeBuffer();
  void IDATZlibWrite(const std::uint8_t* data, std::size_t count);
  void FinishIDATZlib();
  void WriteIdat(std::size_t size);

  // Buffer 0: unfiltered row (and prior row of the next); 1–4: Sub, Up, Average, Paeth
  // output; 5: the raw row being encoded. Each has one spare byte in front for the filter
  // type, so a row goes to deflate in one piece.
  static constexpr int kPriorBuffer = 0;
  static constexpr int kRawBuffer = 5;
  static constexpr int kBufferCount = 6;

  const TChunkIHDR* header_ = nullptr;
  TStream* stream_ = nullptr;
  const std::array<std::uint8_t, 256>* gamma_ = nullptr;
  bool gammaIsIdentity_ = true;
  TFilters filters_;
  TInterlaceMethod interlace_ = imNone;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::size_t fullRowBytes_ = 0;
  std::size_t rowBytes_ = 0;
  int offset_ = 0;
  std::array<std::vector<std::uint8_t>, kBufferCount> storage_;
  std::array<std::uint8_t*, kBufferCount> buffers_{};

  std::uint32_t maxIdatSize_ = kDefaultMaxIdatSize;
  bool wholeBuffer_ = false;

  // Whole-buffer compression: every filtered row in order, then the zlib stream. The
  // compressor belongs to the thread (one per libdeflate level and match rule).
  libdeflate_compressor* compressor_ = nullptr;
  std::vector<std::uint8_t> filtered_;
  std::size_t filteredUsed_ = 0;
  std::vector<std::uint8_t> compressed_;

  // Streaming compression.
  z_stream zlib_{};
  bool zlibStarted_ = false;
  int zlibLevel_ = -1;
  std::vector<std::uint8_t> out_;
};

}  // namespace png
