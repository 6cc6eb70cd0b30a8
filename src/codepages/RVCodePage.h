#pragma once
// The program's one place for 8-bit code pages: which code page a font character set or an
// RTF character-set keyword means, and conversions between 8-bit text and UTF-16. The RTF
// reader, its document builder and the document's 8-bit text all use these, so a byte
// means the same character everywhere. No Qt here: the reader part of the RTF folder uses it.

#include <cstdint>
#include <string>
#include <string_view>

namespace richdoc {

// Code page 0 stands for the system ANSI code page, which is fixed for the program.
inline constexpr std::uint32_t kSystemCodePage = 1252;
// Fonts of the symbol character set carry glyph numbers, not characters of a code page: a
// byte b converts to the UTF-16 code unit b and back.
inline constexpr std::uint32_t kSymbolCodePage = 42;
// The Mac's own 8-bit text (Mac Roman), as QuickDraw pictures and old Mac documents hold it.
inline constexpr std::uint32_t kMacRomanCodePage = 10000;

// The Windows code page of a font character set (\fcharsetN); 0 for the default set (1),
// which means "whatever code page the text around it uses". Unknown sets give 0 too.
std::uint32_t CharsetToCodePage(int charset);

// False when no conversion exists for the code page.
bool IsCodePageSupported(std::uint32_t codePage);

// Converts with `codePage` (0: the system code page), else, when that code page is unknown,
// with the system code page. Bytes that do not decode become '?'. Every call converts its
// text completely: letters a converter holds back to see what follows are flushed at the
// end, so a run never loses its last letter. Never fails.
std::u16string CodePageToUtf16(std::string_view text, std::uint32_t codePage);
// Characters without a byte in the code page become '?'.
std::string Utf16ToCodePage(std::u16string_view text, std::uint32_t codePage);
// True when every character of text has a byte sequence in the code page (no '?', no
// look-alike replacement).
bool CanEncode(std::u16string_view text, std::uint32_t codePage);

std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace richdoc
