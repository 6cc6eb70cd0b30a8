#pragma once
// Helpers for checking written PNG files: chunk walking, inflating the image data, and
// decoding through libpng as an independent reference.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "png/TPNGObject.h"

namespace pngtest {

using Bytes = std::vector<std::uint8_t>;

struct RawChunk {
  std::string name;
  Bytes data;
  std::uint32_t crc = 0;
};

Bytes SaveToBytes(png::TPNGObject& image);
// Walks the chunks after the signature; fails the current test on bad framing or CRC.
std::vector<RawChunk> ParseChunks(const Bytes& file);
const RawChunk* FindChunk(const std::vector<RawChunk>& chunks, const std::string& name);
// The concatenated IDAT data, inflated.
Bytes InflateImageData(const std::vector<RawChunk>& chunks);
// The filter type byte of every row in stream order (Adam7 passes in order when interlaced).
std::vector<int> FilterTypes(const Bytes& file);

struct Decoded {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xAABBGGRR per pixel, rows from the top
};
Decoded DecodeWithLibpng(const Bytes& file);

// A picture with flat areas, gradients, edges and odd sizes, so every filter and converter
// has work; converted to the given format by nearest colour.
graphics::Bitmap SamplePicture(int width, int height, graphics::PixelFormat format);

}  // namespace pngtest
