#pragma once
// Writes small WMF and EMF files record by record, for tests of the player.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pictures::test {

class Bytes {
 public:
  std::vector<std::uint8_t> data;
  Bytes& U8(std::uint8_t v) {
    data.push_back(v);
    return *this;
  }
  // Keeps the low 16 bits, so U32(0x12345678) comes out as 78 56 34 12.
  Bytes& U16(std::uint32_t v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
  Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Bytes& I16(int v) { return U16(static_cast<std::uint16_t>(v)); }
  Bytes& I32(int v) { return U32(static_cast<std::uint32_t>(v)); }
  Bytes& Append(const std::vector<std::uint8_t>& more) {
    data.insert(data.end(), more.begin(), more.end());
    return *this;
  }
  // Overwrites four bytes already written; at + 3 must lie inside data.
  void Put32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
};

// A bottom-up 24-bit DIB (BITMAPINFOHEADER + bits) of one colour per row, top row first
// in `rows` (0x00BBGGRR values).
inline std::vector<std::uint8_t> SolidRowsDib(int width, const std::vector<std::uint32_t>& rows) {
  Bytes b;
  const int height = static_cast<int>(rows.size());
  // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12.
  const int stride = (width * 3 + 3) / 4 * 4;
  b.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(static_cast<std::uint32_t>(stride * height));
  b.U32(0).U32(0).U32(0).U32(0);
  for (int y = height - 1; y >= 0; --y) {
    const std::uint32_t c = rows[static_cast<std::size_t>(y)];
    // DIB pixels are stored blue, green, red, hence the top byte of the value first.
    for (int x = 0; x < width; ++x) b.U8((c >> 16) & 0xFF).U8((c >> 8) & 0xFF).U8(c & 0xFF);
    for (int pad = width * 3; pad < stride; ++pad) b.U8(0);
  }
  return b.data;
}

class WmfWriter {
 public:
  // `objects`: the size of the object table the header declares.
  explicit WmfWriter(std::uint16_t objects = 8) { out_.U16(1).U16(9).U16(0x0300).U32(0).U16(objects).U32(0).U16(0); }
  // params are 16-bit words
  WmfWriter& Record(std::uint16_t function, std::initializer_list<int> params, const std::vector<std::uint8_t>& tail = {}) {
    const std::size_t words = 3 + params.size() + (tail.size() + 1) / 2;
    out_.U32(static_cast<std::uint32_t>(words)).U16(function);
    for (int p : params) out_.I16(p);
    out_.Append(tail);
    if (tail.size() % 2) out_.U8(0);
    return *this;
  }
  std::vector<std::uint8_t> Finish() {
    Record(0x0000, {});
    out_.Put32(6, static_cast<std::uint32_t>(out_.data.size() / 2));
    return out_.data;
  }

 private:
  Bytes out_;
};

// The placeable header some WMF files start with: the picture's box in logical units and
// the units per inch.
inline std::vector<std::uint8_t> Placeable(const std::vector<std::uint8_t>& wmf, int left, int top, int right,
                                           int bottom, int unitsPerInch) {
  Bytes b;
  b.U32(0x9AC6CDD7).U16(0).I16(left).I16(top).I16(right).I16(bottom).U16(static_cast<std::uint32_t>(unitsPerInch));
  b.U32(0).U16(0);
  return b.Append(wmf).data;
}

class EmfWriter {
 public:
  // frame in 0.01 mm; the reference device is 96 px per inch; `handles`: the size of the
  // object table the header declares.
  EmfWriter(int frameRight, int frameBottom, std::uint16_t handles = 4) {
    out_.U32(1).U32(88);
    out_.I32(0).I32(0).I32(frameRight * 96 / 2540).I32(frameBottom * 96 / 2540);
    out_.I32(0).I32(0).I32(frameRight).I32(frameBottom);
    out_.U32(0x464D4520).U32(0x10000).U32(0).U32(0).U16(handles).U16(0).U32(0).U32(0).U32(0);
    // 1000 × 1000 pixels on 264.583 mm: 96 ppi
    out_.I32(960).I32(960).I32(254).I32(254);
  }
  EmfWriter& Record(std::uint32_t type, std::initializer_list<std::int64_t> values,
                    const std::vector<std::uint8_t>& tail = {}) {
    const std::size_t size = 8 + values.size() * 4 + (tail.size() + 3) / 4 * 4;
    out_.U32(type).U32(static_cast<std::uint32_t>(size));
    for (std::int64_t v : values) out_.U32(static_cast<std::uint32_t>(v));
    out_.Append(tail);
    while (out_.data.size() % 4) out_.U8(0);
    return *this;
  }
  std::vector<std::uint8_t> Finish() {
    Record(14, {0, 16, 20});
    out_.Put32(48, static_cast<std::uint32_t>(out_.data.size()));
    return out_.data;
  }

 private:
  Bytes out_;
};

}  // namespace pictures::test
