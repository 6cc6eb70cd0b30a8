// Control words and symbols: looking them up and acting on them, and the special keywords.

#include <algorithm>
#include <limits>

#include "rtf/reader/RtfReader.h"

namespace rtf {

TRVRTFErrorCode TRVRTFReader::ParseControlWord(const TRTFToken& token) {
  // Both \b and \b0 leave 0 here; only hasParam tells them apart later.
  param_ = token.HasParam ? token.Param : 0;
  if (pendingSkip_ > 0) {
    --pendingSkip_;  // a control word counts as one fallback character
    return rtf_ec_OK;
  }
  // An overlong word has no row; it still ends a \* destination like any unknown word.
  const std::string_view key = token.Text.empty() ? std::string_view("\x01", 1) : token.Text;
  return TranslateKeyword(key, token.HasParam);
}

TRVRTFErrorCode TRVRTFReader::TranslateKeyword(std::string_view word, bool hasParam) {
  const int index = FindKeyword(word);
  if (index < 0) {
    // Only a word marked by \* turns the destination into a skipped one; any other unknown word is
    // ignored and the text after it is still read.
    if (starPending_) currentState_->DestState = rdsSkip;
    starPending_ = false;
    return rtf_ec_OK;
  }
  // Cleared before the dispatch, so that \* itself can set it again for the word that follows.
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
        // Text gathered so far belongs to the old formatting, so it goes out before
        // ApplyPropChange alters the state.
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
  // \bin still counts in skipped content, because its raw bytes may hold braces that must not be
  // parsed as groups.
  if (state.DestState == rdsSkip && ipfn != ipfnBin) return rtf_ec_OK;
  switch (ipfn) {
    case ipfnBin:
      // With a missing, zero or negative count no bytes are taken as binary data.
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
