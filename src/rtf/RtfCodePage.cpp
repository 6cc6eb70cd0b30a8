/*
 * Converts text between byte encodings chosen by code page number and UTF-16, and from UTF-16 to
 * UTF-8. A code page number is turned into an iconv name, a Converter opened for that pair of
 * encodings does the work, and UTF-16 passes through it as little-endian bytes. If iconv does not
 * know the encoding, the system code page is tried, and failing that the result is question marks.
 * Each call opens its own descriptor, so nothing is shared between calls.
 */
#include "rtf/RtfCodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <utility>

#include "rtf/RtfReader.h"

namespace rtf {
namespace {

struct CharsetCodePage {
  std::uint8_t charset;
  std::uint32_t codePage;
};

// Code page 0 stands for the system code page, which IconvName puts in its place.
constexpr std::array<CharsetCodePage, 20> kCharsetCodePages = {{
    {0, 1252},   {1, 0},      {2, kSymbolCodePage}, {77, 10000}, {78, 10001}, {128, 932},
    {129, 949},  {130, 1361}, {134, 936},           {136, 950},  {161, 1253},
    {162, 1254}, {163, 1258}, {177, 1255},          {178, 1256}, {186, 1257},
    {204, 1251}, {222, 874},  {238, 1250},          {255, 437},
}};

struct NamedCodePage {
  std::uint32_t codePage;
  const char* name;
};

// Code pages whose iconv name is not "CP" and the number.
// Mac Japanese is Shift-JIS with a few Apple additions.
constexpr std::array<NamedCodePage, 9> kNamedCodePages = {{
    {10001, "SJIS"},
    {10000, "MACINTOSH"}, {20127, "ASCII"},    {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"}, {1200, "UTF-16LE"}, {65001, "UTF-8"},       {20866, "KOI8-R"},
}};

constexpr char kReplacement = '?';
// Naming the byte order keeps iconv from writing a byte order mark and matches the low-byte-first
// order of the two byte helpers below.
const char* const kUtf16 = "UTF-16LE";

std::string IconvName(std::uint32_t codePage) {
  if (codePage == 0) codePage = kSystemCodePage;
  for (const NamedCodePage& named : kNamedCodePages) {
    if (named.codePage == codePage) return named.name;
  }
  return "CP" + std::to_string(codePage);
}

// One iconv conversion descriptor, closed on scope exit.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in`; an input unit that cannot be converted (of `unitSize` bytes) is replaced
  // by `replacement` and skipped.
  std::string Run(std::string_view in, std::size_t unitSize, std::string_view replacement) {
    std::string out;
    std::array<char, 1024> buffer;
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buffer.data();
      std::size_t dstLeft = buffer.size();
      // iconv moves src and dst forward and lowers both counts, so each pass resumes where the
      // last one stopped, and output made before an error is still kept.
      const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer.data(), buffer.size() - dstLeft);
      if (rc != static_cast<std::size_t>(-1)) continue;
      // Only the buffer is full: it has just been emptied into out, so the next pass goes on
      // without skipping input.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: an unconvertible or incomplete unit.
      out.append(replacement);
      // Only one unit is dropped: after a failed lead byte of a double-byte character, the trail
      // byte is read as a new unit. The minimum keeps the skip inside the input.
      const std::size_t skip = std::min(unitSize, srcLeft);
      src += skip;
      srcLeft -= skip;
      // Puts the descriptor back in its initial state, so the failed unit does not affect the next
      // one.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Low byte first on any host: bytes 0x41 0x04 become U+0441. An odd last byte is dropped.
std::u16string BytesToUtf16(const std::string& bytes) {
  std::u16string result(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return result;
}

std::string Utf16ToBytes(const std::u16string& text) {
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

}  // namespace

// An unlisted charset gives 0, the same answer as charset 1.
std::uint32_t CharsetToCodePage(std::uint8_t charset) {
  for (const CharsetCodePage& entry : kCharsetCodePages) {
    if (entry.charset == charset) return entry.codePage;
  }
  return 0;
}

// Opens a descriptor just to test the name; false means the conversions below would use their
// fallback.
bool IsCodePageSupported(std::uint32_t codePage) {
  return Converter(kUtf16, IconvName(codePage)).Valid();
}

std::u16string CodePageToUtf16(const std::string& text, std::uint32_t codePage) {
  if (text.empty()) return {};
  Converter converter(kUtf16, IconvName(codePage));
  if (!converter.Valid()) {
    Converter fallback(kUtf16, IconvName(kSystemCodePage));
    // One question mark per input byte, so a double-byte character gives two.
    if (!fallback.Valid()) return std::u16string(text.size(), u'?');
    return BytesToUtf16(fallback.Run(text, 1, std::string_view("?\0", 2)));
  }
  // The replacement is '?' as a UTF-16LE unit. Its length is given because the zero byte would
  // otherwise end the string, and one byte alone would shift all later units.
  return BytesToUtf16(converter.Run(text, 1, std::string_view("?\0", 2)));
}

std::string Utf16ToCodePage(const std::u16string& text, std::uint32_t codePage) {
  if (text.empty()) return {};
  const std::string bytes = Utf16ToBytes(text);
  Converter converter(IconvName(codePage), kUtf16);
  if (!converter.Valid()) {
    Converter fallback(IconvName(kSystemCodePage), kUtf16);
    if (!fallback.Valid()) return std::string(text.size(), kReplacement);
    return fallback.Run(bytes, 2, "?");
  }
  return converter.Run(bytes, 2, "?");
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Four, six and six bits go into three bytes: U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::u16string TRVRTFReader::AnsiToUnicode(const std::string& text, std::uint32_t codePage) const {
  return CodePageToUtf16(text, codePage);
}

// Uses the reader's own code page, whereas AnsiToUnicode takes one from its caller.
std::string TRVRTFReader::UnicodeToAnsi(const std::u16string& text) const {
  return Utf16ToCodePage(text, codePage_);
}

}  // namespace rtf
