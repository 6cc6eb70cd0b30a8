#pragma once
// The four PNG row filters on the encoding side, the Paeth predictor that decoding shares,
// and the repeat score the encoder uses to choose among the filters. Each filter works on
// whole rows: raw is the row being encoded, prior the row above it (zeros for the first row of
// an image or an Adam7 pass), offset the distance in bytes to the left neighbour. Bytes before
// the row count as 0. The output buffer must not overlap raw or prior.
//
// On x86-64 each runs 16 bytes at a time (SSE2, part of every x86-64 processor); the plain
// loops behind them are the reference and serve other processors.

#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace png {

// The Paeth predictor of a byte from its left (a), upper (b) and upper-left (c) neighbours.
// Written with selects rather than branches: the outcome is unpredictable from byte to byte.
inline std::uint8_t PaethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  const int bOrC = pb <= pc ? b : c;
  return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : bOrC);
}

void FilterSubRow(const std::uint8_t* raw, std::size_t count, std::size_t offset, std::uint8_t* out);
void FilterUpRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::uint8_t* out);
void FilterAverageRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                      std::uint8_t* out);
void FilterPaethRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                    std::uint8_t* out);

// The number of positions k from 2 to count − 1 whose byte equals the byte at k − 1 or at
// k − 2: the filter whose output has the most runs wins.
int RepeatScore(const std::uint8_t* row, std::size_t count);

// The plain byte-by-byte forms, kept for the tests that hold the fast ones to them.
namespace reference {
void FilterSubRow(const std::uint8_t* raw, std::size_t count, std::size_t offset, std::uint8_t* out);
void FilterUpRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::uint8_t* out);
void FilterAverageRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                      std::uint8_t* out);
void FilterPaethRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                    std::uint8_t* out);
int RepeatScore(const std::uint8_t* row, std::size_t count);
}  // namespace reference

}  // namespace png
