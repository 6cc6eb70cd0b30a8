#pragma once
// Writes small QuickDraw pictures opcode by opcode, for tests of the PICT player.

#include <cstdint>
#include <string>
#include <vector>

namespace pictures::test {

class PictWriter {
 public:
  // A version 1 or 2 picture whose frame is (top, left)-(bottom, right). A version 2
  // picture with `source` set has the extended header, its opcodes in that source box.
  PictWriter(int version, int top, int left, int bottom, int right, const int* source = nullptr)
      : version_(version) {
    I16(0).Rect(top, left, bottom, right);
    if (version == 1) {
      U8(0x11).U8(0x01);
      return;
    }
    U16(0x0011).U16(0x02FF).U16(0x0C00);
    if (source) {
      I16(-2).I16(0).U32(288u << 16).U32(288u << 16).Rect(source[0], source[1], source[2], source[3]).U32(0);
    } else {
      I16(-1).I16(-1);
      for (int i = 0; i < 20; ++i) U8(0);
    }
  }
  PictWriter& Op(std::uint16_t op) {
    if (version_ == 1) return U8(static_cast<std::uint8_t>(op));
    if (data.size() % 2) U8(0);
    return U16(op);
  }
  PictWriter& U8(std::uint8_t v) {
    data.push_back(v);
    return *this;
  }
  PictWriter& U16(std::uint32_t v) { return U8((v >> 8) & 0xFF).U8(v & 0xFF); }
  PictWriter& I16(int v) { return U16(static_cast<std::uint16_t>(v)); }
  PictWriter& U32(std::uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
  PictWriter& Rect(int top, int left, int bottom, int right) { return I16(top).I16(left).I16(bottom).I16(right); }
  PictWriter& Point(int v, int h) { return I16(v).I16(h); }
  PictWriter& Text(const std::string& text) {
    U8(static_cast<std::uint8_t>(text.size()));
    for (const char c : text) U8(static_cast<std::uint8_t>(c));
    return *this;
  }
  PictWriter& Rgb(std::uint16_t op, int r, int g, int b) { return Op(op).U16(r * 257).U16(g * 257).U16(b * 257); }
  std::vector<std::uint8_t> Finish() {
    Op(0x00FF);
    return data;
  }

  std::vector<std::uint8_t> data;

 private:
  int version_;
};

}  // namespace pictures::test
