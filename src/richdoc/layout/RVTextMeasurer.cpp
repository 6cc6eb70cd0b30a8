/*
 * Measures words and font heights for the layout, keeping one lazily built font entry per text
 * style. Font() makes an entry the first time a style number is used; word widths and fallback
 * font extents are then cached inside it. Reset() has to supply a style sheet before anything is
 * measured, and it drops all entries, so references from Font() do not survive it.
 */
#include "richdoc/layout/RVTextMeasurer.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "richdoc/model/SymbolMap.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

std::unique_ptr<TRVStyleFont> MakeStyleFont(const TFontInfo& info, bool lineGaps) {
  const QFont font = info.MakeQFont();
  const QFontMetricsF metrics(font);
  const QFontMetrics intMetrics(font);
  // VShift is a percentage of the font height: at a height of 20, a VShift of 30 gives a shift of
  // 6 pixels.
  const int shift = static_cast<int>(std::lround(intMetrics.height() * info.VShift / 100.0));
  const int descent = intMetrics.descent() + (lineGaps ? std::max(intMetrics.leading(), 0) : 0);
  return std::make_unique<TRVStyleFont>(TRVStyleFont{font, metrics, intMetrics.ascent(), descent, shift,
                                                     static_cast<float>(metrics.horizontalAdvance(QLatin1Char(' '))),
                                                     info.IsSymbolCharset(), {}, {}, {}});
}

// Ascent and descent (line gap included, as printed lines have it) of the fonts Qt draws one
// character with. A character no font has is drawn from the font itself and adds nothing.
std::pair<int, int> FallbackExtentOf(const QFont& font, char32_t cp) {
  // Laying out the single character makes Qt choose the substitute font, which the glyph runs then
  // reveal.
  QTextLayout layout(QString::fromUcs4(&cp, 1), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::pair<int, int> extent{0, 0};
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const int ascent = static_cast<int>(std::lround(raw.ascent()));
    const int descent = static_cast<int>(std::lround(raw.descent())) + std::max(static_cast<int>(std::lround(raw.leading())), 0);
    // Ascent and descent grow separately: runs of 12/3 and 10/5 give 12/5.
    extent = {std::max(extent.first, ascent), std::max(extent.second, descent)};
  }
  return extent;
}

}  // namespace

// Only raises the caller's ascent and descent, so both must already hold the style's own values.
void TRVTextMeasurer::GrowForFallbackFonts(int styleNo, const QString& text, int& ascent, int& descent) {
  if (!lineGaps_) return;
  TRVStyleFont& f = Font(styleNo);
  if (!f.Raw.isValid()) f.Raw = QRawFont::fromFont(f.Font);
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t cp = text[i].unicode();
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
      // Skips the low half of the pair, which would otherwise be looked up as a character of its
      // own.
      ++i;
    }
    // Blanks and controls draw nothing that needs room; the font's own glyphs are counted.
    if (cp <= 0x20 || f.Raw.supportsCharacter(cp)) continue;
    auto it = f.FallbackExtents.find(cp);
    if (it == f.FallbackExtents.end()) it = f.FallbackExtents.emplace(cp, FallbackExtentOf(f.Font, cp)).first;
    ascent = std::max(ascent, it->second.first);
    descent = std::max(descent, it->second.second);
  }
}

void TRVTextMeasurer::Reset(const TRVStyle& style) {
  style_ = &style;
  fonts_.clear();
}

TRVStyleFont& TRVTextMeasurer::Font(int styleNo) {
  const int count = static_cast<int>(style_->TextStyles.size());
  // An unknown style number shares slot 0, and the vector keeps at least one slot even for an
  // empty style sheet.
  if (styleNo < 0 || styleNo >= count) styleNo = 0;
  if (static_cast<int>(fonts_.size()) < std::max(count, 1)) fonts_.resize(static_cast<size_t>(std::max(count, 1)));
  auto& slot = fonts_[static_cast<size_t>(styleNo)];
  if (!slot) slot = MakeStyleFont(style_->TextStyle(styleNo), lineGaps_);
  return *slot;
}

float TRVTextMeasurer::WordWidth(int styleNo, QStringView word) {
  TRVStyleFont& f = Font(styleNo);
  const std::size_t hash = qHash(word);
  auto it = f.Widths.find(hash);
  // Different words can share a hash, so the stored word is compared too. On a collision the first
  // word keeps the slot and the other is measured on every call.
  if (it != f.Widths.end() && it->second.first == word) return it->second.second;
  const QString key = word.toString();
  const float w = static_cast<float>(f.Metrics.horizontalAdvance(key));
  if (it == f.Widths.end()) f.Widths.emplace(hash, std::make_pair(key, w));
  return w;
}

QString DisplayTextOf(const TFontInfo& info, const QString& text) {
  if (!info.IsSymbolCharset()) return MapPrivateUseSymbols(text, info.FontName);
  return MapSymbolText(text, SymbolFontOf(info.FontName));
}

// Must map exactly as DisplayTextOf does, since PageTextCollector cuts pieces out of that string
// by offset.
QString TRVTextMeasurer::DisplayText(int styleNo, const QString& text) {
  if (!Font(styleNo).Symbol) return MapPrivateUseSymbols(text, style_->TextStyle(styleNo).FontName);
  return MapSymbolText(text, SymbolFontOf(style_->TextStyle(styleNo).FontName));
}

}  // namespace richdoc
