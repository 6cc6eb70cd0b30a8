// Every real RTF file, once loaded, goes through the document formats and comes back the same:
// RVF (both modes) gives the identical document, and our RTF gives the same text with the
// same formatting on every character, the same tables, markers and pictures.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QFile>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "pictures/Picture.h"
#include "richdoc/files/RVFFile.h"
#include "richdoc/model/RVMarkerItem.h"
#include "richdoc/model/RVPictureItems.h"
#include "richdoc/files/RVRTFWriter.h"
#include "richdoc/model/RVTableItem.h"
#include "richdoc/model/TRVImageList.h"
#include "richdoc/model/TRVListInfo.h"

namespace {

using buildertest::DocFixture;

std::vector<std::string> RealFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LT_TEST_DATA_DIR) + "/rtf")) {
    if (entry.path().extension() == ".rtf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What a picture must keep: the encoding it was read in, its bytes and its shown size.
struct PictureKind {
  std::string format;
  std::vector<std::uint8_t> data;
  int width = 0, height = 0;
  bool operator==(const PictureKind&) const = default;
};

struct Counts {
  int tables = 0, pictures = 0, markers = 0, cells = 0;
  std::vector<PictureKind> pictureKinds;
  bool operator==(const Counts&) const = default;
};

void Count(const richdoc::TCustomRVData& data, Counts& counts) {
  for (int i = 0; i < data.Count(); ++i) {
    const richdoc::TCustomRVItemInfo* item = data.GetItem(i);
    if (const auto* picture = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(item)) {
      ++counts.pictures;
      PictureKind kind;
      if (picture->Graphic) {
        kind.format = picture->Graphic->FormatName();
        kind.data = picture->Graphic->OriginalData();
      }
      kind.width = picture->DesiredSize().width();
      kind.height = picture->DesiredSize().height();
      counts.pictureKinds.push_back(std::move(kind));
    }
    if (dynamic_cast<const richdoc::TRVMarkerItemInfo*>(item)) ++counts.markers;
    if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) {
      ++counts.tables;
      for (int r = 0; r < table->RowCount(); ++r)
        for (int c = 0; c < table->ColCount(); ++c)
          if (const auto* cell = table->GetCells(r, c)) {
            ++counts.cells;
            Count(*cell, counts);
          }
    }
  }
}

// Each character with the look of its run; the look is what a reader must give back.
struct StyledChar {
  QChar ch;
  QString font;
  int size;
  std::uint32_t style;
  graphics::TColor color;
  bool operator==(const StyledChar&) const = default;
};

void Styled(const richdoc::TCustomRVData& data, const richdoc::TRVStyle& style, std::vector<StyledChar>& out) {
  for (int i = 0; i < data.Count(); ++i) {
    const richdoc::TCustomRVItemInfo* item = data.GetItem(i);
    if (const auto* table = dynamic_cast<const richdoc::TRVTableItemInfo*>(item)) {
      for (int r = 0; r < table->RowCount(); ++r)
        for (int c = 0; c < table->ColCount(); ++c)
          if (const auto* cell = table->GetCells(r, c)) Styled(*cell, style, out);
      continue;
    }
    if (!item->IsText()) continue;
    const richdoc::TFontInfo& f = style.TextStyles.at(static_cast<size_t>(item->StyleNo));
    for (const QChar ch : data.GetItemText(i)) {
      if (!ch.isSpace()) out.push_back({ch, f.FontName, f.Size, f.Style, f.Color});
    }
  }
}

// Marker texts go to RTF with RTF's placeholders: a byte per level number and its places in
// \levelnumbers. Other word processors show a literal "%s" otherwise.
TEST(RtfWriterLists, LevelTextsUseRtfPlaceholders) {
  struct Case {
    const char* format;
    const char* rtf;
  };
  const Case kCases[] = {
      {"%s.", R"({\leveltext\'02\'00.;}{\levelnumbers\'01;})"},
      {"%0:s.%1:s)", R"({\leveltext\'04\'00.\'01);}{\levelnumbers\'01\'03;})"},
      {"(%s%%", R"({\leveltext\'03(\'00%;}{\levelnumbers\'02;})"},
  };
  for (const Case& c : kCases) {
    DocFixture f;
    richdoc::TRVListInfo list;
    richdoc::TRVListLevel level;
    level.ListType = richdoc::rvlstDecimal;
    level.FormatString = QString::fromLatin1(c.format);
    list.Levels = {level, level};
    f.style.ListStyles.push_back(list);
    auto marker = std::make_unique<richdoc::TRVMarkerItemInfo>(static_cast<int>(f.style.ListStyles.size()) - 1, 0);
    marker->ParaNo = 0;
    f.doc.AddItem(QString(), std::move(marker));
    f.doc.AddNL(QStringLiteral("item"), 0, -1);
    const QByteArray rtf = richdoc::SaveRTFToBytes(f.doc);
    EXPECT_TRUE(rtf.contains(c.rtf)) << c.format << "\n" << rtf.toStdString();
  }
}

// Two tables one right after the other stay two tables, in the main text and in a cell: RTF
// readers join rows that follow rows, so the writer puts an empty paragraph between them.
TEST(RtfWriterTables, AdjacentTablesStayApart) {
  auto addTables = [](richdoc::TCustomRVData& data) {
    for (const int rows : {2, 3}) {
      auto table = std::make_unique<richdoc::TRVTableItemInfo>(rows, rows == 2 ? 2 : 1, data.GetRVStyle());
      table->ForEachCell([](int r, int c, richdoc::TRVTableCellData& cell) {
        cell.AddNL(QStringLiteral("%1,%2").arg(r).arg(c), 0, 0);
      });
      table->ParaNo = 0;
      data.AddItem(QString(), std::move(table));
    }
  };
  DocFixture f;
  addTables(f.doc);
  auto outer = std::make_unique<richdoc::TRVTableItemInfo>(1, 1, f.doc.GetRVStyle());
  addTables(*outer->GetCells(0, 0));
  outer->ParaNo = 0;
  f.doc.AddItem(QString(), std::move(outer));

  DocFixture copy;
  ASSERT_EQ(copy.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  // The tables' row counts; the paragraphs between them must be empty.
  auto shapes = [](const richdoc::TCustomRVData& data) {
    std::vector<int> rows;
    for (int i = 0; i < data.Count(); ++i) {
      if (const auto* t = dynamic_cast<const richdoc::TRVTableItemInfo*>(data.GetItem(i)))
        rows.push_back(t->RowCount());
      else
        EXPECT_EQ(data.GetItemText(i), QString()) << "item " << i;
    }
    return rows;
  };
  EXPECT_EQ(shapes(copy.doc), (std::vector<int>{2, 3, 1}));
  const auto* outerCopy = dynamic_cast<const richdoc::TRVTableItemInfo*>(copy.doc.GetItem(copy.doc.Count() - 1));
  ASSERT_NE(outerCopy, nullptr);
  EXPECT_EQ(shapes(*outerCopy->GetCells(0, 0)), (std::vector<int>{2, 3}));
}

// Colours that only a table or a cell border uses still reach the colour table: the cells
// read back with the table's colour, not with a colour number past the table's end.
TEST(RtfWriterTables, TableColoursAreInTheColourTable) {
  DocFixture f;
  auto table = std::make_unique<richdoc::TRVTableItemInfo>(1, 2, f.doc.GetRVStyle());
  table->Color = graphics::RGBColor(0x24, 0xC7, 0xEA);
  table->GetCells(0, 1)->Color = graphics::RGBColor(0x12, 0x34, 0x56);
  table->ParaNo = 0;
  f.doc.AddItem(QString(), std::move(table));
  DocFixture copy;
  ASSERT_EQ(copy.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  ASSERT_EQ(copy.doc.Count(), 1);
  const auto* read = dynamic_cast<const richdoc::TRVTableItemInfo*>(copy.doc.GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetCells(0, 0)->Color, graphics::RGBColor(0x24, 0xC7, 0xEA));
  EXPECT_EQ(read->GetCells(0, 1)->Color, graphics::RGBColor(0x12, 0x34, 0x56));
}

// Padding by side and each edge's line came back as the table's one padding and one solid
// width: our RTF did not write them.
TEST(RtfWriterTables, CellPaddingAndEdgesSurvive) {
  DocFixture f;
  auto table = std::make_unique<richdoc::TRVTableItemInfo>(1, 2, f.doc.GetRVStyle());
  table->CellPadding = 3;
  table->CellVPadding = 1;
  table->CellBorderWidth = 1;
  richdoc::TRVTableCellData& cell = *table->GetCells(0, 0);
  cell.Padding = {0, 6, 5, -1};
  cell.VisibleBorders.SetAll(true);
  cell.SideWidths = {2, 6, -1, 3};
  cell.SideStyles = {richdoc::rvesDotted, richdoc::rvesDouble, richdoc::rvesSolid, richdoc::rvesDashed};
  cell.SideColors = {graphics::RGBColor(255, 0, 0), graphics::clNone, graphics::clNone, graphics::RGBColor(0, 0, 255)};
  table->ParaNo = 0;
  f.doc.AddItem(QString(), std::move(table));
  DocFixture copy;
  ASSERT_EQ(copy.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  const auto* read = dynamic_cast<const richdoc::TRVTableItemInfo*>(copy.doc.GetItem(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CellPadding, 3);
  EXPECT_EQ(read->CellVPadding, 1);
  const richdoc::TRVTableCellData& back = *read->GetCells(0, 0);
  EXPECT_EQ(back.Padding, (std::array<int, 4>{0, 6, 5, -1}));
  EXPECT_EQ(back.SideWidths, (std::array<int, 4>{2, 6, 1, 3}));
  EXPECT_EQ(back.SideStyles, cell.SideStyles);
  EXPECT_EQ(back.SideColors[0], graphics::RGBColor(255, 0, 0));
  EXPECT_EQ(back.SideColors[3], graphics::RGBColor(0, 0, 255));
  EXPECT_EQ(read->GetCells(0, 1)->Padding, (std::array<int, 4>{-1, -1, -1, -1}));
}

// Bullets and hot spots have no RTF word: their images are written as pictures, so that
// other readers (and ours) keep something in their place.
TEST(RtfWriterPictures, BulletsAndHotSpotsGoAsPictures) {
  DocFixture f;
  f.doc.AddNL(QStringLiteral("before"), 0, 0);
  auto bullet = std::make_unique<richdoc::TRVBulletItemInfo>(1, nullptr);
  bullet->ParaNo = 0;
  f.doc.AddItem(QString(), std::move(bullet));
  auto hotspot = std::make_unique<richdoc::TRVHotspotItemInfo>(3, 4, nullptr);
  hotspot->ParaNo = 0;
  f.doc.AddItem(QString(), std::move(hotspot));
  DocFixture copy;
  ASSERT_EQ(copy.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
  std::vector<QSize> sizes;
  for (int i = 0; i < copy.doc.Count(); ++i)
    if (const auto* pic = dynamic_cast<const richdoc::TRVGraphicItemInfo*>(copy.doc.GetItem(i)))
      sizes.push_back(pic->Picture().size());
  const QSize own = richdoc::TRVImageList::Default().Image(1).size();
  EXPECT_EQ(sizes, (std::vector<QSize>{own, richdoc::TRVImageList::Default().Image(3).size()}));
}

// Best widths and heights come back as they were: percentages as percentages, pixels as
// pixels, for the table and for each cell.
TEST(RtfWriterTables, BestSizesSurvive) {
  const int tableWidths[] = {0, -90, 400};
  for (const int tableWidth : tableWidths) {
    DocFixture f;
    auto table = std::make_unique<richdoc::TRVTableItemInfo>(2, 3, f.doc.GetRVStyle());
    table->BestWidth = tableWidth;
    table->GetCells(0, 0)->BestWidth = -16;
    table->GetCells(0, 1)->BestWidth = 100;
    table->GetCells(1, 2)->BestHeight = 30;
    table->ParaNo = 0;
    f.doc.AddItem(QString(), std::move(table));
    DocFixture copy;
    ASSERT_EQ(copy.Load(richdoc::SaveRTFToBytes(f.doc).toStdString()), rtf::rtf_ec_OK);
    const auto* read = dynamic_cast<const richdoc::TRVTableItemInfo*>(copy.doc.GetItem(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->BestWidth, tableWidth);
    EXPECT_EQ(read->GetCells(0, 0)->BestWidth, -16) << tableWidth;
    EXPECT_EQ(read->GetCells(0, 1)->BestWidth, 100) << tableWidth;
    EXPECT_EQ(read->GetCells(0, 2)->BestWidth, 0) << tableWidth;
    EXPECT_EQ(read->GetCells(1, 2)->BestHeight, 30) << tableWidth;
  }
}

class RoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTrip, RvfGivesTheIdenticalDocument) {
  DocFixture source;
  ASSERT_EQ(rtf::LoadRTF(source.doc, GetParam()), rtf::rtf_ec_OK);
  for (const bool binary : {true, false}) {
    source.doc.RVFOptions = binary ? richdoc::kDefaultRVFOptions
                                   : richdoc::kDefaultRVFOptions & ~static_cast<std::uint32_t>(richdoc::rvfoSaveBinary);
    const QByteArray bytes = richdoc::SaveRVFToBytes(source.doc);
    DocFixture copy;
    copy.doc.RVFOptions = source.doc.RVFOptions;
    const richdoc::TRVFLoadResult result = richdoc::LoadRVFFromBytes(copy.doc, bytes);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(richdoc::SaveRVFToBytes(copy.doc), bytes) << (binary ? "binary" : "text");
  }
}

TEST_P(RoundTrip, RtfGivesTheSameTextFormattingAndStructure) {
  DocFixture source;
  ASSERT_EQ(rtf::LoadRTF(source.doc, GetParam()), rtf::rtf_ec_OK);
  const QByteArray rtfBytes = richdoc::SaveRTFToBytes(source.doc);
  DocFixture copy;
  ASSERT_EQ(copy.Load(rtfBytes.toStdString()), rtf::rtf_ec_OK);
  Counts a, b;
  Count(source.doc, a);
  Count(copy.doc, b);
  EXPECT_EQ(a.tables, b.tables);
  EXPECT_EQ(a.cells, b.cells);
  EXPECT_EQ(a.pictures, b.pictures);
  EXPECT_EQ(a.markers, b.markers);
  ASSERT_EQ(a.pictureKinds.size(), b.pictureKinds.size());
  for (size_t i = 0; i < a.pictureKinds.size(); ++i) {
    EXPECT_EQ(a.pictureKinds[i].format, b.pictureKinds[i].format) << "picture " << i;
    EXPECT_TRUE(a.pictureKinds[i].data == b.pictureKinds[i].data) << "picture " << i << " bytes differ";
    EXPECT_EQ(a.pictureKinds[i].width, b.pictureKinds[i].width) << "picture " << i;
    EXPECT_EQ(a.pictureKinds[i].height, b.pictureKinds[i].height) << "picture " << i;
  }
  std::vector<StyledChar> sa, sb;
  Styled(source.doc, source.style, sa);
  Styled(copy.doc, copy.style, sb);
  ASSERT_EQ(sa.size(), sb.size());
  for (size_t i = 0; i < sa.size(); ++i) {
    ASSERT_EQ(sa[i], sb[i]) << "character " << i << " '" << QString(sa[i].ch).toStdString() << "' font "
                            << sa[i].font.toStdString() << "/" << sb[i].font.toStdString() << " size " << sa[i].size << "/"
                            << sb[i].size << " style " << sa[i].style << "/" << sb[i].style << " color " << std::hex
                            << sa[i].color << "/" << sb[i].color;
  }
}

// Our own RTF, read and saved again, comes out byte for byte the same: nothing the writer
// emits is read back as something else. (Once, a list paragraph gained a tab stop at its
// indent on every save, and a line spacing of 146 % lost a percent on the second save.)
// Our own RTF, read and saved twice more, must give the same bytes both times.
void ExpectStableSaves(QByteArray saved) {
  std::vector<QByteArray> saves;
  for (int round = 0; round < 2; ++round) {
    DocFixture copy;
    ASSERT_EQ(copy.Load(saved.toStdString()), rtf::rtf_ec_OK) << "round " << round;
    saved = richdoc::SaveRTFToBytes(copy.doc);
    saves.push_back(saved);
  }
  if (saves[0] == saves[1]) return;
  qsizetype at = 0;
  while (at < saves[0].size() && at < saves[1].size() && saves[0][at] == saves[1][at]) ++at;
  ADD_FAILURE() << "the second save differs from byte " << at << ": \"" << saves[0].mid(at, 80).toStdString()
                << "\" became \"" << saves[1].mid(at, 80).toStdString() << "\"";
}

TEST_P(RoundTrip, SavingOurOwnRtfAgainChangesNothing) {
  DocFixture source;
  ASSERT_EQ(rtf::LoadRTF(source.doc, GetParam()), rtf::rtf_ec_OK);
  ExpectStableSaves(richdoc::SaveRTFToBytes(source.doc));
}

// Inputs of the RTF round-trip fuzzer that once changed on every save (damaged files: what
// their first read gives is saved, whatever its result code).
TEST(RoundTripOfFuzzedFiles, SavingOurOwnRtfAgainChangesNothing) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LT_TEST_DATA_DIR) + "/fuzz/rtf_writer")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DocFixture source;
    (void)source.Load(bytes);
    ExpectStableSaves(richdoc::SaveRTFToBytes(source.doc));
    ++files;
  }
  EXPECT_GT(files, 0);
}

std::string Name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RoundTrip, ::testing::ValuesIn(RealFiles()), Name);

}  // namespace
