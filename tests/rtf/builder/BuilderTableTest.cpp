// Tables from RTF: the grid the builder makes from the rows' cell edges, merges, the
// properties of the table and its cells, nesting and the content around a table.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "BuilderTestSupport.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/layout/RVTableLayout.h"
#include "richdoc/model/RVTableItem.h"

namespace {

using buildertest::DocFixture;
using buildertest::DocumentText;
using richdoc::TRVTableCellData;
using richdoc::TRVTableItemInfo;

std::string Doc(const std::string& body) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\f0 " + body +
         "}";
}

// One RTF row: the definition, then one cell per text.
std::string Row(const std::string& definition, const std::vector<std::string>& cells) {
  std::string out = "\\trowd" + definition + "\\pard\\intbl ";
  for (const std::string& text : cells) out += text + "\\cell ";
  return out + "\\row ";
}

const TRVTableItemInfo* FindTable(const richdoc::TCustomRVData& data, int nth = 0) {
  for (int i = 0; i < data.Count(); ++i) {
    if (const auto* t = dynamic_cast<const TRVTableItemInfo*>(data.GetItem(i)); t && nth-- == 0) return t;
  }
  return nullptr;
}

QString CellText(const TRVTableItemInfo& t, int row, int col) {
  const TRVTableCellData* cell = t.GetCells(row, col);
  return cell ? DocumentText(*cell) : QStringLiteral("<covered>");
}

TEST(BuilderTableTest, TwoByTwoGridTakesItsWidthsFromTheCellEdges) {
  DocFixture f;
  const std::string row = "\\cellx2000\\cellx4000";
  ASSERT_EQ(f.Load(Doc(Row(row, {"A1", "B1"}) + Row(row, {"A2", "B2"}) + "\\pard after\\par")), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 2);
  ASSERT_EQ(t->ColCount(), 2);
  EXPECT_EQ(CellText(*t, 0, 0), "A1");
  EXPECT_EQ(CellText(*t, 0, 1), "B1");
  EXPECT_EQ(CellText(*t, 1, 0), "A2");
  EXPECT_EQ(CellText(*t, 1, 1), "B2");
  EXPECT_EQ(t->CellPadding, 0);
  EXPECT_EQ(t->GetCells(0, 0)->BestWidth, 133);
  EXPECT_EQ(t->GetCells(1, 1)->BestWidth, 133);
  EXPECT_EQ(DocumentText(f.doc), "A1\nB1\nA2\nB2\nafter");
}

TEST(BuilderTableTest, PaddingIsTakenOffTheCellWidths) {
  DocFixture f;
  const std::string row = "\\trpaddl150\\trpaddr150\\trpaddfl3\\trpaddfr3\\cellx2000\\cellx4000";
  ASSERT_EQ(f.Load(Doc(Row(row, {"A", "B"}))), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  // Left and right 150 twips; above and below the units are not given: no padding there.
  EXPECT_EQ(t->CellPadding, 10);
  EXPECT_EQ(t->CellVPadding, 0);
  EXPECT_EQ(t->GetCells(0, 0)->BestWidth, 133 - 20);
}

// One width per table drew a 3 pt edge 1 px wide, and the padding of the left and right was
// averaged over all four sides: Word's 108 twips gave every cell 4 px above and below.
TEST(BuilderTableTest, EachCellEdgeKeepsItsWidthAndColourAndPaddingItsSide) {
  DocFixture f;
  const std::string thin = "\\brdrs\\brdrw10";
  const std::string row = "\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddft3\\trpaddfb3\\trpaddfr3"
                          "\\clbrdrt\\brdrs\\brdrw60\\brdrcf1\\clbrdrl" + thin + "\\clbrdrb" + thin + "\\clbrdrr" + thin +
                          "\\cellx2000\\clbrdrt" + thin + "\\clbrdrb" + thin + "\\cellx4000";
  ASSERT_EQ(f.Load(Doc(Row(row, {"A", "B"}))), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->CellPadding, 7);
  EXPECT_EQ(t->CellVPadding, 0);
  const TRVTableCellData* a = t->GetCells(0, 0);
  const TRVTableCellData* b = t->GetCells(0, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->SideWidths, (std::array<int, 4>{1, 4, 1, 1}));
  EXPECT_EQ(a->SideColors[rtf::rtf_side_Top], graphics::RGBColor(255, 0, 0));
  // Automatic: the text colour; it used to be left to the cell's colour, the red of its top.
  EXPECT_EQ(a->SideColors[rtf::rtf_side_Left], graphics::clWindowText);
  EXPECT_EQ(b->SideWidths, (std::array<int, 4>{-1, 1, -1, 1}));
  EXPECT_FALSE(b->VisibleBorders.Left);
}

// A cell's own padding (\clpad...) was not read: every cell took the row's 108 twips on the
// left and right, and a column that fits its text in a word processor wrapped it. Word writes
// the top padding as \clpadl and the left as \clpadt; word processors read them so.
TEST(BuilderTableTest, CellPaddingOverridesTheRowsOnItsSides) {
  struct Case {
    const char* name;
    std::string cell;                // keywords of the first cell
    std::array<int, 4> padding;      // the first cell's own padding in pixels, -1: the table's
    int bestWidth;                   // of the first cell: 2000 twips less its left and right padding
  };
  const std::string row = "\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3";
  const Case cases[] = {
      {"no cell padding", "", {-1, -1, -1, -1}, 133 - 14},
      {"Word's swapped left and top", "\\clpadl0\\clpadt75\\clpadr75\\clpadb0\\clpadfl3\\clpadft3\\clpadfr3\\clpadfb3",
       {5, 0, 5, 0}, 133 - 10},
      {"units without values add none", "\\clpadfl3\\clpadft3\\clpadfr3\\clpadfb3", {0, 0, 0, 0}, 133},
      {"a value without units counts", "\\clpadr150", {-1, -1, 10, -1}, 133 - 7 - 10},
      {"null units cancel the value", "\\clpadt150\\clpadft0", {-1, -1, -1, -1}, 133 - 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(Row(row + c.cell + "\\cellx2000\\cellx4000", {"A", "B"}))), rtf::rtf_ec_OK);
    const TRVTableItemInfo* t = FindTable(f.doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellPadding, 7);  // the row's 108 twips
    EXPECT_EQ(t->GetCells(0, 0)->Padding, c.padding);
    EXPECT_EQ(t->GetCells(0, 0)->BestWidth, c.bestWidth);
    EXPECT_EQ(t->GetCells(0, 1)->Padding, (std::array<int, 4>{-1, -1, -1, -1}));
  }
}

// Every border kind of a cell edge used to be drawn as a solid line of \brdrw.
TEST(BuilderTableTest, EachCellEdgeKeepsItsLineStyle) {
  struct Case {
    const char* kind;
    richdoc::TRVCellEdgeStyle style;
    int width;  // pixels of the whole edge
  };
  const Case cases[] = {
      {"\\brdrs\\brdrw15", richdoc::rvesSolid, 1},       {"\\brdrth\\brdrw15", richdoc::rvesSolid, 2},
      {"\\brdrdb\\brdrw15", richdoc::rvesDouble, 3},     {"\\brdrtnthsg\\brdrw30", richdoc::rvesDouble, 6},
      {"\\brdrtriple\\brdrw15", richdoc::rvesTriple, 5}, {"\\brdrdot\\brdrw15", richdoc::rvesDotted, 1},
      {"\\brdrdash\\brdrw30", richdoc::rvesDashed, 2},   {"\\brdrdashd\\brdrw15", richdoc::rvesDotDash, 1},
      {"\\brdrhair", richdoc::rvesSolid, 1},
      // Wavy and relief edges were solid bands of \brdrw.
      {"\\brdrwavy\\brdrw15", richdoc::rvesWavy, 3},       {"\\brdrwavy\\brdrw30", richdoc::rvesWavy, 6},
      {"\\brdrwavydb\\brdrw15", richdoc::rvesDoubleWavy, 6}, {"\\brdremboss\\brdrw15", richdoc::rvesEmboss, 2},
      {"\\brdrengrave\\brdrw45", richdoc::rvesEngrave, 3},  {"\\brdrinset\\brdrw30", richdoc::rvesInset, 2},
      {"\\brdroutset\\brdrw15", richdoc::rvesOutset, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(Row(std::string("\\clbrdrt") + c.kind + "\\cellx2000", {"A"}))), rtf::rtf_ec_OK);
    const TRVTableItemInfo* t = FindTable(f.doc);
    ASSERT_NE(t, nullptr);
    const TRVTableCellData& cell = *t->GetCells(0, 0);
    EXPECT_TRUE(cell.VisibleBorders.Top);
    EXPECT_EQ(cell.SideStyles[rtf::rtf_side_Top], c.style);
    EXPECT_EQ(cell.SideWidths[rtf::rtf_side_Top], c.width);
    EXPECT_EQ(cell.SideStyles[rtf::rtf_side_Left], richdoc::rvesSolid);
    DocFixture back;
    ASSERT_EQ(back.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
    const TRVTableItemInfo* saved = FindTable(back.doc);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetCells(0, 0)->SideStyles[rtf::rtf_side_Top], c.style) << "after an RTF save";
    EXPECT_EQ(saved->GetCells(0, 0)->SideWidths[rtf::rtf_side_Top], c.width) << "after an RTF save";
  }
}

TEST(BuilderTableTest, DifferentEdgesInTwoRowsGiveThreeColumns) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\cellx2000\\cellx4000", {"A1", "B1"}) + Row("\\cellx3000\\cellx4000", {"A2", "B2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->ColCount(), 3);
  ASSERT_EQ(t->RowCount(), 2);
  EXPECT_EQ(t->GetCells(0, 0)->ColSpan, 1);
  ASSERT_NE(t->GetCells(0, 1), nullptr);
  EXPECT_EQ(t->GetCells(0, 1)->ColSpan, 2);
  EXPECT_EQ(t->GetCells(0, 2), nullptr);
  EXPECT_EQ(CellText(*t, 0, 1), "B1");
  ASSERT_NE(t->GetCells(1, 0), nullptr);
  EXPECT_EQ(t->GetCells(1, 0)->ColSpan, 2);
  EXPECT_EQ(t->GetCells(1, 1), nullptr);
  EXPECT_EQ(CellText(*t, 1, 0), "A2");
  EXPECT_EQ(CellText(*t, 1, 2), "B2");
}

TEST(BuilderTableTest, EdgesWithinOneTwipSnapToTheSameBoundary) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\cellx2000\\cellx4000", {"A1", "B1"}) + Row("\\cellx2001\\cellx4000", {"A2", "B2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ColCount(), 2);
  EXPECT_EQ(CellText(*t, 1, 1), "B2");
}

TEST(BuilderTableTest, RowStartingFurtherRightGetsAnEmptyBorderlessCell) {
  DocFixture f;
  const std::string borders = "\\clbrdrl\\brdrs\\clbrdrr\\brdrs";
  ASSERT_EQ(f.Load(Doc(Row(borders + "\\cellx2000" + borders + "\\cellx4000", {"A1", "B1"}) +
                       Row("\\trleft2000" + borders + "\\cellx4000", {"B2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->ColCount(), 2);
  const TRVTableCellData* empty = t->GetCells(1, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(DocumentText(*empty), "");
  EXPECT_FALSE(empty->VisibleBorders.Left);
  EXPECT_FALSE(empty->VisibleBorders.Right);
  EXPECT_EQ(CellText(*t, 1, 1), "B2");
  EXPECT_TRUE(t->GetCells(1, 1)->VisibleBorders.Left);
}

// The empty cell before a row that starts right of the whole table is as wide as the room
// left of the row less its gaps; a gap wider than that room gave a negative width, which the
// table reads as a percentage (and the RTF writer multiplied out of range).
TEST(BuilderTableTest, RowStartingRightOfTheTableWithAWideGapGetsNoNegativeWidth) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\cellx2000", {"A1"}) + Row("\\trleft3000\\trgaph2000\\cellx9000", {"B2"}))), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  const TRVTableCellData* before = t->GetCells(1, 0);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->BestWidth, 0);
}

TEST(BuilderTableTest, ShorterRowEndsWithEmptyBorderlessCells) {
  DocFixture f;
  const std::string borders = "\\clbrdrl\\brdrs\\clbrdrr\\brdrs";
  ASSERT_EQ(f.Load(Doc(Row(borders + "\\cellx2000" + borders + "\\cellx4000", {"A1", "B1"}) +
                       Row(borders + "\\cellx2000", {"A2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->ColCount(), 2);
  const TRVTableCellData* empty = t->GetCells(1, 1);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(DocumentText(*empty), "");
  EXPECT_FALSE(empty->VisibleBorders.Left);
}

TEST(BuilderTableTest, VerticalMergeMakesOneCellOverTwoRows) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\clvmgf\\cellx2000\\cellx4000", {"top", "B1"}) +
                       Row("\\clvmrg\\cellx2000\\cellx4000", {"lost", "B2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->RowCount(), 2);
  ASSERT_NE(t->GetCells(0, 0), nullptr);
  EXPECT_EQ(t->GetCells(0, 0)->RowSpan, 2);
  EXPECT_EQ(t->GetCells(1, 0), nullptr);
  EXPECT_EQ(CellText(*t, 0, 0), "top");
  EXPECT_EQ(CellText(*t, 1, 1), "B2");
  EXPECT_FALSE(DocumentText(f.doc).contains("lost"));
}

TEST(BuilderTableTest, HorizontalMergeJoinsCellsOfTheFirstRow) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\clmgf\\cellx2000\\clmrg\\cellx4000", {"wide", ""}) +
                       Row("\\cellx2000\\cellx4000", {"A2", "B2"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->ColCount(), 2);
  EXPECT_EQ(t->GetCells(0, 0)->ColSpan, 2);
  EXPECT_EQ(t->GetCells(0, 1), nullptr);
  EXPECT_EQ(CellText(*t, 0, 0), "wide");
}

TEST(BuilderTableTest, WidestRowWidthWins) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\trwWidth5000\\trftsWidth3\\cellx2000", {"A"}) +
                       Row("\\trwWidth6000\\trftsWidth3\\cellx2000", {"B"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->BestWidth, 400);
  DocFixture percent;
  ASSERT_EQ(percent.Load(Doc(Row("\\trftsWidth2\\trwWidth5000\\cellx2000", {"A"}))), rtf::rtf_ec_OK);
  EXPECT_EQ(FindTable(percent.doc)->BestWidth, -100);
}

TEST(BuilderTableTest, ContentAfterTheLastRowFollowsTheTable) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\cellx2000", {"A"}) + "\\pard\\intbl tail one\\par tail two\\pard\\par")),
            rtf::rtf_ec_OK);
  ASSERT_NE(FindTable(f.doc), nullptr);
  EXPECT_EQ(FindTable(f.doc)->RowCount(), 1);
  EXPECT_EQ(DocumentText(f.doc), "A\ntail one\ntail two");
  const int tail = f.FindText("tail one");
  ASSERT_GT(tail, 0);
  EXPECT_TRUE(f.doc.IsParaStart(tail));
  EXPECT_EQ(f.doc.GetItemStyle(tail - 1), richdoc::rvsTable);
}

TEST(BuilderTableTest, TableWithoutARowEndIsDroppedAndKeepsItsText) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc("before\\par\\trowd\\cellx2000\\pard\\intbl orphan\\par\\pard after\\par")), rtf::rtf_ec_OK);
  EXPECT_EQ(FindTable(f.doc), nullptr);
  EXPECT_EQ(DocumentText(f.doc), "before\norphan\nafter");
}

// Converters put every row and every cell in braces. The end of such a group takes back
// the \intbl of the paragraph inside it, and the table used to end there: only the first
// cell was left, as a loose paragraph, and the later cells were lost.
TEST(BuilderTableTest, CellsAndRowsInGroupsOfTheirOwnKeepTheTable) {
  const struct {
    const char* name;
    const char* rtf;
    int rows;
    const char* cells;  // cell texts in reading order, then the text after the table
  } cases[] = {
      {"each cell in a group", R"({\trowd\cellx2000\cellx4000 {\pard\intbl A1\cell}{\pard\intbl B1\cell}\row})", 1,
       "A1|B1|After"},
      {"two rows in groups",
       R"({\trowd\cellx2000\cellx4000 {\pard\intbl A1\cell}{\pard\intbl B1\cell}\row})"
       R"({\trowd\cellx2000\cellx4000 {\pard\intbl A2\cell}{\pard\intbl B2\cell}\row})",
       2, "A1|B1|A2|B2|After"},
      {"cell text in groups without \\intbl", R"(\trowd\cellx2000\cellx4000\pard\intbl {A1\cell}{B1\cell}\row)", 1,
       "A1|B1|After"},
      {"row definition inside the first cell's group",
       R"({\trowd\cellx2000\cellx4000\pard\intbl A1\cell}{\pard\intbl B1\cell}{\row})", 1, "A1|B1|After"},
      {"formatting groups in a cell", R"(\trowd\cellx2000\cellx4000{\pard\intbl {\b A}1\cell}{\pard\intbl B1\cell}\row)",
       1, "A1|B1|After"},
  };
  for (const auto& c : cases) {
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(std::string(c.rtf) + "\\pard After\\par")), rtf::rtf_ec_OK) << c.name;
    const TRVTableItemInfo* t = FindTable(f.doc);
    ASSERT_NE(t, nullptr) << c.name << ": the table was lost, its first cell left as a loose paragraph";
    EXPECT_EQ(t->RowCount(), c.rows) << c.name;
    EXPECT_EQ(t->ColCount(), 2) << c.name;
    EXPECT_EQ(DocumentText(f.doc).replace(QLatin1Char('\n'), QLatin1Char('|')), QString::fromLatin1(c.cells)) << c.name;
    EXPECT_TRUE(f.doc.IsParaStart(f.FindText("After"))) << c.name;
  }
}

TEST(BuilderTableTest, NestedTableBecomesAnItemOfItsCell) {
  DocFixture f;
  const std::string nested = "\\pard\\intbl\\itap2 in1\\nestcell in2\\nestcell"
                             "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}";
  ASSERT_EQ(f.Load(Doc("\\trowd\\cellx3000\\cellx5000" + nested + "\\pard\\intbl\\itap1 after nested\\cell B\\cell\\row")),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* outer = FindTable(f.doc);
  ASSERT_NE(outer, nullptr);
  ASSERT_EQ(outer->RowCount(), 1);
  ASSERT_EQ(outer->ColCount(), 2);
  const TRVTableCellData* cell = outer->GetCells(0, 0);
  const TRVTableItemInfo* inner = FindTable(*cell);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->ColCount(), 2);
  EXPECT_EQ(CellText(*inner, 0, 1), "in2");
  EXPECT_EQ(DocumentText(*cell), "in1\nin2\nafter nested");
  EXPECT_EQ(CellText(*outer, 0, 1), "B");
  EXPECT_EQ(FindTable(f.doc, 1), nullptr);
}

TEST(BuilderTableTest, BorderColoursAndStyles) {
  DocFixture uniform;
  const std::string red = "\\brdrs\\brdrw15\\brdrcf1";
  ASSERT_EQ(uniform.Load(Doc(Row("\\trbrdrl" + red + "\\trbrdrr" + red + "\\clbrdrl" + red + "\\clbrdrr" + red +
                                     "\\cellx2000",
                                 {"A"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(uniform.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->CellBorderStyle, richdoc::rvtbColor);
  EXPECT_EQ(t->BorderStyle, richdoc::rvtbColor);
  EXPECT_EQ(t->BorderColor, graphics::TColor(0x0000FF));
  EXPECT_EQ(t->GetCells(0, 0)->BorderColor, graphics::TColor(0x0000FF));
  EXPECT_EQ(t->CellBorderWidth, 1);
  EXPECT_EQ(t->BorderWidth, 0) << "no spacing and equal widths: the cells' borders are the table's";

  DocFixture mixed;
  ASSERT_EQ(mixed.Load(Doc(Row("\\clbrdrl" + red + "\\clbrdrr\\brdrs\\brdrcf2\\cellx2000", {"A"}))), rtf::rtf_ec_OK);
  EXPECT_EQ(FindTable(mixed.doc)->CellBorderStyle, richdoc::rvtbLoweredColor);
}

TEST(BuilderTableTest, CellColourAlignmentAndHeight) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\trrh600\\clcbpat1\\clvertalc\\cellx2000\\clvertalb\\cellx4000", {"A", "B"}))),
            rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetCells(0, 0)->Color, graphics::TColor(0x0000FF));
  EXPECT_EQ(t->GetCells(0, 1)->Color, graphics::clNone);
  EXPECT_EQ(t->GetCells(0, 0)->VAlign, richdoc::rvcMiddle);
  EXPECT_EQ(t->GetCells(0, 1)->VAlign, richdoc::rvcBottom);
  EXPECT_EQ(t->GetCells(0, 0)->BestHeight, 40);
}

TEST(BuilderTableTest, PageBreakBeforeATableGoesToTheTable) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc("before\\par\\page " + Row("\\cellx2000", {"A"}) + "\\pard after\\par")), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->PageBreakBefore());
  EXPECT_FALSE(f.doc.GetItem(f.FindText("after"))->PageBreakBefore());
}

TEST(BuilderTableTest, RowAlignmentGivesTheTableItsParagraph) {
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row("\\cellx2000", {"A"}) + Row("\\trqc\\cellx2000", {"B"}))), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(f.style.ParaStyle(t->ParaNo).Alignment, richdoc::rvaCenter);
}

}  // namespace

namespace {

// \trqc and \trqr place the table; they come before the table's first paragraph. A table of
// one row used to come out left-aligned (the alignment was forgotten as the table started),
// and the RTF writer wrote no alignment at all, so a centred table of the editor lost it.
TEST(BuilderTableTest, RowAlignmentPlacesTheTableAndSurvivesAnRtfSave) {
  struct Case {
    const char* what;
    std::string rows;
    richdoc::TRVAlignment align;
  };
  const std::string row = "\\pard\\intbl A\\cell\\row";
  const Case cases[] = {
      {"one row, centred", "\\trowd\\trqc\\cellx2000" + row, richdoc::rvaCenter},
      {"one row, right", "\\trowd\\trqr\\cellx2000" + row, richdoc::rvaRight},
      {"two rows, centred", "\\trowd\\trqc\\cellx2000" + row + "\\trowd\\trqc\\cellx2000" + row, richdoc::rvaCenter},
      {"no alignment", "\\trowd\\cellx2000" + row, richdoc::rvaLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto tableAlign = [](buildertest::DocFixture& f) {
      for (int i = 0; i < f.doc.Count(); ++i)
        if (dynamic_cast<const richdoc::TRVTableItemInfo*>(f.doc.GetItem(i))) return f.ParaStyleOf(i).Alignment;
      ADD_FAILURE() << "no table";
      return richdoc::rvaJustify;
    };
    buildertest::DocFixture f;
    ASSERT_EQ(f.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + c.rows + "\\pard after\\par}"), rtf::rtf_ec_OK);
    EXPECT_EQ(tableAlign(f), c.align);
    buildertest::DocFixture back;
    ASSERT_EQ(back.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
    EXPECT_EQ(tableAlign(back), c.align) << "after an RTF save";
  }
}

}  // namespace

namespace {

// Word processors keep a cell at the width its \cellx edges give it: an edge wider than the
// others takes its room from the cell's text. The layout used to add such an edge to the
// column, so a 3 pt edge made its column 3 px wider than its neighbours and the table wider
// than the file's 9000 twips (205, 205 and 200 px for three 3000-twip cells).
TEST(BuilderTableTest, WideEdgesKeepTheColumnsAtTheirCellEdges) {
  struct Case {
    const char* what;
    std::string firstCell;  // border keywords of the first cell
    int contentWidth;       // of the first cell: 200 px less padding (7 + 7), its edges and the shared one
  };
  const std::string thin = "\\brdrs\\brdrw10";
  const std::string box = "\\clbrdrt" + thin + "\\clbrdrl" + thin + "\\clbrdrb" + thin + "\\clbrdrr" + thin;
  const Case cases[] = {
      {"thin edges", box, 200 - 14 - 1},
      {"3 pt left edge", "\\clbrdrt" + thin + "\\clbrdrl\\brdrs\\brdrw60\\clbrdrb" + thin + "\\clbrdrr" + thin, 200 - 14 - 4},
      {"3 pt left and right edges",
       "\\clbrdrt" + thin + "\\clbrdrl\\brdrs\\brdrw60\\clbrdrb" + thin + "\\clbrdrr\\brdrs\\brdrw60", 200 - 14 - 4 - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    const std::string row = "\\trpaddl108\\trpaddr108\\trpaddfl3\\trpaddfr3" + c.firstCell + "\\cellx3000" + box +
                            "\\cellx6000" + box + "\\cellx9000";
    const std::string text = "AAAA AAAA AAAA AAAA AAAA AAAA AAAA AAAA";
    ASSERT_EQ(f.Load(Doc(Row(row, {text, text, text}))), rtf::rtf_ec_OK);
    const TRVTableItemInfo* t = FindTable(f.doc);
    ASSERT_NE(t, nullptr);
    f.doc.Format(1000);
    const auto& layout = t->LayoutCache();
    ASSERT_EQ(layout.ColumnLeft().size(), 3u);
    const auto& left = layout.ColumnLeft();
    EXPECT_EQ(left[1] - left[0], 200) << "3000 twips; a wide edge used to widen its column";
    EXPECT_EQ(left[2] - left[1], 200);
    EXPECT_EQ(layout.Width(), 601) << "9000 twips and the last cell's right edge";
    EXPECT_EQ(layout.Cells()[0].ContentWidth, c.contentWidth);
  }
}

}  // namespace

namespace {

// \trgaph alone gave no padding, so the text of a table written with only \trgaph108 (older
// Word, many converters) touched its cell edges; word processors pad the left and right by
// \trgaph wherever \trpaddl or \trpaddr does not say otherwise, and nothing above or below.
TEST(BuilderTableTest, TrgaphPadsTheLeftAndRightWhereTheRowGivesNoPadding) {
  struct Case {
    const char* what;
    std::string row;
    int tablePadding;               // CellPadding, px
    std::array<int, 4> cellPadding;  // the cells' own, -1: the table's
    int bestWidth;                  // of the first cell: 3000 twips (200 px) less its padding
  };
  const Case cases[] = {
      {"\\trgaph300 alone", "\\trgaph300", 20, {-1, -1, -1, -1}, 200 - 40},
      {"\\trgaph108 alone", "\\trgaph108\\trleft-108", 7, {-1, -1, -1, -1}, 207 - 14},  // from -108
      {"\\trpaddl and \\trpaddr win", "\\trgaph300\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3", 0, {-1, -1, -1, -1}, 200},
      {"\\trpaddl alone: \\trgaph on the right", "\\trgaph300\\trpaddl60\\trpaddfl3", 12, {4, -1, 20, -1}, 200 - 24},
      {"\\trpaddr alone: \\trgaph on the left", "\\trgaph300\\trpaddr60\\trpaddfr3", 12, {20, -1, 4, -1}, 200 - 24},
      {"no \\trgaph", "", 0, {-1, -1, -1, -1}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocFixture f;
    ASSERT_EQ(f.Load(Doc(Row(c.row + "\\cellx3000\\cellx6000", {"A", "B"}))), rtf::rtf_ec_OK);
    const TRVTableItemInfo* t = FindTable(f.doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->CellPadding, c.tablePadding) << "\\trgaph alone used to give 0";
    EXPECT_EQ(t->CellVPadding, 0);
    EXPECT_EQ(t->GetCells(0, 0)->Padding, c.cellPadding);
    EXPECT_EQ(t->GetCells(0, 0)->BestWidth, c.bestWidth);
  }
}

}  // namespace

namespace {

// The table's cell border width, which touching cells share, was the average of all edges:
// thin lines with a few 3 pt edges shared 2 px, and since an RTF save writes a 1 px edge as
// 15 twips (a file's 10 twips read as 1 px too), a save and reload moved every cell. It is
// now the width most edges have, and a save keeps the cells where they were.
TEST(BuilderTableTest, TheSharedCellBorderIsTheCommonEdgeAndSurvivesAnRtfSave) {
  const std::string thin = "\\brdrs\\brdrw10", wide = "\\brdrs\\brdrw60";
  const std::string row = "\\trgaph108\\clbrdrt" + thin + "\\clbrdrl" + wide + "\\clbrdrb" + thin + "\\clbrdrr" + wide +
                          "\\cellx3000\\clbrdrt" + thin + "\\clbrdrl" + thin + "\\clbrdrb" + wide + "\\clbrdrr" + thin +
                          "\\cellx6000";
  DocFixture f;
  ASSERT_EQ(f.Load(Doc(Row(row, {"AAAA AAAA AAAA AAAA AAAA AAAA", "B"}) + Row(row, {"x", "y"}))), rtf::rtf_ec_OK);
  const TRVTableItemInfo* t = FindTable(f.doc);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->CellBorderWidth, 1) << "the average of 10 and 60 twips gave 2";
  DocFixture back;
  ASSERT_EQ(back.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  const TRVTableItemInfo* saved = FindTable(back.doc);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->CellBorderWidth, 1);
  f.doc.Format(800);
  back.doc.Format(800);
  const auto& before = t->LayoutCache().Cells();
  const auto& after = saved->LayoutCache().Cells();
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].Box, before[i].Box);
    EXPECT_EQ(after[i].ContentOrigin, before[i].ContentOrigin);
  }
}

}  // namespace
