/*
 * Pins the built-in defaults of the document model: the style sheet that TRVStyle::CreateDefault
 * builds from a list of font families, the total width of a TRVBorder, and the stock images of
 * TRVImageList. The style sheet tests build their own sheet and look styles up by position, so
 * order matters as much as content. Fields such as NextStyleNo, NextParaNo and DefUnicodeStyle are
 * positions too, so inserting or moving a style means updating them together with the tables here.
 * The paint tests also pick styles by these numbers.
 */
#include <gtest/gtest.h>

#include "richdoc/model/TRVStyle.h"

namespace richdoc {
namespace {

using namespace graphics;

TEST(DefaultStyleSheet, HasTheTwelveStartUpTextStyles) {
  const TRVStyle s = TRVStyle::CreateDefault({QStringLiteral("Arial")});
  // Fatal on purpose: the loop and the checks below index up to 11, which would read past the end
  // of a shorter vector.
  ASSERT_EQ(s.TextStyles.size(), 12u);
  struct Row { const char* name; const char* font; int size; std::uint32_t style; TColor color; };
  const Row rows[] = {
      {"Normal", "Arial", 10, 0, clWindowText},
      {"Heading", "Arial", 20, fsBold, clBlue},
      {"Subheading", "Arial", 14, fsBold, clNavy},
      {"Courier", "Courier New", 10, fsItalic, clMaroon},
      {"Jump Arial", "Arial", 10, fsUnderline, clGreen},
      {"Colored Jump Times", "Times New Roman", 12, fsUnderline, clWhite},
      {"Symbols", "Symbol", 10, fsBold, RGBColor(0x80, 0x40, 0)},
      {"Subscript", "Arial", 9, 0, clWindowText},
      {"Superscript", "Arial", 9, 0, clWindowText},
      {"Vector", "Arial", 12, fsBold, clWindowText},
      {"Window Caption", "Arial", 10, fsBold | fsItalic, clCaptionText},
      {"Unicode", "Arial", 10, 0, clWindowText},
  };
  // Compares the fields every row has; what only some styles set is checked by index after the
  // loop.
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(rows[i].name);
    const TFontInfo& f = s.TextStyles[i];
    EXPECT_EQ(f.StyleName, QString::fromLatin1(rows[i].name));
    EXPECT_EQ(f.FontName, QString::fromLatin1(rows[i].font));
    EXPECT_EQ(f.Size, rows[i].size);
    EXPECT_EQ(f.Style, rows[i].style);
    EXPECT_EQ(f.Color, rows[i].color);
    EXPECT_TRUE(f.Standard);
  }
  EXPECT_TRUE(s.TextStyles[4].Jump);
  EXPECT_TRUE(s.TextStyles[5].Jump);
  EXPECT_EQ(s.TextStyles[5].BackColor, RGBColor(0x40, 0x80, 0x80));
  EXPECT_EQ(s.TextStyles[5].HoverBackColor, clBlue);
  EXPECT_EQ(s.TextStyles[5].HoverColor, RGBColor(0xFF, 0xFF, 0xCE));
  EXPECT_EQ(s.TextStyles[6].Charset, kSymbolCharset);
  // Compares the whole flag set, so an extra protection flag fails as well as a missing one.
  EXPECT_EQ(s.TextStyles[6].Protection, rvprStyleProtect | rvprDoNotAutoSwitch);
  // The sign gives the direction: Subscript has the negative shift, Superscript the same amount
  // positive.
  EXPECT_EQ(s.TextStyles[7].VShift, -50);
  EXPECT_EQ(s.TextStyles[8].VShift, 50);
  EXPECT_EQ(s.TextStyles[9].StyleEx, rvfsOverline);
  EXPECT_EQ(s.TextStyles[1].NextStyleNo, 0);
  EXPECT_TRUE(s.TextStyles[11].Unicode);
  EXPECT_FALSE(s.TextStyles[0].Jump);
  // Index 11 is the last row of the table above, the style named Unicode.
  EXPECT_EQ(s.DefUnicodeStyle, 11);
  EXPECT_EQ(s.HoverColor, clRed);
  EXPECT_EQ(s.CheckpointColor, clLime);
  EXPECT_EQ(s.InvalidPicture.size(), QSize(32, 32));
}

TEST(DefaultStyleSheet, HasTheEightParagraphStyles) {
  const TRVStyle s = TRVStyle::CreateDefault({QStringLiteral("Arial")});
  ASSERT_EQ(s.ParaStyles.size(), 8u);
  const char* names[] = {"Left", "Left Indent", "Centered", "Right", "Justify", "Framed", "Window Caption",
                         "Window Workspace"};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(s.ParaStyles[i].StyleName, QString::fromLatin1(names[i]));
  EXPECT_EQ(s.ParaStyles[1].LeftIndent, 50);
  EXPECT_EQ(s.ParaStyles[2].Alignment, rvaCenter);
  EXPECT_EQ(s.ParaStyles[3].Alignment, rvaRight);
  EXPECT_EQ(s.ParaStyles[4].FirstIndent, 30);
  EXPECT_EQ(s.ParaStyles[4].Alignment, rvaJustify);

  const TParaInfo& framed = s.ParaStyles[5];
  EXPECT_EQ(framed.LeftIndent, 20);
  EXPECT_EQ(framed.RightIndent, 20);
  EXPECT_EQ(framed.SpaceBefore, 5);
  EXPECT_EQ(framed.Border.Style, rvbSingle);
  EXPECT_EQ(framed.Border.BorderOffsets, (TRVRect{2, 2, 2, 2}));
  EXPECT_EQ(framed.NextParaNo, 0);

  // Caption and workspace fit together as one box: the caption has no bottom border, the workspace
  // no top border, and each has the larger offset, 10 instead of 5, on that open side. The
  // background offset there is 8 instead of 2.
  const TParaInfo& caption = s.ParaStyles[6];
  EXPECT_EQ(caption.Border.Style, rvbThickOutside);
  EXPECT_FALSE(caption.Border.VisibleBorders.Bottom);
  EXPECT_TRUE(caption.Border.VisibleBorders.Top);
  EXPECT_EQ(caption.Border.BorderOffsets, (TRVRect{5, 5, 5, 10}));
  EXPECT_EQ(caption.Background.Color, clActiveCaption);
  EXPECT_EQ(caption.Background.BorderOffsets, (TRVRect{2, 2, 2, 8}));
  // Index 7 is Window Workspace, so the caption leads into its other half, whereas Framed leads
  // back to index 0, Left.
  EXPECT_EQ(caption.NextParaNo, 7);

  const TParaInfo& workspace = s.ParaStyles[7];
  EXPECT_FALSE(workspace.Border.VisibleBorders.Top);
  EXPECT_EQ(workspace.Border.BorderOffsets, (TRVRect{5, 10, 5, 5}));
  EXPECT_EQ(workspace.Background.Color, clBtnFace);
  EXPECT_EQ(workspace.Background.BorderOffsets, (TRVRect{2, 8, 2, 2}));
}

TEST(DefaultStyleSheet, HasTheBulletsListStyle) {
  const TRVStyle s = TRVStyle::CreateDefault({QStringLiteral("Arial")});
  ASSERT_EQ(s.ListStyles.size(), 1u);
  const TRVListInfo& list = s.ListStyles[0];
  EXPECT_EQ(list.StyleName, QStringLiteral("Bullets"));
  EXPECT_EQ(list.ListID, 67387906);
  ASSERT_EQ(list.Levels.size(), 1u);
  EXPECT_EQ(list.Levels[0].LeftIndent, 24);
  EXPECT_EQ(list.Levels[0].FirstIndent, 0);
  EXPECT_EQ(list.Levels[0].Font.Name, QStringLiteral("Symbol"));
  // The size is checked after conversion from points, so the expected 16 is in pixels.
  EXPECT_EQ(PointsToPixels(list.Levels[0].Font.Size), 16);
  EXPECT_EQ(list.Levels[0].Font.Charset, kSymbolCharset);
}

TEST(DefaultStyleSheet, ChoosesTheUnicodeFontByAvailability) {
  struct Case { QStringList families; const char* expected; };
  // The last case offers neither Unicode font: the result is Arial although the list lacks it, so
  // the returned name need not be an available family.
  const Case cases[] = {
      {{"Arial", "Arial Unicode MS", "Lucida Sans Unicode"}, "Arial Unicode MS"},
      {{"Arial", "Lucida Sans Unicode"}, "Lucida Sans Unicode"},
      {{"DejaVu Sans", "Liberation Sans"}, "Arial"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TRVStyle::ChooseUnicodeFontName(c.families), QString::fromLatin1(c.expected));
    // The same choice must reach the sheet itself, in the Unicode style at index 11.
    EXPECT_EQ(TRVStyle::CreateDefault(c.families).TextStyles[11].FontName, QString::fromLatin1(c.expected));
  }
}

TEST(Border, TotalWidthFollowsItsStyle) {
  struct Case { TRVBorderStyle style; int width; int internal; int total; };
  // Width is one line, internal the gap between lines. Double is 3 + 2 + 3 = 8, triple 3 * 3 + 2 *
  // 2 = 13. The thick styles match one line of double width, one of single width and one gap: 6 +
  // 2 + 3 = 11, and 2 + 1 + 1 = 4. With no border the widths are ignored.
  const Case cases[] = {{rvbNone, 3, 2, 0}, {rvbSingle, 3, 2, 3}, {rvbDouble, 3, 2, 8},
                        {rvbTriple, 3, 2, 13}, {rvbThickInside, 3, 2, 11}, {rvbThickOutside, 1, 1, 4}};
  for (const Case& c : cases) {
    TRVBorder b;
    b.Style = c.style;
    b.Width = c.width;
    b.InternalWidth = c.internal;
    EXPECT_EQ(b.GetTotalWidth(), c.total) << c.style;
  }
}

}  // namespace
}  // namespace richdoc

#include "richdoc/model/TRVImageList.h"

namespace richdoc {
namespace {

TEST(ImageList, DefaultListHasSevenDistinctDrawnImages) {
  const TRVImageList& il = TRVImageList::Default();
  ASSERT_EQ(il.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(il.Image(i).size(), QSize(23, 23)) << i;
    // QImage compares contents, and j < i meets each of the 21 pairs once.
    for (int j = 0; j < i; ++j) EXPECT_NE(il.Image(i), il.Image(j)) << i << " " << j;
    // Each image draws something: not every pixel is transparent.
    bool drawn = false;
    for (int y = 0; y < 23 && !drawn; ++y)
      for (int x = 0; x < 23 && !drawn; ++x) drawn = qAlpha(il.Image(i).pixel(x, y)) != 0;
    EXPECT_TRUE(drawn) << i;
  }
  // One past the last index gives a null image.
  EXPECT_TRUE(il.Image(7).isNull());
}

}  // namespace
}  // namespace richdoc
