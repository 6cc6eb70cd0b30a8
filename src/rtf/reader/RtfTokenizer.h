#pragma once
// The first stage of reading RTF: bytes into tokens (group starts and ends, control words
// with their parameters, control symbols, runs of text), each with the byte offset where it
// starts. The tokenizer knows the syntax of RTF and nothing of what a word means: the reader
// (the dispatcher) keeps destinations and groups, and asks for raw bytes itself where a
// keyword says binary data follows.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf/reader/RtfInput.h"

namespace rtf {

enum class TRTFTokenKind : std::uint8_t {
  kEnd,            // the input is over
  kGroupStart,     // {
  kGroupEnd,       // }
  kControlWord,    // \letters, with an optional signed number
  kControlSymbol,  // \ and one other character
  kCutControl,     // a \ as the last byte of the input
  kText,           // bytes up to the next \, {, }, CR or LF (within one block of input)
};

struct TRTFToken {
  TRTFTokenKind Kind = TRTFTokenKind::kEnd;
  // Offset from the start of the input of the token's first byte.
  std::uint64_t Offset = 0;
  // kControlWord: the letters (empty when the word is longer than any keyword can be, so that
  // it is found nowhere); kControlSymbol: the one character; kText: the bytes. Valid until the
  // next call of the tokenizer.
  std::string_view Text;
  // kControlWord: whether a number followed, and its value clamped to 32 bits.
  bool HasParam = false;
  std::int32_t Param = 0;
};

// Bytes that belong to a run of text: all but the starts of groups and control words and the
// line breaks that RTF drops.
struct TRTFTextBytes {
  bool text[256];
  constexpr TRTFTextBytes() : text() {
    for (int i = 0; i < 256; ++i) text[i] = i != '\\' && i != '{' && i != '}' && i != '\r' && i != '\n';
  }
};
inline constexpr TRTFTextBytes kRtfTextBytes{};

class TRVRTFTokenizer {
 public:
  // Longer than every keyword; longer words are read to their end but never found.
  static constexpr std::size_t kMaxWordLength = 32;

  explicit TRVRTFTokenizer(TRVRTFInput& input) : input_(input) {}

  // The next token. CR and LF between tokens are dropped, as RTF asks; a control word's
  // delimiting space is part of it. Inline: the reader calls it for every token.
  TRTFToken Next() {
    for (;;) {
      if (input_.IsEOF()) return Token(TRTFTokenKind::kEnd, input_.Offset());
      const std::uint64_t offset = input_.Offset();
      const unsigned char c = input_.GetC();
      switch (c) {
        case '\r':
        case '\n': continue;
        case '{': return Token(TRTFTokenKind::kGroupStart, offset);
        case '}': return Token(TRTFTokenKind::kGroupEnd, offset);
        case '\\': return ControlAfterBackslash(offset);
        default: break;
      }
      // The run is taken from the block in place, not byte by byte.
      return Token(TRTFTokenKind::kText, offset, input_.RunFromLast(kRtfTextBytes.text));
    }
  }
  // The next byte as it stands, whatever it is (binary data after \binN); false at the end.
  bool RawByte(unsigned char& byte);

 private:
  static TRTFToken Token(TRTFTokenKind kind, std::uint64_t offset, std::string_view text = {}) {
    TRTFToken token;
    token.Kind = kind;
    token.Offset = offset;
    token.Text = text;
    return token;
  }
  TRTFToken ControlAfterBackslash(std::uint64_t offset);

  TRVRTFInput& input_;
  char word_[kMaxWordLength];
  char symbol_ = 0;
};

}  // namespace rtf
