// Text styles for the reader's current character state: a fixed style, the closest existing
// style by score, or an exact match added when missing.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "richdoc/model/TRVStyle.h"
#include "rtf/builder/RVRTFReaderProperties.h"
#include "rtf/builder/RVStyleFacts.h"
#include "rtf/builder/RVStyleCompare.h"
#include "codepages/RVCodePage.h"

namespace rtf {

using richdoc::TFontInfo;

namespace {

// Points of the closest-style score.
constexpr int kNameScore = 10000;
constexpr int kCharsetScore = 50000;
constexpr int kDefaultCharsetScore = 12500;
constexpr int kSizeWeight = 10000;
constexpr int kColorWeight = 3333;
constexpr int kColorBonus = 3000;
constexpr int kBackColorWeight = 10000;
constexpr int kBackColorBonus = 50000;
constexpr int kFlagScore = 50000;  // all-caps, each font style, "any style", script position
constexpr int kScaleWeight = 300;
constexpr int kSpacingWeight = 10000;
// Styles with overline or all-caps are poor general-purpose candidates.
constexpr int kStyleExDivisor = 4;

// Vertical shifts (percent of the font height) of added sub- and superscript styles.
constexpr int kSubscriptVShift = -25;
constexpr int kSuperscriptVShift = 45;
// A font's line height is about 1.15 of its size in the fonts the program shows text with;
// VShift counts in percent of that height.
constexpr double kLineHeightPerPoint = 1.15;

int ScriptVShift(TRVRTFSScriptType script) {
  return script == rtf_ss_Subscript ? kSubscriptVShift : script == rtf_ss_Superscript ? kSuperscriptVShift : 0;
}

// \upN and \dnN raise and lower by half-points, whatever the font size.
int RaisePercent(std::int32_t halfPoints, int size) {
  if (halfPoints == 0 || size <= 0) return 0;
  return static_cast<int>(std::lround(halfPoints / 2.0 * 100.0 / (size * kLineHeightPerPoint)));
}

constexpr std::uint32_t kFontStyleBits[] = {richdoc::fsBold, richdoc::fsItalic, richdoc::fsUnderline,
                                            richdoc::fsStrikeOut};

// Only the sign of VShift counts, so a style raised by 5 percent is as much a superscript as one
// raised by 45.
TRVRTFSScriptType ScriptOf(const TFontInfo& font) {
  if (font.VShift < 0) return rtf_ss_Subscript;
  return font.VShift > 0 ? rtf_ss_Superscript : rtf_ss_Normal;
}

bool IsSymbolFontName(const std::string& name) { return name == "Symbol" || name == "Wingdings"; }

QString DecodeFaceName(const std::string& name, std::uint8_t charset) {
  // The cast matters where char is signed: byte 0xE9 would be negative there and would pass for
  // ASCII.
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  std::uint32_t codePage = richdoc::CharsetToCodePage(charset);
  if (codePage == richdoc::kSymbolCodePage) codePage = richdoc::kSystemCodePage;
  const std::u16string wide = richdoc::CodePageToUtf16(name, codePage);
  // The QString copies the characters, so it may outlive the local buffer. The cast relies on
  // QChar and char16_t both being 16 bits wide.
  return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

}  // namespace

std::uint32_t ToDocumentStyles(TRTFFontStyles styles) {
  std::uint32_t bits = 0;
  for (const TRTFFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
    if (styles.Contains(s)) bits |= kFontStyleBits[s];
  }
  return bits;
}

// The font table is complete before the body starts, so its names are decoded once.
const QString& TRVRTFReaderProperties::FontTableName(std::size_t index) const {
  const TRVRTFFontList& fonts = reader_->FontTable();
  auto& names = fontNames_;
  if (names.size() != fonts.Count()) {
    names.assign(fonts.Count(), QString());
    for (std::size_t i = 0; i < fonts.Count(); ++i) names[i] = DecodeFaceName(fonts.Get(i).FaceName, fonts.Get(i).FontCharset);
  }
  return names.at(index);
}

// Gathers the current formatting in the units that styles use, so the searches and AddStyle
// compare and store the same values. The order matters: size depends on the script, and raise on
// the finished size.
TRVRTFReaderProperties::CharFacts TRVRTFReaderProperties::CurrentCharFacts() const {
  const TRVRTFCharProperties& chars = reader_->CurrentState().CharFormat;
  const TRVRTFFontList& fonts = reader_->FontTable();
  CharFacts facts;
  const bool inTable = chars.FontListIndex >= 0 && static_cast<std::size_t>(chars.FontListIndex) < fonts.Count();
  if (inTable) {
    const auto index = static_cast<std::size_t>(chars.FontListIndex);
    const TRVRTFFont& font = fonts.Get(index);
    facts.name = FontTableName(index);
    facts.charset = font.FontCharset;
  }
  if (!chars.FontNameOverride.empty()) {
    // The override changes the name but keeps the table font's charset, which also decides how its
    // bytes are decoded; the two symbol names then force the symbol charset.
    facts.name = DecodeFaceName(chars.FontNameOverride, static_cast<std::uint8_t>(facts.charset));
    if (IsSymbolFontName(chars.FontNameOverride)) facts.charset = richdoc::kSymbolCharset;
  }
  facts.script = chars.SScript;
  // Sub- and superscript text gets half the size, with halves rounded up: 11 becomes 5.5 and then
  // 6.
  facts.size = chars.SScript == rtf_ss_Normal ? chars.FontSize
                                              : static_cast<int>(std::lround(chars.FontSize / 2.0));
  facts.raise = RaisePercent(chars.BaselineShiftHalfPoints, facts.size);
  facts.color = chars.TextColor;
  facts.backColor = chars.TextBackColor;
  facts.styles = ToDocumentStyles(chars.FontStyles);
  facts.allCaps = (chars.FontStylesEx & (1u << rtf_fs_AllCaps)) != 0;
  facts.smallCaps = (chars.FontStylesEx & (1u << rtf_fs_SmallCaps)) != 0;
  facts.scale = chars.CharScaleX;
  facts.spacing = TwipsToPixels(chars.CharSpacingTw);
  return facts;
}

namespace {

bool PassesHypertextFilter(const TFontInfo& font, bool hypertext, bool useHypertextStyles) {
  // A link accepts just the styles that jump. Plain text avoids them unless UseHypertextStyles
  // allows both kinds.
  return hypertext ? font.Jump : (!font.Jump || useHypertextStyles);
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

int TRVRTFReaderProperties::ReturnStyleNo(bool unicode) {
  const bool hypertext = IsHypertext_();
  switch (TextStyleMode) {
    case rvrsUseSpecified:
      return textStyleNo_;
    case rvrsUseClosest:
      return FindBestStyleNo(unicode, hypertext);
    case rvrsAddIfNeeded:
      break;
  }
  if (reader_->FontTable().Count() == 0) return hypertext ? JumpingTwinOfStyleZero(unicode) : 0;
  MatchCache::TextKey key{CurrentCharFacts(), unicode, hypertext};
  MatchCache& cache = *matchCache_;
  // Consecutive requests with the same look reuse the last answer without a search. The key holds
  // the Unicode and link flags too, since both affect the match.
  if (cache.textKey && *cache.textKey == key) return cache.textStyleNo;
  const int found = FindStyleNo(key.facts, unicode, hypertext);
  const int result = found >= 0 ? found : AddStyle(key.facts, unicode, hypertext);
  if (key.facts.allCaps) {
    cache.textKey.reset();
  } else {
    cache.textKey = std::move(key);
    cache.textStyleNo = result;
  }
  return result;
}

// Without a font table there are no names to match and all text takes style 0; a link would
// lose its jump that way (the tag alone does not make text a link), so it takes style 0's twin
// that jumps, found or added once.
int TRVRTFReaderProperties::JumpingTwinOfStyleZero(bool unicode) {
  auto& styles = Style().TextStyles;
  if (styles.empty()) return 0;
  TFontInfo twin = styles[0];
  // The twin gets the default name, not the one of style 0, and later calls have to build it the
  // same way for IsEqual to find it.
  twin.StyleName = TFontInfo().StyleName;
  twin.Standard = false;
  twin.Jump = true;
  twin.Unicode = unicode;
  for (std::size_t i = 0; i < styles.size(); ++i) {
    if (styles[i].IsEqual(twin)) return static_cast<int>(i);
  }
  styles.push_back(std::move(twin));
  Style().Changed();
  return static_cast<int>(styles.size()) - 1;
}

int TRVRTFReaderProperties::FindBestStyleNo(bool unicode, bool hypertext) {
  const CharFacts facts = CurrentCharFacts();
  const auto& styles = Style().TextStyles;
  int best = 0;
  // Only a score above zero replaces style 0, and the strict comparison keeps the earliest of
  // equal styles. Style 0 is also the answer when the filter leaves no candidate.
  int bestScore = 0;
  for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
    const TFontInfo& font = styles[static_cast<std::size_t>(i)];
    if (!AllowUseStyle(i, true) || font.Unicode != unicode ||
        !PassesHypertextFilter(font, hypertext, UseHypertextStyles)) {
      continue;
    }
    int score = 0;
    if (SameName(font.FontName, facts.name)) score += kNameScore;
    if (font.Charset == facts.charset) {
      score += kCharsetScore;
    } else if (font.Charset == richdoc::kDefaultCharset || facts.charset == richdoc::kDefaultCharset) {
      score += kDefaultCharsetScore;
    }
    score += RV_CompareInts(facts.size, font.Size, kSizeWeight);
    score += RV_CompareColors(font.Color, facts.color, kColorWeight, kColorBonus);
    score += RV_CompareColors(font.BackColor, facts.backColor, kBackColorWeight, kBackColorBonus);
    if (((font.StyleEx & richdoc::rvfsAllCaps) != 0) == facts.allCaps) score += kFlagScore;
    for (const std::uint32_t bit : kFontStyleBits) {
      if ((font.Style & bit) == (facts.styles & bit)) score += kFlagScore;
    }
    // One more test, for having any style at all. Bold text against a plain style fails here and
    // on bold, keeping 150000 of 250000; against a bold italic style it fails on italic alone and
    // keeps 200000.
    if ((font.Style == 0) == (facts.styles == 0)) score += kFlagScore;
    // Each percent of difference costs 3 points: 80 against 100 gives 240, and a gap over 100
    // percent turns negative.
    score += static_cast<int>(std::lround((1.0 - std::abs(font.CharScale - facts.scale) / 100.0) * kScaleWeight));
    score += RV_CompareInts(facts.spacing, font.CharSpacing, kSpacingWeight);
    if (ScriptOf(font) == facts.script) score += kFlagScore;
    // Applied to the whole sum, after all other points, so even a style whose caps agree with the
    // text is cut: 400000 becomes 100000.
    if (font.StyleEx != 0) score /= kStyleExDivisor;
    if (score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

int TRVRTFReaderProperties::FindStyleNo(bool unicode, bool hypertext) {
  if (reader_->FontTable().Count() == 0) return 0;
  return FindStyleNo(CurrentCharFacts(), unicode, hypertext);
}

// Returns the first style that agrees in each tested property, or -1. Any StyleEx bit other than
// small caps rules a style out, and a style with the default charset fits any charset. Without a
// raise only the direction of VShift has to agree; with one the shift must be exact, such as -25 +
// 22 = -3 for a raised subscript.
int TRVRTFReaderProperties::FindStyleNo(const CharFacts& facts, bool unicode, bool hypertext) const {
  const auto& styles = style_->TextStyles;
  for (int i = 0; i < static_cast<int>(styles.size()); ++i) {
    const TFontInfo& font = styles[static_cast<std::size_t>(i)];
    const bool match =
        (font.StyleEx & ~richdoc::rvfsSmallCaps) == 0 && !facts.allCaps &&
        ((font.StyleEx & richdoc::rvfsSmallCaps) != 0) == facts.smallCaps && font.Size == facts.size && font.Color == facts.color &&
        font.BackColor == facts.backColor && font.Style == facts.styles &&
        (font.Charset == facts.charset || font.Charset == richdoc::kDefaultCharset) &&
        font.CharScale == facts.scale && font.CharSpacing == facts.spacing &&
        (facts.raise == 0 ? ScriptOf(font) == facts.script
                          : font.VShift == ScriptVShift(facts.script) + facts.raise) &&
        font.Unicode == unicode && PassesHypertextFilter(font, hypertext, UseHypertextStyles) &&
        SameName(font.FontName, facts.name);
    if (match) return i;
  }
  return -1;
}

int TRVRTFReaderProperties::AddStyle(bool unicode, bool hypertext) {
  return AddStyle(CurrentCharFacts(), unicode, hypertext);
}

int TRVRTFReaderProperties::AddStyle(const CharFacts& facts, bool unicode, bool hypertext) {
  TFontInfo font;
  font.Standard = false;
  font.Jump = hypertext;
  font.Unicode = unicode;
  font.Style = facts.styles;
  font.Size = facts.size;
  font.Color = facts.color;
  font.BackColor = facts.backColor;
  font.FontName = facts.name;
  font.Charset = facts.charset;
  font.CharScale = facts.scale;
  font.CharSpacing = facts.spacing;
  // The same sum FindStyleNo tests, so the next search can find this style again: superscript with
  // a raise of 43 gives 88.
  font.VShift = ScriptVShift(facts.script) + facts.raise;
  if (facts.allCaps) font.StyleEx |= richdoc::rvfsAllCaps;
  if (facts.smallCaps) font.StyleEx |= richdoc::rvfsSmallCaps;
  // Growing the vector can move its elements, so references into TextStyles taken before this call
  // must not be used after it.
  Style().TextStyles.push_back(std::move(font));
  Style().Changed();
  return static_cast<int>(Style().TextStyles.size()) - 1;
}

int TRVRTFReaderProperties::GetEmptyStyleNo() const {
  return TextStyleMode == rvrsUseSpecified ? textStyleNo_ : 0;
}

bool TRVRTFReaderProperties::AllowUseStyle(int styleNo, bool textStyle) const {
  return !OnAllowUseStyle || OnAllowUseStyle(styleNo, textStyle);
}

}  // namespace rtf
