/*
 * Turns a level's format and the current counters into marker text. FormatMarkerText returns a
 * bullet's text unchanged; for a numbered level it lets ForEachFormatPart split the format and
 * fills each placeholder through CounterText. CounterText picks the notation and keeps values
 * below 1 away from Roman and Alpha.
 */
#include "richdoc/model/TRVListInfo.h"

#include <array>

namespace richdoc {

namespace {

QString Roman(int n) {
  struct Step { int value; const char* text; };
  constexpr std::array<Step, 13> kSteps = {{{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                            {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"},
                                            {5, "v"}, {4, "iv"}, {1, "i"}}};
  QString out;
  // Takes the largest step that still fits, so the table must stay in descending order with the
  // subtractive pairs in it: 1994 gives m, cm, xc, iv. From 4000 on, the m simply repeats.
  for (const auto& step : kSteps) {
    while (n >= step.value) {
      out += QLatin1String(step.text);
      n -= step.value;
    }
  }
  return out;
}

// Letters as numbering writes them: a … z, then aa, bb … zz, then aaa.
QString Alpha(int n) {
  constexpr int kLetters = 26;
  // Needs n >= 1. For 28, 27 / 26 + 1 = 2 letters and 27 % 26 = 1 picks b, giving "bb".
  return QString((n - 1) / kLetters + 1, QChar('a' + (n - 1) % kLetters));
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

QString CounterText(TRVListType type, int n) {
  if (n <= 0 && type != rvlstDecimal && type != rvlstImageListCounter) return QString::number(n);
  switch (type) {
    case rvlstLowerAlpha: return Alpha(n);
    case rvlstUpperAlpha: return Alpha(n).toUpper();
    case rvlstLowerRoman: return Roman(n);
    case rvlstUpperRoman: return Roman(n).toUpper();
    default: return QString::number(n);
  }
}

QString FormatMarkerText(const TRVListInfo& list, int levelNo, const std::vector<int>& counters) {
  if (levelNo < 0 || levelNo >= static_cast<int>(list.Levels.size())) return {};
  const TRVListLevel& level = list.Levels[static_cast<size_t>(levelNo)];
  // Must come before the HasNumbers test, which is false for this type too and would return the
  // other string.
  if (level.ListType == rvlstUnicodeBullet) return level.FormatStringW;
  if (!level.HasNumbers()) return level.FormatString;
  const bool legal = (level.Options & rvloLegalStyleNumbering) != 0;
  auto number = [&](int i) -> QString {
    // A placeholder without a counter adds nothing, while the text around it stays.
    if (i < 0 || i >= static_cast<int>(counters.size())) return {};
    const TRVListType type = i < static_cast<int>(list.Levels.size()) ? list.Levels[static_cast<size_t>(i)].ListType
                                                                       : rvlstDecimal;
    // With an upper Roman level 0, a decimal level 1 and counters 4 and 2, "%0:s.%1:s" gives
    // "IV.2", or "4.2" in legal style.
    return CounterText(legal ? rvlstDecimal : type, counters[static_cast<size_t>(i)]);
  };
  QString out;
  ForEachFormatPart(
      level.FormatString, [&](QChar ch) { out += ch; }, [&](int index) { out += number(index); });
  return out;
}

}  // namespace richdoc
