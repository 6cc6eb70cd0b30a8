/*
 * Pins down the colour encoding: system colour constants and flagged values resolve to plain RGB,
 * and a packed colour gives back the channels it was built from.
 */
#include <gtest/gtest.h>

#include "graphics/Colors.h"

using namespace graphics;

TEST(Colors, SystemColoursResolveThroughTheFixedTable) {
  struct Case { TColor in; TColor out; };
  // 0x02123456 just loses its top byte, but clNone gives black, not 0xFFFFFF.
  const Case cases[] = {
      {clWindowText, clBlack}, {clWindow, clWhite}, {clBtnFace, clSilver},
      {clInfoBk, RGBColor(0xFF, 0xFF, 0xE1)}, {clHighlight, clNavy},
      {clRed, clRed}, {static_cast<TColor>(0x02123456), 0x123456},
      {clNone, clBlack}, {kSystemColorFlag | 200, clBlack},
  };
  for (const auto& c : cases) EXPECT_EQ(ColorToRGB(c.in), c.out) << std::hex << c.in;
}

TEST(Colors, ChannelsFollowTheBgrLayout) {
  const TColor c = RGBColor(1, 2, 3);
  EXPECT_EQ(c, 0x030201);
  EXPECT_EQ(GetRValue(c), 1);
  EXPECT_EQ(GetGValue(c), 2);
  EXPECT_EQ(GetBValue(c), 3);
  EXPECT_EQ(clNone, 0x1FFFFFFF);
  EXPECT_EQ(static_cast<std::uint32_t>(clWindowText), 0x80000008u);
}
