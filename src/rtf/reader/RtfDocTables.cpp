/*
 * Builds the font, colour and style tables that numbers in the text are looked up in. An entry is
 * appended first and then filled in through the returned reference or the setters for the last
 * entry, so a colour component needs an earlier Add. The passes over face names, character sets
 * and the trailing colour work on entries already filled in.
 */
#include "rtf/reader/RtfDocTables.h"

#include <array>
#include <string_view>

namespace rtf {
namespace {

struct CharsetSuffix {
  std::uint8_t charset;
  std::string_view suffix;  // with its leading blank
};

// Suffixes must be in lower case, because EndsWithIgnoringCase folds only the name.
constexpr std::array<CharsetSuffix, 5> kCharsetSuffixes = {{
    {161, " greek"}, {162, " tur"}, {186, " baltic"}, {204, " cyr"}, {238, " ce"},
}};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::size_t start = name.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (AsciiLower(name[start + i]) != suffix[i]) return false;
  }
  return true;
}

}  // namespace

// The reference points into a vector, so a later Add may invalidate it.
TRVRTFFont& TRVRTFFontList::Add(std::int32_t number) {
  TRVRTFFont& font = fonts_.emplace_back();
  font.FontNumber = number;
  return font;
}

std::int32_t TRVRTFFontList::GetFontIndex(std::int32_t number, std::int32_t defNumber) const {
  auto find = [this](std::int32_t n) -> std::int32_t {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      if (fonts_[i].FontNumber == n) return static_cast<std::int32_t>(i);
    }
    return -1;
  };
  // With fonts numbered 0, 3 and 5, asking for 4 with default 3 gives index 1.
  std::int32_t index = find(number);
  if (index < 0 && number != defNumber) index = find(defNumber);
  return index < 0 ? 0 : index;
}

void TRVRTFFontList::RemoveChasetFromNames() {
  for (TRVRTFFont& font : fonts_) {
    for (const CharsetSuffix& entry : kCharsetSuffixes) {
      // The character set must agree too: "Arial Cyr" becomes "Arial" with charset 204 but keeps
      // its name with charset 0.
      if (font.FontCharset == entry.charset && EndsWithIgnoringCase(font.FaceName, entry.suffix)) {
        font.FaceName.resize(font.FaceName.size() - entry.suffix.size());
      }
    }
  }
}

void TRVRTFFontList::SettleSymbolFonts() {
  for (TRVRTFFont& font : fonts_) {
    const auto is = [&](std::string_view lowerName) {
      return font.FaceName.size() == lowerName.size() && EndsWithIgnoringCase(font.FaceName, lowerName);
    };
    const bool symbolFace = is("symbol") || is("wingdings");
    if (symbolFace && (font.FontCharset == kDefaultCharset || font.FontCharset == 0)) font.FontCharset = kSymbolCharset;
  }
}

void TRVRTFColorList::ResetLast() {
  // On an empty table size() - 1 wraps to a huge index, so at() throws.
  TColor& last = colors_.at(colors_.size() - 1);
  // The placeholder's own bits must go before components are ORed in. Red 255 and green 128 then
  // give 0x0080FF.
  if (last == graphics::clWindowText) last = 0;
}

void TRVRTFColorList::OrIntoLast(std::int32_t v, int shift) {
  ResetLast();
  // No masking: a component above 255 spills into the next one, as writers expect.
  colors_.back() = static_cast<TColor>(static_cast<std::uint32_t>(colors_.back()) |
                                       (static_cast<std::uint32_t>(v) << shift));
}

void TRVRTFColorList::SetLastRed(std::int32_t v) { OrIntoLast(v, 0); }
void TRVRTFColorList::SetLastGreen(std::int32_t v) { OrIntoLast(v, 8); }
void TRVRTFColorList::SetLastBlue(std::int32_t v) { OrIntoLast(v, 16); }

void TRVRTFColorList::Finalize() {
  if (!colors_.empty()) colors_.pop_back();
}

void TRVRTFStyleSheetEntry::Assign(const TRVRTFParaProperties& para,
                                   const TRVRTFCharProperties& chr) {
  ParaFormat.Assign(para);
  CharFormat.Assign(chr);
}

TRVRTFStyleSheetEntry& TRVRTFStyleSheet::AddPara(std::int32_t number) {
  auto& entry = entries_.emplace_back(std::make_unique<TRVRTFStyleSheetEntry>());
  entry->StyleNumber = number;
  // The entry lives on the heap, so this pointer to itself stays valid when entries_ grows.
  entry->NextStyle = entry.get();
  return *entry;
}

const TRVRTFStyleSheetEntry* TRVRTFStyleSheet::GetEntry(std::int32_t number) const {
  for (const auto& entry : entries_) {
    if (entry->StyleNumber == number) return entry.get();
  }
  return nullptr;
}

}  // namespace rtf
