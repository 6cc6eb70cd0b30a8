#include "png/IdatEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

#include <ltdeflate.h>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/RowFilters.h"
#include "png/Stream.h"
#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr TChunkName kIdatName = MakeChunkName(TChunkIDAT::kName);
// A chunk's length field holds at most 2^31 − 1.
constexpr std::uint32_t kMaxChunkData = 0x7FFFFFFF;
constexpr int kZlibWindowBits = 15;
constexpr int kZlibMemLevel = 8;

// libdeflate's level for each of ours, chosen from measurements against libpng (zlib) at the
// same level on rendered text tiles of 1, 4, 8 and 24 bits (bench_png_encode): libdeflate's
// level n+1 costs about what zlib's level n costs and writes files no larger, so levels 2-6
// take the next one up. 7, 8 (the export's default) and 9 keep their own, which already cost
// far less than zlib's; 6 thus writes the same data as 7. Level 0 stores.
constexpr std::array<int, kMaxCompressionLevel + 1> kWholeBufferLevels = {0, 1, 3, 4, 5, 6, 7, 7, 8, 9};
// libdeflate's level 1 looks for no match shorter than four bytes; on pictures of three or
// more bytes a pixel it wrote files up to 9 % larger than zlib's level 1, where its level 2
// is smaller at about the same speed.
constexpr int kWideFastestLevel = 2;
// At our levels 6 and 7, libdeflate's level 7 lost to zlib's level 6 by up to 1 % on pixels
// packed several to a byte. With 2 and 4 bits the copy's level 7 wins (its level 8 would
// cost 60 % more); with 1 bit neither library's level 7 does, so it takes upstream's 8,
// a millisecond a tile.
constexpr int kPackedMiddleLevel = 7;
constexpr int kOneBitMiddleLevel = 8;
// Level 9 of a small image runs libdeflate's optimal parse (10, or 11 for the smallest, such
// as a 240 x 320 tile of 1 bit): a few milliseconds a tile. libdeflate's level 9 lost to
// zlib's level 9 by up to 0.7 % on indexed tiles of 1, 4 and 8 bits, its level 10 by 5 bytes
// on a 1-bit one.
constexpr std::uint64_t kSmallImageData = 128 * 1024;
constexpr std::uint64_t kTinyImageData = 16 * 1024;
constexpr int kSmallImageLevel9 = 10;
constexpr int kTinyImageLevel9 = 11;
// Level 12 is libdeflate's exhaustive search, our "max".
constexpr int kLibdeflateMaxLevel = 12;

// How an image is compressed: libdeflate's level, and whether its greedy and lazy parsers take
// matches one byte shorter than upstream's (the change in third_party/libdeflate). On true
// colour upstream's rule left out most 3-byte matches (it judges from the few byte values of
// rendered text that literals are cheap) and wrote files up to 4 % larger than zlib at levels
// 6 and 9; the shorter matches write them no larger than zlib. On indexed images upstream's
// rule is mostly the better one (the export's 4-bit tiles are 0.4-2.5 % smaller with it at
// the same level), so they keep it, except 2- and 4-bit images at levels 6 and 7.
struct Deflater {
  int level = 0;
  bool shortMatches = false;
};

Deflater WholeBufferDeflater(TCompressionLevel level, int pixelOffset, int bitDepth, std::uint64_t dataSize) {
  const bool trueColour = pixelOffset >= 3;
  Deflater deflater{kWholeBufferLevels[static_cast<std::size_t>(std::min(level, kMaxCompressionLevel))],
                    trueColour};
  if (level >= kMaxEffortCompressionLevel)
    deflater.level = kLibdeflateMaxLevel;
  else if (level == 1 && trueColour)
    deflater.level = kWideFastestLevel;
  else if ((level == 6 || level == 7) && bitDepth == 1)
    deflater.level = kOneBitMiddleLevel;
  else if ((level == 6 || level == 7) && bitDepth < 8)
    deflater = {kPackedMiddleLevel, true};
  else if (level == kMaxCompressionLevel && dataSize <= kTinyImageData)
    deflater.level = kTinyImageLevel9;
  else if (level == kMaxCompressionLevel && dataSize <= kSmallImageData)
    deflater.level = kSmallImageLevel9;
  return deflater;
}

// One compressor per libdeflate level, match rule and thread: an export's worker threads, and
// a program saving many PNG objects one after the other, allocate each only once. Every image
// goes through the copy in third_party/libdeflate, with or without its shorter matches: built
// here with upstream's flags, it compresses the export's 4-bit tiles to the same bytes as the
// system's libdeflate (built with the distribution's hardening and profile) in about 80 % of
// its time.
libdeflate_compressor* Compressor(Deflater deflater) { return ThreadCompressor(deflater.level, deflater.shortMatches); }

std::uint8_t PackedIndex(const std::uint8_t* line, std::uint32_t x, int bits) {
  switch (bits) {
    case 1: return (line[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? line[x >> 1] & 0x0F : line[x >> 1] >> 4;
    default: return line[x];
  }
}

}  // namespace

libdeflate_compressor* ThreadCompressor(int level, bool shorterMatches) {
  struct Free {
    void operator()(libdeflate_compressor* compressor) const { ltdeflate_free_compressor(compressor); }
  };
  thread_local std::array<std::array<std::unique_ptr<libdeflate_compressor, Free>, kLibdeflateMaxLevel + 1>, 2>
      compressors;
  auto& compressor = compressors[shorterMatches ? 1 : 0][static_cast<std::size_t>(level)];
  if (!compressor) compressor.reset(ltdeflate_alloc_compressor_ex(level, shorterMatches ? 1 : 0));
  if (!compressor) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  return compressor.get();
}

IdatEncoder::~IdatEncoder() {
  if (zlibStarted_) deflateEnd(&zlib_);
}

void IdatEncoder::Encode(const TPNGObject& owner, const TChunkIHDR& header, TStream& stream) {
  Start(owner, header, stream);
  if (interlace_ == imAdam7)
    EncodeInterlacedAdam7();
  else
    EncodeNonInterlaced();
  Finish();
}

void IdatEncoder::Start(const TPNGObject& owner, const TChunkIHDR& header, TStream& stream) {
  header_ = &header;
  stream_ = &stream;
  gamma_ = &owner.EncodeGamma;
  gammaIsIdentity_ = IsIdentity(owner.EncodeGamma);
  filters_ = owner.Filters;
  interlace_ = owner.InterlaceMethod;
  width_ = header.HeaderFields.Width;
  height_ = header.HeaderFields.Height;
  offset_ = PixelOffset(header.HeaderFields.ColorType, header.HeaderFields.BitDepth);
  const std::uint64_t fullRow = RowByteCount(width_, header.HeaderFields.ColorType, header.HeaderFields.BitDepth);
  if (fullRow > std::numeric_limits<std::uint32_t>::max()) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  fullRowBytes_ = static_cast<std::size_t>(fullRow);
  // The first row is filtered against zeros; the raw buffer is always overwritten first.
  AllocateBuffer(kPriorBuffer, fullRowBytes_);
  std::fill_n(buffers_[kPriorBuffer], fullRowBytes_, 0);
  AllocateBuffer(kRawBuffer, fullRowBytes_);
  for (TFilter f : {pfSub, pfUp, pfAverage, pfPaeth})
    if (filters_.Contains(f)) AllocateBuffer(f, fullRowBytes_);

  maxIdatSize_ = std::min(owner.MaxIdatSize(), kMaxChunkData);
  const TCompressionLevel level = std::clamp(owner.CompressionLevel, kMinCompressionLevel, kMaxEffortCompressionLevel);
  const std::uint64_t dataSize = ImageDataByteCount(width_, height_, header.HeaderFields.ColorType,
                                                    header.HeaderFields.BitDepth, interlace_);
  wholeBuffer_ = dataSize <= kWholeBufferLimit;
  if (wholeBuffer_) {
    const Deflater deflater = WholeBufferDeflater(level, offset_, header.HeaderFields.BitDepth, dataSize);
    StartWholeBuffer(static_cast<std::size_t>(dataSize), Compressor(deflater));
  } else {
    out_.resize(maxIdatSize_);
    StartDeflate(std::min(level, kMaxCompressionLevel));
    zlib_.next_out = out_.data();
    zlib_.avail_out = static_cast<uInt>(out_.size());
  }
}

void IdatEncoder::StartWholeBuffer(std::size_t size, libdeflate_compressor* compressor) {
  compressor_ = compressor;
  if (filtered_.size() < size) filtered_.resize(size);
  filteredUsed_ = 0;
}

void IdatEncoder::AllocateBuffer(int index, std::size_t size) {
  auto& storage = storage_[static_cast<std::size_t>(index)];
  if (storage.size() < size + 1) storage.resize(size + 1);
  // The prior and raw buffers trade places row by row, so find each one's storage afresh.
  buffers_[static_cast<std::size_t>(index)] = storage.data() + 1;
}

void IdatEncoder::StartDeflate(int level) {
  if (!zlibStarted_) {
    if (deflateInit2(&zlib_, level, Z_DEFLATED, kZlibWindowBits, kZlibMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
      RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
    zlibStarted_ = true;
  } else {
    // A reset stream with new parameters compresses exactly as a freshly initialised one.
    deflateReset(&zlib_);
    if (level != zlibLevel_ && deflateParams(&zlib_, level, Z_DEFAULT_STRATEGY) != Z_OK)
      RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  }
  zlibLevel_ = level;
}

void IdatEncoder::EncodeNonInterlaced() {
  rowBytes_ = fullRowBytes_;
  for (std::uint32_t row = 0; row < height_; ++row) EncodeRow(row, 0, 1, width_);
}

void IdatEncoder::EncodeInterlacedAdam7() {
  const auto& fields = header_->HeaderFields;
  for (int pass = 0; pass < kAdam7Passes; ++pass) {
    const std::uint32_t columnStart = static_cast<std::uint32_t>(kColumnStart[pass]);
    const std::uint32_t columnStep = static_cast<std::uint32_t>(kColumnIncrement[pass]);
    const std::uint32_t passWidth = Adam7PassWidth(pass, width_);
    rowBytes_ = static_cast<std::size_t>(RowByteCount(passWidth, fields.ColorType, fields.BitDepth));
    // The first row of every pass is filtered against a row of zeros.
    std::fill_n(buffers_[kPriorBuffer], rowBytes_, 0);
    if (rowBytes_ == 0) continue;
    for (std::uint32_t row = static_cast<std::uint32_t>(kRowStart[pass]); row < height_;
         row += static_cast<std::uint32_t>(kRowIncrement[pass]))
      EncodeRow(row, columnStart, columnStep, passWidth);
  }
}

void IdatEncoder::EncodeRow(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  (this->*ChooseConverter())(row, start, step, count);
  const TFilter filter = FilterToEncode();
  std::uint8_t* chosen = buffers_[filter];
  chosen[-1] = filter;
  WriteRow(chosen - 1, rowBytes_ + 1);
}

IdatEncoder::RowConverter IdatEncoder::ChooseConverter() const {
  const auto& fields = header_->HeaderFields;
  const bool deep = fields.BitDepth == 16;
  switch (fields.ColorType) {
    case COLOR_GRAYSCALE: return deep ? &IdatEncoder::EncodeGrayscale16 : &IdatEncoder::EncodePalette148;
    case COLOR_PALETTE: return &IdatEncoder::EncodePalette148;
    case COLOR_RGB: return deep ? &IdatEncoder::EncodeRGB16 : &IdatEncoder::EncodeRGB8;
    case COLOR_GRAYSCALEALPHA: return deep ? &IdatEncoder::EncodeGrayscaleAlpha16 : &IdatEncoder::EncodeGrayscaleAlpha8;
    default: return deep ? &IdatEncoder::EncodeRGBAlpha16 : &IdatEncoder::EncodeRGBAlpha8;
  }
}

void IdatEncoder::EncodePalette148(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  if (step == 1 && start == 0) {
    std::memcpy(out, line, rowBytes_);
    return;
  }
  const int bits = header_->HeaderFields.BitDepth;
  if (bits == 8) {
    for (std::uint32_t i = 0; i < count; ++i) out[i] = line[start + i * step];
    return;
  }
  // Pack the picked pixels from the high bit; the bits after the last one stay 0.
  std::fill_n(out, rowBytes_, 0);
  const int perByte = 8 / bits;
  for (std::uint32_t i = 0; i < count; ++i) {
    const int shift = 8 - bits * (static_cast<int>(i % perByte) + 1);
    out[i / perByte] |= static_cast<std::uint8_t>(PackedIndex(line, start + i * step, bits) << shift);
  }
}

void IdatEncoder::EncodeGrayscale16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i) {
    out[2 * i] = line[start + i * step];
    out[2 * i + 1] = 0;
  }
}

void IdatEncoder::EncodeRGB8(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* in = header_->Scanline(row) + static_cast<std::size_t>(start) * 3;
  std::uint8_t* out = buffers_[kRawBuffer];
  const std::size_t inStep = static_cast<std::size_t>(step) * 3;
  if (gammaIsIdentity_) {
    for (std::uint32_t i = 0; i < count; ++i, in += inStep, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i, in += inStep, out += 3) {
    out[0] = (*gamma_)[in[2]];
    out[1] = (*gamma_)[in[1]];
    out[2] = (*gamma_)[in[0]];
  }
}

void IdatEncoder::EncodeRGB16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i, out += 6) {
    const std::uint8_t* in = line + static_cast<std::size_t>(start + i * step) * 3;
    out[0] = (*gamma_)[in[2]];
    out[1] = 0;
    out[2] = (*gamma_)[in[1]];
    out[3] = 0;
    out[4] = (*gamma_)[in[0]];
    out[5] = 0;
  }
}

void IdatEncoder::EncodeGrayscaleAlpha8(std::uint32_t row, std::uint32_t start, std::uint32_t step,
                                        std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  const std::uint8_t* alpha = header_->AlphaScanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i) {
    out[2 * i] = line[start + i * step];
    out[2 * i + 1] = alpha[start + i * step];
  }
}

void IdatEncoder::EncodeGrayscaleAlpha16(std::uint32_t row, std::uint32_t start, std::uint32_t step,
                                         std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  const std::uint8_t* alpha = header_->AlphaScanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i, out += 4) {
    out[0] = line[start + i * step];
    out[1] = 0;
    out[2] = alpha[start + i * step];
    out[3] = 0;
  }
}

void IdatEncoder::EncodeRGBAlpha8(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  const std::uint8_t* alpha = header_->AlphaScanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i, out += 4) {
    const std::uint32_t x = start + i * step;
    const std::uint8_t* in = line + static_cast<std::size_t>(x) * 3;
    out[0] = (*gamma_)[in[2]];
    out[1] = (*gamma_)[in[1]];
    out[2] = (*gamma_)[in[0]];
    out[3] = alpha[x];
  }
}

// Interlaced rows go through the gamma lookup like every other colour sample, so an image
// reads the same whether or not it is interlaced.
void IdatEncoder::EncodeRGBAlpha16(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  const std::uint8_t* line = header_->Scanline(row);
  const std::uint8_t* alpha = header_->AlphaScanline(row);
  std::uint8_t* out = buffers_[kRawBuffer];
  for (std::uint32_t i = 0; i < count; ++i, out += 8) {
    const std::uint32_t x = start + i * step;
    const std::uint8_t* in = line + static_cast<std::size_t>(x) * 3;
    out[0] = (*gamma_)[in[2]];
    out[1] = 0;
    out[2] = (*gamma_)[in[1]];
    out[3] = 0;
    out[4] = (*gamma_)[in[0]];
    out[5] = 0;
    out[6] = alpha[x];
    out[7] = 0;
  }
}

TFilter IdatEncoder::FilterToEncode() {
  ApplyFilters();
  // The raw row becomes both the None output and the prior row of the next call.
  std::swap(buffers_[kPriorBuffer], buffers_[kRawBuffer]);
  return ChooseFilter();
}

void IdatEncoder::ApplyFilters() {
  const std::uint8_t* raw = buffers_[kRawBuffer];
  const std::uint8_t* prior = buffers_[kPriorBuffer];
  const std::size_t n = rowBytes_;
  const std::size_t offset = static_cast<std::size_t>(offset_);
  if (filters_.Contains(pfSub)) FilterSubRow(raw, n, offset, buffers_[pfSub]);
  if (filters_.Contains(pfUp)) FilterUpRow(raw, prior, n, buffers_[pfUp]);
  if (filters_.Contains(pfAverage)) FilterAverageRow(raw, prior, n, offset, buffers_[pfAverage]);
  if (filters_.Contains(pfPaeth)) FilterPaethRow(raw, prior, n, offset, buffers_[pfPaeth]);
}

TFilter IdatEncoder::ChooseFilter() const {
  const std::uint8_t bits = filters_.Bits();
  if (bits == 0 || bits == (1u << pfNone)) return pfNone;
  // A single allowed filter is always used, without scoring.
  if ((bits & (bits - 1)) == 0) return static_cast<TFilter>(std::countr_zero(bits));
  TFilter best = pfNone;
  int bestScore = 0;
  for (int type = pfNone; type <= pfPaeth; ++type) {
    const TFilter filter = static_cast<TFilter>(type);
    if (!filters_.Contains(filter)) continue;
    // After FilterToEncode's swap the None output sits in the prior buffer.
    const std::uint8_t* output = filter == pfNone ? buffers_[kPriorBuffer] : buffers_[filter];
    const int score = RepeatScore(output, rowBytes_);
    if (score > bestScore) {
      bestScore = score;
      best = filter;
    }
  }
  return best;
}

void IdatEncoder::WriteRow(const std::uint8_t* data, std::size_t count) {
  if (!wholeBuffer_) return IDATZlibWrite(data, count);
  std::memcpy(filtered_.data() + filteredUsed_, data, count);
  filteredUsed_ += count;
}

void IdatEncoder::Finish() {
  if (wholeBuffer_)
    CompressWholeBuffer();
  else
    FinishIDATZlib();
}

// The zlib stream is cut into chunks of MaxIdatSize bytes and a last one of what is left, as
// the streaming path cuts it.
void IdatEncoder::CompressWholeBuffer() {
  const std::size_t bound = ltdeflate_zlib_compress_bound(compressor_, filteredUsed_);
  if (compressed_.size() < bound) compressed_.resize(bound);
  const std::size_t size = ltdeflate_zlib_compress(compressor_, filtered_.data(), filteredUsed_, compressed_.data(), bound);
  // Within the bound compression cannot fail; a zero would be a broken library.
  if (size == 0) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  for (std::size_t at = 0; at < size; at += maxIdatSize_) {
    const std::size_t piece = std::min<std::size_t>(maxIdatSize_, size - at);
    WriteChunk(*stream_, kIdatName, compressed_.data() + at, static_cast<std::uint32_t>(piece));
  }
}

void IdatEncoder::IDATZlibWrite(const std::uint8_t* data, std::size_t count) {
  zlib_.next_in = const_cast<Bytef*>(data);
  zlib_.avail_in = static_cast<uInt>(count);
  while (zlib_.avail_in > 0) {
    // With room for output deflate always progresses; anything else would loop forever.
    if (deflate(&zlib_, Z_NO_FLUSH) != Z_OK) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
    if (zlib_.avail_out == 0) WriteIdat(out_.size());
  }
}

void IdatEncoder::FinishIDATZlib() {
  zlib_.next_in = nullptr;
  zlib_.avail_in = 0;
  for (;;) {
    const int result = deflate(&zlib_, Z_FINISH);
    if (zlib_.avail_out == 0) WriteIdat(out_.size());
    if (result == Z_STREAM_END) break;
    if (result != Z_OK && result != Z_BUF_ERROR) RaiseError<EPNGOutMemory>(EPNGOutMemoryText);
  }
  const std::size_t used = out_.size() - zlib_.avail_out;
  if (used > 0) WriteIdat(used);
}

void IdatEncoder::WriteIdat(std::size_t size) {
  WriteChunk(*stream_, kIdatName, out_.data(), static_cast<std::uint32_t>(size));
  zlib_.next_out = out_.data();
  zlib_.avail_out = static_cast<uInt>(out_.size());
}

}  // namespace png
