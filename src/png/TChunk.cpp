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
  // The length comes from the file: the buffer grows only as fast as data really arrives, so
  // a damaged length cannot make a small file claim gigabytes.
  constexpr std::uint32_t kReadStep = 1u << 20;
  data_.clear();
  for (std::uint32_t done = 0; done < size;) {
    const std::uint32_t step = std::min(size - done, kReadStep);
    data_.resize(std::size_t{done} + step);
    if (stream.Read(data_.data() + done, step) != step) RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
    done += step;
  }
  std::array<std::uint8_t, 4> stored{};
  if (stream.Read(stored.data(), stored.size()) != stored.size())
    RaiseError<EPngUnexpectedEnd>(EPNGUnexpectedEndText);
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
