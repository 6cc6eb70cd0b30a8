/*
 * Decodes the image held in consecutive IDAT chunks into the header's scanlines, alpha rows and
 * colour table. Decode sets up the per-image state, tries to inflate everything at once and
 * otherwise streams through zlib from the same stream position. From there both routes share one
 * path: NextRow supplies a filtered row, FilterRow restores its bytes in place, and a converter
 * chosen once per image stores the pixels. A restored row must stay intact until the next one is
 * restored, because the filters refer back to it. Buffers and the zlib state outlive a call and
 * are reused by the next.
 */
#include "png/IdatDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <libdeflate.h>

#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/RowFilters.h"
#include "png/Stream.h"
#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TChunktRNS.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

constexpr TChunkName kIdatName = MakeChunkName(TChunkIDAT::kName);
// Spreads the four 2-bit greys evenly over a 16-entry ramp: 0, 1, 2, 3 become 0, 5, 10, 15, so the
// darkest and lightest values land on the ends of the ramp.
constexpr int kGray2Scale = 5;
// 1 MiB, the most that ReadWholeChunk adds to its buffer before checking that the stream really
// delivered the bytes.
constexpr std::size_t kReadStep = std::size_t{1} << 20;  // a 2-bit grey v is held as the 4-bit ramp index v × 5

// The running CRC is kept in zlib's finished form: zlib's crc32 is the same CRC-32 as
// update_crc and the fastest one at hand for the bulk of the file.
std::uint32_t IdatCrcStart() {
  // A chunk's CRC covers its type and data but not its length. The type has already been taken
  // from the stream when the data begins, so it is fed in from the constant.
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(kIdatName.data()), static_cast<uInt>(kIdatName.size())));
}

// Can be continued piece by piece: each result is the crc argument for the following bytes, and
// the last one compares directly with the stored CRC, with no final complement.
std::uint32_t UpdateCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

[[noreturn]] void RaiseZlibError(int code) {
  // zlib's error codes are negative, so they are shifted to become table positions. A code outside
  // the table is shown as its number in brackets.
  const int index = code + kZLIBErrorsFirst;
  std::string text(EPNGZLIBErrorText);
  if (index >= 0 && index < static_cast<int>(ZLIBErrors.size()))
    text += ZLIBErrors[static_cast<std::size_t>(index)];
  else
    text.append("(").append(std::to_string(code)).append(")");
  RaiseError<EPNGZLIBError>(text);
}

// Reads the i-th sample of a row packed from the high bits down. With bits = 2 and i = 1, bit is 2
// and shift is 4, so the byte 0x30 yields 3. The sample must lie within one byte, which holds for
// widths of 1, 2, 4 and 8.
inline std::uint8_t PackedValue(const std::uint8_t* line, std::uint32_t i, int bits) {
  const std::uint32_t bit = i * static_cast<std::uint32_t>(bits);
  const int shift = 8 - bits - static_cast<int>(bit & 7);
  return static_cast<std::uint8_t>((line[bit >> 3] >> shift) & ((1 << bits) - 1));
}

}  // namespace

void IdatDecoder::DecompressorFree::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

IdatDecoder::~IdatDecoder() {
  // inflateEnd may run only on a state that inflateInit has set up; a decoder that never streamed
  // has none.
  if (zlibStarted_) inflateEnd(&zlib_);
}

// Start must come first, since both routes depend on its fields. The final FinishChunk belongs to
// streaming alone: it consumes the rest of the last chunk and its CRC, which InflateWhole has
// already read and checked when it succeeds.
void IdatDecoder::Decode(const TPNGObject& owner, TChunkIHDR& header, TStream& stream, std::uint32_t size) {
  Start(owner, header, stream, size);
  whole_ = InflateWhole(size);
  if (!whole_) StartInflate();
  if (interlace_ == imAdam7)
    DecodeInterlacedAdam7();
  else
    DecodeNonInterlaced();
  if (!whole_) FinishChunk();
}

void IdatDecoder::Start(const TPNGObject& owner, TChunkIHDR& header, TStream& stream, std::uint32_t size) {
  header_ = &header;
  stream_ = &stream;
  // Kept as a pointer, not a copy, so the owner's gamma table must stay alive and unchanged while
  // rows are being converted.
  gamma_ = &owner.DecodeGamma;
  gammaIsIdentity_ = IsIdentity(owner.DecodeGamma);
  const TIHDRData& fields = header.HeaderFields;
  width_ = fields.Width;
  height_ = fields.Height;
  interlace_ = owner.InterlaceMethod;
  // The distance in bytes from a byte to its counterpart in the pixel on the left, as FilterRow
  // uses it.
  offset_ = static_cast<std::size_t>(PixelOffset(fields.ColorType, fields.BitDepth));
  // The widest row any pass can need. Row sizes beyond 32 bits are refused here, before a buffer
  // is sized from them.
  const std::uint64_t fullRow = RowByteCount(width_, fields.ColorType, fields.BitDepth);
  if (header.DibBitsPerPixel() == 0 || fullRow == 0 || fullRow > std::numeric_limits<std::uint32_t>::max())
    RaiseError<EPngInvalidIHDR>(EPNGInvalidIHDRText);
  // These three read header_, gamma_, gammaIsIdentity_ and the image size, so they have to follow
  // the assignments above.
  converter_ = ChooseConverter();
  PreparePalette();
  PrepareKeyMask(owner);
  // Only grown, and never written to: zeros stay zeros.
  if (zeroRow_.size() < fullRow + 1) zeroRow_.resize(static_cast<std::size_t>(fullRow + 1));
  // The state for streaming from the first chunk. InflateWhole leaves these four fields alone when
  // it fails, so the fallback starts with correct counts and a CRC that already includes the chunk
  // type.
  chunkLeft_ = size;
  crc_ = IdatCrcStart();
  chunksRead_ = 1;
  dataBytesRead_ = size;
}

bool IdatDecoder::InflateWhole(std::uint32_t size) {
  const TIHDRData& fields = header_->HeaderFields;
  const std::uint64_t expected =
      ImageDataByteCount(width_, height_, fields.ColorType, fields.BitDepth, interlace_);
  // A stream that cannot go back could not be read again by zlib when this fails.
  // Stored deflate blocks make the largest sensible streams: 5 bytes per block on top of the
  // data, plus the zlib header and trailer. Anything larger (tiny blocks, data after the end of
  // the stream) is left to zlib.
  const std::uint64_t compressedLimit = expected + expected / 256 + 1024;
  // SeekBack(0) moves nothing and merely asks whether the stream can go back. It is asked before a
  // single byte is read, because the fallback needs the stream still at the first chunk's data.
  // For 1,000,000 expected bytes the limit above is 1,000,000 + 3,906 + 1,024 = 1,004,930
  // compressed bytes.
  if (expected == 0 || expected > kWholeBufferLimit || size > compressedLimit || !stream_->SeekBack(0)) return false;
  compressed_.clear();
  // Counts the bytes by which the stream has moved on since entry, including those of short reads,
  // so that a failure can go back by exactly this amount.
  std::uint64_t consumed = 0;
  std::uint32_t chunks = 1;
  std::uint64_t dataBytes = size;
  bool ok = ReadWholeChunk(size, consumed);
  // Take in the IDAT chunks that follow; the first other chunk is left to the caller.
  while (ok) {
    std::array<std::uint8_t, 8> head{};
    const std::size_t got = stream_->Read(head.data(), head.size());
    consumed += got;
    // A file that stops right after its image data has no further chunk header. This route gives
    // up on it, but streaming can still succeed, since it does not look beyond the chunk in which
    // the last row ends.
    if (got != head.size()) {
      ok = false;
    } else if (std::memcmp(head.data() + 4, kIdatName.data(), kIdatName.size()) != 0) {
      // The header of the other chunk is handed back, so the stream ends up just behind the last
      // IDAT CRC. The count follows: after one chunk of 100 bytes it is 104, then 112 with the
      // header, then 104 again. A later inflate failure therefore still rewinds to the right
      // place.
      if (!stream_->SeekBack(head.size())) RaiseError<EReadError>(SReadErrorText);
      consumed -= head.size();
      break;
    } else {
      const std::uint32_t length = GetBigEndian32(head.data());
      // The limit is tested against the running total before the chunk is read, so many small
      // chunks cannot together exceed what one large chunk may hold.
      ok = compressed_.size() + length <= compressedLimit && ReadWholeChunk(length, consumed);
      ++chunks;
      dataBytes += length;
    }
  }
  if (ok) {
    if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
    // The buffer is only replaced by a larger one, so a series of images of similar size does not
    // allocate each time.
    if (inflatedCapacity_ < expected) {
      // Left uninitialised: libdeflate writes every byte that is read afterwards.
      inflated_.reset(new std::uint8_t[static_cast<std::size_t>(expected)]);
      inflatedCapacity_ = static_cast<std::size_t>(expected);
    }
    // Success means exactly `expected` bytes (data after the end of the zlib stream is
    // ignored, as zlib ignores it): a stream that ends early or runs on is zlib's to judge,
    // as it always was.
    ok = decompressor_ && libdeflate_zlib_decompress(decompressor_.get(), compressed_.data(), compressed_.size(),
                                                     inflated_.get(), static_cast<std::size_t>(expected),
                                                     nullptr) == LIBDEFLATE_SUCCESS;
  }
  if (!ok) {
    // If going back fails, the first chunk's data is out of reach and zlib has nothing to start
    // from, so this is raised as a read error instead of returning false.
    if (!stream_->SeekBack(consumed)) RaiseError<EReadError>(SReadErrorText);
    return false;
  }
  // Published only on success, since on failure the streaming route does its own counting from the
  // values set in Start.
  chunksRead_ = chunks;
  dataBytesRead_ = dataBytes;
  chunkLeft_ = 0;
  // Rows are restored in place inside this buffer, so each one also serves as the prior row of the
  // next without being copied.
  next_ = inflated_.get();
  return true;
}

bool IdatDecoder::ReadWholeChunk(std::uint32_t size, std::uint64_t& consumed) {
  // Remembers where this chunk's data begins, because compressed_ also holds the data of earlier
  // chunks while the CRC is per chunk.
  const std::size_t at = compressed_.size();
  // In steps, so that a length field promising more than the file holds costs no more memory
  // than the file.
  for (std::size_t left = size; left > 0;) {
    const std::size_t step = std::min(left, kReadStep);
    const std::size_t end = compressed_.size();
    compressed_.resize(end + step);
    const std::size_t got = stream_->Read(compressed_.data() + end, step);
    consumed += got;
    if (got != step) return false;
    left -= step;
  }
  std::array<std::uint8_t, 4> stored{};
  const std::size_t crcGot = stream_->Read(stored.data(), stored.size());
  consumed += crcGot;
  return crcGot == stored.size() && GetBigEndian32(stored.data()) == UpdateCrc(IdatCrcStart(), compressed_.data() + at, size);
}

void IdatDecoder::StartInflate() {
  // The length of the full row plus its filter byte, or more if an earlier image was wider. Adam7
  // passes are no wider than the image, so these buffers fit them too.
  const std::size_t rowSize = zeroRow_.size();
  for (auto& buffer : rows_)
    if (buffer.size() < rowSize) buffer.resize(rowSize);
  current_ = rows_[1].data();
  if (!input_) input_.reset(new std::uint8_t[kInputSize]);
  if (!zlibStarted_) {
    // Zeroed fields make zlib use its default allocators. The flag is set only after inflateInit
    // succeeds, so a failed start is tried again by the next image and is not ended by the
    // destructor.
    zlib_ = z_stream{};
    const int result = inflateInit(&zlib_);
    if (result != Z_OK) RaiseZlibError(result);
    zlibStarted_ = true;
  } else {
    inflateReset(&zlib_);
  }
  // With no input counted as available, the first row read goes to FillInput and thus starts at
  // the beginning of the chunk data.
  zlib_.next_in = input_.get();
  zlib_.avail_in = 0;
}

// Grey images are held as indexes into a grey ramp; indexed ones already got their colours
// from PLTE.
void IdatDecoder::PreparePalette() {
  const std::uint8_t type = header_->HeaderFields.ColorType;
  if (!header_->Indexed() || (type != COLOR_GRAYSCALE && type != COLOR_GRAYSCALEALPHA)) return;
  // The ramp has as many steps as the DIB depth allows, not the PNG depth. At 4 bits levels is 15
  // and entry 10 becomes 170, which is the right shade for the 2-bit grey 2, stored as index 10.
  const int levels = (1 << header_->DibBitsPerPixel()) - 1;
  for (int n = 0; n <= levels; ++n) {
    const auto level = static_cast<std::size_t>(std::lround(n * 255.0 / levels));
    // Gamma is applied to the table entries, which is why the grey converters store their samples
    // uncorrected; correcting those as well would apply it twice.
    const std::uint8_t grey = (*gamma_)[level];
    header_->ColorTable[static_cast<std::size_t>(n)] = {grey, grey, grey, 0};
  }
}

// Palette and grey images of 1, 4 and 8 bits share a converter because their samples are stored
// unchanged, while 2-bit samples have to be repacked to the DIB's depth. The default branch takes
// RGB with alpha.
IdatDecoder::RowConverter IdatDecoder::ChooseConverter() const {
  const TIHDRData& fields = header_->HeaderFields;
  const bool deep = fields.BitDepth == 16;
  switch (fields.ColorType) {
    case COLOR_GRAYSCALE:
      if (deep) return &IdatDecoder::CopyGrayscale16;
      return fields.BitDepth == 2 ? &IdatDecoder::CopyGray2 : &IdatDecoder::CopyPalette148;
    case COLOR_PALETTE: return fields.BitDepth == 2 ? &IdatDecoder::CopyPalette2 : &IdatDecoder::CopyPalette148;
    case COLOR_RGB: return deep ? &IdatDecoder::CopyRGB16 : &IdatDecoder::CopyRGB8;
    case COLOR_GRAYSCALEALPHA: return deep ? &IdatDecoder::CopyGrayscaleAlpha16 : &IdatDecoder::CopyGrayscaleAlpha8;
    default: return deep ? &IdatDecoder::CopyRGBAlpha16 : &IdatDecoder::CopyRGBAlpha8;
  }
}

void IdatDecoder::DecodeNonInterlaced() {
  rowBytes_ = static_cast<std::size_t>(
      RowByteCount(width_, header_->HeaderFields.ColorType, header_->HeaderFields.BitDepth));
  StartPass();
  for (std::uint32_t row = 0; row < height_; ++row) DecodeRow(row, 0, 1, width_);
}

void IdatDecoder::DecodeInterlacedAdam7() {
  const TIHDRData& fields = header_->HeaderFields;
  // Each pass is a reduced image with its own row length and its own first row. The passes follow
  // each other in the data, so they must be decoded in this order.
  for (int pass = 0; pass < kAdam7Passes; ++pass) {
    const auto columnStart = static_cast<std::uint32_t>(kColumnStart[pass]);
    const auto columnStep = static_cast<std::uint32_t>(kColumnIncrement[pass]);
    const std::uint32_t passWidth = Adam7PassWidth(pass, width_);
    rowBytes_ = static_cast<std::size_t>(RowByteCount(passWidth, fields.ColorType, fields.BitDepth));
    StartPass();
    // A pass without columns has no bytes in the data, not even filter types. In an image 3 pixels
    // wide the second pass, which starts at column 4, is such a pass; reading rows for it would
    // shift everything after it.
    if (rowBytes_ == 0) continue;
    for (auto row = static_cast<std::uint32_t>(kRowStart[pass]); row < height_;
         row += static_cast<std::uint32_t>(kRowIncrement[pass]))
      DecodeRow(row, columnStart, columnStep, passWidth);
  }
}

// The first row of every pass was filtered against a row of zeros.
void IdatDecoder::StartPass() { prior_ = zeroRow_.data(); }

void IdatDecoder::DecodeRow(std::uint32_t row, std::uint32_t start, std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = NextRow();
  // The filter is undone before conversion, and converters do not modify the row. It has to keep
  // the raw PNG samples, since the next row is predicted from those and not from gamma-corrected
  // pixels.
  FilterRow(line, prior_);
  (this->*converter_)(line + 1, row, start, step, count);
  prior_ = line;
}

std::uint8_t* IdatDecoder::NextRow() {
  std::uint8_t* line = whole_ ? next_ : current_;
  if (whole_) {
    // The rows lie back to back, each with one filter byte in front.
    next_ += rowBytes_ + 1;
    return line;
  }
  IDATZlibRead(line, rowBytes_ + 1);
  // The next row goes into the other buffer; this one stays as its prior.
  current_ = line == rows_[0].data() ? rows_[1].data() : rows_[0].data();
  return line;
}

void IdatDecoder::IDATZlibRead(std::uint8_t* buffer, std::size_t count) {
  // inflate advances next_out and lowers avail_out by itself, so a row may be pieced together from
  // several input blocks or chunks. The end of the compressed stream is accepted when it coincides
  // with the end of the requested bytes.
  zlib_.next_out = buffer;
  zlib_.avail_out = static_cast<uInt>(count);
  while (zlib_.avail_out > 0) {
    if (zlib_.avail_in == 0) FillInput();
    const int result = inflate(&zlib_, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      // The compressed stream ended before the image did.
      if (zlib_.avail_out > 0) RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
      break;
    }
    // A preset dictionary is not part of PNG; waiting for one would never end.
    if (result < 0 || result == Z_NEED_DICT) RaiseZlibError(result);
  }
}

void IdatDecoder::FillInput() {
  // Chunks without data inside the image data carry nothing and are passed over.
  while (chunkLeft_ == 0) NextChunk();
  const std::size_t wanted = std::min<std::size_t>(chunkLeft_, kInputSize);
  // A short read is accepted here, because the loop in IDATZlibRead comes back for more; only zero
  // bytes mean the end.
  const std::size_t got = stream_->Read(input_.get(), wanted);
  // The stream ended inside the image data: an error, not an image with black rows.
  if (got == 0) RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
  // The CRC takes in just the bytes received, and before inflate sees them, so it does not depend
  // on how much of the input zlib uses.
  crc_ = UpdateCrc(crc_, input_.get(), got);
  chunkLeft_ -= static_cast<std::uint32_t>(got);
  zlib_.next_in = input_.get();
  zlib_.avail_in = static_cast<uInt>(got);
}

void IdatDecoder::NextChunk() {
  // The current chunk's CRC stands between its data and the next header, so it must be read and
  // checked first.
  FinishChunk();
  std::array<std::uint8_t, 8> head{};
  ReadExactly(head.data(), head.size());
  if (std::memcmp(head.data() + 4, kIdatName.data(), kIdatName.size()) != 0)
    RaiseError<EPNGMissingMultipleIDAT>(EPNGMissingMultipleIDATText);
  chunkLeft_ = GetBigEndian32(head.data());
  crc_ = IdatCrcStart();
  ++chunksRead_;
  dataBytesRead_ += chunkLeft_;
}

void IdatDecoder::FinishChunk() {
  // Data after the end of the compressed stream still belongs to the chunk and its CRC.
  while (chunkLeft_ > 0) {
    const std::size_t wanted = std::min<std::size_t>(chunkLeft_, kInputSize);
    ReadExactly(input_.get(), wanted);
    crc_ = UpdateCrc(crc_, input_.get(), wanted);
    chunkLeft_ -= static_cast<std::uint32_t>(wanted);
  }
  // Drops input that zlib did not need, such as bytes behind the end of the compressed stream. The
  // CRC already includes them.
  zlib_.avail_in = 0;
  std::array<std::uint8_t, 4> stored{};
  ReadExactly(stored.data(), stored.size());
  if (GetBigEndian32(stored.data()) != crc_) RaiseError<EPngInvalidCRC>(EPngInvalidCRCText);
}

void IdatDecoder::ReadExactly(void* buffer, std::size_t count) {
  if (stream_->Read(buffer, count) != count) RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
}

// Reverses the row filter; a filter type past Paeth is a damaged stream.
void IdatDecoder::FilterRow(std::uint8_t* line, const std::uint8_t* prior) const {
  std::uint8_t* row = line + 1;
  const std::uint8_t* up = prior + 1;
  const std::size_t n = rowBytes_;
  // The first pixel has no left neighbour, and the filters treat the missing bytes as zero.
  // Handling these lead bytes apart keeps i - offset_ from reaching before the row.
  const std::size_t lead = std::min(offset_, n);
  switch (line[0]) {
    case pfSub:
      // Works from left to right on bytes already restored, so the order matters. Sums wrap modulo
      // 256 as PNG requires: 200 + 100 gives 44.
      for (std::size_t i = lead; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - offset_]);
      break;
    case pfUp:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
      break;
    case pfAverage:
      // With a zero on the left, the average is half of the byte above. Below, the sum is formed
      // as an int and does not wrap before it is halved: 255 and 255 give 255, not 127.
      for (std::size_t i = 0; i < lead; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (up[i] >> 1));
      for (std::size_t i = lead; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - offset_] + up[i]) >> 1));
      break;
    case pfPaeth:
      // With left and upper left both zero, the Paeth predictor comes out as the byte above, so
      // the call can be spared.
      for (std::size_t i = 0; i < lead; ++i) row[i] = static_cast<std::uint8_t>(row[i] + up[i]);
      for (std::size_t i = lead; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + PaethPredictor(row[i - offset_], up[i], up[i - offset_]));
      break;
    case pfNone: break;
    default: RaiseError<EPNGUnknownFilter>(EPNGUnknownFilterText);
  }
}

void IdatDecoder::CopyPacked(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                             std::uint32_t count, int scale) {
  std::uint8_t* line = header_->Scanline(row);
  // Samples are read at the PNG's depth and written at the DIB's, which differ for 2-bit images.
  const int bits = header_->HeaderFields.BitDepth;
  const int dibBits = header_->DibBitsPerPixel();
  for (std::uint32_t i = 0; i < count; ++i)
    PutIndex(line, start + i * step, dibBits, static_cast<std::uint8_t>(PackedValue(in, i, bits) * scale));
}

void IdatDecoder::CopyPalette148(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                 std::uint32_t step, std::uint32_t count) {
  const int bits = header_->HeaderFields.BitDepth;
  // Holds for plain images and for the last Adam7 pass, which fills complete rows. The copy is
  // valid because the samples have the same depth and the same high-bits-first order on both
  // sides.
  if (step == 1 && start == 0) {
    // Bits after the last pixel land in the row's padding, which nothing reads.
    std::memcpy(header_->Scanline(row), in, rowBytes_);
    return;
  }
  if (bits != 8) return CopyPacked(in, row, start, step, count, 1);
  std::uint8_t* line = header_->Scanline(row);
  // An interlaced 8-bit row puts whole bytes at their columns: with start 4 and step 8, samples 0
  // and 1 go to columns 4 and 12.
  for (std::uint32_t i = 0; i < count; ++i) line[start + i * step] = in[i];
}

void IdatDecoder::CopyPalette2(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                               std::uint32_t count) {
  CopyPacked(in, row, start, step, count, 1);
}

void IdatDecoder::CopyGray2(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                            std::uint32_t count) {
  CopyPacked(in, row, start, step, count, kGray2Scale);
}

void IdatDecoder::CopyGrayscale16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                  std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = header_->Scanline(row);
  // PNG stores 16-bit samples high byte first, so in[2 * i] is the high byte. The low byte is cut
  // off, not rounded: 0x80FF becomes 0x80.
  for (std::uint32_t i = 0; i < count; ++i) line[start + i * step] = in[2 * i];
}

void IdatDecoder::PrepareKeyMask(const TPNGObject& owner) {
  keyed_ = false;
  // Cleared before the early returns, so an image without a key does not keep a mask the header
  // held before.
  header_->KeyMask.clear();
  const TIHDRData& fields = header_->HeaderFields;
  // An 8-bit RGB image with identity gamma needs no mask: its stored pixels still equal the raw
  // samples and can be compared later. Gamma or the cut to 8 bits can make different colours
  // equal, so in those cases the match is recorded during decoding.
  if (fields.ColorType != COLOR_RGB || (gammaIsIdentity_ && fields.BitDepth != 16)) return;
  const auto* trns = owner.Chunks.ItemFromClass<TChunktRNS>();
  // An RGB key is three 16-bit samples, high byte first. A tRNS chunk of any other length is
  // ignored and the image gets no mask.
  if (!trns || trns->DataSize() != 6) return;
  for (std::size_t c = 0; c < key_.size(); ++c)
    key_[c] = static_cast<std::uint16_t>((trns->AlphaValues[2 * c] << 8) | trns->AlphaValues[2 * c + 1]);
  keyed_ = true;
  header_->KeyMask.assign(std::size_t{width_} * height_, false);
}

// The tRNS colour is compared with the raw samples, before gamma, all 16 bits of them.
void IdatDecoder::MarkKeyed(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                            std::uint32_t count, int sampleBytes) {
  // The mask has one entry per pixel, without row padding. In an image 10 pixels wide, row 2 and
  // column 4 are entry 24.
  const std::size_t rowStart = std::size_t{row} * width_;
  for (std::uint32_t i = 0; i < count; ++i, in += 3 * sampleBytes) {
    bool same = true;
    for (int c = 0; c < 3; ++c) {
      const std::uint16_t sample =
          sampleBytes == 2 ? static_cast<std::uint16_t>((in[2 * c] << 8) | in[2 * c + 1]) : in[c];
      same = same && sample == key_[static_cast<std::size_t>(c)];
    }
    // Entries are only ever set, so the Adam7 passes can fill the mask in turn without disturbing
    // each other.
    if (same) header_->KeyMask[rowStart + start + i * step] = true;
  }
}

void IdatDecoder::CopyRGB8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                           std::uint32_t count) {
  // Must precede the loops below, which advance in and store corrected samples.
  if (keyed_) MarkKeyed(in, row, start, step, count, 1);
  std::uint8_t* out = header_->Scanline(row) + static_cast<std::size_t>(start) * 3;
  const std::size_t outStep = static_cast<std::size_t>(step) * 3;
  if (gammaIsIdentity_) {
    for (std::uint32_t i = 0; i < count; ++i, in += 3, out += outStep) {
      // PNG delivers red, green, blue, while the DIB row holds blue, green, red.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
    return;
  }
  const auto& g = *gamma_;
  for (std::uint32_t i = 0; i < count; ++i, in += 3, out += outStep) {
    out[0] = g[in[2]];
    out[1] = g[in[1]];
    out[2] = g[in[0]];
  }
}

void IdatDecoder::CopyRGB16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start, std::uint32_t step,
                            std::uint32_t count) {
  if (keyed_) MarkKeyed(in, row, start, step, count, 2);
  std::uint8_t* out = header_->Scanline(row) + static_cast<std::size_t>(start) * 3;
  const std::size_t outStep = static_cast<std::size_t>(step) * 3;
  const auto& g = *gamma_;
  for (std::uint32_t i = 0; i < count; ++i, in += 6, out += outStep) {
    // Bytes 0, 2 and 4 are the high bytes of red, green and blue.
    out[0] = g[in[4]];
    out[1] = g[in[2]];
    out[2] = g[in[0]];
  }
}

void IdatDecoder::CopyGrayscaleAlpha8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                      std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* alpha = header_->AlphaScanline(row);
  for (std::uint32_t i = 0; i < count; ++i, in += 2) {
    const std::uint32_t x = start + i * step;
    // Grey goes in as a ramp index and alpha into its own plane, both at the same column.
    line[x] = in[0];
    alpha[x] = in[1];
  }
}

void IdatDecoder::CopyGrayscaleAlpha16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                       std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* alpha = header_->AlphaScanline(row);
  for (std::uint32_t i = 0; i < count; ++i, in += 4) {
    const std::uint32_t x = start + i * step;
    line[x] = in[0];
    // Bytes 0 and 2 are the high bytes of grey and alpha.
    alpha[x] = in[2];
  }
}

void IdatDecoder::CopyRGBAlpha8(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* alpha = header_->AlphaScanline(row);
  // A shortcut for complete rows without gamma. An interlaced row with identity gamma takes the
  // general loop and gets the same colours, since the table then maps each value to itself.
  if (gammaIsIdentity_ && step == 1) {
    std::uint8_t* out = line + static_cast<std::size_t>(start) * 3;
    for (std::uint32_t i = 0; i < count; ++i, in += 4, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      alpha[start + i] = in[3];
    }
    return;
  }
  const auto& g = *gamma_;
  for (std::uint32_t i = 0; i < count; ++i, in += 4) {
    const std::uint32_t x = start + i * step;
    std::uint8_t* out = line + static_cast<std::size_t>(x) * 3;
    out[0] = g[in[2]];
    out[1] = g[in[1]];
    out[2] = g[in[0]];
    // Alpha is coverage, not colour, so it bypasses the gamma table.
    alpha[x] = in[3];
  }
}

void IdatDecoder::CopyRGBAlpha16(const std::uint8_t* in, std::uint32_t row, std::uint32_t start,
                                 std::uint32_t step, std::uint32_t count) {
  std::uint8_t* line = header_->Scanline(row);
  std::uint8_t* alpha = header_->AlphaScanline(row);
  const auto& g = *gamma_;
  for (std::uint32_t i = 0; i < count; ++i, in += 8) {
    const std::uint32_t x = start + i * step;
    std::uint8_t* out = line + static_cast<std::size_t>(x) * 3;
    out[0] = g[in[4]];
    out[1] = g[in[2]];
    out[2] = g[in[0]];
    // Of the 8 bytes per pixel, the even ones are the high bytes; alpha's is byte 6 and is stored
    // without gamma.
    alpha[x] = in[6];
  }
}

}  // namespace png
