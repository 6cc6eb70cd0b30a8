#pragma once
// Builds PNG files byte by byte for reader tests: chunks with correct (or deliberately wrong)
// CRCs, and image data compressed from rows the test spells out.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "png/PNGExceptions.h"
#include "png/PNGShared.h"
#include "png/PngLang.h"
#include "png/Stream.h"
#include "png/TPNGObject.h"

namespace pngtest {

using FileBytes = std::vector<std::uint8_t>;

inline FileBytes Chunk(const std::string& name, const FileBytes& data, std::uint32_t crcXor = 0) {
  FileBytes out(8);
  png::PutBigEndian32(out.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(name.begin(), name.end(), out.begin() + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  FileBytes tail(4);
  png::PutBigEndian32(tail.data(), static_cast<std::uint32_t>(crc) ^ crcXor);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

inline FileBytes IhdrData(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t type,
                          std::uint8_t interlace = 0, std::uint8_t compression = 0) {
  FileBytes d(13);
  png::PutBigEndian32(d.data(), width);
  png::PutBigEndian32(d.data() + 4, height);
  d[8] = depth;
  d[9] = type;
  d[10] = compression;
  d[12] = interlace;
  return d;
}

inline FileBytes Compress(const FileBytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  FileBytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

inline FileBytes PngFile(const std::vector<FileBytes>& chunks) {
  FileBytes file(png::kPngSignature.begin(), png::kPngSignature.end());
  for (const auto& c : chunks) file.insert(file.end(), c.begin(), c.end());
  return file;
}

inline FileBytes Gama(std::uint32_t value) {
  FileBytes d(4);
  png::PutBigEndian32(d.data(), value);
  return Chunk("gAMA", d);
}

// IHDR, the extra chunks, one IDAT of the compressed rows, IEND.
inline FileBytes SimplePng(const FileBytes& ihdr, const FileBytes& rows, const std::vector<FileBytes>& extra = {}) {
  std::vector<FileBytes> chunks{Chunk("IHDR", ihdr)};
  chunks.insert(chunks.end(), extra.begin(), extra.end());
  chunks.push_back(Chunk("IDAT", Compress(rows)));
  chunks.push_back(Chunk("IEND", {}));
  return PngFile(chunks);
}

// A stream that cannot go back, like a pipe: the reader streams its image data through zlib
// instead of reading it whole.
class ForwardOnlyStream : public png::TStream {
 public:
  explicit ForwardOnlyStream(const FileBytes& bytes) : bytes_(bytes) {}
  std::size_t Read(void* buffer, std::size_t count) override {
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<long>(position_), n, static_cast<std::uint8_t*>(buffer));
    position_ += n;
    return n;
  }
  void Write(const void*, std::size_t) override { png::RaiseError<png::EWriteError>(png::SWriteErrorText); }

 private:
  const FileBytes& bytes_;
  std::size_t position_ = 0;
};

// The two ways image data is read: inflated whole (from a stream that can go back) and
// streamed through zlib.
enum class Road { kWhole, kStreamed };
inline const char* RoadName(Road road) { return road == Road::kWhole ? "whole" : "streamed"; }

// Loads a file built here into an image, as a reader of a stream would.
inline void Load(png::TPNGObject& image, const FileBytes& file, Road road = Road::kWhole) {
  if (road == Road::kStreamed) {
    ForwardOnlyStream stream(file);
    image.LoadFromStream(stream);
    return;
  }
  png::TMemoryStream stream;
  stream.Write(file.data(), file.size());
  stream.SetPosition(0);
  image.LoadFromStream(stream);
}

}  // namespace pngtest
