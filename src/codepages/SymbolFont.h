#pragma once
// The characters the glyphs of the Symbol font draw. Text in that font carries glyph codes,
// not characters of a code page; documents and pictures (metafiles, QuickDraw pictures)
// shown without the font show these characters instead.

#include <cstdint>

namespace richdoc {

// The character Symbol's glyph `code` draws; codes without a character of their own (the
// digits, the punctuation Symbol shares with ASCII, the unused codes) stand for themselves.
char16_t SymbolFontCharacter(std::uint8_t code);

}  // namespace richdoc
