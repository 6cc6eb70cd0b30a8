#pragma once
// Builds PNG files byte by byte for reader tests: chunks with correct (or deliberately wrong)
// CRCs, and image data compressed from rows the test spells out.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "png/PNGShared.h"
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

// Loads a file built here into an image, as a reader of a stream would.
inline void Load(png::TPNGObject& image, const FileBytes& file) {
  png::TMemoryStream stream;
  stream.Write(file.data(), file.size());
  stream.SetPosition(0);
  image.LoadFromStream(stream);
}

}  // namespace pngtest
