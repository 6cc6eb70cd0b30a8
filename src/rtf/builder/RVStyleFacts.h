#pragma once
// What the style searches compare: the reader's current character and paragraph state in
// the document's units, and the last answers of the exact searches. Private to the builder.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "richdoc/model/TParaInfo.h"
#include "rtf/builder/RVRTFReaderProperties.h"

namespace rtf {

// The document's font style bits of the reader's font styles.
std::uint32_t ToDocumentStyles(TRTFFontStyles styles);

struct TRVRTFReaderProperties::CharFacts {
  QString name;  // as written; compared without regard to case
  int charset = richdoc::kDefaultCharset;
  int size = 0;
  graphics::TColor color = graphics::clWindowText;
  graphics::TColor backColor = graphics::clNone;
  std::uint32_t styles = 0;
  bool allCaps = false;
  bool smallCaps = false;
  int scale = 100;
  int spacing = 0;
  TRVRTFSScriptType script = rtf_ss_Normal;
  int raise = 0;  // \up / \dn as percent of the font height (TFontInfo::VShift units)
  bool operator==(const CharFacts&) const = default;
};

struct TRVRTFReaderProperties::ParaFacts {
  int left = 0, right = 0, first = 0, before = 0, after = 0;  // pixels
  richdoc::TRVAlignment alignment = richdoc::rvaLeft;
  bool multipleSpacing = false;
  int percent = 100;  // line spacing in percent, sign dropped
  graphics::TColor shading = graphics::clNone;
  bool keepLines = false;
  bool keepWithNext = false;
  bool pageBreakBefore = false;  // \pagebb, or the first paragraph of a section that starts a page
  std::vector<richdoc::TRVTabInfo> tabs;  // converted, sorted by position as the style keeps them
  bool hasBorder = false;
  std::array<TRVRTFBorderSide, 4> sides;  // by TRVRTFSide; absent sides have no line
  TRVRTFBorderSide between;                // \brdrbtw
  richdoc::TRVBiDiMode bidi = richdoc::rvbdUnspecified;
  int outlineLevel = 0;  // TParaInfo::OutlineLevel
  int printedMinLine = 0;  // TParaInfo::PrintedMinLineHeight

  // Indents and spacing grown so the border and its distance from the text fit.
  void EnlargeForBorder(const TRVConvertedBorder& border);
  bool operator==(const ParaFacts& other) const;
};

// Runs and paragraphs mostly repeat the formatting of the one before, so the exact searches
// remember their last answer for this read. An answer stays right while styles are only
// appended: the first match of the same facts cannot move. All-caps runs are never
// remembered, since each of them adds a style.
struct TRVRTFReaderProperties::MatchCache {
  struct TextKey {
    CharFacts facts;
    bool unicode = false;
    bool hypertext = false;
    bool operator==(const TextKey&) const = default;
  };
  std::optional<TextKey> textKey;
  int textStyleNo = -1;
  std::optional<ParaFacts> paraKey;
  int paraStyleNo = -1;
};

}  // namespace rtf
