/*
 * Builds the text of list markers from a level's format and the current counters. FormatMarkerText
 * returns bullet text as it stands and, for numbered levels, fills each placeholder through
 * CounterText, which picks letters, Roman numerals or plain digits.
 */
#include "richdoc/TRVListInfo.h"

#include <array>

namespace richdoc {

namespace {

// Takes the largest value that still fits, with the subtractive pairs in the table: 1994 gives m,
// cm, xc, iv. Zero or less gives an empty string.
QString Roman(int n) {
  struct Step { int value; const char* text; };
  constexpr std::array<Step, 13> kSteps = {{{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                            {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"},
                                            {5, "v"}, {4, "iv"}, {1, "i"}}};
  QString out;
  for (const auto& step : kSteps) {
    while (n >= step.value) {
      out += QLatin1String(step.text);
      n -= step.value;
    }
  }
  return out;
}

// Letters have no zero digit, hence the decrement before each division: 26 is "z", 27 "aa", 28
// "ab".
QString Alpha(int n) {
  QString out;
  while (n > 0) {
    --n;
    out.prepend(QChar('a' + n % 26));
    n /= 26;
  }
  return out;
}

QString CounterText(TRVListType type, int n) {
  switch (type) {
    case rvlstLowerAlpha: return Alpha(n);
    case rvlstUpperAlpha: return Alpha(n).toUpper();
    case rvlstLowerRoman: return Roman(n);
    case rvlstUpperRoman: return Roman(n).toUpper();
    default: return QString::number(n);
  }
}

}  // namespace

bool TRVListLevel::HasNumbers() const {
  switch (ListType) {
    case rvlstDecimal:
    case rvlstLowerAlpha:
    case rvlstUpperAlpha:
    case rvlstLowerRoman:
    case rvlstUpperRoman:
    case rvlstImageListCounter: return true;
    default: return false;
  }
}

QString FormatMarkerText(const TRVListLevel& level, const std::vector<int>& counters) {
  if (level.ListType == rvlstUnicodeBullet) return level.FormatStringW;
  if (!level.HasNumbers()) return level.FormatString;
  QString out = level.FormatString;
  // Every counter is written in this level's own type: "%0:s.%1:s" with 2 and 3 gives "ii.iii" for
  // lower Roman.
  for (int i = 0; i < static_cast<int>(counters.size()) && i < 9; ++i)
    out.replace(QStringLiteral("%%1:s").arg(i), CounterText(level.ListType, counters[i]));
  return out;
}

}  // namespace richdoc
