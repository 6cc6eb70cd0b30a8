#pragma once
// Small value types and enumerations shared by the style sheet, the items and the layout.

#include <cstdint>

namespace richdoc {

// Item style numbers: an item's StyleNo is a text style index when >= 0, else its kind.
enum TRVItemKind : int {
  rvsBreak = -1,
  rvsPicture = -3,
  rvsHotspot = -4,
  rvsComponent = -5,
  rvsBullet = -6,
  rvsHotPicture = -10,
  rvsListMarker = -11,
  rvsTab = -12,
  rvsTable = -60,
};

// Item options (a set kept as bits).
enum TRVItemOption : std::uint32_t {
  rvioSameAsPrev = 1u << 0,       // continues the previous item's paragraph on the same line
  rvioBR = 1u << 1,               // starts a new line inside the paragraph
  rvioPageBreakBefore = 1u << 2,  // a page break stands before this item's paragraph
  rvioUnicode = 1u << 3,          // the text was given as UTF-16 (a Unicode text style)
  // A text run that stands for a page-number field of a header or footer: a printed page
  // shows its own number (or the number of pages) there; anywhere else the text as read.
  rvioPageNumber = 1u << 4,
  rvioPageCount = 1u << 5,
};
inline constexpr std::uint32_t kPageFieldOptions = rvioPageNumber | rvioPageCount;

enum TRVAlignment { rvaLeft, rvaRight, rvaCenter, rvaJustify };
enum TRVLineSpacingType { rvlsPercent, rvlsSpaceBetween };
// Stored by number in RVF: new kinds go at the end. Width is a wave's line (the wave swings
// over three times it) and the whole width of a relief line.
enum TRVBorderStyle {
  rvbNone, rvbSingle, rvbDouble, rvbTriple, rvbThickInside, rvbThickOutside,
  rvbWavy, rvbEmboss, rvbEngrave, rvbInset, rvbOutset,
};
enum TRVTabAlign { rvtaLeft, rvtaRight, rvtaCenter };
// A paragraph's base direction; unspecified reads as left to right.
enum TRVBiDiMode { rvbdUnspecified, rvbdLeftToRight, rvbdRightToLeft };
enum TRVVAlign { rvvaBaseline, rvvaMiddle };
enum TRVBreakStyle { rvbsLine, rvbsRectangle, rvbs3d };

// Font styles of a text style (the class library's TFontStyles).
enum TFontStyle : std::uint32_t {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

// Extra font styles.
enum TRVFontStyleEx : std::uint32_t {
  rvfsOverline = 1u << 0,
  rvfsAllCaps = 1u << 1,
  rvfsSmallCaps = 1u << 2,  // lower-case letters as capitals of a smaller size
};

enum TRVProtectOption : std::uint32_t {
  rvprStyleProtect = 1u << 0,
  rvprDoNotAutoSwitch = 1u << 1,
  rvprModifyProtect = 1u << 2,
  rvprDeleteProtect = 1u << 3,
};

enum TRVParaOption : std::uint32_t {
  rvpaoKeepLinesTogether = 1u << 0,
  rvpaoKeepWithNext = 1u << 1,
  // The paragraph starts a printed page (RTF's \pagebb, a section that starts a page). Unlike
  // an item's rvioPageBreakBefore it is formatting: the editor and the tiles do not mark it.
  rvpaoPageBreakBefore = 1u << 2,
};

// Options of the document component that change what is laid out or painted.
enum TRVOption : std::uint32_t {
  rvoAllowSelection = 1u << 0,
  rvoScrollToEnd = 1u << 1,
  rvoShowCheckpoints = 1u << 2,
  rvoShowPageBreaks = 1u << 3,
  rvoTagsArePChars = 1u << 4,
  rvoFormatInvalidate = 1u << 5,
  rvoDblClickSelectsWord = 1u << 6,
  rvoRClickDeselects = 1u << 7,
  rvoAutoCopyText = 1u << 8,
  rvoAutoCopyUnicodeText = 1u << 9,
  rvoAutoCopyRVF = 1u << 10,
  rvoAutoCopyImage = 1u << 11,
  rvoAutoCopyRTF = 1u << 12,
};

constexpr int kSymbolCharset = 2;
constexpr int kDefaultCharset = 1;
constexpr int kAnsiCharset = 0;

// A rectangle of four independent offsets (pixels).
struct TRVRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  void SetAll(int v) { Left = Top = Right = Bottom = v; }
  bool IsEqual(const TRVRect& o) const { return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom; }
  bool operator==(const TRVRect&) const = default;
};

struct TRVBooleanRect {
  bool Left = true;
  bool Top = true;
  bool Right = true;
  bool Bottom = true;
  void SetAll(bool v) { Left = Top = Right = Bottom = v; }
  bool operator==(const TRVBooleanRect&) const = default;
};

// Screen pixels per inch used everywhere (layout and exported pictures are machine-independent).
constexpr int kPixelsPerInch = 96;

constexpr int PointsToPixels(double points) {
  const double px = points * kPixelsPerInch / 72.0;
  return static_cast<int>(px + 0.5);
}

}  // namespace richdoc
