// Font table, colour table and style sheet.

#include <gtest/gtest.h>

#include <tuple>

#include "RtfEventRecorder.h"

namespace rtf {
namespace {

// Feeds small RTF strings to a TRVRTFReader and checks the font, colour and style lists it holds
// afterwards. Header groups go in through ReadFromString, and the lists are then read by position,
// which is separate from the number a font or style carries in the file. Two cases fill a list
// directly to reach lookups and values without parsing, and one samples the reader's state from a
// callback during the read. List sizes are asserted before entries are indexed, so a short list
// stops the case.
TEST(RtfDocTables, FontTableStripsCharsetSuffixesOnlyForTheirCharset) {
  TRVRTFReader reader;
  ASSERT_EQ(reader.ReadFromString("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial Cyr;}"
                                  "{\\f1\\froman Times;}{\\f2\\fcharset0 Arial Cyr;}"
                                  "{\\f3\\fcharset238{\\*\\panose 0}Tahoma CE;}{\\f4\\fcharset300 X;}}}"),
            rtf_ec_OK);
  const TRVRTFFontList& fonts = reader.FontTable();
  ASSERT_EQ(fonts.Count(), 5u);
  EXPECT_EQ(fonts.Get(0).FaceName, "Arial");
  EXPECT_EQ(fonts.Get(0).FontFamily, rtf_ff_Swiss);
  EXPECT_EQ(fonts.Get(0).FontCharset, 204);
  EXPECT_EQ(fonts.Get(1).FaceName, "Times");
  EXPECT_EQ(fonts.Get(1).FontFamily, rtf_ff_Roman);
  EXPECT_EQ(fonts.Get(1).FontCharset, 1);
  EXPECT_EQ(fonts.Get(2).FaceName, "Arial Cyr");
  EXPECT_EQ(fonts.Get(3).FaceName, "Tahoma");
  EXPECT_EQ(fonts.Get(4).FontCharset, 77);
}

// Writers put the family and charset before the number, leave blanks between entries, or
// write entries without groups; each entry still gives one font with its own keywords.
TEST(RtfDocTables, FontEntriesKeepTheirKeywordsWhereverTheNumberStands) {
  // Expected fonts are listed in file order. In the row without groups the semicolon alone ends an
  // entry, so the second font falls back to the default family instead of inheriting \fswiss. An
  // entry without \f gets number 0, and the blank after "Symbol;" must not open another font.
  struct Case {
    const char* table;
    std::vector<std::tuple<int, std::string, TRVRTFFontFamily, int>> fonts;  // number, name, family, charset
  };
  const Case cases[] = {
      {"{\\fnil\\f0 Arial;}", {{0, "Arial", rtf_ff_Default, 1}}},
      {"{\\fcharset0\\f0 Arial;}", {{0, "Arial", rtf_ff_Default, 0}}},
      {"  {\\f0 Arial;}", {{0, "Arial", rtf_ff_Default, 1}}},
      {"{\\fswiss\\fcharset177\\f3 David;} {\\froman\\fcharset0\\f5 Times;}",
       {{3, "David", rtf_ff_Swiss, 177}, {5, "Times", rtf_ff_Roman, 0}}},
      {"\\f0\\fswiss Arial;\\fcharset204\\f1 Arial Cyr;", {{0, "Arial", rtf_ff_Swiss, 1}, {1, "Arial", rtf_ff_Default, 204}}},
      // The symbol fonts keep the symbol set when a file names none or the ANSI set.
      {"{\\f2 Symbol; }", {{2, "Symbol", rtf_ff_Default, 2}}},
      {"{\\f2\\fcharset0 WINGDINGS;}{\\f3\\fcharset204 Symbol;}{\\f4 Symbol Sans;}",
       {{2, "WINGDINGS", rtf_ff_Default, 2}, {3, "Symbol", rtf_ff_Default, 204}, {4, "Symbol Sans", rtf_ff_Default, 1}}},
      {" Arial;", {{0, "Arial", rtf_ff_Default, 1}}},
  };
  for (const Case& c : cases) {
    TRVRTFReader reader;
    ASSERT_EQ(reader.ReadFromString(std::string("{\\rtf1\\ansi{\\fonttbl") + c.table + "} hello}"), rtf_ec_OK)
        << c.table;
    const TRVRTFFontList& fonts = reader.FontTable();
    ASSERT_EQ(fonts.Count(), c.fonts.size()) << c.table;
    for (std::size_t i = 0; i < c.fonts.size(); ++i) {
      const auto& [number, name, family, charset] = c.fonts[i];
      EXPECT_EQ(fonts.Get(i).FontNumber, number) << c.table;
      EXPECT_EQ(fonts.Get(i).FaceName, name) << c.table;
      EXPECT_EQ(fonts.Get(i).FontFamily, family) << c.table;
      EXPECT_EQ(fonts.Get(i).FontCharset, charset) << c.table;
    }
  }
}

// The first argument is a font number, the second the default font's number, and the result is a
// position in the list. An empty list also gives 0, so a result of 0 does not prove that an entry
// exists.
TEST(RtfDocTables, GetFontIndexFallsBackToTheDefaultFontThenZero) {
  TRVRTFFontList fonts;
  EXPECT_EQ(fonts.GetFontIndex(7, 0), 0);
  fonts.Add(0);
  fonts.Add(1);
  EXPECT_EQ(fonts.GetFontIndex(1, 0), 1);
  EXPECT_EQ(fonts.GetFontIndex(7, 0), 0);
  EXPECT_EQ(fonts.GetFontIndex(7, 1), 1);
  EXPECT_EQ(fonts.GetFontIndex(7, 9), 0);
}

TEST(RtfDocTables, ColourTableKeepsTheAutomaticEntryOnlyWhenEmpty) {
  TRVRTFReader reader;
  ASSERT_EQ(reader.ReadFromString("{\\rtf1{\\colortbl\\red0\\green128\\blue0;}}"), rtf_ec_OK);
  ASSERT_EQ(reader.ColorTable().Count(), 1u);
  EXPECT_EQ(reader.ColorTable().Get(0), graphics::RGBColor(0, 128, 0));

  TRVRTFColorList colors;
  colors.Add();
  // 300 is 1 * 256 + 44, so the stored colour has red 44 and green 1.
  colors.SetLastRed(300);  // no masking: spills into green
  EXPECT_EQ(colors.Get(0), 300);
}

// The two semicolons finish entry 0 (automatic) and entry 1 (red), and \cf2 points one past them.
// That index still resolves while text is being read, yet the finished table counts only two
// entries, so the colour has to be captured inside the callback.
TEST(RtfDocTables, TrailingPlaceholderIsTheAutomaticColourWhileReading) {
  TRVRTFReader reader;
  TColor seen = 0;
  reader.OnNewText = [&](TRVRTFReader& r, const std::string&, TRVRTFPosition) {
    seen = r.CurrentState().CharFormat.TextColor;
  };
  ASSERT_EQ(reader.ReadFromString("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\cf2 x}"), rtf_ec_OK);
  EXPECT_EQ(seen, graphics::clWindowText);
  EXPECT_EQ(reader.ColorTable().Count(), 2u);
}

TEST(RtfDocTables, StyleSheetEntriesKeepNumberTypeNameAndReferences) {
  TRVRTFReader reader;
  ASSERT_EQ(reader.ReadFromString("{\\rtf1{\\stylesheet{\\s1\\b\\fs28 Heading 1;}"
                                  "{\\*\\cs10\\additive Default Paragraph Font;}"
                                  "{\\s2\\sbasedon1\\snext3 Body;}}}"),
            rtf_ec_OK);
  const TRVRTFStyleSheet& sheet = reader.StyleSheet();
  ASSERT_EQ(sheet.Count(), 3u);
  EXPECT_EQ(sheet.Get(0).StyleNumber, 1);
  EXPECT_EQ(sheet.Get(0).StyleType, rtf_sst_Par);
  EXPECT_EQ(sheet.Get(0).StyleName, "Heading 1");
  // The style's \b is not stored in its CharFormat.
  EXPECT_FALSE(sheet.Get(0).CharFormat.FontStyles.Contains(fsBold));
  // Without \snext a style is followed by itself.
  EXPECT_EQ(sheet.Get(0).NextStyle, &sheet.Get(0));
  EXPECT_EQ(sheet.Get(1).StyleNumber, 10);
  EXPECT_EQ(sheet.Get(1).StyleType, rtf_sst_Char);
  EXPECT_TRUE(sheet.Get(1).Additive);
  EXPECT_EQ(sheet.Get(1).StyleName, "Default Paragraph Font");
  // References are compared by address, so an entry must stay in place while later ones are added.
  EXPECT_EQ(sheet.Get(2).BasedOn, &sheet.Get(0));
  EXPECT_EQ(sheet.Get(2).NextStyle, nullptr);  // later entries are not resolved
}

}  // namespace
}  // namespace rtf
