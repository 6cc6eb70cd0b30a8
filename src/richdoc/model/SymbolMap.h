#pragma once
// Text in the Symbol and Wingdings fonts (the symbol character set) uses the font's own
// character codes. They are shown through these tables as the Unicode characters they
// draw, so the document looks right on machines without those fonts.

#include <QString>

namespace richdoc {

enum class TSymbolFont { Symbol, Wingdings };

// Which table a font name selects; other names are treated as Symbol.
TSymbolFont SymbolFontOf(const QString& fontName);
// True for the fonts the tables are made for (Symbol, Wingdings). Text of other symbol fonts
// (Zapf Dingbats, Webdings) keeps its codes when it is written to a file.
bool HasSymbolTable(const QString& fontName);
// What the file writers put down for text in fontName: the characters shown for Symbol and
// Wingdings text of the symbol character set, else the text as it is.
QString WrittenSymbolText(const QString& text, const QString& fontName, bool symbolCharset);
// Maps each character of text; characters without an entry stay as they are. Text that
// arrived as private-use codes (U+F020 … U+F0FF) is mapped by its low byte.
QString MapSymbolText(const QString& text, TSymbolFont font);
// Text of other fonts as shown: private-use codes of the symbol range (U+F020 … U+F0FF, how
// writers put down Symbol and Wingdings characters) go through the table of the font's name,
// Symbol's unless it is Wingdings, so a bullet whose font was lost shows as a bullet.
QString MapPrivateUseSymbols(const QString& text, const QString& fontName);

}  // namespace richdoc
