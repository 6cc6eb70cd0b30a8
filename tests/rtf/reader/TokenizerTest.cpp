// The tokenizer alone: bytes into tokens with the offsets where they start, knowing no
// keyword's meaning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf/reader/RtfInput.h"
#include "rtf/reader/RtfTokenizer.h"

namespace rtf {
namespace {

// A token as text: {  }  \word(param)  \symbol  'text'  cut, each followed by @offset.
std::string Describe(const TRTFToken& t) {
  // A parameter is written when HasParam is set, not when it is nonzero, so "\b" and "\b0" stay
  // apart as \b and \b(0).
  std::string s;
  switch (t.Kind) {
    case TRTFTokenKind::kEnd: s = "end"; break;
    case TRTFTokenKind::kGroupStart: s = "{"; break;
    case TRTFTokenKind::kGroupEnd: s = "}"; break;
    case TRTFTokenKind::kControlWord:
      s = "\\" + std::string(t.Text);
      if (t.HasParam) s += "(" + std::to_string(t.Param) + ")";
      break;
    case TRTFTokenKind::kControlSymbol: s = "\\" + std::string(t.Text); break;
    case TRTFTokenKind::kCutControl: s = "cut"; break;
    case TRTFTokenKind::kText: s = "'" + std::string(t.Text) + "'"; break;
  }
  return s + "@" + std::to_string(t.Offset);
}

// Every token up to the end, described and joined by spaces.
std::string Tokens(const std::string& bytes) {
  TRVRTFInput input;
  input.Start(bytes.data(), bytes.size());
  TRVRTFTokenizer tokenizer(input);
  std::string out;
  for (;;) {
    // Each token becomes text before Next is called again, so nothing here needs Text to stay
    // valid longer than that.
    const TRTFToken t = tokenizer.Next();
    if (!out.empty()) out += ' ';
    out += Describe(t);
    if (t.Kind == TRTFTokenKind::kEnd) return out;
  }
}

TEST(Tokenizer, TokensAndTheirOffsets) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string tokens;
  };
  // Offsets count bytes from the start of the input. In the first case \ansi starts at 6 and takes
  // the space at 11, so Hello starts at 12. After \' the hex digits come out as plain text, so
  // decoding them is left to the caller. The overlong word is still consumed whole, 41 bytes and
  // its space, which puts 'y' at 42. The strings with a zero byte give their lengths, 3 and 13,
  // because a plain literal would stop at the zero.
  const Case cases[] = {
      {"groups, words, text", "{\\rtf1\\ansi Hello}", "{@0 \\rtf(1)@1 \\ansi@6 'Hello'@12 }@17 end@18"},
      {"line breaks are dropped between tokens", "a\r\nb\n\\par", "'a'@0 'b'@3 \\par@5 end@9"},
      {"the delimiting space belongs to the word", "\\b  x", "\\b@0 ' x'@3 end@5"},
      {"a word ends at any non-letter", "\\b0\\i;", "\\b(0)@0 \\i@3 ';'@5 end@6"},
      {"negative parameter", "\\li-120 x", "\\li(-120)@0 'x'@8 end@9"},
      {"a minus without digits goes with the word", "\\li- x", "\\li@0 'x'@5 end@6"},
      {"parameters are clamped to 32 bits", "\\fs99999999999 \\fi-99999999999",
       "\\fs(2147483647)@0 \\fi(-2147483648)@15 end@30"},
      {"control symbols", "\\'e9\\~\\{\\\\\\*\\\n", "\\'@0 'e9'@2 \\~@4 \\{@6 \\\\@8 \\*@10 \\\n@12 end@14"},
      {"an overlong word has no letters", "\\" + std::string(40, 'x') + " y", "\\@0 'y'@42 end@43"},
      {"a backslash at the end", "ab\\", "'ab'@0 cut@2 end@3"},
      {"a word at the very end", "\\par", "\\par@0 end@4"},
      {"a zero byte is text", std::string("a\0b", 3), std::string("'a\0b'@0 end@3", 13)},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.bytes), c.tokens) << c.what;
}

// Letters alone give no control tokens, so a run can end just where an input block ends.
TEST(Tokenizer, TextRunsFollowTheInputBlocksAndLoseNoByte) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += static_cast<char>('a' + i % 26);
  TRVRTFInput input;
  input.Start(text.data(), text.size());
  TRVRTFTokenizer tokenizer(input);
  std::string joined;
  std::vector<std::uint64_t> offsets;
  for (TRTFToken t = tokenizer.Next(); t.Kind != TRTFTokenKind::kEnd; t = tokenizer.Next()) {
    ASSERT_EQ(t.Kind, TRTFTokenKind::kText);
    // joined holds the text so far, so its size is the offset the next run must have; a skipped or
    // repeated byte would break this.
    EXPECT_EQ(t.Offset, joined.size()) << "each run starts where the one before ended";
    offsets.push_back(t.Offset);
    joined += t.Text;
  }
  EXPECT_EQ(joined, text);
  // With full blocks, 10000 bytes make three runs for a block size from 3334 to 4999. A block size
  // outside that range needs another count here.
  EXPECT_EQ(offsets.size(), 3u) << "one run per block of " << TRVRTFInput::kBlockSize << " bytes";
}

// The three bytes after "\bin3 " would otherwise be read as two braces and the start of \x. Taken
// raw, they leave the tokenizer at offset 9, so the x comes out as text.
TEST(Tokenizer, RawBytesAreTakenAsTheyStand) {
  const std::string bytes = "\\bin3 {}\\x";
  TRVRTFInput input;
  input.Start(bytes.data(), bytes.size());
  TRVRTFTokenizer tokenizer(input);
  EXPECT_EQ(Describe(tokenizer.Next()), "\\bin(3)@0");
  std::string raw;
  for (int i = 0; i < 3; ++i) {
    unsigned char byte = 0;
    // ASSERT stops the test at the first failure, as the bytes after it would mean nothing.
    ASSERT_TRUE(tokenizer.RawByte(byte));
    raw += static_cast<char>(byte);
  }
  EXPECT_EQ(raw, "{}\\");
  EXPECT_EQ(Describe(tokenizer.Next()), "'x'@9");
  unsigned char byte = 0;
  EXPECT_FALSE(tokenizer.RawByte(byte)) << "the input is over";
}

}  // namespace
}  // namespace rtf
