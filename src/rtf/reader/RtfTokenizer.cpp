#include "rtf/reader/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace rtf {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

TRTFToken TRVRTFTokenizer::ControlAfterBackslash(std::uint64_t offset) {
  if (input_.IsEOF()) return Token(TRTFTokenKind::kCutControl, offset);
  unsigned char c = input_.GetC();
  if (!IsAsciiLetter(c)) {
    symbol_ = static_cast<char>(c);
    return Token(TRTFTokenKind::kControlSymbol, offset, std::string_view(&symbol_, 1));
  }
  TRTFToken token = Token(TRTFTokenKind::kControlWord, offset);
  std::size_t length = 0;
  bool tooLong = false;
  bool ended = false;  // the input ended inside the word: nothing to push back
  for (;;) {
    if (length < kMaxWordLength) {
      word_[length++] = static_cast<char>(c);
    } else {
      tooLong = true;
    }
    if (input_.IsEOF()) {
      ended = true;
      break;
    }
    c = input_.GetC();
    if (!IsAsciiLetter(c)) break;
  }
  bool negative = false;
  if (!ended && c == '-') {
    negative = true;
    if (input_.IsEOF()) {
      ended = true;
    } else {
      c = input_.GetC();
    }
  }
  if (!ended && IsDigit(c)) {
    token.HasParam = true;
    // A value beyond 32 bits is clamped to the nearest 32-bit value and the digits after it
    // are read on: one damaged number must not cost the user the document.
    constexpr std::int64_t kLargest = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (;;) {
      value = std::min(value * 10 + (c - '0'), kLargest);
      if (input_.IsEOF()) {
        ended = true;
        break;
      }
      c = input_.GetC();
      if (!IsDigit(c)) break;
    }
    token.Param = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        negative ? -value : value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  if (!ended && c != ' ') input_.UngetC();
  token.Text = tooLong ? std::string_view() : std::string_view(word_, length);
  return token;
}

bool TRVRTFTokenizer::RawByte(unsigned char& byte) {
  if (input_.IsEOF()) return false;
  byte = input_.GetC();
  return true;
}

}  // namespace rtf
