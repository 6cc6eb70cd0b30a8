#pragma once
// Code-page conversions for one read, with their iconv descriptors kept open: opening one
// loads (and closing it unloads) a conversion module, which costs more than converting a
// run of text, and a document converts thousands of runs.

#include <iconv.h>

#include <cstdint>
#include <map>
#include <string>

namespace rtf {

class TRVCodePageConverters {
 public:
  TRVCodePageConverters() = default;
  ~TRVCodePageConverters();
  TRVCodePageConverters(const TRVCodePageConverters&) = delete;
  TRVCodePageConverters& operator=(const TRVCodePageConverters&) = delete;

  // 8-bit text of the code page (0: the system one) as UTF-16; bytes that do not decode
  // become '?'. Same result as CodePageToUtf16.
  std::u16string ToUtf16(const std::string& text, std::uint32_t codePage);
  // True when every character of text has a byte sequence in the code page.
  bool CanEncode(const std::u16string& text, std::uint32_t codePage);
  void Clear();

 private:
  struct Pair {
    iconv_t toUtf16 = reinterpret_cast<iconv_t>(-1);
    iconv_t fromUtf16 = reinterpret_cast<iconv_t>(-1);
  };
  Pair& Get(std::uint32_t codePage);

  std::map<std::uint32_t, Pair> open_;
};

}  // namespace rtf
