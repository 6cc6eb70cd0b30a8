// The style sheet as the base of the body's formatting: a paragraph written with \sN (or a
// run with \csN) starts from that style's formatting and its own keywords override it.
// Documents that named a style without repeating its formatting used to show plain text.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestSupport.h"

namespace {

using buildertest::DocFixture;

constexpr const char* kStyles =
    R"({\stylesheet{\f1\fs20 Normal;}{\s1\qc\b\fs40 Title;}{\s2\sbasedon1\i Subtitle;})"
    R"({\s3\itap0\qr Cell;}{\s4\tqr\tx2880 Tabbed;}{\*\cs10\ul Emphasis;}})";

std::string Doc(const std::string& body) {
  return std::string(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}})") + kStyles + "\\f0 " + body + "}";
}

TEST(BuilderStyleSheetTest, TheStylesFormattingIsTheBaseOfTheParagraphAndItsRuns) {
  const struct {
    const char* name;
    const char* body;
    const char* text;
    richdoc::TRVAlignment alignment;
    int size;
    std::uint32_t styles;
    const char* font = "Arial";
  } cases[] = {
      // Used to be left-aligned, 12 points, regular.
      {"the style alone", R"(\pard\s1 Hello\par)", "Hello", richdoc::rvaCenter, 20, richdoc::fsBold},
      {"a writer that repeats the formatting", R"(\pard\plain\s1\qc\b\fs40 Hello\par)", "Hello", richdoc::rvaCenter,
       20, richdoc::fsBold},
      {"the paragraph's own keywords win", R"(\pard\s1\ql\b0\fs24 Hello\par)", "Hello", richdoc::rvaLeft, 12, 0},
      {"a style based on another", R"(\pard\s2 Hello\par)", "Hello", richdoc::rvaCenter, 20,
       richdoc::fsBold | richdoc::fsItalic},
      // \plain is the document's default formatting, not the style's, as word processors show it.
      {"plain text of a styled paragraph", R"(\pard\s1 {\plain Hello}\par)", "Hello", richdoc::rvaCenter, 12, 0},
      {"a Normal paragraph", R"(\pard\s0 Hello\par)", "Hello", richdoc::rvaLeft, 10, 0, "Courier New"},
      {"a character style adds to the run", R"(\pard\i A {\cs10 Hello}\par)", "Hello", richdoc::rvaLeft, 12,
       richdoc::fsItalic | richdoc::fsUnderline},
      {"an unknown style number", R"(\pard\s9 Hello\par)", "Hello", richdoc::rvaLeft, 12, 0},
  };
  for (const auto& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(c.body)), rtf::rtf_ec_OK) << c.name;
    const int item = f.FindText(QString::fromLatin1(c.text));
    ASSERT_GE(item, 0) << c.name;
    EXPECT_EQ(f.ParaStyleOf(item).Alignment, c.alignment) << c.name;
    EXPECT_EQ(f.TextStyleOf(item).Size, c.size) << c.name;
    EXPECT_EQ(f.TextStyleOf(item).Style, c.styles) << c.name;
    EXPECT_EQ(f.TextStyleOf(item).FontName, QString::fromLatin1(c.font)) << c.name;
  }
}

// Word writes \itap0 into paragraph styles: taken from the style, it took a table
// paragraph out of its table.
TEST(BuilderStyleSheetTest, AStyleDoesNotMoveAParagraphOutOfItsTable) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\trowd\cellx2000\cellx4000\pard\intbl\s3 A\cell B\cell\row\pard after\par)")),
            rtf::rtf_ec_OK);
  ASSERT_GT(f.doc.Count(), 0);
  const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(f.doc.GetItem(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ColCount(), 2);
  const richdoc::TRVTableCellData* cell = table->GetCells(0, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(f.style.ParaStyles.at(static_cast<std::size_t>(cell->GetItemPara(0))).Alignment, richdoc::rvaRight);
}

// A paragraph that repeats its style's tab stops has each stop once.
TEST(BuilderStyleSheetTest, RepeatedTabStopsOfTheStyleAreOneStop) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(R"(\pard\s4\tqr\tx2880\tx4320 a\tab b\par)")), rtf::rtf_ec_OK);
  const int item = f.FindText("a");
  ASSERT_GE(item, 0);
  const std::vector<richdoc::TRVTabInfo>& tabs = f.ParaStyleOf(item).Tabs;
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0].Position, 192);
  EXPECT_EQ(tabs[0].Align, richdoc::rvtaRight);
  EXPECT_EQ(tabs[1].Position, 288);
}

}  // namespace
