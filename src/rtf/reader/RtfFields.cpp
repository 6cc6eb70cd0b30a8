// Fields: the first argument of an instruction, and SYMBOL fields reported as a run of
// their own.

#include <cctype>
#include <limits>
#include <stdexcept>

#include "rtf/reader/RtfReader.h"

namespace rtf {
namespace {

constexpr std::string_view kSymbolCommand = "SYMBOL";
constexpr char kBlank = ' ';
constexpr char kQuote = '"';

// Everything up to 0x20 counts as blank, control characters included. The cast to unsigned char
// keeps bytes from 0x80 up, which would be negative where char is signed.
std::string TrimControlAndBlanks(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

// The prefix must be in upper case, since only the text is folded.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

[[noreturn]] void ThrowNotANumber(std::string_view text) {
  throw std::invalid_argument("not an integer: " + std::string(text));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Integer text as field switches write it: decimal with an optional sign, or hexadecimal
// after "$", "x" or "0x". Anything else raises, which ends the read.
std::int32_t ParseFieldInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == kBlank) ++i;
  std::string_view rest = text.substr(i);
  std::string_view hex;
  // The prefix decides the base, so a signed number such as "-x10" is not read as hexadecimal and
  // raises at the "x".
  if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    hex = rest.substr(1);
  } else if (rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hex = rest.substr(2);
  }
  // A default string_view has a null data pointer, which tells "no prefix" from "prefix without
  // digits". A lone "$" therefore gets here and raises instead of being read as decimal.
  if (hex.data() != nullptr) {
    constexpr std::size_t kMaxHexDigits = 8;
    if (hex.empty() || hex.size() > kMaxHexDigits) ThrowNotANumber(text);
    std::uint32_t value = 0;
    for (char c : hex) {
      const int digit = HexDigit(c);
      if (digit < 0) ThrowNotANumber(text);
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    // Eight digits fill the 32 bits exactly, so "$FFFFFFFF" comes out as -1.
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) ThrowNotANumber(text);
  std::int64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') ThrowNotANumber(text);
    value = value * 10 + (c - '0');
    // The bound is one above the largest int32 because the sign is not applied yet: "-2147483648"
    // must pass. Testing after each digit also keeps the 64-bit value from overflowing on long
    // input.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) ThrowNotANumber(text);
  }
  if (negative) value = -value;
  // Turns down 2147483648 without a minus sign, which the test in the loop let through.
  if (value > std::numeric_limits<std::int32_t>::max()) ThrowNotANumber(text);
  return static_cast<std::int32_t>(value);
}

// The pieces of "SYMBOL code \f "font" \s size". False when one is missing.
struct SymbolField {
  std::int32_t code = 0;
  std::string fontName;
  std::int32_t size = 0;
};

// For SYMBOL 183 \f "Symbol" \s 10 the result is code 183, font name Symbol and size 10. A missing
// piece returns false, but a malformed number raises out of here. The field is written only once
// all pieces have been read, so the caller never sees a half-filled one.
bool ParseSymbolInstruction(const std::string& instruction, SymbolField& field) {
  std::string s = TrimControlAndBlanks(instruction);
  if (!StartsWithIgnoringCase(s, kSymbolCommand)) return false;
  // The command and the one character after it, whatever it is.
  s = s.size() > kSymbolCommand.size() + 1 ? s.substr(kSymbolCommand.size() + 1) : std::string();
  const std::size_t blank = s.find(kBlank);
  if (blank == std::string::npos) return false;
  const std::int32_t code = ParseFieldInteger(std::string_view(s).substr(0, blank));
  const std::size_t fontSwitch = s.find("\\f");
  if (fontSwitch == std::string::npos) return false;
  // Skips the switch and the one character after it. The length test is needed because substr
  // throws when its start lies past the end.
  std::string name = fontSwitch + 3 <= s.size() ? s.substr(fontSwitch + 3) : std::string();
  if (name.empty() || name[0] != kQuote) return false;
  name.erase(0, 1);
  const std::size_t closing = name.find(kQuote);
  if (closing == std::string::npos) return false;
  name.resize(closing);
  const std::size_t sizeSwitch = s.find("\\s");
  if (sizeSwitch == std::string::npos) return false;
  std::string sizeText = sizeSwitch + 3 <= s.size() ? s.substr(sizeSwitch + 3) : std::string();
  if (const std::size_t end = sizeText.find(kBlank); end != std::string::npos) sizeText.resize(end);
  field.size = ParseFieldInteger(sizeText);
  field.code = code;
  field.fontName = std::move(name);
  return true;
}

}  // namespace

// Finds the first word after a blank that does not begin with a backslash, so switches are passed
// over but their arguments are not: HYPERLINK \l "x" yields x. For HYPERLINK "a b" \o the value is
// a b and index is 17, the 1-based position just after the blank that ends the argument.
std::string TRVRTFReader::GetFieldCommandValueEx(const std::string& code, int& index) {
  // Positions below are 0-based; `index` is reported 1-based.
  const std::size_t length = code.size();
  // Reported when there is no argument: one past the end of the text.
  index = static_cast<int>(length) + 1;
  std::size_t start = std::string::npos;
  for (std::size_t i = 1; i < length; ++i) {
    if (code[i] != kBlank && code[i] != '\\' && code[i - 1] == kBlank) {
      start = i;
      break;
    }
  }
  if (start == std::string::npos) return {};
  const bool quoted = code[start] == kQuote;
  std::size_t end = length;
  for (std::size_t j = start + 1; j < length; ++j) {
    // A quoted argument ends at a blank that follows a quote, so blanks inside it are kept. The
    // test on j stops the opening quote from passing as the closing one when a blank comes right
    // after it.
    if (code[j] == kBlank && (!quoted || (j > start + 1 && code[j - 1] == kQuote))) {
      end = j;
      break;
    }
  }
  std::string value = code.substr(start, end - start);
  if (value.size() >= 2 && value[0] == kQuote) value = value.substr(1, value.size() - 2);
  index = static_cast<int>(end) + 2;
  return value;
}

std::string TRVRTFReader::GetFieldCommandValue(const std::string& code) {
  int index = 0;
  return GetFieldCommandValueEx(code, index);
}

void TRVRTFReader::InsertSymbol() {
  TRVRTFCharProperties& cf = currentState_->CharFormat;
  const std::int32_t savedSize = cf.FontSize;
  SymbolField field;
  // Parsing comes before any change to the character format, so a return or an exception here
  // leaves nothing to restore.
  if (!ParseSymbolInstruction(currentState_->FieldInstruction, field)) return;
  // The override and the size must stay in place through both OutputChar calls and are undone
  // after them. Only the low byte of the code is reported: 0xF0B7 gives 0xB7.
  cf.FontNameOverride = field.fontName;
  cf.FontSize = field.size;
  // The character becomes a run of its own; a failing handler loses it, not the read.
  static_cast<void>(OutputChar(static_cast<unsigned char>(field.code & 0xFF), TableCheck::kSkip));
  static_cast<void>(OutputChar(0, TableCheck::kSkip));
  cf.FontSize = savedSize;
  cf.FontNameOverride.clear();
}

}  // namespace rtf
