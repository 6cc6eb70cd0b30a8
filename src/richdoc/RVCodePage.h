#pragma once
// Single-byte text of text styles that are not Unicode is kept in the code page of the
// style's character set; these convert it to and from Unicode.

#include <QString>
#include <string>

namespace richdoc {

// The Windows code page of a font character set (0 for charsets without one, such as the
// symbol set); the default charset (1) gives the system code page 1252.
int CharsetToCodePage(int charset);
QString DecodeCodePage(const std::string& bytes, int codePage);
// Characters the code page cannot hold become '?'.
std::string EncodeCodePage(const QString& text, int codePage);

}  // namespace richdoc
