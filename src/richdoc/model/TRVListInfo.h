#pragma once
// List styles: a list style has levels; each level says how its markers look and where the
// paragraph text stands.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/model/RVTypes.h"

namespace richdoc {

enum TRVListType {
  rvlstBullet,
  rvlstPicture,
  rvlstImageList,
  rvlstDecimal,
  rvlstLowerAlpha,
  rvlstUpperAlpha,
  rvlstLowerRoman,
  rvlstUpperRoman,
  rvlstImageListCounter,
  rvlstUnicodeBullet,
};

enum TRVMarkerAlignment { rvmaLeft, rvmaRight, rvmaCenter };

enum TRVListLevelOption : std::uint32_t {
  rvloContinuous = 1u << 0,
  // A marker of a higher level (a lower level number) starts this level's numbering again.
  rvloLevelReset = 1u << 1,
  // The numbers of all levels in this level's marker are shown as decimal numbers ("1.2.3").
  rvloLegalStyleNumbering = 1u << 2,
};

struct TRVListFont {
  QString Name = QStringLiteral("Arial");
  int Size = 8;  // points
  std::uint32_t Style = 0;
  graphics::TColor Color = graphics::clWindowText;
  int Charset = kDefaultCharset;
};

class TRVListLevel {
 public:
  TRVListType ListType = rvlstBullet;
  int StartFrom = 1;
  // Text of a numbered marker: "%N:s" stands for the number of level N (0 … 8) and "%s" for
  // the level after the one named last (level 0 at the start); "%%" is a percent sign. A
  // bullet shows the text as it is, rvlstUnicodeBullet shows FormatStringW.
  QString FormatString = QStringLiteral("\u00B7");
  QString FormatStringW;
  // In pixels from the paragraph's left edge: the left side of every line after the first
  // (LeftIndent), the marker's anchor (MarkerIndent; its left, right or centre edge by
  // MarkerAlignment), and where the first line's text starts, relative to LeftIndent
  // (FirstIndent). Text never starts before the end of its marker. The paragraph style's own
  // left and first-line indents do not apply to a paragraph with a marker.
  int LeftIndent = 0;
  int FirstIndent = 10;
  int MarkerIndent = 0;
  TRVMarkerAlignment MarkerAlignment = rvmaLeft;
  TRVListFont Font;
  std::uint32_t Options = rvloContinuous | rvloLevelReset;
  int ImageIndex = 0;  // rvlstImageList, rvlstImageListCounter: image of the program's list
  QImage Picture;      // rvlstPicture

  TRVListFont& GetFont() { return Font; }
  bool HasNumbers() const;
};

class TRVListInfo {
 public:
  QString StyleName = QStringLiteral("List Style");
  std::vector<TRVListLevel> Levels;
  int ListID = 0;
  bool Standard = true;

  TRVListLevel& AddLevel() { return Levels.emplace_back(); }
};

// The counter of a level as its list type writes it ("iv", "D", "12"); types without numbers
// write decimal numbers.
QString CounterText(TRVListType type, int n);
// The marker text of level levelNo of a list for the given counters (one per level, 0 …
// levelNo). Each number is written in its own level's type, or as a decimal number when
// levelNo has rvloLegalStyleNumbering.
QString FormatMarkerText(const TRVListInfo& list, int levelNo, const std::vector<int>& counters);

// Walks a numbered level's FormatString: text(QChar) for each character shown as it is,
// number(level) for each placeholder ("%N:s" is level N, "%s" the level after the one named
// last, level 0 at the start; "%%" is a percent sign).
template <class Text, class Number>
void ForEachFormatPart(const QString& format, Text&& text, Number&& number) {
  int next = 0;
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != QLatin1Char('%') || i + 1 >= format.size()) {
      text(format[i]);
      continue;
    }
    if (format[i + 1] == QLatin1Char('%')) {
      text(QLatin1Char('%'));
      ++i;
      continue;
    }
    if (format[i + 1] == QLatin1Char('s')) {
      number(next++);
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    int index = 0;
    while (j < format.size() && format[j].isDigit()) index = index * 10 + format[j++].digitValue();
    if (j > i + 1 && j + 1 < format.size() && format[j] == QLatin1Char(':') && format[j + 1] == QLatin1Char('s')) {
      number(index);
      next = index + 1;
      i = j + 1;
      continue;
    }
    text(format[i]);
  }
}

}  // namespace richdoc
