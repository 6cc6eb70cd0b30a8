/*
 * Maps a font character set to a Windows code page and converts byte strings to and from UTF-16
 * through iconv. Both converters turn the page number into an iconv name such as CP1251 and open a
 * handle for that one call, so calls share no state. Code page 0, and a page for which iconv has
 * no converter, fall back to Latin-1 in both directions.
 */
#include "richdoc/RVCodePage.h"

#include <iconv.h>

#include <array>
#include <memory>

namespace richdoc {

namespace {

struct CharsetRow {
  int charset;
  int codePage;
};

constexpr std::array<CharsetRow, 17> kCharsets = {{
    {0, 1252}, {1, 1252}, {2, 0}, {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {238, 1250},
}};

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv_open reports failure as -1, not null. Mapping it to null lets callers test the handle and
// keeps the deleter from closing an invalid one.
IconvHandle Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  return IconvHandle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

std::string CodePageName(int codePage) { return "CP" + std::to_string(codePage); }

// Bytes as Latin-1 when no converter exists: nothing is lost and nothing is invented.
QString Latin1(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

}  // namespace

int CharsetToCodePage(int charset) {
  for (const auto& row : kCharsets) {
    if (row.charset == charset) return row.codePage;
  }
  return 1252;
}

QString DecodeCodePage(const std::string& bytes, int codePage) {
  if (bytes.empty()) return {};
  if (codePage == 0) return Latin1(bytes);
  IconvHandle cd = Open("UTF-16LE", CodePageName(codePage).c_str());
  if (!cd) return Latin1(bytes);
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  std::string in = bytes;
  char* src = in.data();
  size_t srcLeft = in.size();
  std::array<char16_t, 256> buf{};
  // E2BIG only means that the 256-unit buffer is full, so the loop goes on with the bytes left:
  // 300 ASCII bytes take two passes, 256 units and then 44.
  while (srcLeft > 0) {
    char* dst = reinterpret_cast<char*>(buf.data());
    size_t dstLeft = sizeof(buf);
    const size_t rc = iconv(static_cast<iconv_t>(cd.get()), &src, &srcLeft, &dst, &dstLeft);
    out.append(reinterpret_cast<const QChar*>(buf.data()), static_cast<qsizetype>((sizeof(buf) - dstLeft) / 2));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      out.append(QChar(0xFFFD));  // a byte the code page does not define
      ++src;
      --srcLeft;
    }
  }
  return out;
}

std::string EncodeCodePage(const QString& text, int codePage) {
  if (codePage == 0) return text.toLatin1().toStdString();
  IconvHandle cd = Open(CodePageName(codePage).c_str(), "UTF-16LE");
  if (!cd) return text.toLatin1().toStdString();
  std::string out;
  for (QChar ch : text) {
    char16_t c = ch.unicode();
    char* src = reinterpret_cast<char*>(&c);
    size_t srcLeft = 2;
    std::array<char, 8> buf{};
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    if (iconv(static_cast<iconv_t>(cd.get()), &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      out.push_back('?');
      // Null arguments put the converter back into its initial state, so a failed character cannot
      // affect the next one.
      iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    out.append(buf.data(), buf.size() - dstLeft);
  }
  return out;
}

}  // namespace richdoc
