// Control words and symbols: reading them, looking them up, and the special keywords.

#include <algorithm>
#include <limits>

#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

// Longer than every keyword; longer words are read to their end but never found.
constexpr std::size_t kMaxKeywordLength = 32;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

TRVRTFErrorCode TRVRTFReader::ParseRtfKeyword() {
  param_ = 0;
  if (input_.IsEOF()) return rtf_ec_EndOfFile;
  unsigned char c = input_.GetC();
  if (!IsAsciiLetter(c)) {
    const char symbol = static_cast<char>(c);
    return TranslateKeyword(std::string_view(&symbol, 1), false);
  }

  char word[kMaxKeywordLength + 1];
  std::size_t length = 0;
  bool tooLong = false;
  bool ended = false;  // the input ended inside the word: nothing to push back
  for (;;) {
    if (length < kMaxKeywordLength) {
      word[length++] = static_cast<char>(c);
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
  bool hasParam = false;
  if (!ended && IsDigit(c)) {
    hasParam = true;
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
    param_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(negative ? -value : value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
  }
  if (!ended && c != ' ') input_.UngetC();

  if (pendingSkip_ > 0) {
    --pendingSkip_;  // a control word counts as one fallback character
    return rtf_ec_OK;
  }
  // An overlong word has no row; it still ends a \* destination like any unknown word.
  const std::string_view key = tooLong ? std::string_view("\x01", 1) : std::string_view(word, length);
  return TranslateKeyword(key, hasParam);
}

TRVRTFErrorCode TRVRTFReader::TranslateKeyword(std::string_view word, bool hasParam) {
  const int index = FindKeyword(word);
  if (index < 0) {
    if (starPending_) currentState_->DestState = rdsSkip;
    starPending_ = false;
    return rtf_ec_OK;
  }
  starPending_ = false;
  const TRVRTFsymbol& row = KeywordTable()[static_cast<std::size_t>(index)];
  TRVRTFReaderState& state = *currentState_;
  switch (row.Kind) {
    case rtf_kwd_Char:
      return ParseChar(static_cast<unsigned char>(row.Target));
    case rtf_kwd_WideChar:
      if (state.DestState == rdsNorm && OnNewUnicodeText) {
        return OutputWideChar(static_cast<char16_t>(row.DefaultParam));
      }
      return ParseChar(static_cast<unsigned char>(row.Target));
    case rtf_kwd_Dest:
      return ChangeDest(static_cast<TRTFIDEST>(row.Target));
    case rtf_kwd_Prop: {
      if (row.ForceDefault || !hasParam) param_ = row.DefaultParam;
      if (state.DestState == rdsNorm &&
          (row.Affects == rtf_af_CharProp || row.Affects == rtf_af_BothProp)) {
        const TRVRTFErrorCode flushed = OutputChar(0, TableCheck::kOpenOnly);
        if (flushed != rtf_ec_OK) return flushed;
      }
      return ApplyPropChange(static_cast<TRTFIPROP>(row.Target), param_);
    }
    case rtf_kwd_Spec:
      return ParseSpecialKeyword(row.Target);
  }
  return rtf_ec_BadTable;
}

TRVRTFErrorCode TRVRTFReader::ParseSpecialKeyword(std::int32_t ipfn) {
  TRVRTFReaderState& state = *currentState_;
  if (state.DestState == rdsSkip && ipfn != ipfnBin) return rtf_ec_OK;
  switch (ipfn) {
    case ipfnBin:
      if (param_ >= 1) {
        state.InternalState = risBin;
        binCount_ = param_;
      }
      return rtf_ec_OK;
    case ipfnHex:
      state.InternalState = risHex;
      return rtf_ec_OK;
    case ipfnSkipDest:
      starPending_ = true;
      return rtf_ec_OK;
    default:
      return rtf_ec_BadTable;
  }
}

}  // namespace rtf
