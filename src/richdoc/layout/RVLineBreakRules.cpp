/*
 * Lists the break positions of a text, by a direct scan for blanks when a table lookup shows that
 * each character is simple, and through Qt's boundary finder otherwise.
 */
#include "richdoc/layout/RVLineBreakRules.h"

#include <QTextBoundaryFinder>
#include <array>

namespace richdoc {

namespace {

constexpr std::array<bool, 128> BuildQuickSet() {
  std::array<bool, 128> set{};
  for (int c = 'a'; c <= 'z'; ++c) set[static_cast<size_t>(c)] = true;
  for (int c = 'A'; c <= 'Z'; ++c) set[static_cast<size_t>(c)] = true;
  for (char c : {' ', '.', ','}) set[static_cast<size_t>(c)] = true;
  return set;
}

constexpr std::array<bool, 128> kQuickSet = BuildQuickSet();

}  // namespace

bool BreaksOnlyAtBlanks(QStringView text) {
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    // The range test comes first because the table has only 128 entries.
    if (c >= 128 || !kQuickSet[c]) return false;
  }
  return true;
}

std::vector<int> LineBreakOpportunities(QStringView text) {
  std::vector<int> out;
  const int size = static_cast<int>(text.size());
  if (BreaksOnlyAtBlanks(text)) {
    for (int i = 1; i < size; ++i) {
      // Breaks after the last blank of a run: "ab  cd" gives 4, and the end adds 6.
      if (text[i - 1] == QLatin1Char(' ') && text[i] != QLatin1Char(' ')) out.push_back(i);
    }
  } else {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text.toString());
    // The end is left out here because it is added once below for both branches.
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < size; p = finder.toNextBoundary())
      out.push_back(static_cast<int>(p));
  }
  if (size > 0) out.push_back(size);
  return out;
}

}  // namespace richdoc
