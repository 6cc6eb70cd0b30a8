/*
 * Turns the character codes of symbol fonts into Unicode characters, through the table here for
 * Wingdings and through SymbolFontCharacter otherwise. The font's name picks the table.
 * MapSymbolText sends every character through it, while MapPrivateUseSymbols changes only
 * private-use codes and so leaves ordinary letters alone.
 */
#include "richdoc/model/SymbolMap.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "codepages/SymbolFont.h"

namespace richdoc {

namespace {

struct WingdingsEntry {
  std::uint8_t code;
  char16_t unicode;
};

// The Wingdings characters documents use as bullets, ticks and pointers.
constexpr std::array<WingdingsEntry, 40> kWingdings = {{
    {0x21, 0x270F}, {0x22, 0x2702}, {0x23, 0x2701}, {0x28, 0x260E}, {0x29, 0x2706}, {0x2A, 0x2709},
    {0x3F, 0x270D}, {0x41, 0x270C}, {0x43, 0x261C}, {0x44, 0x261E}, {0x45, 0x261C}, {0x46, 0x261E},
    {0x4A, 0x263A}, {0x4B, 0x2610}, {0x4C, 0x2639}, {0x4E, 0x2620}, {0x52, 0x263C}, {0x54, 0x2744},
    {0x6C, 0x25CF}, {0x6D, 0x274D}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x70, 0x25FB}, {0x71, 0x2751},
    {0x72, 0x2752}, {0x73, 0x2B27}, {0x74, 0x29EB}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25},
    {0x9F, 0x2022}, {0xA7, 0x25AA}, {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE0, 0x27A2}, {0xE8, 0x2794},
    {0xF0, 0x21E8}, {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFE, 0x2611},
}};

// The cast to a byte would cut a larger code down to an unrelated one (0x2022 to 0x22), so codes
// above 0xFF come back unchanged.
char16_t MapSymbol(char16_t code) { return code > 0xFF ? code : SymbolFontCharacter(static_cast<std::uint8_t>(code)); }

char16_t MapWingdings(char16_t code) {
  for (const auto& e : kWingdings) {
    if (e.code == code) return e.unicode;
  }
  // A private-use code without an entry has already lost its 0xF000 here: 0xF041 gives 0x270C, but
  // 0xF042 gives plain 0x42.
  return code;
}

}  // namespace

TSymbolFont SymbolFontOf(const QString& fontName) {
  return fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive) ? TSymbolFont::Wingdings
                                                                              : TSymbolFont::Symbol;
}

bool HasSymbolTable(const QString& fontName) {
  // Symbol must be the whole name, while Wingdings is matched as a prefix, so "Wingdings 2" counts
  // too. SymbolFontOf cannot answer this, as it returns Symbol for unknown names.
  return fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ||
         fontName.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive);
}

QString WrittenSymbolText(const QString& text, const QString& fontName, bool symbolCharset) {
  return symbolCharset && HasSymbolTable(fontName) ? MapSymbolText(text, SymbolFontOf(fontName)) : text;
}

QString MapPrivateUseSymbols(const QString& text, const QString& fontName) {
  const bool any = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF; });
  if (!any) return text;
  const TSymbolFont font = SymbolFontOf(fontName);
  QString out = text;
  for (QChar& ch : out) {
    const char16_t c = ch.unicode();
    if (c < 0xF020 || c > 0xF0FF) continue;
    const auto code = static_cast<char16_t>(c - 0xF000);
    ch = QChar(font == TSymbolFont::Wingdings ? MapWingdings(code) : MapSymbol(code));
  }
  return out;
}

QString MapSymbolText(const QString& text, TSymbolFont font) {
  QString out(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    // Both spellings of a code now meet in one lookup: 0xFC and 0xF0FC each give 0x2713 in
    // Wingdings.
    if (c >= 0xF020 && c <= 0xF0FF) c = static_cast<char16_t>(c - 0xF000);
    out[i] = QChar(font == TSymbolFont::Wingdings ? MapWingdings(c) : MapSymbol(c));
  }
  return out;
}

}  // namespace richdoc
