/*
 * Builds the QFont for a text style and compares two styles field by field. Colours, VShift and
 * Protection do not reach the QFont, so whoever draws with the style has to apply them separately.
 */
#include "richdoc/model/TFontInfo.h"

#include "richdoc/model/FontSubstitutes.h"

namespace richdoc {

QFont TFontInfo::MakeQFont(bool antialias) const {
  QFont font;
  font.setFamilies(IsSymbolCharset() ? QStringList{QStringLiteral("DejaVu Sans")} : FontFamiliesFor(FontName));
  // QFont accepts only pixel sizes above zero, hence the floor of 1.
  font.setPixelSize(std::max(1, PointsToPixels(Size)));
  font.setBold((Style & fsBold) != 0);
  font.setItalic((Style & fsItalic) != 0);
  font.setUnderline((Style & fsUnderline) != 0);
  font.setStrikeOut((Style & fsStrikeOut) != 0);
  font.setOverline((StyleEx & rvfsOverline) != 0);
  // A QFont holds one capitalization, so all caps wins when both bits are set.
  if (StyleEx & rvfsAllCaps) {
    font.setCapitalization(QFont::AllUppercase);
  } else if (StyleEx & rvfsSmallCaps) {
    font.setCapitalization(QFont::SmallCaps);
  }
  // Zero, negative and 100 percent leave the stretch unset; 4000 is the largest QFont takes.
  if (CharScale != 100 && CharScale > 0) font.setStretch(std::clamp(CharScale, 1, 4000));
  if (CharSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, CharSpacing);
  font.setKerning(true);
  // Hinting off keeps advances fractional and identical between measuring and painting.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
  return font;
}

// StyleName and Standard are left out, so styles differing only in those are equal.
bool TFontInfo::IsEqual(const TFontInfo& o) const {
  return FontName.compare(o.FontName, Qt::CaseInsensitive) == 0 && Size == o.Size && Color == o.Color &&
         BackColor == o.BackColor && HoverColor == o.HoverColor && HoverBackColor == o.HoverBackColor &&
         Style == o.Style && StyleEx == o.StyleEx && Protection == o.Protection && VShift == o.VShift &&
         Charset == o.Charset && Unicode == o.Unicode && Jump == o.Jump && CharScale == o.CharScale &&
         CharSpacing == o.CharSpacing && NextStyleNo == o.NextStyleNo;
}

}  // namespace richdoc
