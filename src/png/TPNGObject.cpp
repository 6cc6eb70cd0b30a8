/*
 * Holds a PNG image as a list of chunks and moves it between bitmaps, streams and files. A bitmap
 * becomes a fresh header, optional palette, image data and end chunk, while a load reads chunks
 * one at a time and lets each parse its own bytes. Saving walks the same list in order, so list
 * order is file order. The header chunk must sit at index 0, because size, pixel and transparency
 * queries look for it there. The gamma lookups are shared state that is reset whenever the chunks
 * are cleared.
 */
#include "png/TPNGObject.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "png/ChunkRegistry.h"
#include "png/IdatDecoder.h"
#include "png/IdatEncoder.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/SmallestForm.h"
#include "png/Stream.h"
#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TChunkgAMA.h"
#include "png/TChunktEXt.h"
#include "png/TChunktRNS.h"

namespace png {

namespace {

// Formats below this many bits per pixel become indexed images, so 1, 4 and 8 bits get a palette
// while 24 and 32 bits become RGB.
constexpr int kTrueColorBits = 16;

// Copies every byte of every row, padding included, so reused pixel memory holds nothing of
// the previous image.
void CopyPixels(const graphics::Bitmap& bitmap, TChunkIHDR& header) {
  const auto height = static_cast<std::uint32_t>(bitmap.Height());
  if (bitmap.Format() == graphics::PixelFormat::pf32bit) {
    // The pixel memory keeps blue, green, red; the fourth byte (alpha, if any) is dropped.
    const std::size_t used = static_cast<std::size_t>(bitmap.Width()) * 3;
    for (std::uint32_t y = 0; y < height; ++y) {
      const std::uint8_t* in = bitmap.ScanLine(static_cast<int>(y));
      std::uint8_t* out = header.Scanline(y);
      // Source pixels are four bytes apart and stored ones three: pixel 2 is read from bytes 8 to
      // 10 and written to bytes 6 to 8.
      for (int x = 0; x < bitmap.Width(); ++x, in += 4) std::memcpy(out + x * 3, in, 3);
      std::fill(out + used, out + header.RowStride(), 0);
    }
  } else {
    const auto stride = static_cast<std::size_t>(header.RowStride());
    // The smaller stride bounds both the read and the write, so rows of different padding stay
    // within their own memory; what the source does not cover is zeroed below.
    const std::size_t copied = std::min(stride, static_cast<std::size_t>(bitmap.RowStride()));
    for (std::uint32_t y = 0; y < height; ++y) {
      std::memcpy(header.Scanline(y), bitmap.ScanLine(static_cast<int>(y)), copied);
      std::fill(header.Scanline(y) + copied, header.Scanline(y) + stride, 0);
    }
  }
  const auto palette = bitmap.Palette();
  // The copy has no limit of its own, so the bitmap's palette must not hold more entries than
  // ColorTable.
  std::copy(palette.begin(), palette.end(), header.ColorTable.begin());
}

constexpr TChunkName kIhdrName = MakeChunkName(TChunkIHDR::kName);
constexpr TChunkName kIdatName = MakeChunkName(TChunkIDAT::kName);
constexpr TChunkName kIendName = MakeChunkName(TChunkIEND::kName);
// Chromaticities are not kept: the picture is shown without colour management.
constexpr TChunkName kChrmName = MakeChunkName("cHRM");
constexpr TChunkName kPlteName = MakeChunkName(TChunkPLTE::kName);
constexpr TChunkName kGamaName = MakeChunkName(TChunkgAMA::kName);
constexpr TChunkName kTrnsName = MakeChunkName(TChunktRNS::kName);
constexpr std::uint32_t kGamaSize = 4;
// The key sizes follow from 16-bit samples: one sample for grey is 2 bytes, three for RGB are 6.
constexpr std::uint32_t kGreyKeySize = 2;
constexpr std::uint32_t kRgbKeySize = 6;
constexpr std::uint32_t kCrcBytes = 4;
// Bit 5 of the first type letter is 0 (upper case) for chunks a decoder must understand.
constexpr char kAncillaryBit = 0x20;

// A short read counts as a truncated file, so callers can use the buffer without checking a count.
void ReadOrEnd(TStream& stream, void* buffer, std::size_t count) {
  if (stream.Read(buffer, count) != count) RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
}

// Reads and discards instead of seeking, so a CountingStream's position stays right and a file
// that ends inside the skipped part still raises.
void SkipBytes(TStream& stream, std::uint64_t count) {
  std::array<std::uint8_t, 4096> scratch;
  while (count > 0) {
    const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size()));
    ReadOrEnd(stream, scratch.data(), step);
    count -= step;
  }
}

// A tRNS chunk that fits the image: after PLTE and no longer than it for an indexed image,
// one sample for grey, three for RGB, none with an alpha channel.
bool TransparencyFits(const TPNGList& chunks, const TChunkIHDR& header, std::uint32_t size) {
  switch (header.HeaderFields.ColorType) {
    case COLOR_PALETTE: {
      const auto* palette = chunks.ItemFromClass<TChunkPLTE>();
      // Without a PLTE before it, an indexed image's tRNS does not fit and gets skipped.
      return palette && size <= static_cast<std::uint32_t>(palette->EntryCount);
    }
    case COLOR_GRAYSCALE: return size == kGreyKeySize;
    case COLOR_RGB: return size == kRgbKeySize;
    default: return false;
  }
}

// What the reader does with a chunk before reading it, as libpng does: a critical chunk out of
// place stops the load; an ancillary chunk that is damaged, repeated, out of place or larger
// than kMaxAncillaryChunkBytes is skipped as if it were not there.
enum class ChunkPlace { kRead, kSkip };

ChunkPlace CheckChunkPlace(const TPNGList& chunks, const TChunkName& name, std::uint32_t size, bool hasImageData) {
  const auto* header = chunks.ItemFromClass<TChunkIHDR>();
  if (!header) return ChunkPlace::kRead;  // the IHDR itself; the loop refuses anything else first
  // Only a PLTE after the image data stops the load here; an indexed image that reaches its first
  // IDAT without a palette is caught by the next test.
  if (name == kPlteName && hasImageData) RaiseError<EPNGInvalidPalette>(EPNGInvalidPaletteText);
  if (name == kIdatName && !hasImageData && header->HeaderFields.ColorType == COLOR_PALETTE &&
      !chunks.ItemFromClass<TChunkPLTE>())
    RaiseError<EPNGMissingPalette>(EPNGMissingPaletteText);
  // Critical chunks leave here, so the size limit and the skip rules below apply to ancillary ones
  // alone.
  if ((name[0] & kAncillaryBit) == 0) return ChunkPlace::kRead;
  if (size > kMaxAncillaryChunkBytes) return ChunkPlace::kSkip;
  if (name == kGamaName && (size != kGamaSize || hasImageData || chunks.ItemFromClass<TChunkgAMA>()))
    return ChunkPlace::kSkip;
  // More than 256 values cannot be a palette's: the tRNS reader refuses that as damage.
  if (name == kTrnsName && size <= static_cast<std::uint32_t>(kMaxPaletteEntries) &&
      (hasImageData || chunks.ItemFromClass<TChunktRNS>() || !TransparencyFits(chunks, *header, size)))
    return ChunkPlace::kSkip;
  return ChunkPlace::kRead;
}

// An empty name marks a chunk whose type has no class of its own; LoadChunks uses this to refuse
// critical types it cannot interpret.
bool IsPlainChunk(const TChunk& chunk) { return chunk.GetName().empty(); }

}  // namespace

// The lookup arrays start as zeros, which would turn every sample into 0, so the identity tables
// must be set before any pixel is handled.
TPNGObject::TPNGObject() : Chunks(this) { InitializeGamma(); }

// Defined here because the encoder and decoder are only forward-declared in the header, and
// unique_ptr needs their full types to destroy them.
TPNGObject::~TPNGObject() { ClearChunks(); }

void TPNGObject::SetMaxIdatSize(std::uint32_t value) {
  maxIdatSize_ = value >= kDefaultMaxIdatSize ? value : kDefaultMaxIdatSize;
}

void TPNGObject::InitializeGamma() {
  std::iota(DecodeGamma.begin(), DecodeGamma.end(), 0);
  std::iota(EncodeGamma.begin(), EncodeGamma.end(), 0);
}

// A gAMA chunk may have changed the lookups, so they go back to identity with the chunks;
// otherwise the next image would be read and written with the old image's gamma. The encoding
// options are left alone.
void TPNGObject::ClearChunks() {
  InitializeGamma();
  Chunks.Clear();
}

// Looks at index 0 only, unlike ItemFromClass, which searches the whole list. An empty list gives
// nullptr, which the cast passes on as "no header".
bool TPNGObject::HeaderPresent() const { return dynamic_cast<TChunkIHDR*>(Chunks.GetItem(0)) != nullptr; }

// The reference points into a chunk the list owns, so it must not be used after ClearChunks or a
// new assignment.
TChunkIHDR& TPNGObject::GetHeader() const {
  auto* header = dynamic_cast<TChunkIHDR*>(Chunks.GetItem(0));
  if (!header) RaiseError<EPNGHeaderNotPresent>(EPNGHeaderNotPresentText);
  return *header;
}

int TPNGObject::GetWidth() const { return HeaderPresent() ? static_cast<int>(GetHeader().HeaderFields.Width) : 0; }
int TPNGObject::GetHeight() const {
  return HeaderPresent() ? static_cast<int>(GetHeader().HeaderFields.Height) : 0;
}

void TPNGObject::SetWidth(int) { RaiseError<EPngError>(EPNGCannotChangeSizeText); }
void TPNGObject::SetHeight(int) { RaiseError<EPngError>(EPNGCannotChangeSizeText); }

void TPNGObject::Assign(const graphics::Bitmap& bitmap) {
  AssignHandle(bitmap, bitmap.Transparent(), graphics::ColorToRGB(bitmap.TransparentColor()));
}

// The transparent colour comes last because it needs the new header, and for an indexed image the
// new colour table, to find its entry.
void TPNGObject::AssignHandle(const graphics::Bitmap& bitmap, bool transparent, graphics::TColor transparentColor) {
  if (bitmap.Empty()) RaiseError<EPngError>(EPNGEmptyBitmapText);
  BuildFromBitmap(bitmap);
  if (transparent) SetTransparentColor(transparentColor);
}

void TPNGObject::BuildFromBitmap(const graphics::Bitmap& bitmap) {
  const int bits = graphics::BitsPerPixel(bitmap.Format());
  const bool indexed = bits < kTrueColorBits;
  // Everything that can fail happens before the old chunks go, so a failure keeps the image.
  auto header = std::make_unique<TChunkIHDR>(this);
  header->HeaderFields.Width = static_cast<std::uint32_t>(bitmap.Width());
  header->HeaderFields.Height = static_cast<std::uint32_t>(bitmap.Height());
  header->HeaderFields.BitDepth = static_cast<std::uint8_t>(indexed ? bits : 8);
  header->HeaderFields.ColorType = indexed ? COLOR_PALETTE : COLOR_RGB;
  std::unique_ptr<TChunkPLTE> palette;
  if (indexed) {
    palette = std::make_unique<TChunkPLTE>(this);
    // The palette covers every index the depth allows: 4 bits give 16 entries, 8 bits give 256.
    palette->EntryCount = 1 << bits;
  }
  auto data = std::make_unique<TChunkIDAT>(this);
  auto end = std::make_unique<TChunkIEND>(this);
  // Tiles of one export have one size: the previous image's pixel memory is reused when it
  // is large enough, which cannot fail.
  std::vector<std::uint8_t> storage;
  // The storage must be taken before ClearChunks, which destroys the old header along with the
  // memory it holds.
  if (HeaderPresent() && GetHeader().PixelStorageCapacity() >= TChunkIHDR::PixelBytesFor(header->HeaderFields))
    storage = GetHeader().TakePixelStorage();
  header->PrepareImageDataFrom(std::move(storage));
  CopyPixels(bitmap, *header);

  ClearChunks();
  // AddItem applies no placement rule, so the order of these calls is the file's order: IHDR
  // first, PLTE before IDAT, IEND last.
  Chunks.AddItem(std::move(header));
  if (palette) Chunks.AddItem(std::move(palette));
  Chunks.AddItem(std::move(data));
  Chunks.AddItem(std::move(end));
}

IdatEncoder& TPNGObject::Encoder() {
  if (!encoder_) encoder_ = std::make_unique<IdatEncoder>();
  return *encoder_;
}

IdatDecoder& TPNGObject::Decoder() {
  if (!decoder_) decoder_ = std::make_unique<IdatDecoder>();
  return *decoder_;
}

void TPNGObject::AssignPNG(const TPNGObject& source) {
  // Without this check, self-assignment would clear the source before anything was copied.
  if (&source == this) return;
  InterlaceMethod = source.InterlaceMethod;
  SetMaxIdatSize(source.MaxIdatSize());
  CompressionLevel = source.CompressionLevel;
  Filters = source.Filters;
  ClearChunks();
  for (int i = 0; i < source.Chunks.Count(); ++i) {
    const TChunk* from = source.Chunks.GetItem(i);
    std::unique_ptr<TChunk> chunk = from->NewInstance(this);
    TChunk* added = chunk.get();
    // The raw pointer stays valid after the move, since the list takes over the same object. If
    // Assign then raises, the list keeps the chunks up to and including this one.
    Chunks.AddItem(std::move(chunk));
    added->Assign(*from);
  }
}

// LoadChunks updates the name and start through references, so the handler knows which chunk was
// being read when an exception arrives. The bare throw passes on the original exception with its
// own type.
void TPNGObject::LoadFromStream(TStream& source) {
  CountingStream stream(source);
  // The chunk being read and where it starts, for the place of an error.
  TChunkName name{};
  std::uint64_t chunkStart = 0;
  try {
    LoadChunks(stream, name, chunkStart);
  } catch (Exception& e) {
    // The name is still zero while the signature or a chunk's length is being read, so such errors
    // carry an offset but no chunk name.
    e.SetPlace(name[0] ? std::string_view(name.data(), name.size()) : std::string_view(), chunkStart);
    throw;
  }
}

void TPNGObject::LoadChunks(CountingStream& stream, TChunkName& name, std::uint64_t& chunkStart) {
  // The old image goes before the signature is checked, so a stream that is not a PNG leaves the
  // object empty.
  ClearChunks();
  std::array<std::uint8_t, kPngSignature.size()> signature{};
  if (stream.Read(signature.data(), signature.size()) != signature.size() || signature != kPngSignature)
    RaiseError<EPNGInvalidFileHeader>(EPNGInvalidFileHeaderText);
  bool hasImageData = false;
  for (;;) {
    std::array<std::uint8_t, 4> length{};
    // Cleared for each round so that a failure while reading the next length is not blamed on the
    // chunk before.
    name = {};
    chunkStart = stream.Count();
    ReadOrEnd(stream, length.data(), length.size());
    ReadOrEnd(stream, name.data(), name.size());
    const std::uint32_t size = GetBigEndian32(length.data());
    if (Chunks.Count() == 0 && name != kIhdrName) RaiseError<EPNGIHDRNotFirst>(EPNGIHDRNotFirstText);
    // The image data reader takes all consecutive IDAT chunks, so a later one is stray.
    if (name == kChrmName || (name == kIdatName && hasImageData) ||
        CheckChunkPlace(Chunks, name, size, hasImageData) == ChunkPlace::kSkip) {
      // The length field counts the data alone, so the CRC is added: a size of 32 skips 36 bytes.
      // The sum is 64-bit because a size near the 32-bit limit would wrap. A skipped chunk's CRC
      // is not checked.
      SkipBytes(stream, std::uint64_t{size} + kCrcBytes);
      continue;
    }
    hasImageData = hasImageData || name == kIdatName;
    std::unique_ptr<TChunk> created = NewChunkForType(this, name);
    TChunk& chunk = *created;
    Chunks.AddItem(std::move(created));
    // The case of the first letter decides: "I" is 0x49, with bit 0x20 clear, so an unknown type
    // starting with it stops the load; "t" is 0x74, with the bit set, so an unknown one is kept.
    if (IsPlainChunk(chunk) && (name[0] & kAncillaryBit) == 0)
      RaiseError<EPNGUnknownCriticalChunk>(EPNGUnknownCriticalChunkText);
    // Anything after IEND stays unread in the stream. A chunk reader that returns false also ends
    // the loop, without an exception of its own.
    if (!chunk.LoadFromStream(stream, name, size) || name == kIendName) break;
  }
  if (!hasImageData) RaiseError<EPNGNoImageData>(EPNGNoImageDataText);
}

void TPNGObject::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileMode::fmOpenRead);
  LoadFromStream(stream);
}

void TPNGObject::SaveToStream(TStream& stream) {
  // At maximum effort SaveSmallestForm gets the first try, and true means the output is done. If
  // it returns false, the plain signature and chunk sequence below is written to the same stream.
  if (CompressionLevel >= kMaxEffortCompressionLevel && SaveSmallestForm(*this, stream)) return;
  stream.Write(kPngSignature.data(), kPngSignature.size());
  // Results are not checked, so a zTXt chunk whose text cannot be compressed is left out and the
  // following chunks are still written.
  for (int i = 0; i < Chunks.Count(); ++i) Chunks.GetItem(i)->SaveToStream(stream);
}

void TPNGObject::SaveToFile(const std::string& fileName) {
  WriteFileReplacing(fileName, [this](TFileStream& stream) { SaveToStream(stream); });
}

void TPNGObject::GetPixelInfo(std::uint32_t& lineSize, int& offset) const {
  lineSize = 0;
  offset = 0;
  if (!HeaderPresent()) return;
  const TIHDRData& h = GetHeader().HeaderFields;
  lineSize = static_cast<std::uint32_t>(RowByteCount(h.Width, h.ColorType, h.BitDepth));
  offset = PixelOffset(h.ColorType, h.BitDepth);
}

std::uint8_t* TPNGObject::GetScanline(std::uint32_t row) const { return GetHeader().Scanline(row); }

// An indexed image gives nullptr too, since its transparency lives in the tRNS values and not in
// an alpha plane.
std::uint8_t* TPNGObject::GetAlphaScanline(std::uint32_t row) const {
  TChunkIHDR& header = GetHeader();
  const std::uint8_t type = header.HeaderFields.ColorType;
  return type == COLOR_GRAYSCALEALPHA || type == COLOR_RGBALPHA ? header.AlphaScanline(row) : nullptr;
}

std::uint32_t TPNGObject::GetPaletteItem(int index) const {
  const auto* palette = Chunks.ItemFromClass<TChunkPLTE>();
  if (!palette) RaiseError<EPngError>(EPNGUnknownPalEntryText);
  return palette->GetPaletteItem(index);
}

void TPNGObject::SetTransparentColor(graphics::TColor color) {
  if (!HeaderPresent()) return;
  switch (GetHeader().HeaderFields.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_RGB:
    case COLOR_PALETTE: {
      auto* trns = Chunks.ItemFromClass<TChunktRNS>();
      // An existing tRNS is reused so the image does not get a second one. For an indexed image
      // whose table first has the colour at entry 3, the chunk then holds 255, 255, 255, 0.
      if (!trns) trns = Chunks.Add<TChunktRNS>();
      trns->SetTransparentColor(static_cast<std::uint32_t>(graphics::ColorToRGB(color)));
      break;
    }
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: RaiseError<EPNGCannotChangeTransparent>(EPNGCannotChangeTransparentText);
    default: break;
  }
}

// Black is also a possible transparent colour, so this result alone does not tell whether the
// image has transparency; GetTransparencyMode does.
graphics::TColor TPNGObject::GetTransparentColor() const {
  const auto* trns = Chunks.ItemFromClass<TChunktRNS>();
  return trns ? static_cast<graphics::TColor>(trns->GetTransparentColor()) : graphics::clBlack;
}

TPNGTransparencyMode TPNGObject::GetTransparencyMode() const {
  if (!HeaderPresent()) return ptmNone;
  const auto* trns = Chunks.ItemFromClass<TChunktRNS>();
  switch (GetHeader().HeaderFields.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_RGB: return trns ? ptmBit : ptmNone;
    case COLOR_PALETTE:
      if (!trns) return ptmNone;
      // After a load, values 255, 0, 255 have one non-opaque entry and give ptmBit, while 255, 0,
      // 128 have two and give ptmPartial.
      return trns->SingleColorTransparency ? ptmBit : ptmPartial;
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return ptmPartial;
    default: return ptmNone;
  }
}

void TPNGObject::RemoveTransparency() {
  // The list hands the chunk back and the result is dropped, which destroys it, so pointers to the
  // tRNS are dangling afterwards.
  if (auto* trns = Chunks.ItemFromClass<TChunktRNS>()) Chunks.RemoveChunk(trns);
}

void TPNGObject::CreateAlpha() {
  if (!HeaderPresent()) return;
  TChunkIHDR& header = GetHeader();
  constexpr std::uint8_t kOpaque = 255;
  switch (header.HeaderFields.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_RGB:
      header.HeaderFields.ColorType = header.HeaderFields.ColorType == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA
                                                                                         : COLOR_RGBALPHA;
      header.AllocateAlphaPlane(kOpaque);
      // PNG forbids tRNS beside an alpha channel; the alpha plane now says it all.
      RemoveTransparency();
      break;
    case COLOR_PALETTE: {
      auto* trns = Chunks.ItemFromClass<TChunktRNS>();
      if (!trns) trns = Chunks.Add<TChunktRNS>();
      trns->AlphaValues.fill(kOpaque);
      // One alpha value per possible index: a depth of 4 gives 16 bytes, which the chunk's save
      // fills from AlphaValues.
      trns->ResizeData(1u << header.HeaderFields.BitDepth);
      // Makes GetTransparencyMode report ptmPartial even though each entry is still opaque, so
      // later changes to AlphaValues count as graded alpha.
      trns->SingleColorTransparency = false;
      break;
    }
    default: break;
  }
}

void TPNGObject::AddtEXt(const std::string& keyword, const std::string& text) {
  // Add raises when the list does not allow the chunk, so the fields below are set only on a chunk
  // that is already in place.
  auto* chunk = Chunks.Add<TChunktEXt>();
  chunk->Keyword = keyword;
  chunk->Text = text;
}

void TPNGObject::AddzTXt(const std::string& keyword, const std::string& text) {
  // Text is held uncompressed; compression, and a possible failure of it, comes only when the
  // chunk is saved.
  auto* chunk = Chunks.Add<TChunkzTXt>();
  chunk->Keyword = keyword;
  chunk->Text = text;
}

}  // namespace png
