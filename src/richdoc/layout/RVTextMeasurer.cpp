#include "richdoc/layout/RVTextMeasurer.h"

#include <QFontMetrics>
#include <cmath>

#include "richdoc/model/SymbolMap.h"
#include "richdoc/model/TRVStyle.h"

namespace richdoc {

namespace {

std::unique_ptr<TRVStyleFont> MakeStyleFont(const TFontInfo& info, bool lineGaps) {
  const QFont font = info.MakeQFont();
  const QFontMetricsF metrics(font);
  const QFontMetrics intMetrics(font);
  const int shift = static_cast<int>(std::lround(intMetrics.height() * info.VShift / 100.0));
  const int descent = intMetrics.descent() + (lineGaps ? std::max(intMetrics.leading(), 0) : 0);
  return std::make_unique<TRVStyleFont>(TRVStyleFont{font, metrics, intMetrics.ascent(), descent, shift,
                                                     static_cast<float>(metrics.horizontalAdvance(QLatin1Char(' '))),
                                                     info.IsSymbolCharset(), {}});
}

}  // namespace

void TRVTextMeasurer::Reset(const TRVStyle& style) {
  style_ = &style;
  fonts_.clear();
}

TRVStyleFont& TRVTextMeasurer::Font(int styleNo) {
  const int count = static_cast<int>(style_->TextStyles.size());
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

QString TRVTextMeasurer::DisplayText(int styleNo, const QString& text) {
  if (!Font(styleNo).Symbol) return MapPrivateUseSymbols(text, style_->TextStyle(styleNo).FontName);
  return MapSymbolText(text, SymbolFontOf(style_->TextStyle(styleNo).FontName));
}

}  // namespace richdoc
