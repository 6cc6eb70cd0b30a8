#pragma once
// One text style of the style sheet.

#include <QFont>
#include <QString>
#include <cstdint>

#include "graphics/Colors.h"
#include "richdoc/model/RVTypes.h"

namespace richdoc {

class TFontInfo {
 public:
  QString StyleName = QStringLiteral("Font Style");
  QString FontName = QStringLiteral("Arial");
  int Size = 10;  // points
  graphics::TColor Color = graphics::clWindowText;
  graphics::TColor BackColor = graphics::clNone;
  graphics::TColor HoverColor = graphics::clNone;
  graphics::TColor HoverBackColor = graphics::clNone;
  std::uint32_t Style = 0;    // TFontStyle bits
  std::uint32_t StyleEx = 0;  // TRVFontStyleEx bits
  std::uint32_t Protection = 0;
  int VShift = 0;         // percent of the font height; positive raises the text
  int Charset = kDefaultCharset;
  bool Unicode = false;
  bool Jump = false;
  int CharScale = 100;    // horizontal scale, percent
  int CharSpacing = 0;    // extra pixels after each character
  int NextStyleNo = -1;
  bool Standard = true;

  bool IsSymbolCharset() const { return Charset == kSymbolCharset; }
  // The Qt font that shows this style at 96 pixels per inch. Symbol-charset styles get a
  // font that holds the Unicode characters their text is mapped to.
  QFont MakeQFont(bool antialias = true) const;
  bool IsEqual(const TFontInfo& other) const;
};

}  // namespace richdoc
