/*
 * Converts code page text to UTF-16 and tests whether UTF-16 text can be expressed in a code page,
 * both through iconv. Get opens a pair of descriptors for a code page on first use and keeps it
 * until Clear or destruction. As later calls share those descriptors, each conversion first resets
 * their state. Where iconv offers no descriptor, the general code page functions take over.
 */
#include "rtf/RVCodePageConverters.h"

#include <cerrno>
#include <vector>

#include "rtf/RtfCodePage.h"

namespace rtf {
namespace {

const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
// Naming the byte order keeps iconv from writing a byte order mark at the start of the output.
const char* const kUtf16 = "UTF-16LE";

bool Valid(iconv_t cd) { return cd != kInvalid; }

std::string WindowsName(std::uint32_t codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

TRVCodePageConverters::~TRVCodePageConverters() { Clear(); }

void TRVCodePageConverters::Clear() {
  for (auto& [codePage, pair] : open_) {
    if (Valid(pair.toUtf16)) iconv_close(pair.toUtf16);
    if (Valid(pair.fromUtf16)) iconv_close(pair.fromUtf16);
  }
  open_.clear();
}

// Code pages iconv knows as "CP" and the number are kept open; the few it names otherwise
// go through the reader's conversions, uncached.
TRVCodePageConverters::Pair& TRVCodePageConverters::Get(std::uint32_t codePage) {
  if (codePage == 0) codePage = kSystemCodePage;
  const auto found = open_.find(codePage);
  if (found != open_.end()) return found->second;
  // A failed open is stored too, so iconv is not asked again for a name it does not know; Clear
  // skips such handles.
  Pair& pair = open_[codePage];
  const std::string name = WindowsName(codePage);
  pair.toUtf16 = iconv_open(kUtf16, name.c_str());
  pair.fromUtf16 = iconv_open(name.c_str(), kUtf16);
  return pair;
}

std::u16string TRVCodePageConverters::ToUtf16(const std::string& text, std::uint32_t codePage) {
  if (text.empty()) return {};
  const iconv_t cd = Get(codePage).toUtf16;
  if (!Valid(cd)) return CodePageToUtf16(text, codePage);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::u16string out;
  std::vector<char16_t> buffer(text.size() + 4);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* dst = reinterpret_cast<char*>(buffer.data());
    std::size_t dstLeft = buffer.size() * sizeof(char16_t);
    const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    // Runs before the error check, so the text decoded ahead of a bad byte is kept: "A", a bad
    // byte and "B" give "A?B".
    out.append(buffer.data(), (buffer.size() * sizeof(char16_t) - dstLeft) / sizeof(char16_t));
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An undecodable byte, or an incomplete sequence at the end: one '?' and go on.
    out += u'?';
    ++in;
    --inLeft;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

bool TRVCodePageConverters::CanEncode(const std::u16string& text, std::uint32_t codePage) {
  if (text.empty()) return true;
  const iconv_t cd = Get(codePage).fromUtf16;
  if (!Valid(cd)) {
    // Without a descriptor, the text counts as encodable if it survives the round trip unchanged.
    return IsCodePageSupported(codePage) && CodePageToUtf16(Utf16ToCodePage(text, codePage), codePage) == text;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  std::vector<char> buffer(text.size() * 4 + 16);
  while (inLeft > 0) {
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    // A positive count means characters were replaced by look-alikes: not the same text.
    if (rc != static_cast<std::size_t>(-1)) return rc == 0;
    // A full buffer only means another round, which may overwrite the bytes since just the outcome
    // matters.
    if (errno != E2BIG) return false;
  }
  return true;
}

}  // namespace rtf
