/*
 * Frames chunks on a stream and supplies the load, save and copy steps that other chunk classes
 * build on. Loading fills the data buffer and checks it against the stored CRC; saving sends the
 * buffer through WriteChunk, which computes the CRC afresh. Chunks reach the header through the
 * owner's list, where it is looked up at position 0.
 */
#include "png/TChunk.h"

#include <algorithm>
#include <cstring>

#include "png/Crc.h"
#include "png/PNGExceptions.h"
#include "png/PngLang.h"
#include "png/Stream.h"
#include "png/TChunkIHDR.h"
#include "png/TPNGObject.h"

namespace png {

namespace {

std::uint32_t ChunkCrc(const TChunkName& name, const std::uint8_t* data, std::uint32_t size) {
  // The CRC runs on from the name into the data, so the two need not be joined in one buffer; the
  // length field is not covered.
  std::uint32_t crc = update_crc(kCrcStart, reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
  return ~update_crc(crc, data, size);
}

}  // namespace

void WriteChunk(TStream& stream, const TChunkName& name, const std::uint8_t* data, std::uint32_t size) {
  std::array<std::uint8_t, 8> head{};
  PutBigEndian32(head.data(), size);
  std::memcpy(head.data() + 4, name.data(), kChunkNameSize);
  stream.Write(head.data(), head.size());
  if (size > 0) stream.Write(data, size);
  std::array<std::uint8_t, 4> crc{};
  PutBigEndian32(crc.data(), ChunkCrc(name, data, size));
  stream.Write(crc.data(), crc.size());
}

void TChunk::Assign(const TChunk& source) {
  ChunkName = source.ChunkName;
  data_ = source.data_;
}

bool TChunk::LoadFromStream(TStream& stream, const TChunkName& chunkName, std::uint32_t size) {
  ResizeData(size);
  if (size > 0) stream.ReadBuffer(data_.data(), size);
  std::array<std::uint8_t, 4> stored{};
  stream.ReadBuffer(stored.data(), stored.size());
  // The data has already been replaced when this raises. The check uses the passed chunkName,
  // since ChunkName is not set here.
  if (GetBigEndian32(stored.data()) != ChunkCrc(chunkName, data_.data(), size))
    RaiseError<EPngInvalidCRC>(EPngInvalidCRCText);
  return true;
}

bool TChunk::SaveData(TStream& stream) const {
  WriteChunk(stream, ChunkName, data_.data(), DataSize());
  return true;
}

int TChunk::GetIndex() const {
  const TPNGList& list = owner_->Chunks;
  for (int i = 0; i < list.Count(); ++i)
    if (list.GetItem(i) == this) return i;
  return -1;
}

TChunkIHDR* TChunk::GetHeader() const { return dynamic_cast<TChunkIHDR*>(owner_->Chunks.GetItem(0)); }

}  // namespace png
