/*
 * Turns a raw row into the differences that PNG stores in place of the bytes, and scores a
 * filtered row by how often its bytes repeat. The reference loops define the results; with SSE2
 * the functions of the same names outside that namespace must give exactly the same bytes and
 * scores, and without it they simply call the loops. The functions keep no state, so the caller
 * supplies the prior row and the offset each time. The filters read raw bytes, not filtered ones,
 * and for that reason blocks of 16 can be computed independently.
 */
#include "png/RowFilters.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace png {


namespace reference {

// Differences wrap modulo 256: raw 3 after left 5 gives -2, stored as 254, and a decoder gets 5 +
// 254 = 259, which is 3 again.
void FilterSubRow(const std::uint8_t* raw, std::size_t count, std::size_t offset, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::uint8_t>(raw[i] - (i >= offset ? raw[i - offset] : 0));
}

void FilterUpRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - prior[i]);
}

// The sum of two bytes can reach 510, so it is formed as int and halved before the subtraction.
// With prior 7 and left 4 the mean is 11 >> 1 = 5, so raw 10 is stored as 5.
void FilterAverageRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                      std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const int left = i >= offset ? raw[i - offset] : 0;
    out[i] = static_cast<std::uint8_t>(raw[i] - ((prior[i] + left) >> 1));
  }
}

// In the first pixel left and upperLeft are 0 and the predictor always comes out as the byte
// above, so those bytes are filtered as by Up.
void FilterPaethRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                    std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    const int left = i >= offset ? raw[i - offset] : 0;
    const int upperLeft = i >= offset ? prior[i - offset] : 0;
    out[i] = static_cast<std::uint8_t>(raw[i] - PaethPredictor(left, prior[i], upperLeft));
  }
}

// A position counts once even if both earlier bytes match. The row 5 5 5 7 5 scores 2: the third
// byte matches, 7 does not, and the last 5 equals the byte two back.
int RepeatScore(const std::uint8_t* row, std::size_t count) {
  int score = 0;
  for (std::size_t k = 2; k < count; ++k) score += (row[k] == row[k - 1]) | (row[k] == row[k - 2]);
  return score;
}

}  // namespace reference

#if defined(__SSE2__)

namespace {

// Unaligned access is needed because raw + i - offset can fall on any address.
__m128i Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// SSE2 has no 16-bit absolute value, so this takes the larger of v and -v. Inputs here stay within
// ±510, far from -32768, whose negation would overflow.
__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// The Paeth predictor of eight pixels' bytes held as 16-bit lanes: left a, above b, upper
// left c. p − a = b − c, p − b = a − c, p − c = (b − c) + (a − c); ties go to a, then b.
__m128i Paeth8(__m128i a, __m128i b, __m128i c) {
  // For a = 100, b = 50, c = 60: bc = -10 and ac = 40, so pa = 10, pb = 40, pc = 30 and a wins.
  // The sum bc + ac can reach ±510, which is why bytes are widened to 16 bits first.
  const __m128i bc = _mm_sub_epi16(b, c);
  const __m128i ac = _mm_sub_epi16(a, c);
  const __m128i pa = Abs16(bc);
  const __m128i pb = Abs16(ac);
  const __m128i pc = Abs16(_mm_add_epi16(bc, ac));
  // The strict comparisons leave a tie with the earlier candidate, exactly as the <= tests in
  // PaethPredictor do.
  const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
  const __m128i notB = _mm_cmpgt_epi16(pb, pc);
  // SSE2 has no blend instruction. Each mask lane is all ones or all zeros, so and/andnot keeps
  // one value per lane and the or joins them.
  const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(notB, b), _mm_and_si128(notB, c));
  return _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
}

}  // namespace

// Each function does the first `offset` bytes (no left neighbour) with the reference loop and
// the rest 16 bytes at a time, finishing the last few bytes one by one.
void FilterSubRow(const std::uint8_t* raw, std::size_t count, std::size_t offset, std::uint8_t* out) {
  // A row may be shorter than offset; the minimum keeps the reference loop inside it, and the
  // later loops then do nothing.
  const std::size_t lead = std::min(offset, count);
  reference::FilterSubRow(raw, lead, offset, out);
  std::size_t i = lead;
  // Loading raw rather than out at i - offset keeps this right even when offset is below 16 and
  // the two loads overlap.
  for (; i + 16 <= count; i += 16) Store(out + i, _mm_sub_epi8(Load(raw + i), Load(raw + i - offset)));
  for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - raw[i - offset]);
}

void FilterUpRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::uint8_t* out) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) Store(out + i, _mm_sub_epi8(Load(raw + i), Load(prior + i)));
  for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - prior[i]);
}

void FilterAverageRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                      std::uint8_t* out) {
  const std::size_t lead = std::min(offset, count);
  reference::FilterAverageRow(raw, prior, lead, offset, out);
  // Selects the lowest bit of up ^ left, which is set when their sum is odd, just when avg_epu8
  // has rounded up. For 3 and 4 it gives 4, less 1 is 3; for 3 and 5 the result 4 stays.
  const __m128i one = _mm_set1_epi8(1);
  std::size_t i = lead;
  for (; i + 16 <= count; i += 16) {
    const __m128i up = Load(prior + i);
    const __m128i left = Load(raw + i - offset);
    // avg_epu8 rounds up; the filter rounds down.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(up, left), _mm_and_si128(_mm_xor_si128(up, left), one));
    Store(out + i, _mm_sub_epi8(Load(raw + i), mean));
  }
  for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(raw[i] - ((prior[i] + raw[i - offset]) >> 1));
}

void FilterPaethRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                    std::uint8_t* out) {
  const std::size_t lead = std::min(offset, count);
  reference::FilterPaethRow(raw, prior, lead, offset, out);
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = lead;
  for (; i + 16 <= count; i += 16) {
    const __m128i a = Load(raw + i - offset);
    const __m128i b = Load(prior + i);
    const __m128i c = Load(prior + i - offset);
    // Interleaving with zero widens bytes 0–7 here and 8–15 below to 16 bits. packus_epi16
    // restores their order, and its saturation changes nothing, since each lane holds one of the
    // input bytes.
    const __m128i low = Paeth8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
    const __m128i high = Paeth8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
    Store(out + i, _mm_sub_epi8(Load(raw + i), _mm_packus_epi16(low, high)));
  }
  for (; i < count; ++i)
    out[i] = static_cast<std::uint8_t>(raw[i] - PaethPredictor(raw[i - offset], prior[i], prior[i - offset]));
}

int RepeatScore(const std::uint8_t* row, std::size_t count) {
  if (count < 3) return 0;
  // Starting at 2 keeps the load at k - 2 inside the row.
  std::size_t k = 2;
  int score = 0;
  const __m128i zero = _mm_setzero_si128();
  while (k + 16 <= count) {
    // Byte counters hold at most 255 hits: add them up at least every 255 blocks.
    __m128i hits = zero;
    for (int block = 0; block < 255 && k + 16 <= count; ++block, k += 16) {
      const __m128i v = Load(row + k);
      // Joining the two masks with or keeps a double match at -1, so it counts once as in the
      // reference.
      const __m128i repeat = _mm_or_si128(_mm_cmpeq_epi8(v, Load(row + k - 1)), _mm_cmpeq_epi8(v, Load(row + k - 2)));
      hits = _mm_sub_epi8(hits, repeat);  // a match is −1
    }
    // Adds the eight counters of each half into a 64-bit lane, at most 8 × 255 = 2,040; the shift
    // by 8 bytes below fetches the upper half's sum.
    const __m128i sums = _mm_sad_epu8(hits, zero);
    score += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
  }
  for (; k < count; ++k) score += (row[k] == row[k - 1]) | (row[k] == row[k - 2]);
  return score;
}

#else

void FilterSubRow(const std::uint8_t* raw, std::size_t count, std::size_t offset, std::uint8_t* out) {
  reference::FilterSubRow(raw, count, offset, out);
}
void FilterUpRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::uint8_t* out) {
  reference::FilterUpRow(raw, prior, count, out);
}
void FilterAverageRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                      std::uint8_t* out) {
  reference::FilterAverageRow(raw, prior, count, offset, out);
}
void FilterPaethRow(const std::uint8_t* raw, const std::uint8_t* prior, std::size_t count, std::size_t offset,
                    std::uint8_t* out) {
  reference::FilterPaethRow(raw, prior, count, offset, out);
}
int RepeatScore(const std::uint8_t* row, std::size_t count) { return reference::RepeatScore(row, count); }

#endif

}  // namespace png
