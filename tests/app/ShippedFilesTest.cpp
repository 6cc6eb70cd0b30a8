// The files the build puts beside the program: "Readme.rvf", which the editor shows at
// start-up, and "default.bmp", which replaces pictures an RVF file holds without data.

#include <gtest/gtest.h>

#include <QImage>

#include "richdoc/files/RVFFile.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace {

// Loads the two files from the directory LT_BIN_DIR names at compile time and compares them with
// fixed expectations. The document test walks the top-level items once, tallying pictures and
// markers and keeping the table for the cell checks, so editing the readme's text or layout can
// mean updating the numbers here.
const QString kBinDir = QStringLiteral(LT_BIN_DIR);

// Joins the item texts with no separator, so a result does not depend on how a cell's text is
// split into items, and paragraph breaks leave no trace.
QString CellText(const richdoc::TRVTableCellData& cell) {
  QString text;
  for (int i = 0; i < cell.Count(); ++i) text += cell.GetItemText(i);
  return text;
}

TEST(ShippedFilesTest, ReadmeLoadsWholeWithItsPictureTableAndLists) {
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  ASSERT_TRUE(richdoc::LoadRVF(doc, kBinDir + QStringLiteral("/Readme.rvf"))) << doc.FileError.toStdString();
  EXPECT_EQ(doc.RVFWarnings, 0u);
  ASSERT_GT(doc.Count(), 0);
  EXPECT_EQ(doc.GetItemText(0), QStringLiteral("Lumentile"));

  int pictures = 0;
  int markers = 0;
  const richdoc::TRVTableItemInfo* table = nullptr;
  for (int i = 0; i < doc.Count(); ++i) {
    const richdoc::TCustomRVItemInfo* item = doc.GetItem(i);
    if (const auto* picture = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(item)) {
      ++pictures;
      EXPECT_TRUE(picture->Valid);
      // The 48-pixel-wide default.bmp would fail this check, so a picture it had replaced cannot
      // pass for the real one.
      EXPECT_GT(picture->OwnWidth(), 300) << "the picture drawn by readme-art";
    }
    if (dynamic_cast<const richdoc::TRVMarkerItemInfo*>(item)) ++markers;
    // With several tables the last one wins; their number is not checked.
    if (const auto* t = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) table = t;
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(markers, 8) << "five numbered steps and three bullets";
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->ColCount(), 2);
  // The fixed indexes below reach row 9 and column 1, so a smaller table must stop the test here.
  ASSERT_EQ(table->RowCount(), 10);
  EXPECT_EQ(CellText(*table->GetCells(0, 0)), QStringLiteral("Key"));
  EXPECT_EQ(CellText(*table->GetCells(7, 0)), QStringLiteral("*"));
  EXPECT_EQ(CellText(*table->GetCells(7, 1)), QStringLiteral("the help; any key goes back"));
  EXPECT_EQ(CellText(*table->GetCells(8, 1)), QStringLiteral("the menu: Contents, Help, Exit"));
  EXPECT_EQ(CellText(*table->GetCells(9, 0)), QStringLiteral("drag"));
}

TEST(ShippedFilesTest, DefaultPictureIsAReadableBitmap) {
  const QImage image(kBinDir + QStringLiteral("/default.bmp"), "BMP");
  // QImage reports a missing or undecodable file only by being null.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(48, 48));
}

}  // namespace
