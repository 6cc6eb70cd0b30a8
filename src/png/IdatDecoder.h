#pragma once
// Turns PNG image data back into the header's pixels: inflates the data of one or more
// consecutive IDAT chunks (checking each chunk's CRC as it goes), reverses the row filters
// and converts each row (or each row of each Adam7 pass) into the header's pixel rows and
// alpha plane.
//
// When the stream can go back, the IDAT chunks are first read whole and inflated at once by
// libdeflate (several times faster than zlib's streaming inflate); anything unusual on that
// road (a bad CRC, a damaged or short stream, a stream that ends early, data larger than
// kWholeBufferLimit) sends the decoder back to the first chunk's data to stream it through
// zlib, which reports the fault exactly as it always did.
//
// One decoder serves every load of a PNG object, so its row buffers, input buffer and inflate
// state are allocated once and reset between images.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <zlib.h>

#include "png/PNGShared.h"

struct libdeflate_decompressor;

namespace png {

class TChunkIHDR;
class TPNGObject;
class TStream;

class IdatDecoder {
 public:
  IdatDecoder() = default;
  ~IdatDecoder();
  IdatDecoder(const IdatDecoder&) = delete;
  IdatDecoder& operator=(const IdatDecoder&) = delete;

  // The stream stands right after the type of an IDAT chunk of `size` data bytes. Decodes the
  // whole image from it and the IDAT chunks that follow directly, and leaves the stream after
  // the CRC of the last IDAT chunk it read. Raises the codec's exceptions on damaged data.
  void Decode(const TPNGObject& owner, TChunkIHDR& header, TStream& stream, std::uint32_t size);
  // IDAT chunks and data bytes the last Decode read.
  std::uint32_t ChunksRead() const { return chunksRead_; }
  std::uint64_t DataBytesRead() const { return dataBytesRead_; }

  // Inflated image data (filter type bytes included) up to this size is decoded in one piece.
  static constexpr std::uint64_t kWholeBufferLimit = std::uint64_t{64} << 20;

 private:
  // Writes `count` pixels of a decoded PNG row into image row `row`, the i-th at column
  // start + i × step.
  using RowConverter = void (IdatDecoder::*)(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                             std::uint32_t step, std::uint32_t count);

  void Start(const TPNGObject& owner, TChunkIHDR& header, TStream& stream, std::uint32_t size);
  // Reads the IDAT chunks whole and inflates them at once; false, with the stream back at the
  // first chunk's data, when that does not work out.
  bool InflateWhole(std::uint32_t size);
  // Appends the data of the chunk to compressed_ and checks its CRC; false on a short read or
  // a wrong CRC. `consumed` counts the bytes taken from the stream either way.
  bool ReadWholeChunk(std::uint32_t size, std::uint64_t& consumed);
  void StartInflate();
  void PreparePalette();
  RowConverter ChooseConverter() const;

  void DecodeNonInterlaced();
  void DecodeInterlacedAdam7();
  void DecodeRow(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count);
  // The next filtered row (its filter type byte first): the next piece of the inflated image
  // data, or a row inflated from the stream into a row buffer.
  std::uint8_t* NextRow();
  // Starts an image or an Adam7 pass: the first row is filtered against zeros.
  void StartPass();

  // Fills buffer with exactly count inflated bytes, moving on to the next IDAT chunk as
  // needed; raises when the data ends first.
  void IDATZlibRead(std::uint8_t* buffer, std::size_t count);
  void FillInput();
  void NextChunk();
  // Reads what is left of the current chunk and checks its CRC.
  void FinishChunk();
  void ReadExactly(void* buffer, std::size_t count);
  // Reverses the filter of `line` (type byte first) against `prior` (same layout).
  void FilterRow(std::uint8_t* line, const std::uint8_t* prior) const;

  void CopyPalette148(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                      std::uint32_t count);
  void CopyPalette2(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                    std::uint32_t count);
  void CopyGray2(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                 std::uint32_t count);
  void CopyGrayscale16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                       std::uint32_t count);
  void CopyRGB8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                std::uint32_t count);
  void CopyRGB16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                 std::uint32_t count);
  void CopyGrayscaleAlpha8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                           std::uint32_t count);
  void CopyGrayscaleAlpha16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                            std::uint32_t count);
  void CopyRGBAlpha8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                     std::uint32_t count);
  void CopyRGBAlpha16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                      std::uint32_t count);
  // Packed indexes of `bits` bits each, widened by `scale` (1, or 5 for 2-bit grey).
  void CopyPacked(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                  std::uint32_t count, int scale);

  static constexpr std::size_t kInputSize = 65535;

  TChunkIHDR* header_ = nullptr;
  TStream* stream_ = nullptr;
  const std::array<std::uint8_t, 256>* gamma_ = nullptr;
  bool gammaIsIdentity_ = true;
  // The tRNS colour of an RGB image as raw samples, when the header keeps a KeyMask.
  bool keyed_ = false;
  std::array<std::uint16_t, 3> key_{};
  void PrepareKeyMask(const TPNGObject& owner);
  void MarkKeyed(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                 std::uint32_t count, int sampleBytes);
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  TInterlaceMethod interlace_ = imNone;
  std::size_t rowBytes_ = 0;
  std::size_t offset_ = 0;
  RowConverter converter_ = nullptr;

  // Streaming: the two row buffers trade roles after every row; byte 0 of each holds the
  // filter type. zeroRow_ is the prior row of every pass's first row.
  std::array<std::vector<std::uint8_t>, 2> rows_;
  std::vector<std::uint8_t> zeroRow_;
  std::uint8_t* current_ = nullptr;
  const std::uint8_t* prior_ = nullptr;

  // Whole-buffer decoding: the compressed data of every IDAT chunk, and the inflated rows
  // read one after the other from next_.
  bool whole_ = false;
  std::vector<std::uint8_t> compressed_;
  std::unique_ptr<std::uint8_t[]> inflated_;
  std::size_t inflatedCapacity_ = 0;
  std::uint8_t* next_ = nullptr;
  struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const;
  };
  std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor_;

  // Left uninitialised: every byte is read into before it is used.
  std::unique_ptr<std::uint8_t[]> input_;
  // Data bytes of the current IDAT chunk not read from the stream yet.
  std::uint32_t chunkLeft_ = 0;
  // CRC of the current IDAT chunk over its type and the data read so far.
  std::uint32_t crc_ = 0;
  std::uint32_t chunksRead_ = 0;
  std::uint64_t dataBytesRead_ = 0;

  z_stream zlib_{};
  bool zlibStarted_ = false;
};

}  // namespace png
