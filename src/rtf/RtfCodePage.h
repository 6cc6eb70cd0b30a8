#pragma once
// Conversions between 8-bit text in Windows code pages and UTF-16, through iconv.

#include <cstdint>
#include <string>

namespace rtf {

// Code page 0 stands for the system ANSI code page, which is fixed for the program.
constexpr std::uint32_t kSystemCodePage = 1252;
// Fonts of the symbol character set carry glyph numbers, not characters of a code page.
constexpr std::uint32_t kSymbolCodePage = 42;

// The code page of a Windows font character set (\fcharsetN); 0 for the default set.
std::uint32_t CharsetToCodePage(std::uint8_t charset);

// False when iconv knows no conversion for the code page.
bool IsCodePageSupported(std::uint32_t codePage);

// Converts with `codePage`, else the system code page; bytes that cannot be converted
// become '?'. Never fails.
std::u16string CodePageToUtf16(const std::string& text, std::uint32_t codePage);
// Characters without a byte in the code page become '?'.
std::string Utf16ToCodePage(const std::u16string& text, std::uint32_t codePage);

std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace rtf
