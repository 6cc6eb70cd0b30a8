#include "graphics/Colors.h"

#include <array>

namespace graphics {

namespace {

// The classic desktop scheme, indexed by the low byte of a system colour.
constexpr std::array<TColor, 25> kSystemColors = {
    RGBColor(0xC8, 0xC8, 0xC8),  // clScrollBar
    RGBColor(0x00, 0x80, 0x80),  // clBackground
    RGBColor(0x00, 0x00, 0x80),  // clActiveCaption
    RGBColor(0x80, 0x80, 0x80),  // clInactiveCaption
    RGBColor(0xC0, 0xC0, 0xC0),  // clMenu
    RGBColor(0xFF, 0xFF, 0xFF),  // clWindow
    RGBColor(0x00, 0x00, 0x00),  // clWindowFrame
    RGBColor(0x00, 0x00, 0x00),  // clMenuText
    RGBColor(0x00, 0x00, 0x00),  // clWindowText
    RGBColor(0xFF, 0xFF, 0xFF),  // clCaptionText
    RGBColor(0xC0, 0xC0, 0xC0),  // clActiveBorder
    RGBColor(0xC0, 0xC0, 0xC0),  // clInactiveBorder
    RGBColor(0x80, 0x80, 0x80),  // clAppWorkSpace
    RGBColor(0x00, 0x00, 0x80),  // clHighlight
    RGBColor(0xFF, 0xFF, 0xFF),  // clHighlightText
    RGBColor(0xC0, 0xC0, 0xC0),  // clBtnFace
    RGBColor(0x80, 0x80, 0x80),  // clBtnShadow
    RGBColor(0x80, 0x80, 0x80),  // clGrayText
    RGBColor(0x00, 0x00, 0x00),  // clBtnText
    RGBColor(0xC0, 0xC0, 0xC0),  // clInactiveCaptionText
    RGBColor(0xFF, 0xFF, 0xFF),  // clBtnHighlight
    RGBColor(0x00, 0x00, 0x00),  // cl3DDkShadow
    RGBColor(0xDF, 0xDF, 0xDF),  // cl3DLight
    RGBColor(0x00, 0x00, 0x00),  // clInfoText
    RGBColor(0xFF, 0xFF, 0xE1),  // clInfoBk
};

}  // namespace

TColor ColorToRGB(TColor c) {
  if (IsSystemColor(c)) {
    const auto index = static_cast<std::size_t>(c & 0xFF);
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  if (c == clNone || c == clDefault) return clBlack;
  return c & 0x00FFFFFF;
}

}  // namespace graphics
