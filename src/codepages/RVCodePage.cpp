#include "codepages/RVCodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

namespace richdoc {
namespace {

struct CharsetCodePage {
  int charset;
  std::uint32_t codePage;
};

// Windows font character sets and the Mac ones of RTF (77 to 89), with their code pages.
constexpr std::array<CharsetCodePage, 25> kCharsetCodePages = {{
    {0, 1252},   {1, 0},      {2, kSymbolCodePage}, {77, 10000}, {78, 10001}, {79, 10003},
    {80, 10008}, {81, 10002}, {88, 10029},          {89, 10007}, {128, 932},  {129, 949},
    {130, 1361}, {134, 936},  {136, 950},           {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255}, {178, 1256}, {186, 1257},          {204, 1251}, {222, 874},  {238, 1250},
    {255, 437},
}};

struct NamedCodePage {
  std::uint32_t codePage;
  const char* name;
};

// Code pages whose iconv name is not "CP" and the number. The Mac Far East code pages are
// their Windows counterparts plus a few Apple additions.
constexpr std::array<NamedCodePage, 15> kNamedCodePages = {{
    {10000, "MACINTOSH"},  {10001, "SJIS"},       {10002, "BIG5"},         {10003, "EUC-KR"},
    {10007, "MAC-CYRILLIC"}, {10008, "GB2312"},   {10029, "MAC-CENTRALEUROPE"},
    {20127, "ASCII"},      {20866, "KOI8-R"},     {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"}, {1200, "UTF-16LE"},    {65001, "UTF-8"},        {21866, "KOI8-U"},
}};

const char* const kUtf16 = "UTF-16LE";
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

std::string IconvName(std::uint32_t codePage) {
  for (const NamedCodePage& named : kNamedCodePages) {
    if (named.codePage == codePage) return named.name;
  }
  return "CP" + std::to_string(codePage);
}

// Open iconv descriptors by code page, kept for the life of the thread: opening one loads
// a conversion module, which costs more than converting a run, and a document converts
// thousands of runs. Every conversion resets the descriptor first and flushes it last, so
// no state leaks from one text into the next.
class ConverterCache {
 public:
  ~ConverterCache() {
    for (auto& [key, cd] : open_) {
      if (cd != kInvalid) iconv_close(cd);
    }
  }
  // A descriptor from UTF-16 (toUtf16 false) or to UTF-16, or kInvalid.
  iconv_t Get(std::uint32_t codePage, bool toUtf16) {
    const auto key = std::make_pair(codePage, toUtf16);
    const auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    const std::string name = IconvName(codePage);
    const iconv_t cd = toUtf16 ? iconv_open(kUtf16, name.c_str()) : iconv_open(name.c_str(), kUtf16);
    open_.emplace(key, cd);
    return cd;
  }

 private:
  std::map<std::pair<std::uint32_t, bool>, iconv_t> open_;
};

ConverterCache& Cache() {
  thread_local ConverterCache cache;
  return cache;
}

// The code page a conversion really uses: 0 is the system one, an unknown one falls back
// to it. kInvalid when not even the system code page converts.
iconv_t Descriptor(std::uint32_t& codePage, bool toUtf16) {
  if (codePage == 0) codePage = kSystemCodePage;
  iconv_t cd = Cache().Get(codePage, toUtf16);
  if (cd == kInvalid && codePage != kSystemCodePage) {
    codePage = kSystemCodePage;
    cd = Cache().Get(codePage, toUtf16);
  }
  return cd;
}

struct RunResult {
  std::string out;
  bool replaced = false;     // some input unit could not be converted
  bool approximated = false; // iconv replaced something by a look-alike
};

// Converts `in` completely with `cd`; an input unit (of `unitSize` bytes) that cannot be
// converted is replaced by `replacement` and skipped. The final call without input makes a
// converter write out what it still holds.
RunResult Run(iconv_t cd, std::string_view in, std::size_t unitSize, std::string_view replacement) {
  RunResult result;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::array<char, 1024> buffer;
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    result.out.append(buffer.data(), buffer.size() - dstLeft);
    if (rc != static_cast<std::size_t>(-1)) {
      if (rc > 0) result.approximated = true;
      continue;
    }
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: an unconvertible or incomplete unit. What the converter held back
    // before it is still good text.
    dst = buffer.data();
    dstLeft = buffer.size();
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    result.out.append(buffer.data(), buffer.size() - dstLeft);
    result.out.append(replacement);
    result.replaced = true;
    const std::size_t skip = std::min(unitSize, srcLeft);
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer.data();
  std::size_t dstLeft = buffer.size();
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  result.out.append(buffer.data(), buffer.size() - dstLeft);
  return result;
}

std::u16string BytesToUtf16(const std::string& bytes) {
  std::u16string result(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return result;
}

std::string Utf16ToBytes(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

constexpr std::string_view kWideReplacement("?\0", 2);

}  // namespace

std::uint32_t CharsetToCodePage(int charset) {
  for (const CharsetCodePage& entry : kCharsetCodePages) {
    if (entry.charset == charset) return entry.codePage;
  }
  return 0;
}

bool IsCodePageSupported(std::uint32_t codePage) {
  if (codePage == kSymbolCodePage) return true;
  if (codePage == 0) codePage = kSystemCodePage;
  return Cache().Get(codePage, true) != kInvalid;
}

std::u16string CodePageToUtf16(std::string_view text, std::uint32_t codePage) {
  if (text.empty()) return {};
  if (codePage == kSymbolCodePage) {
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
    return wide;
  }
  const iconv_t cd = Descriptor(codePage, true);
  if (cd == kInvalid) return std::u16string(text.size(), u'?');
  return BytesToUtf16(Run(cd, text, 1, kWideReplacement).out);
}

std::string Utf16ToCodePage(std::u16string_view text, std::uint32_t codePage) {
  if (text.empty()) return {};
  if (codePage == kSymbolCodePage) {
    std::string bytes(text.size(), '?');
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] < 0x100) bytes[i] = static_cast<char>(text[i]);
    }
    return bytes;
  }
  const iconv_t cd = Descriptor(codePage, false);
  if (cd == kInvalid) return std::string(text.size(), '?');
  return Run(cd, Utf16ToBytes(text), 2, "?").out;
}

bool CanEncode(std::u16string_view text, std::uint32_t codePage) {
  if (text.empty()) return true;
  if (codePage == kSymbolCodePage) {
    for (const char16_t c : text) {
      if (c >= 0x100) return false;
    }
    return true;
  }
  if (codePage == 0) codePage = kSystemCodePage;
  const iconv_t cd = Cache().Get(codePage, false);
  if (cd == kInvalid) return false;
  const RunResult result = Run(cd, Utf16ToBytes(text), 2, "?");
  return !result.replaced && !result.approximated;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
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

}  // namespace richdoc
