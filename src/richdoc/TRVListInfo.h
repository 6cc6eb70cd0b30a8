#pragma once
// List styles: a list style has levels; each level says how its markers look and where the
// paragraph text stands.

#include <QString>
#include <cstdint>
#include <vector>

#include "graphics/Colors.h"
#include "richdoc/RVTypes.h"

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
  rvloLevelReset = 1u << 1,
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
  // Text of the marker; "%0:s" … "%8:s" stand for the counters of levels 0 … 8.
  QString FormatString = QStringLiteral("\u00B7");
  QString FormatStringW;
  int LeftIndent = 0;
  int FirstIndent = 10;
  int MarkerIndent = 0;
  TRVMarkerAlignment MarkerAlignment = rvmaLeft;
  TRVListFont Font;
  std::uint32_t Options = rvloContinuous | rvloLevelReset;
  int ImageIndex = 0;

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

// The marker text of a level for the given counters (one per level, 0 … level).
QString FormatMarkerText(const TRVListLevel& level, const std::vector<int>& counters);

}  // namespace richdoc
