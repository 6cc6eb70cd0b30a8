#pragma once
// Fonts and word widths per text style. Words are shaped by Qt once per style and cached,
// which is what makes re-laying out large documents cheap.

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace richdoc {

class TFontInfo;
class TRVStyle;

// The characters to shape and draw for text of a style (symbol fonts mapped). Reads only the
// style, so painting on another thread can use it.
QString DisplayTextOf(const TFontInfo& info, const QString& text);

struct TRVStyleFont {
  QFont Font;
  QFontMetricsF Metrics;
  int Ascent;
  int Descent;
  int BaselineShift;  // from VShift: positive raises the text
  float SpaceWidth;
  bool Symbol;        // text is mapped through the symbol font table before shaping
  // Word widths by the word's hash; a word whose hash is taken by another word is
  // measured each time rather than cached, which is rare and stays correct.
  std::unordered_map<std::size_t, std::pair<QString, float>> Widths;
  // Printed lines only: the font itself as Qt draws it, and the height (ascent, descent with
  // the line gap) of the font Qt falls back to for each character this font lacks.
  QRawFont Raw;
  std::unordered_map<char32_t, std::pair<int, int>> FallbackExtents;
};

class TRVTextMeasurer {
 public:
  // lineGaps: lines are as tall as word processors make them on paper, the font's line gap
  // (its leading) below the text; without it a line holds just the font's ascent and descent,
  // as the screen and the tiles always have it.
  explicit TRVTextMeasurer(const TRVStyle& style, bool lineGaps = false) : style_(&style), lineGaps_(lineGaps) {}
  bool LineGaps() const { return lineGaps_; }
  // Forgets every cached font and width (the style sheet changed).
  void Reset(const TRVStyle& style);
  TRVStyleFont& Font(int styleNo);
  float WordWidth(int styleNo, QStringView word);
  // Printed lines only (no change without line gaps): grows ascent and descent to those of the
  // fonts Qt falls back to for the characters of `text` (display text of the style) that its
  // font lacks, such as CJK or dingbats in a Latin font. Word processors make such a line as
  // tall as the font that draws it needs.
  void GrowForFallbackFonts(int styleNo, const QString& text, int& ascent, int& descent);
  // The characters to shape and draw for text of a style (symbol fonts mapped).
  QString DisplayText(int styleNo, const QString& text);

 private:
  const TRVStyle* style_;
  bool lineGaps_ = false;
  std::vector<std::unique_ptr<TRVStyleFont>> fonts_;
};

}  // namespace richdoc
