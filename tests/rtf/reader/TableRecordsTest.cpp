// The row definition the reader keeps for tables: what each row and cell keyword stores,
// and what the builder sees at a row end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtf/reader/RtfReader.h"

namespace {

using rtf::TRVRTFCellProperties;
using rtf::TRVRTFReader;
using rtf::TRVRTFRowProperties;

// Copies of the row definition at each row end.
struct RowRecorder {
  TRVRTFReader reader;
  std::vector<TRVRTFRowProperties> rows;
  std::vector<std::size_t> cellsBeforeRowEnd;  // cells held at the last text before \row

  // Both handlers capture this, so a recorder must not be moved or copied after construction.
  RowRecorder() {
    reader.OnTable = [this](TRVRTFReader& r, rtf::TRVRTFTableEventKind kind) {
      if (kind != rtf::rvf_tbl_RowEnd) return;
      TRVRTFRowProperties copy;
      // The definition is copied because the reader goes on changing its own while later rows are
      // read. HeaderRow is set separately, so the copy has it whatever Assign carries over.
      copy.Assign(r.CurrentState().GetRowProps());
      copy.HeaderRow = r.CurrentState().GetRowProps().HeaderRow;
      rows.push_back(std::move(copy));
    };
    reader.OnNewText = [this](TRVRTFReader& r, const std::string&, rtf::TRVRTFPosition) {
      // RowFormat is null while no row definition exists; such text adds no entry.
      if (r.CurrentState().RowFormat) cellsBeforeRowEnd.push_back(r.CurrentState().RowFormat->Cells.Count());
    };
  }
  // The colour table starts with an empty entry, so index 0 is the automatic colour, 1 is black
  // and 2 is white. The colour keywords in the tests below count on this order.
  rtf::TRVRTFErrorCode Read(const std::string& body) {
    return reader.ReadFromString("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}" + body + "}");
  }
  // at() throws when the row was never recorded, which fails the test instead of reading past the
  // vector.
  const TRVRTFCellProperties& Cell(std::size_t row, std::size_t cell) const { return rows.at(row).Cells.Get(cell); }
};

// \brdrs, \brdrw15 and \brdrcf1 name no side; they act on the border opened last, here the row's
// left one from \trbrdrl.
TEST(TableRecordsTest, RowKeywordsFillTheRowDefinition) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\trgaph108\\trleft-108\\trrh300\\trhdr\\trpaddl55\\trpaddfl3\\trpaddr66\\trpaddfr1"
                     "\\trspdt20\\trspdft3\\trbrdrl\\brdrs\\brdrw15\\brdrcf1\\cellx1000\\cellx2000"
                     "\\pard\\intbl a\\cell b\\cell\\row"),
            rtf::rtf_ec_OK);
  ASSERT_EQ(rec.rows.size(), 1u);
  const TRVRTFRowProperties& row = rec.rows[0];
  EXPECT_EQ(row.GapHTw, 108);
  EXPECT_EQ(row.LeftTw, -108);
  EXPECT_EQ(row.RowHeightTw, 300);
  EXPECT_TRUE(row.HeaderRow);
  EXPECT_EQ(row.GetPaddingTw(rtf::rtf_side_Left), 55);
  EXPECT_TRUE(row.GetUsePadding(rtf::rtf_side_Left));
  EXPECT_EQ(row.GetPaddingTw(rtf::rtf_side_Right), 66);
  EXPECT_FALSE(row.GetUsePadding(rtf::rtf_side_Right)) << "unit 1 is not twips";
  EXPECT_EQ(row.GetSpacingTw(rtf::rtf_side_Top), 20);
  EXPECT_TRUE(row.GetUseSpacing(rtf::rtf_side_Top));
  const rtf::TRVRTFBorderSide* left = row.RowBorder.Sides(rtf::rtf_side_Left);
  // Sides gives null for a side that was never set, so the pointer is checked before its fields
  // are read.
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->LineKind, rtf::rtf_brdr_SingleThickness);
  EXPECT_EQ(left->LineWidthTw, 15);
  EXPECT_EQ(left->LineColor, graphics::clBlack);
  ASSERT_EQ(row.Cells.Count(), 2u);
  EXPECT_EQ(rec.Cell(0, 0).RightEdgeTw, 1000);
  EXPECT_EQ(rec.Cell(0, 1).RightEdgeTw, 2000);
}

// Each \cellx closes the open cell and opens another. Two of them therefore leave three cells
// while the text is read: two closed and one still open. The row end drops the open one, so the
// builder sees 2.
TEST(TableRecordsTest, TwoCellxHoldThreeCellsUntilTheRowEnds) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"), rtf::rtf_ec_OK);
  // back() on an empty vector is undefined, hence the ASSERT.
  ASSERT_FALSE(rec.cellsBeforeRowEnd.empty());
  EXPECT_EQ(rec.cellsBeforeRowEnd.back(), 3u);
  ASSERT_EQ(rec.rows.size(), 1u);
  EXPECT_EQ(rec.rows[0].Cells.Count(), 2u);
}

// Cell keywords come before the \cellx that ends their cell: those up to \cellx1000 belong to the
// first cell, the rest to the second.
TEST(TableRecordsTest, CellKeywordsActOnTheCellTheirCellxCloses) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\clvmgf\\clvmrg\\clmgf\\clvertalc\\clcbpat2\\clbrdrt\\brdrdb\\brdrw30\\cellx1000"
                     "\\clmrg\\clvertalb\\clbrdrb\\brdrs\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"),
            rtf::rtf_ec_OK);
  const TRVRTFCellProperties& first = rec.Cell(0, 0);
  EXPECT_EQ(first.VertMerge, rtf::rtf_cm_First) << "\\clvmrg after \\clvmgf keeps the start";
  EXPECT_EQ(first.HorzMerge, rtf::rtf_cm_First);
  EXPECT_EQ(first.VertAlign, rtf::rtf_val_Center);
  EXPECT_EQ(first.CellColor, graphics::clWhite);
  ASSERT_NE(first.CellBorder.Sides(rtf::rtf_side_Top), nullptr);
  EXPECT_EQ(first.CellBorder.Sides(rtf::rtf_side_Top)->LineKind, rtf::rtf_brdr_Double);
  EXPECT_EQ(first.CellBorder.Sides(rtf::rtf_side_Top)->LineWidthTw, 30);
  // \clbrdrb stands after \cellx1000, so it must not reach back to the first cell.
  EXPECT_EQ(first.CellBorder.Sides(rtf::rtf_side_Bottom), nullptr);
  const TRVRTFCellProperties& second = rec.Cell(0, 1);
  EXPECT_EQ(second.HorzMerge, rtf::rtf_cm_Merged);
  EXPECT_EQ(second.VertAlign, rtf::rtf_val_Bottom);
  ASSERT_NE(second.CellBorder.Sides(rtf::rtf_side_Bottom), nullptr);
}

TEST(TableRecordsTest, WidthsInTwipsOrFiftiethsOfAPercent) {
  struct Case {
    const char* keywords;
    int expected;
  };
  // A negative width counts fiftieths of a percent: -2500 is 50 percent. The number and unit 2 may
  // come in either order. For unit 1 the order matters: it clears a width already stored, but a
  // width that follows it is kept.
  const Case cases[] = {
      {"\\clftsWidth2\\clwWidth2500", -2500},
      {"\\clwWidth2500\\clftsWidth2", -2500},
      {"\\clftsWidth1\\clwWidth2500", 2500},
      {"\\clwWidth2500\\clftsWidth1", 0},
      {"\\clwWidth2500\\clftsWidth3", 2500},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps a width or unit from one input out of the next.
    RowRecorder rec;
    ASSERT_EQ(rec.Read(std::string("\\trowd") + c.keywords + "\\cellx1000\\pard\\intbl a\\cell\\row"), rtf::rtf_ec_OK);
    EXPECT_EQ(rec.Cell(0, 0).PreferredWidth, c.expected) << c.keywords;
  }
  RowRecorder table;
  ASSERT_EQ(table.Read("\\trowd\\trftsWidth2\\trwWidth5000\\cellx1000\\pard\\intbl a\\cell\\row"), rtf::rtf_ec_OK);
  // 5000 fiftieths are 100 percent, negative by the same rule as for cells.
  EXPECT_EQ(table.rows[0].TableWidth, -5000);
}

TEST(TableRecordsTest, ShadingMixesCellAndPatternColoursAtTheRowEnd) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\clcbpat2\\clcfpat1\\clshdng2500\\cellx1000\\pard\\intbl a\\cell\\row"), rtf::rtf_ec_OK);
  // \clshdng counts hundredths of a percent, so 2500 lays 25 percent of the black pattern over the
  // white cell: 255 * 0.75 = 191, which is 0xBF in each channel.
  EXPECT_EQ(rec.Cell(0, 0).CellColor, graphics::TColor(0xBFBFBF));
  // The level is already mixed into CellColor; left in place, it would let a builder shade the
  // cell twice.
  EXPECT_EQ(rec.Cell(0, 0).ShadingLevel, 0);
}

// The second row has no \trowd or \cellx, so its cells come from the row before. Its count is 2
// and not 3, because what is reused is the definition after the open cell was dropped.
TEST(TableRecordsTest, RowsWithoutTrowdReuseTheFinishedDefinition) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                     "\\pard\\intbl c\\cell d\\cell\\row"),
            rtf::rtf_ec_OK);
  ASSERT_EQ(rec.rows.size(), 2u);
  EXPECT_EQ(rec.rows[1].Cells.Count(), 2u);
  EXPECT_EQ(rec.Cell(1, 1).RightEdgeTw, 2000);
}

// The inner row ends first, so rows[0] is the nested row with edge 1000. Its \trowd stands inside
// the \nesttableprops group, and closing that group brings back the outer definition. Without
// that, rows[1] would end at 1000 and not at 3000.
TEST(TableRecordsTest, NestedRowDefinitionIsUndoneWithItsGroup) {
  RowRecorder rec;
  ASSERT_EQ(rec.Read("\\trowd\\cellx3000\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
                     "\\pard\\intbl\\itap1 \\cell\\row"),
            rtf::rtf_ec_OK);
  ASSERT_EQ(rec.rows.size(), 2u);
  EXPECT_EQ(rec.Cell(0, 0).RightEdgeTw, 1000);
  EXPECT_EQ(rec.Cell(1, 0).RightEdgeTw, 3000);
}

}  // namespace
