/*
 * Computes the PNG CRC four bytes at a time, with tables built at compile time.
 */
#include "png/Crc.h"

#include <array>

namespace png {

namespace {

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr int kSlices = 4;

// Four tables so the loop consumes a 32-bit word per step (slicing by four); table 0 is the
// classic byte-wise table.
constexpr std::array<std::array<std::uint32_t, 256>, kSlices> BuildCrcTables() {
  std::array<std::array<std::uint32_t, 256>, kSlices> tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // One step per bit, lowest first: n = 128 shifts down to 1 in seven steps, and the eighth
    // leaves the polynomial itself.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n)
    for (int s = 1; s < kSlices; ++s) tables[s][n] = (tables[s - 1][n] >> 8) ^ tables[0][tables[s - 1][n] & 0xFF];
  return tables;
}

constexpr auto kCrcTables = BuildCrcTables();

}  // namespace

std::uint32_t update_crc(std::uint32_t crc, const std::uint8_t* buffer, std::size_t length) {
  const auto& t = kCrcTables;
  while (length >= kSlices) {
    crc ^= std::uint32_t{buffer[0]} | (std::uint32_t{buffer[1]} << 8) | (std::uint32_t{buffer[2]} << 16) |
           (std::uint32_t{buffer[3]} << 24);
    // The lowest byte came first and has three more behind it, hence table 3. Assembling the word
    // from bytes makes the result independent of the machine's byte order. Ten bytes take two
    // rounds here and two single steps.
    crc = t[3][crc & 0xFF] ^ t[2][(crc >> 8) & 0xFF] ^ t[1][(crc >> 16) & 0xFF] ^ t[0][crc >> 24];
    buffer += kSlices;
    length -= kSlices;
  }
  while (length-- > 0) crc = t[0][(crc ^ *buffer++) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace png
